/// The cell layer of the paged table view: a scene-backed layer that knows which row it shows.
#pragma once

#include <cstdint>

#include "ui/QCoreLayer.h"

class QCTableViewCell : public QCoreLayer {
public:
    static constexpr int64_t kNoRow = -1;

    static QCTableViewCell* create();

    /// Forgets the row.
    void reset() { _idx = kNoRow; }
    int64_t getIdx() const { return _idx; }
    void setIdx(int64_t index) { _idx = index; }

private:
    int64_t _idx = kNoRow;
};
