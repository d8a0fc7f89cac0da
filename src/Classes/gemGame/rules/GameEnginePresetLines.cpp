/// The facilities of the next-line family that nothing in the game turns on: the preset queue read from a
/// recorded or designed game, and the line built from a table of width codes.
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "gemGame/rules/GameEngine.h"
#include "util/Json.h"

namespace {

constexpr int kPresetRows = 10;
constexpr int kPresetRowInts = 9;
constexpr int kWidestBlock = 4;
constexpr int kSpecialCodeOffset = 100;
constexpr int kHoleCode = 0;
constexpr int kLastCode = 8;
// Draws that give up on a table of codes none of which is usable.
constexpr int kMaxDrawsPerCell = 1000;

int uniform(int low, int high) {
    return engine::Seeds::instance().randomInt(low, high);
}

}  // namespace

void GameEngine::decodeVideoData(const std::string& text) {
    _presetLines.clear();
    _presetGroups.clear();
    _presetGroup = 0;
    _previousPresetGroup = 0;
    std::string error;
    const pz::Json root = pz::Json::parse(text, error);
    if (!error.empty()) {
        engine::log("decodeVideoData: %s", error.c_str());
        return;
    }
    for (const pz::Json& layer : root["layers"].array_items()) {
        const pz::Json::array& data = layer["data"].array_items();
        for (int row = 0; row < kPresetRows; ++row) {
            Line line{};
            for (int c = 0; c < kColumns; ++c)
                line[c] = data.size() > static_cast<size_t>(row) * kPresetRowInts + c
                              ? data[row * kPresetRowInts + c].int_value()
                              : 0;
            const size_t groupAt = static_cast<size_t>(row) * kPresetRowInts + kColumns;
            _presetLines.push_back(line);
            _presetGroups.push_back(groupAt < data.size() ? data[groupAt].int_value() : 0);
        }
    }
}

void GameEngine::generateMyNextLine() {
    _nextLine.fill(0);
    bool holeMade = false;
    for (int p = 0, id = 1; p < kColumns;) {
        int code = -1;
        for (int draw = 0; draw < kMaxDrawsPerCell && !_widthCodes.empty(); ++draw) {
            const int drawn = _widthCodes[uniform(0, static_cast<int>(_widthCodes.size()) - 1)];
            if (drawn >= kHoleCode && drawn <= kLastCode) {
                code = drawn;
                break;
            }
        }
        if (code < 0) {
            // No usable code: the ordinary line takes over.
            randomNextLineByLevel();
            return;
        }
        if (code == kHoleCode) {
            holeMade = true;
            ++p;
            continue;
        }
        const int width = code > kWidestBlock ? code - kWidestBlock : code;
        const int blockId = code > kWidestBlock ? id + kSpecialCodeOffset : id;
        for (int c = p; c < p + width && c < kColumns; ++c)
            _nextLine[c] = blockId;
        p += width;
        ++id;
    }
    if (!holeMade) _nextLine[uniform(0, kColumns - 1)] = 0;
    willRefreshForecast();
}
