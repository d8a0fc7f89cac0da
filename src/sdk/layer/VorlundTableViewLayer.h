/// The strip inside the house full-screen ad that lists the placement's other ads; touching an icon switches the
/// ad to that item. The strip reads "VorlundTableViewLayer.stbi" and each cell "VorlundTableViewCell.stbi",
/// both found along the search paths, the shown item's folder first.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/widgets/TableView.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "sdk/HouseAd/VorlundAd.h"

/// One icon of the strip.
class VorlundTableViewCell : public engine::TableViewCell,
                             public kelream::NodeLoaderListener,
                             public kelream::KELMemberVariableAssigner,
                             public kelream::KELSelectorResolver,
                             public kelream::KELAnimationManagerDelegate {
public:
    static constexpr const char* kClassName = "VorlundTableViewCell";
    static constexpr const char* kLayoutFile = "VorlundTableViewCell.stbi";

    /// Reads a cell; null when the layout is missing or unreadable.
    static VorlundTableViewCell* Layer();
    /// Puts the icon of the layout into the cell's box.
    void setContent(const std::string& layoutPath);
    engine::Node* iconBox() const { return _iconBox; }

    void onEnter() override;
    void onExit() override;
    void onNodeLoaded(engine::Node*, kelream::NodeLoader*) override {}
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref*, const char*) override { return {}; }
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref*, const char*) override { return {}; }
    void completedAnimationSequenceNamed(const char*) override {}

private:
    engine::RefPtr<kelream::KELAnimationManager> _timeline;
    engine::Node* _iconBox = nullptr;
};

class VorlundTableViewLayer : public engine::Layer,
                              public kelream::NodeLoaderListener,
                              public kelream::KELMemberVariableAssigner,
                              public kelream::KELSelectorResolver,
                              public kelream::KELAnimationManagerDelegate,
                              public engine::TableViewDataSource,
                              public engine::TableViewDelegate {
public:
    static constexpr const char* kClassName = "VorlundTableViewLayer";
    static constexpr const char* kLayoutFile = "VorlundTableViewLayer.stbi";
    static constexpr float kSlideSeconds = 0.3f;

    /// Reads the strip and fills it; null when the layout is missing or unreadable.
    static VorlundTableViewLayer* Layer();
    /// Rebuilds the cells and the table from the presenter's placement.
    void setContent();

    int cellCount() const { return static_cast<int>(_cells.size()); }
    engine::TableView* table() const { return _table; }
    engine::Node* slide() const { return _slide; }
    /// The icon of each cell, in cell order.
    const std::vector<IconStbiPathData>& entries() const { return _entries; }

    void onEnter() override;
    void onExit() override;
    void onNodeLoaded(engine::Node*, kelream::NodeLoader*) override {}
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref*, const char*) override { return {}; }
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref*, const char*) override { return {}; }
    void completedAnimationSequenceNamed(const char*) override {}

    engine::Size cellSizeForTable(engine::TableView*) override { return _cellSize; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::TableView*) override { return _cellCount; }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

private:
    engine::RefPtr<kelream::KELAnimationManager> _timeline;
    int _cellCount = 0;
    engine::Size _cellSize;
    engine::Node* _slide = nullptr;
    engine::TableView* _table = nullptr;
    std::vector<engine::RefPtr<VorlundTableViewCell>> _cells;
    // The entry of each cell, in cell order.
    std::vector<IconStbiPathData> _entries;
};

/// The slide-in of an icon strip: from the left edge of `count` cells to the rest position.
void slideInTable(engine::TableView* table, int count, float cellWidth, float seconds);

class VorlundTableViewLayerLoader : public kelream::LayerLoader {
public:
    static VorlundTableViewLayerLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, kelream::KELReader* reader) override;
};

class VorlundTableViewCellLoader : public kelream::NodeLoader {
public:
    static VorlundTableViewCellLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, kelream::KELReader* reader) override;
};
