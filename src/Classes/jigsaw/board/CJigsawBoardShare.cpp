/// The share picture and the share video of a finished level. Both are rendered off screen into files in the
/// writable folder and handed to the platform, which shares or saves them. The video's frames show the picture
/// being assembled in the order of the merges, then the level's share animation, then a closing cover.
#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/RenderTexture.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/board/JigsawSceneSkel.h"
#include "jigsaw/data/CbCfg.h"
#include "sdk/NativeUtilities.h"
#include "util/PzSprite.h"
#include "util/PzTime.h"

namespace {

// The video's frames.
constexpr int kFrameWidth = 480;
constexpr int kFrameHeight = 640;
// Sets the interval of the frame timer and is also the rate handed to the platform, so the video
// plays at the pace at which its frames were stepped.
constexpr float kFramesPerSecond = 24;
/// The standard 756-point picture fills the frame's width exactly.
constexpr float kPieceScale = 480.0f / 756.0f;
// Bounds the animation phase: at 24 steps a second, six seconds give about 144 frames before the
// cover, even if the animation never reports its completion.
constexpr float kMaxAnimationSeconds = 6;
constexpr float kShareSkelScale = 125.0f / 126.0f;
constexpr int kShareSkelTrack = 1;
const char* const kShareSkelAnimation = "1";
// Frame files are numbered from 0 without gaps: frame0.jpg, frame1.jpg and so on. The platform
// gets only this prefix and the last number.
const char* const kFramePrefix = "frame";
const char* const kFrameExtension = ".jpg";
const char* const kFrameTimer = "savePics";
const char* const kVideoHandOver = "genShareVideo";
constexpr float kVideoHandOverDelay = 0.05f;
const char* const kBackground = "scene_bg.jpg";
const char* const kLogo = "share_logo.png";
const char* const kCover = "share_overCover.png";
constexpr float kLogoMargin = 20;
/// The scene's share of the progress bar that the frames fill: half of it at 200 frames.
constexpr double kVideoProgressBase = 50;
constexpr double kFramesForBase = 200;
// The step tests for the assembly phase alone; any other value is handled as the animation phase.
enum SharePhase { kPhaseIdle = 0, kPhaseAssembly = 1, kPhaseAnimation = 2 };

// The share picture.
const char* const kPictureFile = "pic.png";
const char* const kPictureHandOver = "genShareImg";
constexpr float kPictureHandOverDelay = 0.03f;

/// A render target cleared to white with alpha 0, as every share render starts.
engine::RenderTexture* beginFrame(int width, int height) {
    engine::RenderTexture* target = engine::RenderTexture::create(width, height, false);
    if (!target) return nullptr;
    // Drawing goes to this target until end() is called, so a caller that gets a non-null target
    // must close it before saving.
    target->beginWithClear(1, 1, 1, 0);
    return target;
}

// Draws a node at once under an identity transform, so its own position and scale place it in the
// target. Null is skipped: an image that did not load leaves a gap instead of stopping the render.
void drawInto(engine::Node* node) {
    if (node) node->visit(engine::Director::getInstance()->getRenderer(), engine::Mat4(1.0f), 0);
}

std::string writablePath() {
    return engine::FileUtils::getInstance()->getWritablePath();
}

}  // namespace

void CJigsawBoard::genShareImg(bool share) {
    engine::Sprite* picture = pz::sprite::getSpriteU(_levelCfg.pictureImage);
    if (!picture) {
        engine::log("share: the picture %s cannot be loaded", _levelCfg.pictureImage.c_str());
        return;
    }
    const engine::Size size = picture->getContentSize();
    // The size is cut to whole pixels for the target below, so a side of 0.6 would become 0.
    if (size.width < 1 || size.height < 1) {
        engine::log("share: the picture %s is empty", _levelCfg.pictureImage.c_str());
        return;
    }
    picture->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    // The size was read before this scale, so picScale changes how much of the target the picture
    // covers, not the dimensions of the file.
    picture->setScale(CbCfg::instance()->picScale);
    engine::RenderTexture* target = beginFrame(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target) return;
    drawInto(picture);
    target->end();
    if (!target->saveToFile(kPictureFile, true)) {
        engine::log("share: %s could not be written", kPictureFile);
        return;
    }
    // The delayed call captures only the flag, by value, and so reads nothing from the board when
    // it runs.
    scheduleOnce(
        [share](float) {
            if (share) {
                createShareImg(writablePath(), kPictureFile);
            } else {
                createSaveImg(writablePath(), kPictureFile);
            }
        },
        kPictureHandOverDelay, kPictureHandOver);
}

// Prepares the piece order and the sprites, then leaves the work to a timer that renders one frame
// a tick. Calls made before genShareVideoComplete are ignored, so the first caller's choice
// between sharing and saving stands.
void CJigsawBoard::genShareVideo(bool share) {
    if (_shareVideoRunning) return;
    _shareVideoRunning = true;
    _shareVideoToShare = share;
    if (_mode == JigsawModeFinished) {
        // A picture shown whole was never merged here: it assembles as a flood from a random tile.
        const CMapAssisant& map = getMapAssisant();
        engine::Seeds& seeds = engine::Seeds::instance();
        // A map 10 tiles wide asks for 0 to 9; the lower bound of 0 keeps the range valid for an
        // empty map.
        const int x = seeds.randomInt(0, std::max(0, map.getMapWidth() - 1));
        const int y = seeds.randomInt(0, std::max(0, map.getMapHeight() - 1));
        _mergedPieceIds.clear();
        const auto visited = map.searchSameValuePos(
            TPos(static_cast<float>(x), static_cast<float>(y)), {},
            [](int startValue, int value) { return startValue == value; }, true);
        // The order of the search result becomes the order in which the pieces appear; the step
        // count is not used.
        for (const auto& [tpos, step] : visited)
            _mergedPieceIds.push_back(getPieceIdFromVec(tpos));
    }
    _shareBg = pz::sprite::getSpriteU(kBackground);
    if (_shareBg) _shareBg->setPosition(engine::Vec2(kFrameWidth / 2.0f, kFrameHeight / 2.0f));
    _shareLogo = pz::sprite::getSpriteU(kLogo);
    if (_shareLogo) {
        const engine::Size logo = _shareLogo->getContentSize();
        _shareLogo->setPosition(
            engine::Vec2(kFrameWidth - logo.width / 2 - kLogoMargin, logo.height / 2 + kLogoMargin));
    }
    // All counters restart before the timer does. A stop flag left set by the previous video would
    // make each step return at once.
    _shareVideoPhase = kPhaseAssembly;
    _shareFramesWritten = 0;
    _sharePiecesDrawn = 0;
    _shareVideoStopped = false;
    _shareElapsed = 0;
    schedule([this](float dt) { _shareVideoStep(dt); }, 1.0f / kFramesPerSecond, kFrameTimer);
}

// Names the file by the count before raising it, so the count is always one above the last number
// used. A failed write is logged but still takes its number.
void CJigsawBoard::_shareFrameSaved(engine::RenderTexture* frame) {
    const std::string name = kFramePrefix + std::to_string(_shareFramesWritten) + kFrameExtension;
    if (!frame->saveToFile(name, false)) engine::log("share: the video frame %s could not be written", name.c_str());
    ++_shareFramesWritten;
    // Frame 30 gives 30 * 50 / 200 = 7.5, reported as 7.
    const int percent = static_cast<int>(_shareFramesWritten * kVideoProgressBase / kFramesForBase);
    if (_gameLayer) _gameLayer->_updateVMPercent(percent, frame);
}

void CJigsawBoard::_shareVideoStep(float dt) {
    if (_shareVideoStopped) return;
    if (_shareVideoPhase == kPhaseAssembly) {
        const int count = static_cast<int>(_mergedPieceIds.size());
        if (_sharePiecesDrawn >= count) return;
        engine::RenderTexture* frame = beginFrame(kFrameWidth, kFrameHeight);
        // Nothing has been counted yet, so the next tick tries the same piece again.
        if (!frame) return;
        drawInto(_shareBg.get());
        const engine::Size tile = getTileSize();
        // With 7 columns of 108 points, a tile is about 68.6 wide in the frame. Tile rows count
        // downwards while the frame's y grows upwards, hence the subtraction from the frame height
        // below.
        const float tw = tile.width * kPieceScale, th = tile.height * kPieceScale;
        // Each frame starts cleared, so all earlier pieces are drawn again: with the counter at 2,
        // pieces 0, 1 and 2 appear.
        for (int i = 0; i <= _sharePiecesDrawn; ++i) {
            const int id = _mergedPieceIds[static_cast<size_t>(i)];
            const TPos home = getPieceShouldPutVec(id);
            const engine::Vec2 at(tw * (home.x + 0.5f), kFrameHeight - th * (home.y + 0.5f));
            for (const std::string& name : {getPieceName(id), getPieceLineName(id)}) {
                engine::Sprite* sprite = pz::sprite::getSpriteU(name);
                if (!sprite) continue;
                sprite->setScale(kPieceScale);
                sprite->setPosition(at);
                drawInto(sprite);
            }
        }
        drawInto(_shareLogo.get());
        frame->end();
        _shareFrameSaved(frame);
        if (++_sharePiecesDrawn < count) return;
        _shareVideoPhase = kPhaseAnimation;
        const std::vector<std::string>& animations = _levelCfg.animLogo.skelNames;
        if (animations.empty()) {
            _shareVideoEnd();
            return;
        }
        _shareAnimation = createJigsawSkel(animations.front(), kShareSkelScale, -1);
        // A skeleton that did not load is not asked to play, so both failures arrive as a null
        // entry.
        engine::SkeletonAnimation::TrackEntry* entry =
            _shareAnimation->isLoaded() ? _shareAnimation->setAnimation(kShareSkelTrack, kShareSkelAnimation, false)
                                        : nullptr;
        if (!entry) {
            // Nothing would play: the video ends with the cover.
            engine::log("share: the animation %s cannot play", animations.front().c_str());
            _shareVideoEnd();
            return;
        }
        entry->setCompleteListener([this](engine::SkeletonAnimation::TrackEntry*) {
            if (!_shareVideoStopped) _shareVideoEnd();
        });
        return;
    }
    _shareElapsed += dt;
    if (_shareElapsed > kMaxAnimationSeconds) {
        _shareVideoEnd();
        return;
    }
    engine::RenderTexture* frame = beginFrame(kFrameWidth, kFrameHeight);
    if (!frame) return;
    if (_shareAnimation) {
        _shareAnimation->setPosition(engine::Vec2(0, 0));
        // This advance can call the complete listener, and through it _shareVideoEnd, before the
        // lines below run.
        _shareAnimation->update(dt);
        drawInto(_shareAnimation.get());
    }
    drawInto(_shareLogo.get());
    frame->end();
    // The advance may have completed the animation, which wrote the cover instead of this frame.
    if (!_shareVideoStopped) _shareFrameSaved(frame);
}

// Reached from the listener, the time limit or a missing animation. The flag is set first, so only
// one cover and one hand-over follow.
void CJigsawBoard::_shareVideoEnd() {
    if (_shareVideoStopped) return;
    _shareVideoStopped = true;
    unschedule(kFrameTimer);
    if (engine::RenderTexture* frame = beginFrame(kFrameWidth, kFrameHeight)) {
        engine::Sprite* cover = pz::sprite::getSpriteU(kCover);
        if (cover) {
            cover->setPosition(engine::Vec2(kFrameWidth / 2.0f, kFrameHeight / 2.0f));
            drawInto(cover);
        }
        frame->end();
        _shareFrameSaved(frame);
    }
    pz::debug::opTimeUsedLog("");
    // After 130 frames the files run from frame0 to frame129, so 129 is passed.
    const int lastFrame = _shareFramesWritten - 1;
    const bool share = _shareVideoToShare;
    scheduleOnce(
        [share, lastFrame](float) {
            if (share) {
                createShareMp4(kFrameWidth, kFrameHeight, kFramePrefix, lastFrame, writablePath(), kFramesPerSecond);
            } else {
                createSaveMp4(kFrameWidth, kFrameHeight, kFramePrefix, lastFrame, writablePath(), kFramesPerSecond);
            }
        },
        kVideoHandOverDelay, kVideoHandOver);
    pz::debug::opTimeUsedLog("after video created:");
}

// Render objects are released here and not in _shareVideoEnd, which may run inside the skeleton's
// own update and would destroy it there.
void CJigsawBoard::genShareVideoComplete() {
    // Only a running video has render objects; a repeated or early final notice must not release them twice.
    if (!_shareVideoRunning) return;
    _shareVideoRunning = false;
    _shareVideoStopped = true;
    unschedule(kFrameTimer);
    _shareBg = nullptr;
    _shareLogo = nullptr;
    _shareAnimation = nullptr;
}
