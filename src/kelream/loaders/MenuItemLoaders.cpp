// Loaders of menu items.
#include "kelream/loaders/MenuItemLoaders.h"

#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"

namespace kelream {

// No plain menu item is built; a concrete loader such as MenuItemImageLoader overrides this and
// inherits the two handlers below.
engine::Node* MenuItemLoader::createNode(engine::Node*, KELReader*) {
    return nullptr;
}

void MenuItemLoader::onHandlePropTypeBlock(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                           BlockData* block, KELReader* reader) {
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    if (!item || propertyName != "block") {
        NodeLoader::onHandlePropTypeBlock(node, parent, propertyName, block, reader);
        return;
    }
    // A null block leaves the item without a new callback, and the property still counts as
    // handled.
    if (block) item->setCallback(block->handler);
}

void MenuItemLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                           bool check, KELReader* reader) {
    // The key is "isEnabled" here, whereas ControlLoader listens for "enabled"; the two are not
    // interchangeable.
    if (auto* item = dynamic_cast<engine::MenuItem*>(node); item && propertyName == "isEnabled")
        item->setEnabled(check);
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

engine::Node* MenuItemImageLoader::createNode(engine::Node*, KELReader*) {
    auto* item = new engine::MenuItemImage();
    // The item starts with no images and no callback; the sprite-frame and block properties supply
    // them later.
    item->initWithNormalSprite(nullptr, nullptr, nullptr, nullptr);
    // Gives the reference from new to the autorelease pool, so the caller must retain the item or
    // add it to a parent to keep it.
    item->autorelease();
    return item;
}

void MenuItemImageLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                      const std::string& propertyName, engine::SpriteFrame* frame,
                                                      KELReader* reader) {
    auto* item = dynamic_cast<engine::MenuItemImage*>(node);
    // Checked before the frame, so that an unknown name reaches the base loader even when its
    // frame is null.
    const bool known = propertyName == "normalSpriteFrame" || propertyName == "selectedSpriteFrame" ||
                       propertyName == "disabledSpriteFrame";
    if (!item || !known) {
        MenuItemLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
        return;
    }
    // A known image without a frame is skipped, and the item keeps what it had for that state.
    if (!frame) return;
    engine::Sprite* image = engine::Sprite::createWithSpriteFrame(frame);
    // The last branch needs no test because known admits just three names. A fourth name added
    // there needs its own branch, or its image would become the disabled one.
    if (propertyName == "normalSpriteFrame")
        item->setNormalImage(image);
    else if (propertyName == "selectedSpriteFrame")
        item->setSelectedImage(image);
    else
        item->setDisabledImage(image);
}

}  // namespace kelream
