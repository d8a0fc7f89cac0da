/// The category buttons: six sprite buttons over one background each, the current one highlighted and above the
/// others; a removed category closes the row and passes the choice on to the next category.
#include "jigsaw/scenes/jigsawButtonGroupContainer.h"

#include <new>

#include "engine/actions/TransformActions.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/scenes/ObButton.h"
#include "jigsaw/scenes/jigsawContainerKitDelegate.h"
#include "util/PzSprite.h"

using engine::Sprite;
using engine::Vec2;

namespace {
constexpr const char* kBackground = "nj_btn_normal_bg.png";
constexpr const char* kHighlight = "nj_btn_highlight_bg.png";
constexpr const char* kBackgroundName = "icon1";
constexpr const char* kIconName = "icon2";
constexpr const char* kButtonName = "icon3";
constexpr int kBackgroundZ = 1;
constexpr int kIconZ = 2;
constexpr int kCurrentZ = 10;
constexpr int kOtherZ = 1;
constexpr float kPressScale = 1.1f;
constexpr float kMoveThreshold = 10;
constexpr int kFirstLargeSizeType = 3;
constexpr int kLastLargeSizeType = 4;

// For example, "nj_btn_icon_edge" gives "nj_btn_icon_edge_2.png" while current and
// "nj_btn_icon_edge_1.png" otherwise.
std::string iconFrame(const std::string& icon, bool current) {
    return icon + (current ? "_2.png" : "_1.png");
}
}  // namespace

jigsawButtonGroupContainer* jigsawButtonGroupContainer::create() {
    auto* group = new (std::nothrow) jigsawButtonGroupContainer();
    if (!group) return nullptr;
    if (!group->init()) {
        delete group;
        return nullptr;
    }
    // The order fixes the category numbers, since a name's index becomes the tag of its button
    // node. There must be kButtonCount entries, because creatButtons() indexes the list up to that
    // count.
    group->_iconNames = {"nj_btn_icon_all",      "nj_btn_icon_edge",    "nj_btn_icon_topLeft",
                         "nj_btn_icon_topright", "nj_btn_icon_botleft", "nj_btn_icon_botright"};
    group->autorelease();
    return group;
}

void jigsawButtonGroupContainer::creatButtons() {
    // Only size types 3 and 4 get a row. For other sizes _buttons stays empty and
    // setCurrentButton() returns at once.
    if (test_jigsaw_sizeType < kFirstLargeSizeType || test_jigsaw_sizeType > kLastLargeSizeType) return;
    for (int i = 0; i < kButtonCount; ++i) {
        Sprite* background = pz::sprite::getSpriteU(kBackground);
        Sprite* icon = pz::sprite::getSpriteU(iconFrame(_iconNames[i], false));
        Node* node = Node::create();
        if (background) node->addChild(background, kBackgroundZ, kBackgroundName);
        if (icon) node->addChild(icon, kIconZ, kIconName);
        // The tag is the category number; highlighting, clicks and removal all identify a button
        // by it.
        addChild(node, 0, i);
        // Centres the node in its 90-point slot, with one extra point of gap per preceding button:
        // button 2 sits at x = 90 * 2.5 + 2 = 227, y = 30.
        node->setPosition(Vec2(_buttonWidth * (i + 0.5f) + i, _rowHeight * 0.5f));
        _buttons.push_back(node);

        ObButton::sObBtnCfg config;
        config.click = [this](ObButton* button) { onLocateClick(button); };
        config.cancelsOnMove = false;
        // With scaling off, the scales set below have no effect in setCurrentButton(); the current
        // button stands out by its pictures and its z-order.
        config.scalesOnPress = false;
        config.normalImage = kBackground;
        config.pressedImage = kHighlight;
        config.pressScale = kPressScale;
        config.normalScale = 1.0f;
        config.moveThreshold = kMoveThreshold;
        config.frameHitTest = false;
        // Without a background there is no sprite to turn into a button, but the node keeps its
        // place in the row and in _buttons.
        if (!background) continue;
        if (ObButton* button = ObButton::create(background, config)) {
            button->setName(kButtonName);
            // Lets onLocateClick() get from the button back to the tagged node that holds the
            // category.
            button->setUserData(node);
        }
    }
    setCurrentButton(0);
    // The highlight is set at once, while the delegate hears of category 0 only after the delay.
    scheduleOnce([this](float) { setDefaultButton(0); }, kDefaultButtonDelay, "setDefaultButton");
}

void jigsawButtonGroupContainer::setCurrentButton(int index) {
    if (_buttons.empty() || index < 0 || index >= kButtonCount) return;
    for (Node* node : _buttons) {
        const int tag = node->getTag();
        const bool current = tag == index;
        // Either child may be missing if its picture did not load, so each is checked before use.
        auto* button = dynamic_cast<ObButton*>(node->getChildByName(kButtonName));
        auto* icon = dynamic_cast<Sprite*>(node->getChildByName(kIconName));
        if (button) {
            const ObButton::sObBtnCfg& config = button->config();
            Sprite* sprite = button->getSp();
            if (config.scalesOnPress && sprite) {
                sprite->runAction(
                    engine::ScaleTo::create(ObButton::kScaleSeconds, current ? config.pressScale : config.normalScale));
            }
            // The configured pressed picture doubles as the lasting look of the current button,
            // and the normal one marks the rest.
            const std::string& picture = current ? config.pressedImage : config.normalImage;
            if (sprite && !picture.empty()) pz::sprite::setSpriteU(sprite, picture);
            const ObButton::Handler& handler = current ? config.onPress : config.onRelease;
            if (handler) handler(button);
        }
        if (icon && tag >= 0 && tag < kButtonCount) pz::sprite::setSpriteU(icon, iconFrame(_iconNames[tag], current));
        // The current node rises to 10 over the others at 1, so that neighbours do not cover its
        // highlight.
        node->setLocalZOrder(current ? kCurrentZ : kOtherZ);
    }
}

// Selects a category without a tap: the delegate is told first, then the row is redrawn.
void jigsawButtonGroupContainer::setDefaultButton(int index) {
    if (_kitDelegate) _kitDelegate->jigsawButtonGroupSelected(index);
    setCurrentButton(index);
}

void jigsawButtonGroupContainer::onLocateClick(ObButton* button) {
    auto* node = button ? static_cast<Node*>(button->getUserData()) : nullptr;
    if (!node) return;
    const int index = node->getTag();
    if (_kitDelegate) _kitDelegate->jigsawButtonGroupSelected(index);
    setCurrentButton(index);
}

// The button is hidden, not erased, so tags and indices stay valid and restButtons() can bring it
// back. The visible ones close up: with 1 removed from a full row, 0 sits at x = 45, 2 at 135 and
// 3 at 225.
void jigsawButtonGroupContainer::removeButton(int index) {
    int shown = 0;
    for (Node* node : _buttons) {
        if (node->getTag() == index) node->setVisible(false);
        if (!node->isVisible()) continue;
        node->setPosition(Vec2(_buttonWidth * (shown + 0.5f), _rowHeight * 0.5f));
        ++shown;
    }
    // The choice moves to the following number and wraps after the last: removing 2 selects 3,
    // removing 5 selects 0.
    setDefaultButton(index + 1 > kButtonCount - 1 ? 0 : index + 1);
}

// Shows every button again in its original slot; the vector was filled in category order, so the
// index gives the slot. The current choice is left alone.
void jigsawButtonGroupContainer::restButtons() {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        _buttons[i]->setVisible(true);
        _buttons[i]->setPosition(Vec2(_buttonWidth * (i + 0.5f), _rowHeight * 0.5f));
    }
}
