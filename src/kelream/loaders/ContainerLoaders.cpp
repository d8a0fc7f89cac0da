// Loaders of the colour and gradient layers, the menu and the scroll view.
#include "kelream/loaders/ContainerLoaders.h"

#include "engine/widgets/LayerColor.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ScrollView.h"

namespace kelream {

namespace {

// Shared by the colour and gradient loaders, which each compare it with the property name read
// from the file.
const std::string kBlendFunc = "blendFunc";

}  // namespace

engine::Node* LayerColorLoader::createNode(engine::Node*, KELReader*) {
    return engine::LayerColor::create();
}

// Takes the one property this loader knows and hands the rest to LayerLoader. A node of another
// type also goes to the base, even when the name matches.
void LayerColorLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                                 const std::string& propertyName, engine::BlendFunc blendFunc,
                                                 KELReader* reader) {
    if (auto* layer = dynamic_cast<engine::LayerColor*>(node); layer && propertyName == kBlendFunc)
        layer->setBlendFunc(blendFunc);
    else
        LayerLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

engine::Node* LayerGradientLoader::createNode(engine::Node*, KELReader*) {
    return engine::LayerGradient::create();
}

// The two ends of the gradient are set independently, so the file may give them in either order or
// leave one out, which then keeps the colour it was created with.
void LayerGradientLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                 const std::string& propertyName, engine::Color3B color,
                                                 KELReader* reader) {
    auto* layer = dynamic_cast<engine::LayerGradient*>(node);
    if (layer && propertyName == "startColor")
        layer->setStartColor(color);
    else if (layer && propertyName == "endColor")
        layer->setEndColor(color);
    else
        LayerLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
}

// The opacity of each end arrives as a byte property of its own, apart from its colour. A new end
// property therefore needs its branch in the handler for its type, or it falls through to
// LayerLoader.
void LayerGradientLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                               const std::string& propertyName, uint8_t value, KELReader* reader) {
    auto* layer = dynamic_cast<engine::LayerGradient*>(node);
    if (layer && propertyName == "startOpacity")
        layer->setStartOpacity(value);
    else if (layer && propertyName == "endOpacity")
        layer->setEndOpacity(value);
    else
        LayerLoader::onHandlePropTypeByte(node, parent, propertyName, value, reader);
}

// The direction of the gradient is passed on as read, with no normalising here.
void LayerGradientLoader::onHandlePropTypePoint(engine::Node* node, engine::Node* parent,
                                                const std::string& propertyName, engine::Vec2 point,
                                                KELReader* reader) {
    if (auto* layer = dynamic_cast<engine::LayerGradient*>(node); layer && propertyName == "vector")
        layer->setVector(point);
    else
        LayerLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
}

// Repeats the colour loader's branch because this class falls back directly to LayerLoader, which
// would not reach that one.
void LayerGradientLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                                    const std::string& propertyName, engine::BlendFunc blendFunc,
                                                    KELReader* reader) {
    if (auto* layer = dynamic_cast<engine::LayerGradient*>(node); layer && propertyName == kBlendFunc)
        layer->setBlendFunc(blendFunc);
    else
        LayerLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

// The menu is given zero size whatever create chose, so any other size has to come from a later
// property.
engine::Node* MenuLoader::createNode(engine::Node*, KELReader*) {
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(engine::Size());
    return menu;
}

engine::Node* ScrollViewLoader::createNode(engine::Node*, KELReader*) {
    return engine::ScrollView::create();
}

// The root of a sub-file becomes the view's scrolled content instead of a plain child. Under any
// other property name, the root goes to the base handler, null included.
void ScrollViewLoader::onHandlePropTypeKELFile(engine::Node* node, engine::Node* parent,
                                               const std::string& propertyName, engine::Node* root, KELReader* reader) {
    auto* view = dynamic_cast<engine::ScrollView*>(node);
    if (!view || propertyName != "container") {
        NodeLoader::onHandlePropTypeKELFile(node, parent, propertyName, root, reader);
        return;
    }
    // A sub-file that could not be read leaves the view as it was.
    if (!root) return;
    view->setContainer(root);  // which lays the view out for the new container
}

// The file's "contentSize" is the size of the visible window here, not of what scrolls inside it,
// so it goes to setViewSize and the base handler does not see it.
void ScrollViewLoader::onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                            engine::Size size, KELReader* reader) {
    if (auto* view = dynamic_cast<engine::ScrollView*>(node); view && propertyName == "contentSize")
        view->setViewSize(size);
    else
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
}

// The file's number is cast straight to the enum, so the numbers of Direction are part of the file
// format and must not be reordered.
void ScrollViewLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                      const std::string& propertyName, int value, KELReader* reader) {
    if (auto* view = dynamic_cast<engine::ScrollView*>(node); view && propertyName == "direction")
        view->setDirection(static_cast<engine::ScrollView::Direction>(value));
    else
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
}

// Both switches need a real scroll view; on another node the same names go to the base handler.
void ScrollViewLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                             bool check, KELReader* reader) {
    auto* view = dynamic_cast<engine::ScrollView*>(node);
    if (view && propertyName == "clipsToBounds")
        view->setClippingToBounds(check);
    else if (view && propertyName == "bounces")
        view->setBounceable(check);
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

// Unlike the other handlers, this one needs no cast, since scaling is available on every node. One
// number sets the scale, and other float properties go to the base.
void ScrollViewLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                             float value, KELReader* reader) {
    if (propertyName == "scale")
        node->setScale(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

}  // namespace kelream
