/// Loaders of the picture node types: the sprite, the frame-index sprite, the nine-slice sprite and the progress
/// timer.
#pragma once

#include "kelream/loaders/NodeLoader.h"

namespace kelream {

/// A sprite without frame: "displayFrame", "flip", "blendFunc".
class SpriteLoader : public NodeLoader {
protected:
    // Parent and reader are not used; the node comes back without a picture and is filled by the
    // handlers.
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    // Takes "displayFrame"; a null frame leaves the current picture in place.
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                     engine::SpriteFrame* frame, KELReader* reader) override;
    // Sets both axes in one call, X from the first entry of the pair and Y from the second.
    void onHandlePropTypeFlip(engine::Node* node, engine::Node* parent, const std::string& propertyName, FlipPair flip,
                              KELReader* reader) override;
    // Applies "blendFunc" to the sprite; other names go to NodeLoader.
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                   engine::BlendFunc blendFunc, KELReader* reader) override;
};

/// A frame-index sprite: the sprite's properties, "frameIndex" and "frameNamePrefix".
class TovFrameActionSpriteLoader : public SpriteLoader {
protected:
    // Replaces the plain sprite of the base class. The inherited handlers act on this node through
    // a cast to engine::Sprite.
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    // "frameIndex" comes as a byte, so this path can select indices up to 255.
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& propertyName, uint8_t value,
                              KELReader* reader) override;
    // Takes "frameNamePrefix", empty text included, and leaves other strings to SpriteLoader.
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                const std::string& text, KELReader* reader) override;
};

/// A nine-slice sprite, anchored at (0, 0); it is sized by "preferedSize" only.
class Scale9SpriteLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    // Listens for "spriteFrame", while the sprite and the timer listen for "displayFrame".
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                     engine::SpriteFrame* frame, KELReader* reader) override;
    // Swallows "contentSize" so that the base cannot apply it, whichever size property arrives
    // first.
    void onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                              engine::Size size, KELReader* reader) override;
    // Takes the four insets, each under its own name and set independently of the others.
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& propertyName, float value,
                               KELReader* reader) override;
    // Consumes "blendFunc" without effect on a nine-slice node, so the base handler does not see
    // it.
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                   engine::BlendFunc blendFunc, KELReader* reader) override;
};

/// A progress timer around an empty sprite.
class ProgressTimerLoader : public NodeLoader {
protected:
    // The empty sprite inside is a placeholder until a frame arrives.
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    // Swaps the inner sprite for a new one made from the frame; null changes nothing.
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                     engine::SpriteFrame* frame, KELReader* reader) override;
    // "type" must match one of the timer's two kinds, otherwise it is ignored.
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                        int value, KELReader* reader) override;
    // Takes "midpoint" and "barChangeRate" unconverted.
    void onHandlePropTypePoint(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                               engine::Vec2 point, KELReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& propertyName, float value,
                               KELReader* reader) override;
    // Handles "opacity" on the timer itself instead of through the base.
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& propertyName, uint8_t value,
                              KELReader* reader) override;
};

}  // namespace kelream
