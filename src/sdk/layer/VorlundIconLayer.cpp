/// Reading and placing a house-ad icon.
#include "sdk/layer/VorlundIconLayer.h"

#include <new>

#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/LayerColor.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/layer/HouseAdLayout.h"

VorlundIconLayer* VorlundIconLayer::Layer(const std::string& layoutPath) {
    const std::string className = VorlundTool::getFileNameNoSuffix(VorlundTool::getFileNameForPath(layoutPath));
    houseAdLayout::Read layout = houseAdLayout::read(layoutPath, className, VorlundIconLayerLoader::loader());
    auto* icon = houseAdLayout::as<VorlundIconLayer>(layout.root);
    if (!icon) return nullptr;
    icon->_timeline = layout.timeline;
    return icon;
}

void VorlundIconLayer::toParentLayer(engine::Node* box) {
    if (!box) return;
    const engine::Size size = box->getContentSize();
    auto* stencil = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), size.width, size.height);
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setContentSize(size);
    clip->setInverted(false);
    box->addChild(clip);
    // A zero-width icon has no scale that fits; it keeps its own.
    const float width = getContentSize().width;
    if (width > 0) setScale(size.width / width);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(engine::Vec2(size.width / 2, size.height / 2));
    clip->addChild(this);
    playOpen();
}

void VorlundIconLayer::onEnter() {
    engine::Node::onEnter();
    playOpen();
}

void VorlundIconLayer::playOpen() {
    if (_timeline && _timeline->getSequenceId(kOpenSequence) >= 0)
        _timeline->runAnimationsForSequenceNamed(kOpenSequence);
}

VorlundIconLayerLoader* VorlundIconLayerLoader::loader() {
    auto* created = new (std::nothrow) VorlundIconLayerLoader();
    if (created) created->autorelease();
    return created;
}

engine::Node* VorlundIconLayerLoader::createNode(engine::Node*, kelream::KELReader*) {
    auto* icon = new (std::nothrow) VorlundIconLayer();
    if (!icon) return nullptr;
    if (!icon->init()) {
        icon->release();
        return nullptr;
    }
    icon->autorelease();
    return icon;
}
