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

float VorlundAdGameOverLayer::slideSeconds(int count) {
    float seconds = 0;
    for (int i = 1; i <= count; ++i)
        seconds += kSlideSeconds / static_cast<float>(i);
    return seconds;
}

int VorlundAdGameOverLayer::currentIconIndex(const std::vector<IconStbiPathData>& entries, int64_t cellIndex) {
    if (cellIndex < 0 || cellIndex >= static_cast<int64_t>(entries.size())) return -1;
    VorlundAd* placement = VorlundTableViewAdController::getInstance()->getVorlund();
    if (!placement) return -1;
    // The full-screen strip may have rebuilt the list since; the icon is found by its layout.
    const std::vector<IconStbiPathData> current = placement->getIconStbiPathArray();
    for (size_t i = 0; i < current.size(); ++i)
        if (current[i].layoutPath == entries[cellIndex].layoutPath) return static_cast<int>(i);
    return -1;
}

void VorlundAdGameOverLayer::dropCells() {
    _cells.clear();
    _entries.clear();
    _cellCount = 0;
}

void VorlundAdGameOverLayer::onEnter() {
    QCoreLayer::onEnter();
    rebuild();
}

void VorlundAdGameOverLayer::rebuild() {
    dropCells();
    VorlundAd* placement = VorlundTableViewAdController::getInstance()->getVorlund();
    if (!placement) return;
    placement->updateIconStbiPathArray();
    const std::vector<IconStbiPathData> icons = placement->getIconStbiPathArray();
    if (icons.empty()) {
        setVisible(false);
        if (_table) _table->reloadData();
        return;
    }
    setVisible(true);
    for (const IconStbiPathData& icon : icons) {
        auto* cell = dynamic_cast<QCTableViewCell*>(pz::stb::loadFromSTB(kCellFile, nullptr));
        if (!cell) continue;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(icon.spriteSheetPath);
        engine::Node* box = cell->getMember("nodeIconAd");
        VorlundIconLayer* iconNode = box ? VorlundIconLayer::Layer(icon.layoutPath) : nullptr;
        if (iconNode) iconNode->toParentLayer(box);
        _cells.emplace_back(cell);
        _entries.push_back(icon);
    }
    if (!_cells.empty()) _cellSize = _cells.front()->getContentSize();
    _cellCount = static_cast<int>(_cells.size());
    _slide = getMember("nodeSlide");
    // Without a slide, or with cells of no size, there is nothing to lay the table out in.
    if (!_slide || !(_cellSize.width > 0) || !(_cellSize.height > 0)) return;
    if (!_table) {
        _table = QCTableView::create(this, _slide->getContentSize());
        _table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        _table->setDelegate(this);
        _slide->addChild(_table);
    }
    _table->reloadData();
    _table->setContentOffset(engine::Vec2(-std::trunc(static_cast<float>(_cellCount) * _cellSize.width), 0), false);
    _table->setContentOffsetInDuration(engine::Vec2(0, 0), slideSeconds(_cellCount));
}

void VorlundAdGameOverLayer::onExit() {
    QCoreLayer::onExit();
    dropCells();
}

QCTableViewCell* VorlundAdGameOverLayer::tableCellAtIndex(QCTableView* table, int64_t index) {
    table->dequeueCell();
    if (index < 0 || index >= static_cast<int64_t>(_cells.size())) return nullptr;
    return _cells[index].get();
}

void VorlundAdGameOverLayer::tableCellTouched(QCTableView*, QCTableViewCell* cell) {
    if (!cell) return;
    const int icon = currentIconIndex(_entries, cell->getIdx());
    if (icon >= 0) KelAdLayerController::getInstance()->openTableViewAdLayer(icon);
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
