/// Reads and writes the saved record under its two-character keys.
#include "gemGame/rules/GameData.h"

#include "gemGame/rules/CellRef.h"

namespace {
constexpr const char* kEntry = "tbril_v1";
constexpr size_t kBlockFields = 4;
}  // namespace

GameData::GameData() = default;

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

void GameData::readFile() {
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
    if (getData().count("b3")) {
        savedBlocks.clear();
        getMultIntArrayForKey("b3", savedBlocks);
    }
    if (getData().count("b6")) {
        const std::vector<int> line = getIntArrayForKey("b6");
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
    if (getData().count("c5")) comboCounts = getIntArrayForKey("c5");
    unusedC6 = getIntegerForKey("c6", unusedC6);
    lastGameMoves = getIntegerForKey("c7", lastGameMoves);
    targetOffset = getIntegerForKey("c8", targetOffset);
    scoreDivisor = getIntegerForKey("c9", scoreDivisor);
    secondsPlayed = getIntegerForKey("d0", secondsPlayed);
    engineStarts = getIntegerForKey("d1", engineStarts);
    privacyTicked = getIntegerForKey("d2", privacyTicked);
}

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

void GameData::serializeRefs(const std::vector<CellRef*>& blocks) {
    savedBlocks.clear();
    for (const CellRef* block : blocks) {
        savedBlocks.push_back({block->colour, static_cast<int>(block->x), static_cast<int>(block->y), block->width});
    }
}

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
