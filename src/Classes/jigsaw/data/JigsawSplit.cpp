/// Cutting a level's picture into piece frames. Each mask sheet gets one render texture laid out like the sheet:
/// every piece is drawn there through its mask with the clip program, and its burn overlay is copied beside it.
/// The sheet's frame description, renamed to the level's frame names, is then registered against the render
/// texture, so that the pieces are ordinary frames until the release job removes them.
#include "jigsaw/data/JigsawSplit.h"

#include <algorithm>
#include <map>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/RenderTexture.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/CbCfg.h"
#include "util/PzRes.h"
#include "util/PzSprite.h"
#include "util/PzStr.h"

namespace {

constexpr const char* kMainSheet = "pJigsaw";
constexpr const char* kBigSheets[] = {"pJigsaw-0", "pJigsaw-1", "pJigsaw-2"};
// These infixes have to match the frame names inside the sheets' plist files, because the names
// are both looked up in the frame cache and searched for in the description text.
constexpr const char* kMaskInfix = "_jigsaw_piece_";
constexpr const char* kBurnInfix = "_jigsaw_piece_LinearBurn_";
constexpr const char* kBurnSuffix = "_LinearBurn_";
// In the clip program this sampler holds the level's picture, while the mask sheet is the cutter
// sprite's own texture.
constexpr const char* kPictureUniform = "u_texture";
constexpr const char* kSplitTag = "dealSplitJigsawPieces";
constexpr const char* kBigSplitTag = "dealSplitBigJigsawPieces";
constexpr float kReleaseDelay = 0.05f;
// Brings a picture of twice the design size back to design units, the units of tileSize and
// pieceOffset.
constexpr float kDoubleResolution = 0.5f;

/// Release jobs not yet run, by key; each request has its own key so that none replaces another.
std::map<std::string, engine::SchedulerFunc>& pendingReleases() {
    // Built on the first call, so it exists whenever a release is requested or flushed.
    static std::map<std::string, engine::SchedulerFunc> jobs;
    return jobs;
}
int g_releaseCounter = 0;

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

// Compares for exact equality, so a picture one pixel off the design size already counts as not
// exact.
bool isExactPicture(const engine::Size& size) {
    return size.width == kJigsawPictureWidth && size.height == kJigsawPictureHeight;
}

/// Draws one sprite into the open render texture unchanged (blending off), flipped so that it reads upright.
void drawUnblended(engine::Sprite* sprite, const engine::Vec2& centre) {
    // With blending off, the sprite's pixels, alpha included, replace what is in the target.
    // Blending would weigh the colours by alpha a second time at soft mask edges.
    sprite->setBlendFunc(engine::BlendFunc::DISABLE);
    sprite->setPosition(centre);
    sprite->setFlippedY(true);
    sprite->visit(engine::Director::getInstance()->getRenderer(), engine::Mat4(1.0f), 0);
}

// Wrapping the name in its tags makes a replacement match a whole key, never part of a longer name
// or text elsewhere in the description.
std::string frameKey(const std::string& name) {
    return "<key>" + name + "</key>";
}

// Undoes a cutting: first the mask sheets, then the frames registered from the cut descriptions,
// then the picture's texture. It works on copies of the level and grid, so the level may be long
// gone when it runs.
void runRelease(const jigsawLevelCfg& level, const sJigsawPieceCfg& grid) {
    pz::res::dumpTextureInfo(false);
    pz::res::unCachePlists(grid.sheetNames, false, "dealRleaseJigsawPieces");
    // Cutting from the main sheet appends at most one description, so two or more mean that the
    // big sheets were loaded.
    if (level.cutSheets.size() >= 2) pz::res::unCachePlists(jigsawBigSheetNames(grid), false, kBigSplitTag);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The frames are found again through the very text they were registered with, which is why the
    // cutting keeps each description in cutSheets.
    for (const std::string& text : level.cutSheets)
        frames->removeSpriteFramesFromFileContent(text);
    engine::TextureCache::getInstance()->removeTextureForKey(level.pictureImage);
    pz::res::dumpTextureInfo(true);
}

}  // namespace

std::vector<std::string> jigsawBigSheetNames(const sJigsawPieceCfg& grid) {
    std::vector<std::string> names;
    for (const char* sheet : kBigSheets)
        names.push_back(grid.gridPrefix + sheet);
    return names;
}

// Works character by character and never rescans its output, so the ampersands it writes are not
// escaped again: A&B becomes A&amp;B.
std::string xmlEscape(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Loads the sheets that suit the picture's size and passes each one to be cut to
// dealSplitJigsawPiecesReal. A missing picture returns false before any sheet is loaded.
bool dealSplitJigsawPieces(jigsawLevelCfg& level, engine::Node* node) {
    // A release still pending would unload the sheets this cutting loads.
    flushPendingJigsawReleases();
    const sJigsawPieceCfg& grid = jigsawGridOf(level.sizeType);
    std::vector<std::string> sheets = grid.sheetNames;
    engine::Sprite* picture = pz::sprite::getSpriteU(level.pictureImage);
    if (!picture || !picture->getTexture()) {
        engine::log("picture %s cannot be loaded; nothing is cut", level.pictureImage.c_str());
        return false;
    }
    const engine::Size pictureSize = picture->getTexture()->getContentSizeInPixels();
    // The big sheets need both a grid marked for them and a picture that is not exactly the design
    // size. All other cases use the main sheet.
    const bool big = grid.bigGrid == 1 && !isExactPicture(pictureSize);
    const std::string mainSheet = grid.gridPrefix + kMainSheet;
    bool cut = false;
    if (big) {
        // The big sheets carry masks under the same frame names as the main sheet. The main sheet
        // is left out and its frames are removed first, so that a lookup by name cannot return a
        // rectangle that belongs to the other texture.
        sheets.erase(std::remove(sheets.begin(), sheets.end(), mainSheet), sheets.end());
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(mainSheet + ".plist");
        pz::res::cachePlists(sheets, false, kSplitTag);
        const std::vector<std::string> bigSheets = jigsawBigSheetNames(grid);
        pz::res::cachePlists(bigSheets, false, kBigSplitTag);
        // The call stands before the || on purpose: with the operands swapped, the first success
        // would skip the remaining sheets. One sheet that was cut is enough for true.
        for (const std::string& sheet : bigSheets)
            cut = dealSplitJigsawPiecesReal(level, node, sheet, true) || cut;
    } else {
        pz::res::cachePlists(sheets, false, kSplitTag);
        cut = dealSplitJigsawPiecesReal(level, node, mainSheet, false);
    }
    return cut;
}

// Cuts the pieces whose masks are on one sheet. The sheet's plist and texture must already be
// cached, because the frames and the texture are only looked up here.
bool dealSplitJigsawPiecesReal(jigsawLevelCfg& level, engine::Node* node, const std::string& sheetName, bool big) {
    (void)node;
    // Render textures are always RGBA8888 in this engine, which is the format the cutting needs.
    const sJigsawPieceCfg& grid = jigsawGridOf(level.sizeType);
    const int rows = grid.rows, cols = grid.cols;
    const std::string maskPrefix = grid.gridPrefix + kMaskInfix;
    const std::string burnPrefix = grid.gridPrefix + kBurnInfix;

    engine::Sprite* picture = pz::sprite::getSpriteU(level.pictureImage);
    engine::GLProgram* clip = getJigsawClipProgram();
    if (!picture || !picture->getTexture() || !clip) {
        engine::log("picture %s or the clip program is missing; sheet %s is not cut", level.pictureImage.c_str(),
                    sheetName.c_str());
        return false;
    }
    engine::Texture2D* pictureTexture = picture->getTexture();
    const float pw = static_cast<float>(pictureTexture->getPixelsWide());
    const float ph = static_cast<float>(pictureTexture->getPixelsHigh());

    // Grid offsets and tile sizes are in design units, which is why the picture's size is brought
    // to those units below. A big cut takes its piece size from the picture itself and has no
    // margin.
    engine::Size piece = grid.tileSize;
    engine::Vec2 offset = grid.pieceOffset;
    if (big) {
        piece = engine::Size(ph / rows, pw / cols);
        offset = engine::Vec2(0, 0);
    }
    const float scale = g_bCfg ? g_bCfg->picScale : 1.0f;
    engine::Size size(pw * scale, ph * scale);
    // With a scale of 1, a picture of twice the design size becomes exactly the design size here,
    // so u and v below fall between 0 and 1 over the picture.
    if (!big && !isExactPicture(size)) size = engine::Size(pw * kDoubleResolution, ph * kDoubleResolution);

    std::string description = engine::FileUtils::getInstance()->getStringFromFile(sheetName + ".plist");
    engine::Texture2D* sheet = engine::TextureCache::getInstance()->getTextureForKey(sheetName + ".png");
    if (description.empty() || !sheet) {
        engine::log("sheet %s cannot be loaded; it is not cut", sheetName.c_str());
        return false;
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // One state serves all the cutters, since they sample the same picture. What differs per piece
    // travels in its normal1 rectangle.
    engine::ProgramState* clipState = engine::ProgramState::getOrCreateWithGLProgram(clip);
    clipState->setUniformTexture(kPictureUniform, pictureTexture);

    // The target has the sheet's pixel size, so the rectangles in the sheet's description stay
    // valid for it without change.
    engine::RenderTexture* target =
        engine::RenderTexture::create(sheet->getPixelsWide(), sheet->getPixelsHigh(), false);
    if (!target) return false;
    // Cleared to transparent, so the places of skipped pieces and the gaps between frames stay
    // empty.
    target->beginWithClear(0, 0, 0, 0);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            // Piece numbers start at 1 and the row order is reversed against y. With 6 rows and 8
            // columns, y = 0 and x = 0 give 5 * 8 + 0 + 1 = 41, and y = 5 and x = 0 give 1.
            const int n = (rows - 1 - y) * cols + x + 1;
            const std::string maskName = maskPrefix + std::to_string(n) + ".png";
            if (description.find(maskName) == std::string::npos) continue;  // on another sheet
            engine::SpriteFrame* mask = frames->getSpriteFrameByName(maskName);
            const std::string burnName = burnPrefix + std::to_string(n) + ".png";
            engine::SpriteFrame* burn = frames->getSpriteFrameByName(burnName);
            // A piece is skipped unless both frames exist, but the rest of the sheet is still cut
            // and the function still returns true.
            if (!mask || !burn) {
                engine::log("piece %d of %s has no mask or burn frame; skipped", n, sheetName.c_str());
                continue;
            }
            const engine::Rect m = mask->getRectInPixels();
            const engine::Vec2 o = mask->getOffset();
            engine::Sprite* cutter = engine::Sprite::createWithTexture(sheet, m, false);
            // Start of the picture area under this mask: the cell's centre, moved by the mask's
            // trim offset and the grid margin, less half the mask. With a width of 100, x = 2, o.x
            // = 5, a margin of 10 and a mask 140 wide, u is 250 + 5 + 10 - 70 = 195.
            const float u = piece.width * (x + 0.5f) + o.x + offset.x - m.size.width / 2;
            const float v = piece.height * (y + 0.5f) - o.y + offset.y - m.size.height / 2;
            cutter->setProgramState(clipState);
            cutter->setNormal1Rect(u / size.width, v / size.height, (u + m.size.width) / size.width,
                                   (v + m.size.height) / size.height, false, true, 0);
            // The piece is drawn at the mask's own place on the sheet, where the renamed
            // description will look for it.
            drawUnblended(cutter, m.origin + engine::Vec2(m.size.width / 2, m.size.height / 2));

            const engine::Rect b = burn->getRectInPixels();
            const engine::Vec2 bo = burn->getOffset();
            // A sprite made from a frame brings the frame's trim offset with it, so the position
            // below takes it out again and the overlay lands on its own rectangle. The y sign is
            // opposite because the sprite is flipped.
            engine::Sprite* overlay = engine::Sprite::createWithSpriteFrame(burn);
            drawUnblended(overlay,
                          engine::Vec2(b.origin.x + b.size.width / 2 - bo.x, b.origin.y + b.size.height / 2 + bo.y));
        }
    }
    target->end();
    // The shared state would otherwise keep the picture alive after its release.
    clipState->setUniformTexture(kPictureUniform, nullptr);

    const std::string prefix = xmlEscape(level.pieceFramePrefix);
    // Renames the mask and burn keys to the level's names. With the prefix lake, piece 7 becomes
    // lake7.png and its overlay lake_LinearBurn_7.png. Numbers that are on other sheets match
    // nothing and change nothing.
    for (int i = 1; i <= rows * cols; ++i) {
        const std::string number = std::to_string(i) + ".png";
        pz::str::string_replace_all(description, frameKey(maskPrefix + number), frameKey(prefix + number));
        pz::str::string_replace_all(description, frameKey(burnPrefix + number),
                                    frameKey(prefix + kBurnSuffix + number));
    }
    // Kept for the release, which has no other record of the frames registered on the next line.
    level.cutSheets.push_back(description);
    frames->addSpriteFramesWithFileContent(description, target->getTexture());
    return true;
}

// Takes the level by value because the job runs after the caller has returned. The work is stored
// in the pending map and the timer carries only its key, so the timer and a flush cannot both run
// it.
void dealRleaseJigsawPieces(jigsawLevelCfg level) {
    // The grid has to be read before the level is moved into the job below.
    const sJigsawPieceCfg grid = jigsawGridOf(level.sizeType);
    const std::string key = std::string(kReleaseJigsawPiecesKey) + std::to_string(++g_releaseCounter);
    engine::SchedulerFunc job = [level = std::move(level), grid](float) { runRelease(level, grid); };
    pendingReleases()[key] = job;
    scheduler()->scheduleOnce(
        [key](float) {
            auto& jobs = pendingReleases();
            const auto found = jobs.find(key);
            // The job is gone when a flush has already run it, and then the timer has nothing left
            // to do.
            if (found == jobs.end()) return;
            const engine::SchedulerFunc run = std::move(found->second);
            // The entry is erased before the job runs, so a flush started from within the job
            // would not find it again.
            jobs.erase(found);
            run(0);
        },
        scheduler(), kReleaseDelay, key);
}

// Has to run before new sheets are loaded, as dealSplitJigsawPieces does. The map is ordered by
// text, so with many jobs the key ending in 10 runs before the one ending in 2.
void flushPendingJigsawReleases() {
    auto& jobs = pendingReleases();
    // Starts again from the first entry each time instead of holding an iterator, so the map may
    // change while a job runs.
    while (!jobs.empty()) {
        const auto first = jobs.begin();
        const std::string key = first->first;
        const engine::SchedulerFunc run = std::move(first->second);
        jobs.erase(first);
        scheduler()->unschedule(key, scheduler());
        run(0);
    }
}
