/// The game-over screen's strip of house-ad icons: a scene-file layer whose horizontal table slides in from the
/// left with one cell per icon of the game-over placement; touching an icon opens that item as a house
/// full-screen ad. Cells are read from "VorlundGameOverIconAdCell.kelream" and rebuilt on every entry.
#pragma once

#include <vector>

#include "kelream/loaders/NodeLoader.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/layer/GameOverIconStrip.h"
#include "ui/QCTableView.h"
#include "ui/QCoreLayer.h"

class VorlundAdGameOverLayer : public QCoreLayer, public QCTableViewDataSource, public QCTableViewDelegate {
public:
    static constexpr const char* kClassName = "VorlundAdGameOverLayer";
    static constexpr const char* kCellFile = "VorlundGameOverIconAdCell.kelream";

    /// The slide-in time of `count` cells: 0.3 / 1 + ... + 0.3 / count seconds.
    static float slideSeconds(int count) { return gameOverStrip::slideSeconds(count); }
    /// The index in the current icon list of the icon a cell built from `entries` stands for; -1 when gone.
    static int currentIconIndex(const std::vector<IconStbiPathData>& entries, int64_t cellIndex) {
        return gameOverStrip::currentIconIndex(entries, cellIndex);
    }

    int cellCount() const { return _strip.count(); }
    QCTableView* table() const { return _strip.table(); }

    void onEnter() override;
    void onExit() override;
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) override;

    engine::Size cellSizeForTable(QCTableView*) override { return _strip.size(); }
    QCTableViewCell* tableCellAtIndex(QCTableView* table, int64_t index) override {
        return _strip.cellAt(table, index);
    }
    int64_t numberOfCellsInTableView(QCTableView*) override { return _strip.count(); }
    void tableCellTouched(QCTableView* table, QCTableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

private:
    gameOverStrip::Strip<QCTableView, QCTableViewCell, QCTableViewDataSource, QCTableViewDelegate> _strip;
};

/// Builds the strip for every node of its class in the game's scene files.
class VorlundAdGameOverLayerLoader : public kelream::LayerLoader {
public:
    static VorlundAdGameOverLayerLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, kelream::KELReader* reader) override;
};
