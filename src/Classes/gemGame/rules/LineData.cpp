/// Reading the candidate-line table and the two line tests the generators share.
#include "gemGame/rules/LineData.h"

#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace {

constexpr const char* kTableFile = "lll2.txt";
constexpr int kCells = 8;
constexpr size_t kMinFields = 4;  // the fifth, the second list, may be left out

// The types whose lines loadFromText deals into the buckets. The set is built on the first call
// and kept from then on.
const std::set<std::string>& workerTypes() {
    static const std::set<std::string> types = {"430",   "4210",  "4200",  "41110",  "41100", "3310",
                                                "3300",  "3220",  "32110", "32100",  "41000", "311110",
                                                "32000", "22210", "22200", "311100", "221110"};
    return types;
}

// Accepts two spellings for 62 and for 63. An unknown character counts as 0 and is not reported,
// so a damaged list does not make the load fail.
int radixValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 36;
    if (c == '-' || c == '+') return 62;
    if (c == '_' || c == '/') return 63;
    return 0;
}

const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";

// Holds 0 to 4095: 100 becomes "1a", since 100 = 1 * 64 + 36. Larger values lose their upper part.
std::string twoDigits(int value) {
    return {kDigits[(value / 64) % 64], kDigits[value % 64]};
}

// Two characters at a time; an odd last character is a one-digit number.
std::vector<int> readList(const std::string& field) {
    std::vector<int> out;
    // "1a0" gives 100 from the first pair and then 0 from the single last character.
    for (size_t i = 0; i < field.size(); i += 2) {
        int value = radixValue(field[i]);
        if (i + 1 < field.size()) value = value * 64 + radixValue(field[i + 1]);
        out.push_back(value);
    }
    return out;
}

// Splits at '|' and keeps every field in its place, empty ones included: "a||b" is three fields, "a|" two.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t bar = line.find('|'); bar != std::string::npos; bar = line.find('|', start)) {
        out.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    // The text after the last bar is added even when empty, so the result has at least one field.
    out.push_back(line.substr(start));
    return out;
}

// Cells of a line text: the block number (1, 2, ...) per cell, 0 for empty; false when it is not 8 cells.
bool expand(const std::string& text, std::array<int, kCells>& ids) {
    ids.fill(0);
    int cell = 0;
    int id = 0;
    for (char c : text) {
        if (c < '0' || c > '4') return false;
        // A '0' takes one empty cell, and a digit from 1 to 4 a block of that many cells: "20311"
        // becomes 1 1 0 2 2 2 3 4.
        const int width = c == '0' ? 1 : c - '0';
        // Tested before the cells are written, so a text that is too long cannot write past the
        // array.
        if (cell + width > kCells) return false;
        if (c != '0') {
            ++id;
            for (int i = 0; i < width; ++i)
                ids[cell + i] = id;
        }
        cell += width;
    }
    return cell == kCells;
}

}  // namespace

// On failure out may already be partly overwritten, so the caller must discard it. Only the first
// number of the third field is used, and an empty field gives 0.
bool LineData::create(const std::string& line, LineData& out) {
    const std::vector<std::string> fields = splitFields(line);
    if (fields.size() < kMinFields) return false;
    out.text = fields[0];
    out.type = fields[1];
    if (!expand(out.text, out.ids)) return false;
    const std::vector<int> value = readList(fields[2]);
    out.value = value.empty() ? 0 : value[0];
    out.firstList = readList(fields[3]);
    out.secondList.clear();
    // A second list needs at least one full two-character number; a single character is treated as
    // no list.
    if (fields.size() > kMinFields && fields[4].size() > 1) out.secondList = readList(fields[4]);
    return true;
}

// Writes two digits per number and the last bar even without a second list. The text can therefore
// differ from the line that was read, but create gets the same values from it.
std::string LineData::dump() const {
    std::string out = text + "|" + type + "|" + twoDigits(value) + "|";
    for (int entry : firstList)
        out += twoDigits(entry);
    out += "|";
    for (int entry : secondList)
        out += twoDigits(entry);
    return out;
}

void S1_LineData::clear() {
    _bucketedCount = 0;
    _records.clear();
    _recordAt.clear();
    _lineIndex.clear();
    _typeIndex.clear();
    for (auto& bucket : _buckets)
        bucket.clear();
}

void S1_LineData::initAllData() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(kTableFile);
    if (text.empty()) {
        engine::log("line table %s is missing or empty", kTableFile);
        clear();
        return;
    }
    loadFromText(text);
}

// All or nothing: one damaged line empties the whole table, so lookups never work on half of it.
bool S1_LineData::loadFromText(const std::string& text) {
    clear();
    std::istringstream in(text);
    std::string line;
    int bucketIndex = 0;
    // Numbers count blank lines too, and _recordAt translates them to positions in _records. For a
    // line, a blank and another line it holds 0, -1, 1, and the last record has number 2.
    for (int number = 0; std::getline(in, line); ++number) {
        if (line.empty()) {
            _recordAt.push_back(-1);
            continue;
        }
        LineData record;
        if (!LineData::create(line, record)) {
            engine::log("line table: damaged line %d; the table is left empty", number);
            clear();
            return false;
        }
        record.number = number;
        _recordAt.push_back(static_cast<int>(_records.size()));
        // If a text occurs twice, the later line wins here, while both numbers stay in the type
        // index.
        _lineIndex[record.text] = number;
        _typeIndex[record.type].push_back(number);
        if (isWorkerType(record.type)) {
            _buckets[bucketIndex].push_back(record.text);
            // Worker lines are dealt out in turn, so bucket sizes differ by at most one. Other
            // types do not advance the index.
            bucketIndex = (bucketIndex + 1) % kBuckets;
            ++_bucketedCount;
        }
        // The move comes last because the steps above still read the record's text and type.
        _records.push_back(std::move(record));
    }
    return true;
}

// Tells whether the row's blocks, dropped onto the candidate in their own columns, complete it.
// Row "40000" fills candidate "00004"; with "000311" the block hits column 3, does not fit, and
// columns 0 to 2 stay open. A malformed text gives false.
bool S1_LineData::canCrash(const std::string& rowText, const std::string& candidateText) {
    std::array<int, kCells> row{};
    std::array<int, kCells> candidate{};
    if (!expand(rowText, row) || !expand(candidateText, candidate)) return false;
    std::array<bool, kCells> filled{};
    for (int c = 0; c < kCells; ++c)
        filled[c] = candidate[c] != 0;
    for (int start = 0; start < kCells;) {
        if (row[start] == 0) {
            ++start;
            continue;
        }
        int end = start;
        // Neighbouring blocks have different numbers, so the run ends at the block's edge even
        // without a gap.
        while (end < kCells && row[end] == row[start])
            ++end;
        bool fits = true;
        for (int c = start; c < end; ++c)
            fits = fits && candidate[c] == 0;
        if (fits) {
            for (int c = start; c < end; ++c)
                filled[c] = true;
        }
        start = end;
    }
    for (bool cell : filled) {
        if (!cell) return false;
    }
    return true;
}

// Keeps only the widths and drops the empty cells: 1 1 0 2 2 2 0 0 gives "23". Such a text no
// longer tells the columns, and expand rejects it unless the widths add up to 8.
std::string S1_LineData::getLineStr(const std::array<int, 8>& ids) {
    std::string out;
    for (int start = 0; start < kCells;) {
        if (ids[start] == 0) {
            ++start;
            continue;
        }
        int end = start;
        while (end < kCells && ids[end] == ids[start])
            ++end;
        out += static_cast<char>('0' + (end - start));
        start = end;
    }
    return out;
}

bool S1_LineData::isWorkerType(const std::string& type) {
    return workerTypes().count(type) != 0;
}

// Takes a line number, not a position in _records. Out-of-range numbers and blank lines give null.
// The pointer leads into the table, so it must not be kept across another load or clear.
const LineData* S1_LineData::record(int number) const {
    if (number < 0 || number >= static_cast<int>(_recordAt.size())) return nullptr;
    const int at = _recordAt[number];
    return at < 0 ? nullptr : &_records[at];
}

// Returns a line number that can be passed to record, or -1 for an unknown text.
int S1_LineData::findLine(const std::string& text) const {
    const auto found = _lineIndex.find(text);
    return found == _lineIndex.end() ? -1 : found->second;
}

// The numbers are in file order; a type that does not occur gives null, not an empty list.
const std::vector<int>* S1_LineData::recordsOfType(const std::string& type) const {
    const auto found = _typeIndex.find(type);
    return found == _typeIndex.end() ? nullptr : &found->second;
}

// An index out of range falls back to bucket 0, so the reference always refers to an existing
// bucket, though that may be empty.
const std::vector<std::string>& S1_LineData::bucket(int index) const {
    return _buckets[index >= 0 && index < kBuckets ? index : 0];
}
