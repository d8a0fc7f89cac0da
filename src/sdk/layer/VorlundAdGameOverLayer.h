/// The game-over screen's strip of house-ad icons: a scene-file layer whose horizontal table slides in from the
/// left with one cell per icon of the game-over placement; touching an icon opens that item as a house
/// full-screen ad. Cells are read from "VorlundGameOverIconAdCell.kelream" and rebuilt on every entry.
#pragma once

#include <vector>

#include "kelream/loaders/NodeLoader.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "ui/QCTableView.h"
#include "ui/QCoreLayer.h"

class VorlundAdGameOverLayer : public QCoreLayer, public QCTableViewDataSource, public QCTableViewDelegate {
public:
    static constexpr const char* kClassName = "VorlundAdGameOverLayer";
    static constexpr const char* kCellFile = "VorlundGameOverIconAdCell.kelream";
    /// The slide-in of n cells lasts 0.3 / 1 + 0.3 / 2 + ... + 0.3 / n seconds.
    static constexpr float kSlideSeconds = 0.3f;

    /// The slide-in time of `count` cells.
    static float slideSeconds(int count);
    /// The item of the current icon list that a cell built from `entries` stands for; -1 when its icon is gone.
    static int currentIconIndex(const std::vector<IconStbiPathData>& entries, int64_t cellIndex);

    int cellCount() const { return _cellCount; }
    QCTableView* table() const { return _table; }

    void onEnter() override;
    void onExit() override;
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) override;

    engine::Size cellSizeForTable(QCTableView*) override { return _cellSize; }
    QCTableViewCell* tableCellAtIndex(QCTableView* table, int64_t index) override;
    int64_t numberOfCellsInTableView(QCTableView*) override { return _cellCount; }
    void tableCellTouched(QCTableView* table, QCTableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

private:
    void rebuild();
    void dropCells();

    std::vector<engine::RefPtr<QCTableViewCell>> _cells;
    // The icon each cell was built from, in cell order.
    std::vector<IconStbiPathData> _entries;
    int _cellCount = 0;
    engine::Size _cellSize;
    engine::Node* _slide = nullptr;
    QCTableView* _table = nullptr;
};

/// Builds the strip for every node of its class in the game's scene files.
class VorlundAdGameOverLayerLoader : public kelream::LayerLoader {
public:
    static VorlundAdGameOverLayerLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, kelream::KELReader* reader) override;
};
