// The frame-index sprite.
#include "effects/TovFrameActionSprite.h"

#include "engine/render/SpriteFrameCache.h"

TovFrameActionSprite* TovFrameActionSprite::create() {
    auto* sprite = new TovFrameActionSprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

bool TovFrameActionSprite::init() {
    // An empty sprite may report failure without a texture; the frame comes later.
    engine::Sprite::init();
    return true;
}

void TovFrameActionSprite::setFrameIndex(int index) {
    _frameIndex = index;
    updateFramePrefixAndIndex();
}

void TovFrameActionSprite::updateFramePrefixAndIndex() {
    const std::string name = _framePrefix + std::to_string(_frameIndex) + ".png";
    // Only the cache is asked: a missing frame keeps the picture, and no file is loaded.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        setSpriteFrame(frame);
}
