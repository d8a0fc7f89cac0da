/// Loaders of menu items: the abstract item base ("block", "isEnabled") and the image item with its three
/// state pictures.
#pragma once

#include "kelream/loaders/NodeLoader.h"

namespace kelream {

/// Abstract: creates no node.
class MenuItemLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeBlock(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                               BlockData* block, KELReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName, bool check,
                               KELReader* reader) override;
};

/// An image menu item without images until its sprite-frame properties come.
class MenuItemImageLoader : public MenuItemLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                     engine::SpriteFrame* frame, KELReader* reader) override;
};

}  // namespace kelream
