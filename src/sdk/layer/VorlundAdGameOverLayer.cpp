/// Filling, sliding and touching the game-over strip of house-ad icons.
#include "sdk/layer/VorlundAdGameOverLayer.h"

#include <cmath>
#include <cstring>

#include "engine/render/SpriteFrameCache.h"
#include "kelream/SceneEntry.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/layer/VorlundIconLayer.h"

// Connects the shared strip helper to this layer, which acts as both data source and delegate of
// its table. Entering the scene rebuilds the strip with a callback that reads a cell file for an
// icon and hangs the icon's node in the cell's box; leaving drops the strip again. Touches go back
// to the strip as a cell index, and of the control selectors only the site link is handled here,
// the rest going to the base class.
void VorlundAdGameOverLayer::onEnter() {
    QCoreLayer::onEnter();
    // A screen that embeds the strip in its own document binds the slide to that document's root, not to us.
    engine::Node* slide = getMember("nodeSlide");
    if (!slide) slide = getChildByName("nodeSlide");
    _strip.rebuild(this, slide, this, this, [](const IconStbiPathData& icon) -> QCTableViewCell* {
        auto* cell = dynamic_cast<QCTableViewCell*>(pz::stb::loadFromSTB(kCellFile, nullptr));
        if (!cell) return nullptr;
        engine::Node* box = cell->getMember("nodeIconAd");
        // A missing box or an unreadable icon layout still yields a cell, only without an icon;
        // just a cell file with no root of the right class yields null.
        if (VorlundIconLayer* iconNode = box ? VorlundIconLayer::Layer(icon.layoutPath) : nullptr)
            iconNode->toParentLayer(box);
        return cell;
    });
}

void VorlundAdGameOverLayer::onExit() {
    QCoreLayer::onExit();
    _strip.drop();
}

void VorlundAdGameOverLayer::tableCellTouched(QCTableView*, QCTableViewCell* cell) {
    if (cell) _strip.touched(cell->getIdx());
}

kelream::ControlHandler VorlundAdGameOverLayer::onResolveKELSTControlSelector(engine::Ref* target,
                                                                              const char* selectorName) {
    if (target == this && selectorName && std::strcmp(selectorName, "onUrlClick") == 0)
        return [](engine::Ref*, engine::Control::EventType) { VorlundTool::openVorlundSiteUrl(); };
    return QCoreLayer::onResolveKELSTControlSelector(target, selectorName);
}

VorlundAdGameOverLayerLoader* VorlundAdGameOverLayerLoader::loader() {
    auto* created = new (std::nothrow) VorlundAdGameOverLayerLoader();
    if (created) created->autorelease();
    return created;
}

engine::Node* VorlundAdGameOverLayerLoader::createNode(engine::Node*, kelream::KELReader*) {
    return newSceneLayer<VorlundAdGameOverLayer>();
}
