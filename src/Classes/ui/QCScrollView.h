/// The game's paged scroll view: the engine's scroll view with the finger damped while the container is beyond its
/// bounds, and a paging step after every fling that settles the container on whole pages and reports the page.
/// Its touch handling forgets a lifted finger even while the view is hidden, so a hidden view never wedges.
#pragma once

#include "engine/widgets/ScrollView.h"

class QCScrollView;

/// Told about moves, zooms and the page a fling settled on; every operation has an empty default.
class QCScrollViewDelegate : public engine::ScrollViewDelegate {
public:
    virtual void scrollViewAdjustTo(QCScrollView* view, int column, int row) { (void)view, (void)column, (void)row; }
};

class QCScrollView : public engine::ScrollView {
public:
    /// A finger's move is scaled by this while the container is beyond its bounds on that axis.
    static constexpr float kOutOfBoundsDamping = 0.35f;
    /// How long the paging step takes to settle on a page.
    static constexpr float kPageSettleSeconds = 0.15f;

    static QCScrollView* create();
    /// A null container gets an empty layer.
    static QCScrollView* create(const engine::Size& viewSize, engine::Node* container = nullptr);

    /// Paging is off until the owner switches it on.
    void setPagingEnabled(bool enabled) { _pagingEnabled = enabled; }
    bool isPagingEnabled() const { return _pagingEnabled; }
    /// A page size of 0 on an axis leaves that axis alone.
    void setPageSize(const engine::Size& size) { _pageSize = size; }
    const engine::Size& getPageSize() const { return _pageSize; }

    QCScrollViewDelegate* getDelegate() const { return _pagedDelegate; }
    void setDelegate(QCScrollViewDelegate* delegate);

    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    /// Settles the container on the nearest whole page and reports it; does nothing while paging is off.
    void unscheduleDeaccelerateScrolling();

protected:
    /// A fling ends with the paging step.
    void flingStopped() override;
    void dragBy(engine::Touch* touch);
    /// Scales the parts of a move whose axis lies beyond the bounds.
    engine::Vec2 dampBeyondBounds(engine::Vec2 delta) const;

    /// The damping and the drag threshold of `dragBy`; views with other gestures set their own.
    float _outOfBoundsDamping = kOutOfBoundsDamping;
    float _moveThresholdInches = kMoveThresholdInches;
    engine::Size _pageSize;
    bool _pagingEnabled = false;
    QCScrollViewDelegate* _pagedDelegate = nullptr;
};
