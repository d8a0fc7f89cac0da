/// Loaders of the built-in container node types: the colour and gradient layers, the menu and the scroll view.
#pragma once

#include "kelream/loaders/NodeLoader.h"

namespace kelream {

/// A colour layer: the layer checks and "blendFunc".
class LayerColorLoader : public LayerLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                   engine::BlendFunc blendFunc, KELReader* reader) override;
};

/// A gradient layer: start and end colours and opacities, the direction vector and "blendFunc".
class LayerGradientLoader : public LayerLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                engine::Color3B color, KELReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& propertyName, uint8_t value,
                              KELReader* reader) override;
    void onHandlePropTypePoint(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                               engine::Vec2 point, KELReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                   engine::BlendFunc blendFunc, KELReader* reader) override;
};

/// A menu of content size zero; the layer checks.
class MenuLoader : public LayerLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
};

/// A scroll view: its container comes from a sub-file, "contentSize" is the visible window.
class ScrollViewLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeKELFile(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                 engine::Node* root, KELReader* reader) override;
    void onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                              engine::Size size, KELReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                        int value, KELReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName, bool check,
                               KELReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& propertyName, float value,
                               KELReader* reader) override;
};

}  // namespace kelream
