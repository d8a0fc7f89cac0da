/// The jigsaw statistics record: size-choice counters and level states in one store, progress per level in a
/// file of its own, and the tray categories of the board grid being played.
#include "jigsaw/data/jigsawData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "util/GB_UserDefault.h"

namespace {

// Stored keys and file names; the spelling must stay.
constexpr const char* kStoreEntry = "jigsaw_diff_total_data";
constexpr const char* kFilePrefix = "jjigsaw_diff_data_";
constexpr const char* kRecordKey = "key_level_diff";
constexpr const char* kGuideKey = "isJigsawSelectDiffGuidFinish";
// Both key lists are indexed by size, 0 to 2, so their order must agree and their length must
// equal kSizeCount.
constexpr const char* kChoiceKeys[] = {"times_jigsaw_48", "times_jigsaw_108", "times_jigsaw_192"};
constexpr const char* kFinishKeys[] = {"times_jigsaw_finish_48", "times_jigsaw_finish_108", "times_jigsaw_finish_192"};
constexpr int kSizeCount = 3;
constexpr int kChosen = 1;
// Keeps each share within two decimal digits, so that it cannot spill into the next one in
// packedShares.
constexpr int kShareCap = 99;
// One value for each of the three sizes, then a counter in the fourth place.
constexpr size_t kRecordValues = 4;

bool validSize(int index) {
    return index >= 0 && index < kSizeCount;
}

std::string stateKey(int level) {
    return "state_diff_lvl_" + std::to_string(level);
}

// Percentage of part in whole, or 0 when nothing has been counted yet, which avoids a division by
// zero.
float share(int part, int whole) {
    return whole > 0 ? part * 100.0f / whole : 0.0f;
}

// Packs three percentages into one integer, two digits each, the first size lowest. Shares of 50,
// 30 and 20 give 50 + 3000 + 200000 = 203050. Fractions are cut off, and 100 is stored as 99.
int packedShares(const float shares[kSizeCount]) {
    int packed = 0, weight = 1;
    for (int i = 0; i < kSizeCount; ++i, weight *= 100)
        packed += std::min(static_cast<int>(shares[i]), kShareCap) * weight;
    return packed;
}

}  // namespace

// Created on first use and never deleted, so the pointer stays valid until the program ends.
jigsawData* jigsawData::getInstance() {
    static jigsawData* record = new jigsawData();
    return record;
}

jigsawData::jigsawData() : _store(std::make_unique<GB_UserDefault>()) {
    _store->setMainDataKey(kStoreEntry, false);
}

jigsawData::~jigsawData() = default;

void jigsawData::setBoardSize(int rows, int cols) {
    // The column count divides piece ids, so a size below 1 is refused.
    if (rows < 1 || cols < 1) return;
    _rows = rows;
    _cols = cols;
}

// Piece ids start at 1 and run along the rows. On 6 rows by 8 columns half is 24. Piece 16 has
// remainder 0 and so column 8, which puts it on the border (1) and in category 5. Any category
// outside 1 to 5 accepts every piece.
bool jigsawData::isPieceInRightDir(int pieceId, int category) const {
    const int half = (_rows / 2) * _cols;
    int column = pieceId % _cols;
    if (column == 0) column = _cols;
    const bool leftHalf = column <= _cols / 2;
    switch (category) {
        case 1: return column == 1 || column == _cols || pieceId <= _cols || pieceId > _cols * (_rows - 1);
        case 2: return pieceId > half && leftHalf;
        case 3: return pieceId > half && !leftHalf;
        case 4: return pieceId <= half && leftHalf;
        case 5: return pieceId <= half && !leftHalf;
        default: return true;
    }
}

// A piece can be in several categories: on the 6 by 8 board, piece 16 gives 0, 1 and 5.
std::vector<int> jigsawData::pieceInWhichDir(int pieceId) const {
    std::vector<int> categories;
    for (int category = 0; category <= 5; ++category) {
        if (isPieceInRightDir(pieceId, category)) categories.push_back(category);
    }
    return categories;
}

// Counts by formula what isPieceInRightDir decides per piece, so the two must change together. On
// 6 rows by 8 columns the border has 16 + 8 = 24 pieces and each quarter 3 * 4 = 12. With an odd
// column count the right side gets the extra column.
int jigsawData::pieceCountInDir(int category) const {
    switch (category) {
        case 1: return 2 * _cols + 2 * (_rows - 2);
        case 2:
        case 4: return (_rows / 2) * (_cols / 2);
        case 3:
        case 5: return (_rows / 2) * ((_cols + 1) / 2);
        default: return _rows * _cols;
    }
}

// An unsafe name gives an empty string, which the reading and saving code takes as no file. This
// keeps such names out of the path.
std::string jigsawData::levelFileName(const std::string& name) {
    return isSafeJigsawLevelName(name) ? kFilePrefix + name : std::string();
}

// Returns the stored size index, or -1 when there is no usable record. Only the first three values
// are cleared, so the fourth keeps what the caller passed in when nothing is read.
int jigsawData::readLevelDiffData(const std::string& name, std::vector<int>& values) {
    if (values.size() < kRecordValues) values.resize(kRecordValues);
    std::fill(values.begin(), values.begin() + 3, 0);
    const std::string file = levelFileName(name);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (file.empty() || !files->isFileExist(files->getWritablePath() + file)) return -1;
    // The record and level name are replaced before the key is checked, so they change even when
    // the result is -1 because of a missing key.
    _diffRecord = _loadData(file, true);
    _levelName = name;
    const pz::Json& record = _diffRecord[kRecordKey];
    if (!_diffRecord.is_object() || _diffRecord.object_items().count(kRecordKey) == 0) return -1;
    // Place 0 of the stored array is the size index, so the four values are read from places 1 to
    // 4.
    for (size_t i = 0; i < kRecordValues; ++i)
        values[i] = record[i + 1].int_value();
    return record[0].int_value();
}

// Reads the record, changes one value and writes it all back. From [1, 0, 30, 0, 2], saving 45 for
// index 1 gives [1, 0, 45, 0, 2]. A negative value adds one to the last place instead, giving [1,
// 0, 30, 0, 3].
void jigsawData::saveLevelDiffData(const std::string& name, int index, int value) {
    // The index and name are remembered even when the checks below refuse to save.
    _eventSizeIndex = index;
    _levelName = name;
    if (!validSize(index)) return;
    const std::string file = levelFileName(name);
    if (file.empty()) return;
    std::vector<int> values(kRecordValues, 0);
    readLevelDiffData(name, values);
    if (value < 0) {
        // The count comes from the file; a damaged one stays at its largest rather than wrapping.
        if (values[3] < std::numeric_limits<int>::max()) values[3] += 1;
    } else {
        values[static_cast<size_t>(index)] = value;
    }
    _saveData(file, pz::Json::object{{kRecordKey, pz::Json::array{index, values[0], values[1], values[2], values[3]}}},
              true);
}

// Uses the name left by the last read or save of a level, so one of those has to come first.
void jigsawData::saveLevelDiffData(int index, int value) {
    saveLevelDiffData(_levelName, index, value);
}

// The level's states are stored as one map, so the whole map is read before the change. Writing
// only the new pair would lose the other keys.
void jigsawData::setDiffLevelState(int level, int key, int value) {
    std::map<int, int> states;
    _store->getMap_IntIntForKey(stateKey(level), states);
    states[key] = value;
    _store->setMap_IntIntForKey(stateKey(level), states);
    _store->flush();
}

// Returns 0 both for a level with nothing stored and for a key that is not in its map, so a stored
// 0 looks the same as none.
int jigsawData::getDiffLevelState(int level, int key) {
    std::map<int, int> states;
    pz::Json stored;
    _store->getJson(stateKey(level), stored);
    if (stored.is_null()) return 0;
    _store->getMap_IntIntForKey(stateKey(level), states);
    const auto found = states.find(key);
    return found == states.end() ? 0 : found->second;
}

// Counts a size choice unless the level's state already marks it as chosen. That state is only
// read here, so the mark has to be made through setDiffLevelState.
void jigsawData::setSelectDiffLevelPecent(int level, int sizeIndex) {
    if (getDiffLevelState(level, sizeIndex) == kChosen) return;
    if (validSize(sizeIndex)) _store->trigger(kChoiceKeys[sizeIndex], 1);
    int counts[kSizeCount], total = 0;
    // The inner assignment runs first, so each count is stored and added to the total in one step.
    for (int i = 0; i < kSizeCount; ++i)
        total += counts[i] = _store->getIntegerForKey(kChoiceKeys[i], 0);
    float shares[kSizeCount];
    for (int i = 0; i < kSizeCount; ++i)
        shares[i] = share(counts[i], total);
    engine::log(
        "firebase event : select pecent : total_select : %d  lvl48_select : %d __ %f lvl108_select : %d __ %f "
        "lvl192_select : %d __ %f customInt4 : %d",
        total, counts[0], shares[0], counts[1], shares[1], counts[2], shares[2], packedShares(shares));
    _store->flush();
    // A new choice changes what the finish shares are divided by, so they are logged again without
    // counting a finish.
    setDiffLevelFinishPecent(sizeIndex, false);
}

// Each finish count is divided by the choices of its own size, so the three shares need not add up
// to 100. The log line is written even when no finish is counted.
void jigsawData::setDiffLevelFinishPecent(int sizeIndex, bool finished) {
    if (finished && validSize(sizeIndex)) {
        _store->trigger(kFinishKeys[sizeIndex], 1);
        _store->flush();
    }
    int finishes[kSizeCount], choices[kSizeCount];
    float shares[kSizeCount];
    for (int i = 0; i < kSizeCount; ++i) {
        finishes[i] = _store->getIntegerForKey(kFinishKeys[i], 0);
        choices[i] = _store->getIntegerForKey(kChoiceKeys[i], 0);
        shares[i] = share(finishes[i], choices[i]);
    }
    engine::log(
        "firebase event : lvl finish : lvl48_fin_select : %d __ %d __ %f lvl108_fin_select : %d __ %d __ %f "
        "lvl192_fin_select : %d __ %d __ %f customInt5 : %d",
        finishes[0], choices[0], shares[0], finishes[1], choices[1], shares[1], finishes[2], choices[2], shares[2],
        packedShares(shares));
}

bool jigsawData::isJigsawSelectDiffGuidFinish() {
    return _store->getIntegerForKey(kGuideKey, 0) == 1;
}

void jigsawData::saveJigsawSelectDiffGuidFinished() {
    _store->setIntegerForKey(kGuideKey, 1);
    _store->flush();
}

void jigsawData::initEventData(int level, int sizeIndex) {
    _eventLevel = level;
    _eventSizeIndex = sizeIndex;
}

// Cube root that keeps the sign. std::pow gives NaN for a negative base with a fractional
// exponent, so the positive value is used and the sign put back.
double crt(double x) {
    return x < 0 ? -std::pow(-x, 1.0 / 3.0) : std::pow(x, 1.0 / 3.0);
}

float max(float a, float b) {
    return a > b ? a : b;
}

/// Solves x(t) = x on the cubic Bezier with control values a, b between 0 and 1; the largest root in [0, 1].
double cardano(double a, double b, double x) {
    // x(t) = 3a t(1-t)^2 + 3b t^2 (1-t) + t^3, written as A t^3 + B t^2 + C t + D = 0.
    const double A = 3 * a - 3 * b + 1, B = -6 * a + 3 * b, C = 3 * a, D = -x;
    const auto inRange = [](double t) { return t >= 0 && t <= 1; };
    // Cuts to four decimals towards zero, so a root that rounding pushed to 1.00004 or -0.00004
    // still passes the range check.
    const auto truncate4 = [](double t) { return std::trunc(t * 10000) / 10000; };
    constexpr double kEpsilon = 1e-9;
    // Without a cubic term the formulas below would divide by zero. With a = 1/3 and b = 2/3 the
    // square term vanishes too, C is 1 and the result is x itself.
    if (std::fabs(A) < kEpsilon) {
        if (std::fabs(B) < kEpsilon) return std::fabs(C) < kEpsilon ? 0 : -D / C;
        // Held at 0 or above, since a slightly negative value from rounding would make the square
        // root NaN.
        const double disc = std::sqrt(std::max(C * C - 4 * B * D, 0.0));
        const double t1 = (-C + disc) / (2 * B), t2 = (-C - disc) / (2 * B);
        return inRange(t1) ? t1 : t2;
    }
    // Putting t = s - shift removes the square term and leaves s^3 + p s + q = 0. The sign of disc
    // then tells how many real roots there are.
    const double p = (3 * A * C - B * B) / (3 * A * A);
    const double q = (2 * B * B * B - 9 * A * B * C + 27 * A * A * D) / (27 * A * A * A);
    const double shift = B / (3 * A);
    const double disc = q * q / 4 + p * p * p / 27;
    // Exactly one real root. With a = b = 0 the equation is t^3 = x, so x = 0.125 gives p = 0, q =
    // -0.125 and t = 0.5.
    if (disc > 0) {
        const double root = std::sqrt(disc);
        return crt(-q / 2 + root) + crt(-q / 2 - root) - shift;
    }
    // Here q is near 0 as well and the roots fall together. With a = 1, b = 0 and x = 0.5, p and q
    // are 0 and shift is -0.5, so t is 0.5. Returning now also avoids dividing by an r of 0 below.
    if (std::fabs(p) < kEpsilon) return crt(-q) - shift;
    // p is negative from here on, so the root is real. The three solutions come from one angle in
    // steps of a third of a turn, and the clamp keeps rounding from taking acos out of its domain.
    const double r = std::sqrt(-p * p * p / 27);
    const double phi = std::acos(std::clamp(-q / (2 * r), -1.0, 1.0));
    const double m = 2 * crt(r);
    // Stays -1 when none of the three roots lies between 0 and 1.
    double best = -1;
    for (int k = 0; k < 3; ++k) {
        const double t = truncate4(m * std::cos((phi + 2 * M_PI * k) / 3) - shift);
        if (inRange(t)) best = std::max(best, t);
    }
    return best;
}
