/// Building the full-screen ad's strip of other ads and its cells.
#include "sdk/layer/VorlundTableViewLayer.h"

#include <cmath>
#include <new>

#include "engine/render/SpriteFrameCache.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/layer/HouseAdLayout.h"
#include "sdk/layer/VorlundIconLayer.h"

namespace {

template <class T>
T* makeNode() {
    auto* node = new (std::nothrow) T();
    if (!node) return nullptr;
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace

void slideInTable(engine::TableView* table, int count, float cellWidth, float seconds) {
    const float start = -std::trunc(static_cast<float>(count) * cellWidth);
    table->setContentOffset(engine::Vec2(start, 0), false);
    table->setContentOffsetInDuration(engine::Vec2(0, 0), seconds);
}

VorlundTableViewCell* VorlundTableViewCell::Layer() {
    houseAdLayout::Read layout = houseAdLayout::read(kLayoutFile, kClassName, VorlundTableViewCellLoader::loader());
    auto* cell = houseAdLayout::as<VorlundTableViewCell>(layout.root);
    if (!cell) return nullptr;
    cell->_timeline = layout.timeline;
    if (cell->_timeline) cell->_timeline->setDelegate(cell);
    return cell;
}

void VorlundTableViewCell::setContent(const std::string& layoutPath) {
    if (!_iconBox) return;
    if (VorlundIconLayer* icon = VorlundIconLayer::Layer(layoutPath)) icon->toParentLayer(_iconBox);
}

bool VorlundTableViewCell::onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target != this || !memberName || std::string(memberName) != "nodeIconAd") return false;
    _iconBox = node;
    return true;
}

void VorlundTableViewCell::onEnter() {
    engine::TableViewCell::onEnter();
    houseAdLayout::playAutoSequence(_timeline.get());
}

void VorlundTableViewCell::onExit() {
    if (_timeline) _timeline->setDelegate(nullptr);
    engine::TableViewCell::onExit();
}

VorlundTableViewLayer* VorlundTableViewLayer::Layer() {
    houseAdLayout::Read layout = houseAdLayout::read(kLayoutFile, kClassName, VorlundTableViewLayerLoader::loader());
    auto* strip = houseAdLayout::as<VorlundTableViewLayer>(layout.root);
    if (!strip) return nullptr;
    strip->_timeline = layout.timeline;
    if (strip->_timeline) strip->_timeline->setDelegate(strip);
    strip->setContent();
    return strip;
}

bool VorlundTableViewLayer::onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target != this || !memberName || std::string(memberName) != "nodeSlide") return false;
    _slide = node;
    return true;
}

void VorlundTableViewLayer::setContent() {
    _cells.clear();
    _entries.clear();
    _cellCount = 0;
    KelAdLayerController* presenter = KelAdLayerController::getInstance();
    VorlundAd* placement = presenter->getVorlundAd();
    std::vector<IconStbiPathData> icons;
    if (placement) {
        placement->updateIconStbiPathArray();
        icons = placement->getIconStbiPathArray();
    }
    if (icons.size() < 2) return setVisible(false);
    setVisible(true);
    for (auto icon = icons.begin(); icon != icons.end(); ++icon) {
        if (icon->index != presenter->getCurAdIndex()) continue;
        icons.erase(icon);
        break;
    }
    for (const IconStbiPathData& icon : icons) {
        VorlundTableViewCell* cell = VorlundTableViewCell::Layer();
        if (!cell) continue;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(icon.spriteSheetPath);
        cell->setContent(icon.layoutPath);
        _cells.emplace_back(cell);
        _entries.push_back(icon);
    }
    if (_cells.empty()) return setVisible(false);
    _cellSize = _cells.front()->getContentSize();
    _cellCount = cellCount();
    // A strip without its slide, or cells without width, has no table to lay out.
    if (!_slide || !(_cellSize.width > 0) || !(_cellSize.height > 0)) return;
    if (_table) _table->removeFromParent();
    _table = engine::TableView::create(this, _slide->getContentSize());
    _table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    _table->setDelegate(this);
    _slide->addChild(_table);
    _table->reloadData();
    float seconds = 0;
    for (int i = 0; i < _cellCount; ++i)
        seconds += kSlideSeconds / static_cast<float>(_cellCount);
    slideInTable(_table, _cellCount, _cellSize.width, seconds);
}

engine::TableViewCell* VorlundTableViewLayer::tableCellAtIndex(engine::TableView* table, ssize_t index) {
    table->dequeueCell();
    VorlundTool::AdLog("idx:%zd", index);
    if (index < 0 || index >= static_cast<ssize_t>(_cells.size())) return nullptr;
    return _cells[index].get();
}

void VorlundTableViewLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (!cell) return;
    const ssize_t index = cell->getIdx();
    VorlundTool::AdLog("tableCellTouched:%zd", index);
    if (index < 0 || index >= static_cast<ssize_t>(_entries.size())) return;
    KelAdLayerController::getInstance()->changeInterstitialAdIndexLayer(_entries[index].index);
}

void VorlundTableViewLayer::onEnter() {
    engine::Layer::onEnter();
    houseAdLayout::playAutoSequence(_timeline.get());
}

void VorlundTableViewLayer::onExit() {
    if (_timeline) _timeline->setDelegate(nullptr);
    engine::Layer::onExit();
}

VorlundTableViewLayerLoader* VorlundTableViewLayerLoader::loader() {
    auto* created = new (std::nothrow) VorlundTableViewLayerLoader();
    if (created) created->autorelease();
    return created;
}

engine::Node* VorlundTableViewLayerLoader::createNode(engine::Node*, kelream::KELReader*) {
    return makeNode<VorlundTableViewLayer>();
}

VorlundTableViewCellLoader* VorlundTableViewCellLoader::loader() {
    auto* created = new (std::nothrow) VorlundTableViewCellLoader();
    if (created) created->autorelease();
    return created;
}

engine::Node* VorlundTableViewCellLoader::createNode(engine::Node*, kelream::KELReader*) {
    return makeNode<VorlundTableViewCell>();
}
