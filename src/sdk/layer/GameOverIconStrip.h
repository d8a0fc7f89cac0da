/// What the two game-over strips of house-ad icons share: one cell per icon of the game-over placement, built on
/// every entry, a horizontal table in the strip's slide that slides in from the left, and the touched cell found
/// again in the placement's current icon list. The strips differ only in their table and cell classes.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/ScrollView.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/layer/VorlundIconLayer.h"

namespace gameOverStrip {

/// The slide-in of n cells lasts 0.3 / 1 + 0.3 / 2 + ... + 0.3 / n seconds.
constexpr float kSlideSeconds = 0.3f;

inline float slideSeconds(int count) {
    float seconds = 0;
    for (int i = 1; i <= count; ++i)
        seconds += kSlideSeconds / static_cast<float>(i);
    return seconds;
}

/// The index in the placement's current icon list of the icon a cell was built from; -1 when it is gone.
inline int currentIconIndex(const std::vector<IconStbiPathData>& entries, int64_t cellIndex) {
    if (cellIndex < 0 || cellIndex >= static_cast<int64_t>(entries.size())) return -1;
    VorlundAd* placement = VorlundTableViewAdController::getInstance()->getVorlund();
    if (!placement) return -1;
    // The full-screen strip may have rebuilt the list since; the icon is found by its layout.
    const std::vector<IconStbiPathData> current = placement->getIconStbiPathArray();
    for (size_t i = 0; i < current.size(); ++i)
        if (current[i].layoutPath == entries[cellIndex].layoutPath) return static_cast<int>(i);
    return -1;
}

/// The cells, their icons and the table of one strip. `Table` is a table view class with `create(source, size)`,
/// `reloadData`, `dequeueCell` and the scroll view's offsets; `Cell` its cell class.
template <class Table, class Cell, class Source, class Delegate>
class Strip {
public:
    /// Reads one cell and puts the icon of a layout into it; null when the cell cannot be read.
    using MakeCell = std::function<Cell*(const IconStbiPathData& icon)>;

    void drop() {
        _cells.clear();
        _entries.clear();
        _count = 0;
    }

    /// Rebuilds the cells from the placement's refreshed icon list and slides them in. `owner` is made visible
    /// or invisible; without a placement nothing changes.
    void rebuild(engine::Node* owner, engine::Node* slide, Source* source, Delegate* delegate, const MakeCell& make) {
        drop();
        VorlundAd* placement = VorlundTableViewAdController::getInstance()->getVorlund();
        if (!placement) return;
        placement->updateIconStbiPathArray();
        const std::vector<IconStbiPathData> icons = placement->getIconStbiPathArray();
        if (icons.empty()) {
            owner->setVisible(false);
            if (_table) _table->reloadData();
            return;
        }
        owner->setVisible(true);
        for (const IconStbiPathData& icon : icons) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(icon.spriteSheetPath);
            Cell* cell = make(icon);
            if (!cell) continue;
            _cells.emplace_back(cell);
            _entries.push_back(icon);
        }
        if (!_cells.empty()) _size = _cells.front()->getContentSize();
        _count = static_cast<int>(_cells.size());
        // Without a slide, or with cells of no size, there is nothing to lay the table out in.
        if (!slide || !(_size.width > 0) || !(_size.height > 0)) return;
        if (!_table) {
            _table = Table::create(source, slide->getContentSize());
            _table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
            _table->setDelegate(delegate);
            slide->addChild(_table);
        }
        _table->reloadData();
        _table->setContentOffset(engine::Vec2(-std::trunc(static_cast<float>(_count) * _size.width), 0), false);
        _table->setContentOffsetInDuration(engine::Vec2(0, 0), slideSeconds(_count));
    }

    Cell* cellAt(Table* table, int64_t index) {
        table->dequeueCell();
        if (index < 0 || index >= static_cast<int64_t>(_cells.size())) return nullptr;
        return _cells[index].get();
    }

    /// Opens the item of a touched cell, when its icon is still listed.
    void touched(int64_t cellIndex) const {
        const int icon = currentIconIndex(_entries, cellIndex);
        if (icon >= 0) KelAdLayerController::getInstance()->openTableViewAdLayer(icon);
    }

    int count() const { return _count; }
    engine::Size size() const { return _size; }
    Table* table() const { return _table; }
    const std::vector<IconStbiPathData>& entries() const { return _entries; }

private:
    std::vector<engine::RefPtr<Cell>> _cells;
    std::vector<IconStbiPathData> _entries;
    int _count = 0;
    engine::Size _size;
    Table* _table = nullptr;
};

}  // namespace gameOverStrip
