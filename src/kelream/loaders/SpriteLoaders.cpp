// Loaders of the sprite, the frame-index sprite, the nine-slice sprite and the progress timer.
#include "kelream/loaders/SpriteLoaders.h"

#include "effects/TovFrameActionSprite.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"

namespace kelream {

namespace {

// Feeds scene-file properties into four kinds of picture node. For each kind, createNode makes a
// bare node, and the typed handlers then receive it with one property at a time. A handler casts
// the node, compares the property name and calls the matching setter; what it does not recognise
// goes to the base loader, which is SpriteLoader for the frame-index sprite and NodeLoader for the
// others. The loaders keep no state, so every result lives in the node.
const std::string kBlendFunc = "blendFunc";
const std::string kDisplayFrame = "displayFrame";

}  // namespace

// The sprite has no picture until the frame handler below receives a non-null "displayFrame".
engine::Node* SpriteLoader::createNode(engine::Node*, KELReader*) {
    return engine::Sprite::create();
}

void SpriteLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                               const std::string& propertyName, engine::SpriteFrame* frame,
                                               KELReader* reader) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    // A failed cast gives null, so this one test covers a null node, a foreign node type and a
    // foreign property name.
    if (!sprite || propertyName != kDisplayFrame) {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
        return;
    }
    // A null frame is accepted quietly: the sprite keeps the picture it had, and the base handler
    // is not told.
    if (frame) sprite->setSpriteFrame(frame);
}

void SpriteLoader::onHandlePropTypeFlip(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                        FlipPair flip, KELReader* reader) {
    // Index 0 is the horizontal flip and index 1 the vertical one, so {true, false} mirrors left
    // to right only. Both setters run every time, which means a false value also clears an earlier
    // flip.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node); sprite && propertyName == "flip") {
        sprite->setFlippedX(flip[0]);
        sprite->setFlippedY(flip[1]);
    } else {
        NodeLoader::onHandlePropTypeFlip(node, parent, propertyName, flip, reader);
    }
}

// Unlike the nine-slice loader further down, this one really applies the blend function to its
// node.
void SpriteLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                             engine::BlendFunc blendFunc, KELReader* reader) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node); sprite && propertyName == kBlendFunc)
        sprite->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

// The type made here matters to the two handlers below: their casts fail on a plain sprite, and
// the properties would then go to the base.
engine::Node* TovFrameActionSpriteLoader::createNode(engine::Node*, KELReader*) {
    return TovFrameActionSprite::create();
}

// The fallback names SpriteLoader rather than NodeLoader, so an override added there would take
// effect here too. The index arrives as a byte and therefore lies between 0 and 255; it is not
// compared with the number of frames.
void TovFrameActionSpriteLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                                      const std::string& propertyName, uint8_t value,
                                                      KELReader* reader) {
    if (auto* sprite = dynamic_cast<TovFrameActionSprite*>(node); sprite && propertyName == "frameIndex")
        sprite->setFrameIndex(value);
    else
        SpriteLoader::onHandlePropTypeByte(node, parent, propertyName, value, reader);
}

// An empty prefix is passed on like any other text. The prefix and the index are set separately,
// and neither handler waits for the other.
void TovFrameActionSpriteLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                        const std::string& propertyName, const std::string& text,
                                                        KELReader* reader) {
    if (auto* sprite = dynamic_cast<TovFrameActionSprite*>(node); sprite && propertyName == "frameNamePrefix")
        sprite->setFrameNamePrefix(text);
    else
        SpriteLoader::onHandlePropTypeString(node, parent, propertyName, text, reader);
}

// The anchor is set at creation, before a property handler can see the node. The result of
// create() is used without a null test, so it has to succeed.
engine::Node* Scale9SpriteLoader::createNode(engine::Node*, KELReader*) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create();
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    return sprite;
}

void Scale9SpriteLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                     const std::string& propertyName, engine::SpriteFrame* frame,
                                                     KELReader* reader) {
    auto* sprite = dynamic_cast<engine::Scale9Sprite*>(node);
    // The name here is "spriteFrame", not the shared "displayFrame" constant; a nine-slice node
    // given "displayFrame" ends up in the base handler.
    if (!sprite || propertyName != "spriteFrame") {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
        return;
    }
    // With a null frame the sprite stays as it is and the property still counts as handled.
    if (frame) sprite->setSpriteFrame(frame);
}

void Scale9SpriteLoader::onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                              engine::Size size, KELReader* reader) {
    auto* sprite = dynamic_cast<engine::Scale9Sprite*>(node);
    // Returning here, instead of falling through, keeps "contentSize" from NodeLoader. Without it
    // the base could set a size that competes with the preferred one, depending on which property
    // came last.
    if (sprite && propertyName == "contentSize") return;  // the size comes from "preferedSize"
    if (sprite && propertyName == "preferedSize")
        sprite->setPreferredSize(size);
    else
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
}

// One inset changes per call: "insetLeft" with 12 calls setInsetLeft(12) and leaves the other
// three alone. The value is passed on unscaled and without a range check.
void Scale9SpriteLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                               const std::string& propertyName, float value, KELReader* reader) {
    auto* sprite = dynamic_cast<engine::Scale9Sprite*>(node);
    if (sprite && propertyName == "insetLeft")
        sprite->setInsetLeft(value);
    else if (sprite && propertyName == "insetTop")
        sprite->setInsetTop(value);
    else if (sprite && propertyName == "insetRight")
        sprite->setInsetRight(value);
    else if (sprite && propertyName == "insetBottom")
        sprite->setInsetBottom(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

void Scale9SpriteLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                                   const std::string& propertyName, engine::BlendFunc blendFunc,
                                                   KELReader* reader) {
    // The early return also keeps the property away from the base handler. Only the pair of a
    // nine-slice node and this name is swallowed.
    if (dynamic_cast<engine::Scale9Sprite*>(node) && propertyName == kBlendFunc) return;  // accepted, not applied
    NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

// The timer is built around a sprite from the start; this empty one is the placeholder that the
// frame handler below replaces.
engine::Node* ProgressTimerLoader::createNode(engine::Node*, KELReader*) {
    return engine::ProgressTimer::create(engine::Sprite::create());
}

void ProgressTimerLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                      const std::string& propertyName, engine::SpriteFrame* frame,
                                                      KELReader* reader) {
    auto* timer = dynamic_cast<engine::ProgressTimer*>(node);
    if (!timer || propertyName != kDisplayFrame) {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
        return;
    }
    // The whole inner sprite is exchanged for a new one made from the frame, whereas SpriteLoader
    // changes the frame of the sprite it has. Settings made on the old inner sprite therefore do
    // not carry over by this call. A null frame keeps the old sprite.
    if (frame) timer->setSprite(engine::Sprite::createWithSpriteFrame(frame));
}

// The number is compared with the enum values before the cast, so setType never receives a value
// outside the two named kinds. An unknown number is dropped here and not sent to the base.
void ProgressTimerLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                         const std::string& propertyName, int value,
                                                         KELReader* reader) {
    auto* timer = dynamic_cast<engine::ProgressTimer*>(node);
    if (!timer || propertyName != "type") {
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
        return;
    }
    // Only the two kinds the timer knows; any other number keeps the kind it was made with.
    if (value == static_cast<int>(engine::ProgressTimer::Type::RADIAL) ||
        value == static_cast<int>(engine::ProgressTimer::Type::BAR))
        timer->setType(static_cast<engine::ProgressTimer::Type>(value));
}

// Both points go to the timer exactly as received, with no unit conversion or clamping in this
// handler. Other point properties take the normal path through NodeLoader.
void ProgressTimerLoader::onHandlePropTypePoint(engine::Node* node, engine::Node* parent,
                                                const std::string& propertyName, engine::Vec2 point,
                                                KELReader* reader) {
    auto* timer = dynamic_cast<engine::ProgressTimer*>(node);
    if (timer && propertyName == "midpoint")
        timer->setMidpoint(point);
    else if (timer && propertyName == "barChangeRate")
        timer->setBarChangeRate(point);
    else
        NodeLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
}

// The percentage is handed over as it comes; a value below 0 or above 100 is not caught at this
// place.
void ProgressTimerLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                                const std::string& propertyName, float value, KELReader* reader) {
    if (auto* timer = dynamic_cast<engine::ProgressTimer*>(node); timer && propertyName == "percentage")
        timer->setPercentage(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

// For a timer, "opacity" goes straight to its own setter and bypasses NodeLoader. The byte type
// limits it to 0 through 255.
void ProgressTimerLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                               const std::string& propertyName, uint8_t value, KELReader* reader) {
    if (auto* timer = dynamic_cast<engine::ProgressTimer*>(node); timer && propertyName == "opacity")
        timer->setOpacity(value);
    else
        NodeLoader::onHandlePropTypeByte(node, parent, propertyName, value, reader);
}

}  // namespace kelream
