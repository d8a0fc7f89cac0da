/// Inertial table view: the finger's moves, their sampling, and the glide after release.
#include "ui/TovTableView.h"

#include <cmath>
#include <new>
#include <numeric>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Clock.h"

using engine::Event;
using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace {

int64_t nowMillis() {
    return engine::Clock::instance().nowMillis();
}

}  // namespace

TovTableView* TovTableView::create() {
    return create(nullptr, Size());
}

// Returns null if allocation or initialisation fails. A failed table is deleted directly, which is
// right only because `autorelease` has not been called yet.
TovTableView* TovTableView::create(engine::TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new (std::nothrow) TovTableView();
    if (!table) return nullptr;
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

// The glide advances only in `update`, so without this scheduling a release would set up a scroll
// that never moves.
void TovTableView::onEnter() {
    engine::TableView::onEnter();
    scheduleUpdate();
}

void TovTableView::update(float dt) {
    if (_autoScrolling) processAutoScrolling(dt);
}

// ---------------------------------------------------------------------------------------------------------------
// Touches.

bool TovTableView::onTouchBegan(Touch* touch, Event* event) {
    // The scroll view's own acceptance, without the table's cell highlight.
    if (!engine::ScrollView::onTouchBegan(touch, event)) return false;  // NOLINT(bugprone-parent-virtual-call)
    // Only the first finger stops a running glide and restarts the sampling; a second one leaves
    // the samples alone.
    if (_touches.size() == 1) handlePressLogic(touch);
    return true;
}

void TovTableView::onTouchMoved(Touch* touch, Event*) {
    if (!_container || !isVisible() || !isRecorded(touch)) return;
    if (_touches.size() == 2 && !_dragging) {
        pinchZoom();
        return;
    }
    if (_touches.size() != 1 || !_dragging) return;
    const Vec2 newPoint = touchInView(touch);
    // `_touchPoint` stays put until the threshold is passed, so small steps add up and a slow drag
    // still starts. After that `_touchMoved` lets every move through.
    if (!_touchMoved && pointsToInches(thresholdDistance(newPoint - _touchPoint)) < kMoveThresholdInches) return;
    _touchMoved = true;
    _touchPoint = newPoint;
    handleMoveLogic(touch);
}

void TovTableView::onTouchEnded(Touch* touch, Event*) {
    // The finger is let go even while hidden; only the glide waits for a visible view.
    releaseTouch(touch);
    if (isVisible()) handleReleaseLogic(touch);
}

// A cancelled touch ends like a lifted one and can start a glide too.
void TovTableView::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

void TovTableView::handlePressLogic(Touch*) {
    _autoScrolling = false;
    // The first sample's duration is measured from the press.
    _previousMoveTimestamp = nowMillis();
    _moveDisplacements.clear();
    _moveTimeDeltas.clear();
}

void TovTableView::handleMoveLogic(Touch* touch) {
    // Measured from the touch's previous location, not from `_touchPoint`, so the content does not
    // jump by the threshold distance when a drag starts.
    const Vec2 delta = touchInView(touch) - convertToNodeSpace(touch->getPreviousLocation());
    scrollChildren(delta);
    gatherTouchMove(delta);
}

void TovTableView::handleReleaseLogic(Touch* touch) {
    // The last sample counts the time since the last move, so a finger that rests before lifting
    // lowers the velocity, or suppresses the glide once the total reaches `kMaxGatheredSeconds`.
    gatherTouchMove(touchInView(touch) - convertToNodeSpace(touch->getPreviousLocation()));
    const Vec2 velocity = calculateTouchMoveVelocity();
    if (velocity != Vec2()) startInertiaScroll(velocity);
}

// ---------------------------------------------------------------------------------------------------------------
// Moving the content.

void TovTableView::scrollChildren(const Vec2& delta) {
    Vec2 step = delta;
    if (_bounceable) {
        // Beyond the bounds the finger moves the content at half speed.
        const Vec2 out = getHowMuchOutOfBoundary(Vec2());
        if (out.x != 0) step.x /= 2;
        if (out.y != 0) step.y /= 2;
    } else {
        step = step + getHowMuchOutOfBoundary(step);
    }
    moveInnerContainer(step, false);
}

Vec2 TovTableView::getHowMuchOutOfBoundary(const Vec2&) const {
    return Vec2();
}

// Takes a step relative to the current offset and drops the part across the scroll direction: (12,
// 5) moves a horizontal table by (12, 0).
void TovTableView::moveInnerContainer(const Vec2& delta, bool) {
    setContentOffset(getContentOffset() + flattenVectorByDirection(delta), false);
}

Vec2 TovTableView::flattenVectorByDirection(const Vec2& vector) const {
    return isHorizontal() ? Vec2(vector.x, 0) : Vec2(0, vector.y);
}

bool TovTableView::fltEqualZero(const Vec2& vector) {
    return std::fabs(vector.x) <= kZeroEpsilon && std::fabs(vector.y) <= kZeroEpsilon;
}

// ---------------------------------------------------------------------------------------------------------------
// Sampling and the glide.

void TovTableView::gatherTouchMove(const Vec2& delta) {
    // Makes room before adding, so at most `kGatheredMoves` of the newest samples remain. Both
    // queues are trimmed and filled together, which keeps each move paired with its duration.
    while (_moveDisplacements.size() >= kGatheredMoves) {
        _moveDisplacements.pop_front();
        _moveTimeDeltas.pop_front();
    }
    const int64_t now = nowMillis();
    _moveDisplacements.push_back(delta);
    _moveTimeDeltas.push_back(static_cast<float>(now - _previousMoveTimestamp) / 1000.0f);
    _previousMoveTimestamp = now;
}

// Average velocity in points per second: moves of (0, 10) and (0, 20) taking 0.02 and 0.03 seconds
// give (0, 600). An empty or zero-length sampling returns zero, which also avoids a division by
// zero.
Vec2 TovTableView::calculateTouchMoveVelocity() const {
    const float total = std::accumulate(_moveTimeDeltas.begin(), _moveTimeDeltas.end(), 0.0f);
    if (_moveTimeDeltas.empty() || total <= 0 || total >= kMaxGatheredSeconds) return Vec2();
    const Vec2 moved = std::accumulate(_moveDisplacements.begin(), _moveDisplacements.end(), Vec2());
    return moved / total;
}

// The fourth root makes the time grow slowly: a release sixteen times as fast glides only twice as
// long.
float TovTableView::calculateAutoScrollTimeByInitialSpeed(float speed) {
    return std::sqrt(std::sqrt(speed / kSpeedDivisor));
}

void TovTableView::startInertiaScroll(const Vec2& velocity) {
    startAttenuatingAutoScroll(velocity * kInertiaFactor, velocity);
}

void TovTableView::startAttenuatingAutoScroll(const Vec2& delta, const Vec2& velocity) {
    // The time comes from the whole velocity, the distance only from its part along the scroll
    // direction: in a vertical table (300, 400) is timed by a speed of 500 but travels by the 400.
    startAutoScroll(delta, calculateAutoScrollTimeByInitialSpeed(velocity.length()), true);
}

void TovTableView::startAutoScroll(const Vec2& delta, float seconds, bool) {
    // The glide is always eased.
    _autoScrollTargetDelta = flattenVectorByDirection(delta);
    _autoScrolling = true;
    // Each frame computes its position from this fixed start, so rounding errors do not build up
    // over the glide.
    _autoScrollStartPosition = getContentOffset();
    _autoScrollTotalTime = seconds;
    _autoScrollAccumulatedTime = 0;
}

void TovTableView::stopAutoScroll() {
    _autoScrolling = false;
    _autoScrollTotalTime = 0;
    _autoScrollAccumulatedTime = 0;
}

void TovTableView::processAutoScrolling(float seconds) {
    _autoScrollAccumulatedTime += seconds;
    float t = _autoScrollAccumulatedTime / _autoScrollTotalTime;
    // A total time of zero gives NaN or infinity here; both count as finished, as does a frame
    // that overshoots the end.
    if (std::isnan(t) || t > 1) t = 1;
    // Fast at first, then slowing: at half the time, t = 0.5 gives 1 - 0.03125, so about 97% of
    // the way is done.
    const float eased = 1 + std::pow(t - 1, 5.0f);
    bool reachedEnd = std::fabs(eased - 1) <= kEndEpsilon;
    // Close to the end the exact target is used, so the content does not stop a fraction short of
    // it.
    Vec2 position = reachedEnd ? _autoScrollStartPosition + _autoScrollTargetDelta
                               : _autoScrollStartPosition + _autoScrollTargetDelta * eased;
    if (_bounceable) {
        if (reachedEnd) _autoScrolling = false;
    } else {
        const Vec2 out = getHowMuchOutOfBoundary(position - getContentOffset());
        if (fltEqualZero(out)) {
            if (reachedEnd) _autoScrolling = false;
        } else {
            position = position + out;
            _autoScrolling = false;
            reachedEnd = true;
        }
    }
    // `position` is absolute while `moveInnerContainer` expects a step, hence the subtraction.
    moveInnerContainer(position - getContentOffset(), reachedEnd);
}

void TovTableView::setContentOffsetInDurationEaseInOut(const Vec2& offset, float seconds) {
    if (!_container) return;
    // An earlier animated scroll must stop first, or two moves would pull the container to
    // different offsets at once.
    if (_animatedScrollAction) stopAnimatedContentOffset();
    auto* move = engine::EaseInOut::create(engine::MoveTo::create(seconds, offset), kEaseInOutRate);
    // Placed last in the sequence, so it runs once the container has arrived.
    auto* done = engine::CallFunc::create([this] { stoppedAnimatedScroll(_container); });
    _animatedScrollAction = engine::Sequence::create({move, done});
    _container->runAction(_animatedScrollAction);
    scheduleAnimatedScrollNotification();
}
