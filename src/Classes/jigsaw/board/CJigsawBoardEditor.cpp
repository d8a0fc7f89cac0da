/// The two authoring modes of the board: the editor, which shows the level's picture faded and adds the level's
/// scene animations onto it one by one, and the action test, which lays out the action sprites so that they can
/// be dragged to find their places. Neither is reached in play.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/board/JigsawSceneSkel.h"
#include "jigsaw/data/CbCfg.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"
#include "util/PzStr.h"

namespace {

constexpr uint8_t kEditorPictureOpacity = 64;
const engine::Color4F kEditorOutline(1, 0, 0, 1);
constexpr int kPlainSkelTrack = 1;
const char* const kDefaultAnimation = "1";
const char kAnimationSeparator = '|';
const char* const kAddModeFormat = "添加模式: ";

// The frame that the first plain animation is shown in when it is not placed plainly.
const char* const kFrameMask = "frame_clip.png";
const engine::Vec2 kFrameMaskPos(562.5f, 1170.0f);
const char* const kFrameImage = "ui_waikuang.png";
const engine::Vec2 kFrameImagePos(562.5f, 1140.0f);
constexpr float kFrameScale = 1.5f;

// The frame name also serves as the sprite's node name and as the key of its position, so the
// names in the table must be unique.
struct ActionSprite {
    const char* frame;
    engine::Vec2 pos;
};

/// The action sprites of the action test, in creation order.
const ActionSprite kActionSprites[] = {
    {"scene4_action_37_44_bg.png", {43.06f, 767.8f}},     {"scene4_action_39_46_bg.png", {301.35f, 767.8f}},
    {"scene4_action_1_3_bg.png", {115.9f, -53.96f}},      {"scene4_action_23_30_bg.png", {559.75f, 363.29f}},
    {"scene4_action_27_34_bg.png", {300.66f, 642.84f}},   {"scene4_action_27_34_qian.png", {299.58f, 361.23f}},
    {"scene4_action_41_48_bg.png", {555.93f, 754.91f}},   {"scene4_action_4_6_bg.png", {497.81f, -57.22f}},
    {"scene4_action_35_36_bg.png", {557.81f, 708.54f}},   {"scene4_action_13_32_bg.png", {52.67f, 361.31f}},
    {"scene4_action_13_32_qian.png", {-61.45f, 361.17f}}, {"scene4_action_20_21_bg.png", {110.79f, 362.0f}},
    {"scene4_action_20_21_qian.png", {99.3f, 363.49f}},   {"scene4_action_8_15_bg.png", {117.23f, 63.77f}},
    {"scene4_action_10_18_bg.png", {488.25f, 65.05f}},
};

}  // namespace

// The picture is optional, the layer is not: without a layer `_editorPreview` stays null, and
// editorSceneSkelPlus then returns false on every call.
void CJigsawBoard::editorSceneInit() {
    engine::Node* layer = getGameLayer();
    engine::Sprite* picture = createJigsawBkImg();
    if (picture) {
        _coverImg = picture;
        pz::node::debugDrawLayer(picture, kEditorOutline, "");
        picture->setOpacity(kEditorPictureOpacity);
    }
    if (!layer) {
        engine::log("editor: the board has no game layer");
        return;
    }
    _editorPreview = engine::Node::create();
    // The node carries the map offset and the editing scale, so the animations under it are placed
    // in unscaled picture coordinates.
    _editorPreview->setPosition(getMapOffset());
    _editorPreview->setScale(g_SkelEditAniScale);
    layer->addChild(_editorPreview);
    editorSceneSkelPlus();
}

// Adds the next animation and returns true, or returns false when there is no preview node or the
// list is used up. One index, `_editorSkelIdx`, serves both lists, so changing the setting midway
// goes on at the same index in the other list.
bool CJigsawBoard::editorSceneSkelPlus() {
    if (!_editorPreview) return false;
    CbCfg* cfg = CbCfg::instance();
    std::string status;
    if (cfg->editorSkelPlus) {
        const std::vector<sceneSkelCfg>& records = _levelCfg.sceneSkels;
        if (_editorSkelIdx >= static_cast<int>(records.size())) return false;
        const sceneSkelCfg& record = records[static_cast<size_t>(_editorSkelIdx++)];
        engine::SkeletonAnimation* animation = createJigsawSkel(record.name, g_skelOffsetScale, record.aniType);
        animation->setPosition(g_SkelEditOffset + record.pos);
        // Layer 0 means that the z-order is taken from the home tile of the first condition piece.
        int z = record.layer;
        // A record without condition pieces has no home tile to take its z-order from.
        if (z == 0 && !record.condPieces.empty()) z = getBaseZorder(getPieceShouldPutVec(record.condPieces.front()));
        _editorPreview->addChild(animation, z);
        status = record.name;
    } else {
        const std::vector<std::string>& entries = _levelCfg.skelAniNames;
        if (_editorSkelIdx >= static_cast<int>(entries.size())) return false;
        const std::string& entry = entries[static_cast<size_t>(_editorSkelIdx++)];
        std::string path = entry;
        std::string name = kDefaultAnimation;
        // The last bar splits the path from the animation name: "a|b|2" gives "a|b" and "2", and
        // an entry without a bar keeps the default name "1".
        if (const size_t bar = entry.rfind(kAnimationSeparator); bar != std::string::npos) {
            path = entry.substr(0, bar);
            name = entry.substr(bar + 1);
        }
        engine::SkeletonAnimation* animation = createJigsawSkel(path, g_skelOffsetScale, -1);
        // Only a loaded skeleton is given the animation, but the node is added to the preview
        // either way. The index has already moved on, so the value 1 tested below stands for the
        // first entry.
        if (animation->isLoaded()) animation->setAnimation(kPlainSkelTrack, name, true);
        // The plain-placement switch.
        if (cfg->unusedFlag2 || _editorSkelIdx != 1) {
            if (cfg->unusedFlag2) animation->setPosition(g_SkelEditOffset);
            _editorPreview->addChild(animation);
        } else {
            engine::Sprite* mask = pz::sprite::getSpriteU(kFrameMask);
            // The clip is created even when the mask image cannot be loaded; only the mask's scale
            // and position depend on it.
            engine::ClippingNode* clip = engine::ClippingNode::create(mask);
            if (mask) {
                mask->setScale(kFrameScale);
                mask->setPosition(kFrameMaskPos);
            }
            clip->addChild(animation);
            if (engine::Sprite* frame = pz::sprite::getSpriteU(kFrameImage)) {
                frame->setScale(kFrameScale);
                frame->setPosition(kFrameImagePos);
                _editorPreview->addChild(frame);
            }
            _editorPreview->addChild(clip);
        }
        status = path;
    }
    // The label only reports; without a scene or a label the animation still counts as added.
    if (engine::Label* label = _gameLayer ? _gameLayer->getEditorStatusLabel() : nullptr)
        label->setString(kAddModeFormat + status);
    return true;
}

// Names and positions are rebuilt from the table on each call. They are filled before the layer is
// checked, so they are there even when no sprite can be shown.
void CJigsawBoard::startEditorActionTest() {
    _actionNames.clear();
    _actionPositions.clear();
    for (const ActionSprite& action : kActionSprites) {
        _actionNames.emplace_back(action.frame);
        _actionPositions[action.frame] = action.pos;
    }
    engine::Node* layer = getGameLayer();
    if (!layer) {
        engine::log("action test: the board has no game layer");
        return;
    }
    for (const std::string& name : _actionNames) {
        engine::Sprite* sprite = pz::sprite::getSpriteU(name);
        if (!sprite) {
            engine::log("action test: %s cannot be loaded", name.c_str());
            continue;
        }
        sprite->setName(name);
        sprite->setPosition(_actionPositions[name]);
        layer->addChild(sprite);
        _actionNodes.push_back(sprite);
    }
}

// In the action test a touch is claimed only when it hits a sprite. In the editor a tap off the
// map switches between adding and reading coordinates, and a tap on it adds the next animation or
// shows the tile and its piece id, depending on that switch.
bool CJigsawBoard::_editorTouchBegan(engine::Touch* touch) {
    if (!touch) return false;
    if (_mode == JigsawModeEditorActionTest) {
        _actionTouched = nullptr;
        // The first hit wins, so where sprites overlap the one created earlier is picked.
        for (engine::Node* node : _actionNodes) {
            if (pz::node::isTouchedInNode(node, touch)) {
                _actionTouched = node;
                break;
            }
        }
        // (-1, -1) stands for no position yet; the first move then starts from where the sprite
        // is.
        _actionDragPos = engine::Vec2(-1, -1);
        return _actionTouched != nullptr;
    }
    engine::Node* layer = getGameLayer();
    if (!layer) return false;
    const TPos tpos = mapAssisant.tposAt(layer->convertTouchToNodeSpace(touch));
    engine::Label* label = _gameLayer ? _gameLayer->getEditorStatusLabel() : nullptr;
    const std::string coordinates = ::format("取坐标模式: (%.0f,%.0f) => %d ", static_cast<double>(tpos.x),
                                             static_cast<double>(tpos.y), getPieceIdFromVec(tpos));
    if (!mapAssisant.beValidLoc(tpos)) {
        _editorAddMode = !_editorAddMode;
        if (label) label->setString(_editorAddMode ? "添加模式" : coordinates);
    } else if (!_editorAddMode) {
        if (label) label->setString(coordinates);
    } else if (!editorSceneSkelPlus() && label) {
        // The add has run before the label is tested, so a missing label loses only this message.
        label->setString("全部添加了!");
    }
    // The editor never claims a touch.
    return false;
}

void CJigsawBoard::_editorTouchMoved(engine::Touch* touch) {
    if (_mode != JigsawModeEditorActionTest || !_actionTouched || !touch) return;
    if (_actionDragPos == engine::Vec2(-1, -1)) _actionDragPos = _actionTouched->getPosition();
    // The touch delta is divided by the board scale to get layer units: at scale 0.5 a delta of 10
    // moves the sprite by 20. A scale of 0 or less is replaced by 1, which avoids a division by
    // zero.
    const float scale = _boardScale > 0 ? _boardScale : 1;
    _actionDragPos += touch->getDelta() / scale;
    _actionTouched->setPosition(_actionDragPos);
}

// Clearing the touched sprite makes later moves do nothing until a touch hits a sprite again; that
// touch also resets the remembered drag position.
void CJigsawBoard::_editorTouchEnded(engine::Touch*) {
    // The sprite stays where it was dropped; nothing is written.
    _actionTouched = nullptr;
}
