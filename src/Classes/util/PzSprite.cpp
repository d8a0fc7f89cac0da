/// Frame lookup that falls back on a picture file, and the button helpers.
#include "util/PzSprite.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace pz::sprite {

// Resolves a name to a picture in two steps, first among the cached sprite frames and then as a
// picture file, and applies the result to sprites and control buttons. The sprite setter and the
// button setter by name both go through this lookup, while the sprite factory repeats the two
// steps itself so that it can create the sprite straight from the file. A name that fails both
// steps is logged and comes back as null. The functions keep no state of their own; what persists
// lives in the engine's caches.
engine::SpriteFrame* getSpriteFrameU(const std::string& name) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return frame;
    // A missing picture is reported by the texture cache; a name that yields nothing at all is reported here.
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(name);
    if (!texture) {
        engine::log("sprite frame %s is missing: no frame and no picture of that name", name.c_str());
        return nullptr;
    }
    // The rectangle starts at the origin and spans the texture's content size, so the frame shows
    // the whole picture. A later call with the same name misses the frame cache again and builds
    // another frame.
    return engine::SpriteFrame::createWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()));
}

engine::Sprite* getSpriteU(const std::string& name) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return engine::Sprite::createWithSpriteFrame(frame);
    engine::Sprite* sprite = engine::Sprite::create(name);
    if (!sprite) engine::log("sprite frame %s is missing: no frame and no picture of that name", name.c_str());
    return sprite;
}

bool setSpriteU(engine::Sprite* sprite, const std::string& name) {
    engine::SpriteFrame* frame = getSpriteFrameU(name);
    if (!frame) return false;
    sprite->setSpriteFrame(frame);
    return true;
}

// Colour and opacity are separate sprite properties, so the four channels are split: (255, 128, 0,
// 64) sets the colour 255, 128, 0 and the opacity 64.
void spSetColor4b(engine::Sprite* sprite, const engine::Color4B& color) {
    sprite->setColor(engine::Color3B(color.r, color.g, color.b));
    sprite->setOpacity(color.a);
}

void pzTest() {}

}  // namespace pz::sprite

namespace pz::button {
namespace {

using State = engine::Control::State;
constexpr float kFitMargin = 1.2f;

}  // namespace

void setControlButtonImg(engine::ControlButton* button, engine::SpriteFrame* normal, engine::SpriteFrame* highlighted,
                         engine::SpriteFrame* disabled) {
    button->setBackgroundSpriteFrameForState(normal, State::NORMAL);
    button->setBackgroundSpriteFrameForState(highlighted, State::HIGHLIGHTED);
    button->setBackgroundSpriteFrameForState(disabled, State::DISABLED);
}

void setControlButtonImgName(engine::ControlButton* button, const std::string& name) {
    // One lookup serves all three states, so the background stays the same when the button is
    // pressed or disabled.
    engine::SpriteFrame* frame = sprite::getSpriteFrameU(name);
    setControlButtonImg(button, frame, frame, frame);
}

void unifyTitle(engine::ControlButton* button, const std::string& title, bool fitSize) {
    for (State state : {State::DISABLED, State::HIGHLIGHTED, State::NORMAL, State::SELECTED})
        button->setTitleForState(title, state);
    if (!fitSize) return;
    // The titles are set before the label is measured, so the size follows the new text. A label
    // of 100 x 40 gives a preferred size of 120 x 48; without a label the size is left alone.
    if (engine::Label* label = button->getTitleLabel()) button->setPreferredSize(label->getContentSize() * kFitMargin);
}

void pzTest() {
    engine::ControlButton* button = engine::ControlButton::create();
    setControlButtonImgName(button, "test1.png");
    unifyTitle(button, "title", false);
}

}  // namespace pz::button
