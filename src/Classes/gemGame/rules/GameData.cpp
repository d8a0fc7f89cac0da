/// Reads and writes the saved record under its two-character keys.
#include "gemGame/rules/GameData.h"

#include <cstdint>
#include <cstdio>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "gemGame/rules/CellRef.h"

namespace {
constexpr const char* kEntry = "tbril_v1";
constexpr size_t kBlockFields = 4;
// The older version's save: its file, its layout, and its four settings.
constexpr const char* kOldFile = "gamedata.round";
// The blocks take 100 * 16 bytes from offset 32 and end at 1632, where the best score fills the
// last four bytes: 1636 in all.
constexpr size_t kOldFileSize = 1636;
constexpr size_t kOldDiamonds = 4, kOldScore = 8, kOldNewbie = 12, kOldItems = 16, kOldBlocks = 32, kOldBest = 1632;
constexpr int kOldBlockCount = 100;
constexpr const char* kOldKeys[] = {"nextline", "canriver", "usermove", "bestMove"};

// Assembles a little-endian value byte by byte, so neither the machine's byte order nor alignment
// matters: the bytes 0x90, 0x01, 0, 0 give 400. The unsigned casts keep the top byte from being
// shifted into the sign bit of an int.
int32_t readInt(const unsigned char* bytes, size_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                                static_cast<uint32_t>(bytes[offset + 2]) << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// One character holds a value from 0 to 63, with digits first, then capitals, then small letters:
// '7' is 7, 'A' is 10, 'a' is 36 and 'z' is 61. Any other character counts as 0.
int radixValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 36;
    if (c == '-' || c == '+') return 62;
    if (c == '_' || c == '/') return 63;
    return 0;
}
}  // namespace

GameData::GameData() = default;

// The record is created and loaded on the first call only; later calls return the same object,
// which is not deleted here.
GameData* GameData::SharedData() {
    static GameData* data = [] {
        auto* created = new GameData();
        created->setMainDataKey(kEntry);
        created->readFile();
        created->setBackEvent("appEnterBackground");
        return created;
    }();
    return data;
}

// Apart from nextLine, which is cleared at once, no field changes until the whole file has been
// read. A missing or short file thus leaves the defaults standing for readFile.
bool GameData::readOldData() {
    nextLine.fill(0);
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kOldFile;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char bytes[kOldFileSize];
    const size_t got = std::fread(bytes, 1, kOldFileSize, file);
    std::fclose(file);
    if (got < kOldFileSize) return false;  // unreadable: no migration, nothing deleted
    diamonds = readInt(bytes, kOldDiamonds);
    score1 = readInt(bytes, kOldScore);
    newbie = bytes[kOldNewbie] != 0;
    for (int i = 0; i < 3; ++i)
        items[i] = readInt(bytes, kOldItems + 4 * i);
    oldBlocks.clear();
    for (int i = 0; i < kOldBlockCount; ++i) {
        std::array<int, 4> record{};
        // Each block takes 16 bytes, four ints in a row: field 1 of block 2 is read at 32 + 32 + 4
        // = 68.
        for (int k = 0; k < 4; ++k)
            record[k] = readInt(bytes, kOldBlocks + 16 * i + 4 * k);
        oldBlocks.push_back(record);
    }
    bestScore = readInt(bytes, kOldBest);
    inTutorial = false;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string line = settings->getStringForKey("nextline");
    // Only a line of exactly eight characters is accepted, one per column; with any other length
    // nextLine stays all zeros.
    if (line.size() == nextLine.size()) {
        for (size_t i = 0; i < line.size(); ++i)
            nextLine[i] = radixValue(line[i]);
    }
    reviveLeft = settings->getBoolForKey("canriver", true);
    currentMoves = settings->getIntegerForKey("usermove", 0);
    bestMoves = settings->getIntegerForKey("bestMove", 0);
    return true;
}

// Each lookup passes the field's current value as its fallback, so a missing key keeps the default
// or the value just migrated, while a stored key wins over the old save. The blocks and the next
// line are the exception: after a migration they come from the old save alone.
void GameData::readFile() {
    const bool migrated = readOldData();
    diamonds = getIntegerForKey("a1", diamonds);
    newbie = getIntegerForKey("a3", newbie) != 0;
    items[0] = getIntegerForKey("a4", items[0]);
    items[1] = getIntegerForKey("a5", items[1]);
    items[2] = getIntegerForKey("a6", items[2]);
    inTutorial = getIntegerForKey("a7", inTutorial) != 0;
    bestScore = getIntegerForKey("a8", bestScore);
    reviveLeft = getBoolForKey("a9", reviveLeft);
    currentMoves = getIntegerForKey("b1", currentMoves);
    bestMoves = getIntegerForKey("b2", bestMoves);
    if (migrated) {
        savedBlocks.clear();
        for (const auto& record : oldBlocks) {
            // The old layout always has 100 block records; those with a negative colour are left
            // out here.
            if (record[0] >= 0) savedBlocks.push_back({record[0], record[1], record[2], record[3]});
        }
    } else if (getData().count("b3")) {
        savedBlocks.clear();
        getMultIntArrayForKey("b3", savedBlocks);
    }
    if (!migrated && getData().count("b6")) {
        const std::vector<int> line = getIntArrayForKey("b6");
        // Bounded on both sides: a longer stored line is cut to eight ids, and a shorter one
        // leaves the remaining columns as they were.
        for (size_t i = 0; i < line.size() && i < nextLine.size(); ++i)
            nextLine[i] = line[i];
    }
    finishedGames = getIntegerForKey("b4", finishedGames);
    jigsawCount = getIntegerForKey("b7", jigsawCount);
    starCount = getIntegerForKey("b8", starCount);
    playGroup = getIntegerForKey("b9", playGroup);
    unusedC0 = getIntegerForKey("c0", unusedC0);
    jigsawUnlock = getIntegerForKey("c1", jigsawUnlock);
    bestScoreChecked = getIntegerForKey("c2", bestScoreChecked);
    score2 = getIntegerForKey("c3", score2);
    score1 = getIntegerForKey("c4", score1);
    // Read only when present, so a record without this key keeps the current counts.
    if (getData().count("c5")) comboCounts = getIntArrayForKey("c5");
    unusedC6 = getIntegerForKey("c6", unusedC6);
    lastGameMoves = getIntegerForKey("c7", lastGameMoves);
    targetOffset = getIntegerForKey("c8", targetOffset);
    scoreDivisor = getIntegerForKey("c9", scoreDivisor);
    secondsPlayed = getIntegerForKey("d0", secondsPlayed);
    engineStarts = getIntegerForKey("d1", engineStarts);
    privacyTicked = getIntegerForKey("d2", privacyTicked);
    // An ordinary load ends here and writes nothing back.
    if (!migrated) return;
    // The old save goes only once the new record holds it.
    saveFile();
    // If the app stops before this line, the old file is still there and the next start migrates
    // again.
    std::remove((engine::FileUtils::getInstance()->getWritablePath() + kOldFile).c_str());
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (const char* key : kOldKeys)
        settings->deleteValueForKey(key);
    settings->flush();
}

// Keys and value kinds must match readFile. Flags are stored as the integers 0 and 1, except "a9",
// which is written and read as a bool. A field added here needs its counterpart there, or it falls
// back to its default on the next start.
void GameData::saveFile() {
    setIntegerForKey("a1", diamonds);
    setIntegerForKey("a3", newbie ? 1 : 0);
    setIntegerForKey("a4", items[0]);
    setIntegerForKey("a5", items[1]);
    setIntegerForKey("a6", items[2]);
    setIntegerForKey("a7", inTutorial ? 1 : 0);
    setIntegerForKey("a8", bestScore);
    setBoolForKey("a9", reviveLeft);
    setIntegerForKey("b1", currentMoves);
    setIntegerForKey("b2", bestMoves);
    setMultIntArrayForKey("b3", savedBlocks);
    setIntegerForKey("b4", finishedGames);
    setIntArrayForKey("b6", std::vector<int>(nextLine.begin(), nextLine.end()));
    setIntegerForKey("b7", jigsawCount);
    setIntegerForKey("b8", starCount);
    setIntegerForKey("b9", playGroup);
    setIntegerForKey("c0", unusedC0);
    setIntegerForKey("c1", jigsawUnlock);
    setIntegerForKey("c2", bestScoreChecked);
    setIntegerForKey("c3", score2);
    setIntegerForKey("c4", score1);
    setIntArrayForKey("c5", comboCounts);
    setIntegerForKey("c6", unusedC6);
    setIntegerForKey("c7", lastGameMoves);
    setIntegerForKey("c8", targetOffset);
    setIntegerForKey("c9", scoreDivisor);
    setIntegerForKey("d0", secondsPlayed);
    setIntegerForKey("d1", engineStarts);
    setIntegerForKey("d2", privacyTicked);
    flush();
}

// Replaces the list in memory only; it reaches storage with the next saveFile. The order colour,
// column, row, width is what restoreRefs expects. Block ids and marks are not kept, and the
// pointers must not be null.
void GameData::serializeRefs(const std::vector<CellRef*>& blocks) {
    savedBlocks.clear();
    for (const CellRef* block : blocks) {
        savedBlocks.push_back({block->colour, static_cast<int>(block->x), static_cast<int>(block->y), block->width});
    }
}

// An entry 3,2,0,4 becomes a block of colour 3 in row 0 over columns 2 to 5. The records are
// returned by value with null sprites and shadows and with id and mark 0, so the caller has to
// create whatever is drawn.
std::vector<CellRef> GameData::restoreRefs() const {
    std::vector<CellRef> out;
    for (const std::vector<int>& entry : savedBlocks) {
        if (entry.size() < kBlockFields) continue;  // damaged entry
        CellRef ref;
        ref.colour = entry[0];
        ref.x = static_cast<float>(entry[1]);
        ref.y = static_cast<float>(entry[2]);
        ref.width = entry[3];
        out.push_back(ref);
    }
    return out;
}
