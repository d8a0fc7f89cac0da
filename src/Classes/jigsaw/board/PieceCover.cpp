/// Cover files hold, by frame name, the frame's trimmed size in pixels and its rectangles in pixels from the top
/// left; they become fractions of the picture from its bottom left, as the sprite takes them.
#include "jigsaw/board/PieceCover.h"

#include <cmath>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "util/Json.h"

namespace {

struct FrameCover {
    int width = 0, height = 0;
    std::vector<engine::Rect> parts;
    std::vector<engine::Rect> open;  // a shadow's parts outside its piece's opaque inside
};

/// Every cover read so far, by frame name; a big grid's masks share their names with the small ones.
std::unordered_map<std::string, std::vector<FrameCover>>& covers() {
    static std::unordered_map<std::string, std::vector<FrameCover>> all;
    return all;
}

/// The rectangles as fractions of a picture of that size; empty when one of them lies outside it.
std::vector<engine::Rect> partsOf(const pz::Json& rects, int width, int height) {
    std::vector<engine::Rect> parts;
    const float w = float(width), h = float(height);
    for (const pz::Json& rect : rects.array_items()) {
        const float x = float(rect[0].number_value()), y = float(rect[1].number_value());
        const float rw = float(rect[2].number_value()), rh = float(rect[3].number_value());
        if (rw <= 0 || rh <= 0 || x < 0 || y < 0 || x + rw > w || y + rh > h) return {};
        parts.emplace_back(x / w, 1 - (y + rh) / h, rw / w, rh / h);
    }
    return parts;
}

FrameCover coverOf(const pz::Json& frame) {
    FrameCover cover;
    cover.width = frame["size"][0].int_value();
    cover.height = frame["size"][1].int_value();
    if (cover.width <= 0 || cover.height <= 0) return cover;
    // A part outside the picture means a broken file: the whole picture is drawn.
    cover.parts = partsOf(frame["rects"], cover.width, cover.height);
    if (!cover.parts.empty()) cover.open = partsOf(frame["open"], cover.width, cover.height);
    return cover;
}

void readCoverFile(const std::string& sheet) {
    // A file is read once it is found; one not found is looked for again, as search paths may change.
    static std::set<std::string> read;
    if (read.count(sheet)) return;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(sheet + kPieceCoverSuffix);
    if (text.empty()) return;
    read.insert(sheet);
    std::string error;
    const pz::Json json = pz::Json::parse(text, error);
    if (!error.empty()) {
        engine::log("piece cover of %s does not parse: %s", sheet.c_str(), error.c_str());
        return;
    }
    for (const auto& [name, frame] : json["frames"].object_items()) {
        FrameCover cover = coverOf(frame);
        if (!cover.parts.empty()) covers()[name].push_back(std::move(cover));
    }
}

void readGrid(const sJigsawPieceCfg& grid) {
    for (const std::string& sheet : grid.sheetNames)
        readCoverFile(sheet);
    if (grid.bigGrid)
        for (const std::string& sheet : jigsawBigSheetNames(grid))
            readCoverFile(sheet);
}

}  // namespace

bool coverPieceSprite(engine::Sprite* sprite, const std::string& frameName, const sJigsawPieceCfg& grid,
                      std::vector<engine::Rect>* open) {
    if (open) open->clear();
    if (!sprite) return false;
    readGrid(grid);
    const auto found = covers().find(frameName);
    if (found == covers().end()) return false;
    // The cover must be of this very picture: the same trimmed size, as the sheet holds it.
    const engine::Size shown = sprite->getTextureRect().size;
    for (const FrameCover& cover : found->second) {
        if (std::lround(shown.width) == cover.width && std::lround(shown.height) == cover.height) {
            sprite->setCover(cover.parts);
            if (open) *open = cover.open;
            return true;
        }
    }
    return false;
}
