/// Scroll view gestures (drag, fling, bounce, pinch), offsets and bounds, and the clip around its children.
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Director.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Scrolls a container node inside a fixed view by changing the container's position, which is the
// content offset. One finger drags and, on release, leaves its last movement behind as the speed
// of a fling; two fingers pinch. Moves pass through `setContentOffset`, which tells the delegate,
// while animated moves run an action on the container with a scheduled notification beside it. A
// fling ends in `relocateContainer`, which brings the content back within its bounds. The layer's
// own content size is the view size, while `getContentSize` and `setContentSize` deal with the
// container.
constexpr Size kDefaultViewSize(200, 200);
const char* const kFlingKey = "ScrollView.fling";
const char* const kAnimatedScrollKey = "ScrollView.animatedScroll";
const char* const kZoomKey = "ScrollView.zoom";

/// Moves the container to an offset in a fixed time, then tells the view; it is the view's animated-scroll action,
/// which subclasses may replace with their own (eased) action.
class OffsetAnimation : public FiniteTimeAction {
public:
    OffsetAnimation(float seconds, const Vec2& target, std::function<void()> done)
        : _destination(target), _done(std::move(done)) {
        _duration = seconds;
    }
    // The copy takes the duration, target and callback but none of the progress.
    OffsetAnimation* clone() const override { return new OffsetAnimation(_duration, _destination, _done); }
    bool isDone() const override { return _finished; }
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        // The starting point is read when the action starts, not when it is made, and the progress
        // is reset so that the action can be run again.
        _start = target->getPosition();
        _elapsed = 0;
        _finished = false;
    }
    void step(float dt) override {
        _elapsed += dt;
        // A duration of zero or less jumps to the target in the first step and avoids the
        // division.
        update(_duration > 0 ? std::min(1.0f, _elapsed / _duration) : 1.0f);
    }
    void update(float t) override {
        if (_finished || !getTarget()) return;
        // Interpolates from the start: from (0, 0) to (0, -100), half the duration gives (0, -50).
        // At 1 the action is marked finished before the callback runs, so a further update does
        // nothing.
        getTarget()->setPosition(_start + (_destination - _start) * t);
        if (t >= 1) {
            _finished = true;
            // The callback may drop this action; keep it alive until the call returns.
            RefPtr<OffsetAnimation> keep(this);
            if (_done) _done();
        }
    }

private:
    Vec2 _start;
    Vec2 _destination;
    std::function<void()> _done;
    float _elapsed = 0;
    bool _finished = false;
};

}  // namespace

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    return initWithViewSize(kDefaultViewSize, nullptr);
}

// Sets up the view with the given container, or with a new layer anchored at its bottom-left. The
// container is put at (0, 0) and added through `Layer::addChild`, as the view's own `addChild` is
// meant for content.
bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    _container = container;
    if (!_container) {
        _container = Layer::create();
        _container->setIgnoreAnchorPointForPosition(false);
        _container->setAnchorPoint(Vec2(0, 0));
    }
    setViewSize(viewSize);
    setTouchEnabled(true);
    _touches.reserve(kRefusedAtTouches);
    _delegate = nullptr;
    _bounceable = true;
    _clippingToBounds = true;
    _direction = Direction::BOTH;
    _container->setPosition(Vec2(0, 0));
    _touchLength = 0;
    Layer::addChild(_container, _container->getLocalZOrder(), _container->getTag());
    // With both limits at 1, `setZoomScale` holds every request to 1 until the range is widened.
    _minScale = _maxScale = 1;
    return true;
}

ScrollView::~ScrollView() {
    // The listener's callbacks capture this view, so the listener has to be removed before the
    // view is gone.
    setTouchEnabled(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Container, offsets and bounds.

void ScrollView::setContainer(Node* container) {
    if (!container) return;
    // This also sets `_container` to null, so the new container can only be stored afterwards. The
    // old container and its content are removed with cleanup.
    removeAllChildrenWithCleanup(true);
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2(0, 0));
    Layer::addChild(_container, _container->getLocalZOrder(), _container->getTag());
    setViewSize(_viewSize);
}

Vec2 ScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Vec2();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!_container) return;
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    Vec2 target = offset;
    // Without bounce the offset is held to the bounds at once. With bounce it may go past them,
    // and `relocateContainer` brings it back later.
    if (!_bounceable) {
        const Vec2 minimum = minContainerOffset();
        const Vec2 maximum = maxContainerOffset();
        target.x = std::max(minimum.x, std::min(maximum.x, target.x));
        target.y = std::max(minimum.y, std::min(maximum.y, target.y));
    }
    _container->setPosition(target);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!_container) return;
    // A running animation is ended first, so that two actions don't both move the container.
    // Ending it clears `_animatedScrollAction` and tells the delegate, which is why the new action
    // is stored after it.
    stopAnimatedContentOffset();
    _animatedScrollAction =
        makeRef<OffsetAnimation>(seconds, offset, [this] { stoppedAnimatedScroll(_container); }).get();
    _container->runAction(_animatedScrollAction);
    scheduleAnimatedScrollNotification();
}

void ScrollView::scheduleAnimatedScrollNotification() {
    // The action moves the container directly and not through `setContentOffset`, so the delegate
    // is told by this schedule while the animation runs.
    schedule([this](float dt) { performedAnimatedScroll(dt); }, kAnimatedScrollKey);
}

void ScrollView::stopAnimatedContentOffset() {
    if (!_animatedScrollAction) return;
    if (_container) _container->stopAction(_animatedScrollAction);
    stoppedAnimatedScroll(_container);
}

void ScrollView::performedAnimatedScroll(float) {
    // A drag reports its own moves through `setContentOffset`, so the scheduled reports end here.
    if (_dragging) {
        unschedule(kAnimatedScrollKey);
        return;
    }
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// Reached both when the animation arrives and when it is stopped early; the delegate gets one last
// call with the final offset.
void ScrollView::stoppedAnimatedScroll(Node*) {
    _animatedScrollAction = nullptr;
    unschedule(kAnimatedScrollKey);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// The position at which the content's left and bottom edges meet those of the view. With the
// anchor at (0, 0) this is (0, 0); otherwise the scaled distance from edge to anchor is added.
Vec2 ScrollView::maxContainerOffset() const {
    if (!_container) return {};
    const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2() : _container->getAnchorPoint();
    const Size size = _container->getContentSize();
    return {anchor.x * size.width * _container->getScaleX(), anchor.y * size.height * _container->getScaleY()};
}

// The position at which the content's right and top edges meet those of the view. A view 200 wide
// with content 500 wide at scale 1 and anchor 0 gives 200 - 500 = -300, so x runs from -300 to 0.
// For content smaller than the view the minimum is above the maximum.
Vec2 ScrollView::minContainerOffset() const {
    if (!_container) return {};
    const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2() : _container->getAnchorPoint();
    const Size size = _container->getContentSize();
    return {_viewSize.width - (1 - anchor.x) * size.width * _container->getScaleX(),
            _viewSize.height - (1 - anchor.y) * size.height * _container->getScaleY()};
}

void ScrollView::updateInset() {
    if (!_container) return;
    const Vec2 margin(_viewSize.width * kInsetRatio, _viewSize.height * kInsetRatio);
    // Widens the bounds by a share of the view size; a bouncing fling may run this far before it
    // is turned back.
    _maxInset = maxContainerOffset() + margin;
    _minInset = minContainerOffset() - margin;
}

void ScrollView::relocateContainer(bool animated) {
    if (!_container) return;
    const Vec2 minimum = minContainerOffset();
    const Vec2 maximum = maxContainerOffset();
    const Vec2 old = _container->getPosition();
    Vec2 target = old;
    if (_direction == Direction::HORIZONTAL || _direction == Direction::BOTH) {
        // The order of the two limits decides where small content ends up. Content 100 wide in a
        // view of 200 has minimum 100 and maximum 0; the maximum is applied last, so x becomes 0
        // and the content sits at the left.
        target.x = std::min(std::max(target.x, minimum.x), maximum.x);
    }
    if (_direction == Direction::VERTICAL || _direction == Direction::BOTH) {
        // A container smaller than the view sits at its top.
        target.y = std::max(std::min(target.y, maximum.y), minimum.y);
    }
    // Content already in bounds starts no animation and sends no notification.
    if (target != old) setContentOffset(target, animated);
}

// ---------------------------------------------------------------------------------------------------------------
// Zoom.

float ScrollView::getZoomScale() const {
    return _container ? _container->getScale() : 1.0f;
}

// Scales the container around a fixed point: the middle of the fingers after a pinch has begun,
// otherwise the centre of the view. The point is noted in the container's space, looked up again
// after scaling, and the container is moved by the difference.
void ScrollView::setZoomScale(float scale) {
    if (!_container || _container->getScale() == scale) return;
    const Vec2 centre = _touchLength == 0 ? convertToWorldSpace(Vec2(_viewSize.width / 2, _viewSize.height / 2))
                                          : convertToWorldSpace(_touchPoint);
    const Vec2 inContainer = _container->convertToNodeSpace(centre);
    _container->setScale(std::max(_minScale, std::min(_maxScale, scale)));
    const Vec2 moved = _container->convertToWorldSpace(inContainer);
    // In an unscaled 200x200 view at the world origin, going from 1 to 2 with the container at (0,
    // 0) carries the centre from (100, 100) to (200, 200). The difference of (-100, -100) becomes
    // the new offset.
    const Vec2 difference = centre - moved;
    // The delegate hears of the zoom before the offset is corrected; the scroll notification that
    // follows comes with the final offset.
    if (_delegate) _delegate->scrollViewDidZoom(this);
    setContentOffset(_container->getPosition() + difference, false);
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, kBounceDuration);
    } else {
        setZoomScale(scale);
    }
}

void ScrollView::setZoomScaleInDuration(float scale, float seconds) {
    if (seconds <= 0) {
        setZoomScale(scale);
        return;
    }
    if (!_container || _container->getScale() == scale) return;
    const float from = _container->getScale();
    // Shared, so that copies of the callback count the same time.
    auto elapsed = std::make_shared<float>(0.0f);
    // A new zoom replaces the one in progress under the same key.
    unschedule(kZoomKey);
    schedule(
        [this, from, scale, seconds, elapsed](float dt) {
            *elapsed += dt;
            const float t = std::min(1.0f, *elapsed / seconds);
            // Each step is held to the scale limits. Going from 1 to 4 with a maximum of 2 reaches
            // 2 after a third of the time and stays there.
            updateZoomTween(from + (scale - from) * t);
            if (t >= 1) unschedule(kZoomKey);
        },
        kZoomKey);
}

void ScrollView::updateZoomTween(float value) {
    setZoomScale(value);
}

// ---------------------------------------------------------------------------------------------------------------
// The view.

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // The base version is called on purpose: this class's `setContentSize` would resize the
    // container instead.
    Layer::setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : _contentSize;
}

void ScrollView::setContentSize(const Size& size) {
    if (!_container) return;
    _container->setContentSize(size);
    // The bounds depend on the content size, so the fling limits are worked out again.
    updateInset();
}

// The view's rectangle in world coordinates, used for the clip and for testing touches. The size
// is multiplied by the scales of the view and its ancestors; rotation is not taken into account.
Rect ScrollView::getViewRect() const {
    const Vec2 origin = convertToWorldSpace(Vec2());
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (const Node* node = _parent; node; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    Rect rect(origin.x, origin.y, _viewSize.width * scaleX, _viewSize.height * scaleY);
    // A mirrored ancestor turns the rectangle over; keep its size positive.
    if (scaleX < 0) {
        // With scale -1, origin 300 and width -200, the origin moves to 100 and the width becomes
        // 200, the same area.
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (scaleY < 0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!_container || !node) return false;
    const Vec2 offset = getContentOffset();
    const float scale = getZoomScale();
    // The window in the container's own units: offset -100 at zoom 2 in a view 200 wide shows x
    // from 50 to 150. This takes the container's anchor as its bottom-left corner.
    const Rect visible(-offset.x / scale, -offset.y / scale, _viewSize.width / scale, _viewSize.height / scale);
    return visible.intersectsRect(node->getBoundingBox());
}

bool ScrollView::hasVisibleParents() const {
    for (const Node* node = _parent; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void ScrollView::setTouchEnabled(bool enabled) {
    // The old listener is removed whether touches are being switched on or off, so enabling twice
    // doesn't leave two listeners.
    if (_touchListener) {
        if (EventDispatcher* dispatcher = getEventDispatcher()) dispatcher->removeEventListener(_touchListener);
        _touchListener = nullptr;
    }
    if (!enabled) {
        _dragging = false;
        _touchMoved = false;
        _touches.clear();
        return;
    }
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) return;
    _touchListener = EventListenerTouchOneByOne::create();
    // A touch that `onTouchBegan` accepts is kept from listeners further back.
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

// ---------------------------------------------------------------------------------------------------------------
// Children go to the container.

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Only the container itself hangs on the layer; anything else goes into the container and
    // scrolls with it. Without a container the child is not added.
    if (child == _container) {
        Layer::addChild(child, localZOrder, tag);
    } else if (_container) {
        _container->addChild(child, localZOrder, tag);
    }
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    if (child == _container) {
        Layer::addChild(child, localZOrder, name);
    } else if (_container) {
        _container->addChild(child, localZOrder, name);
    }
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!_container || !child) return;
    if (child == _container) {
        Layer::removeChild(child, cleanup);
        // The methods that use the container test for null, so the view can go on without one
        // until `setContainer` is called.
        _container = nullptr;
    } else {
        _container->removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // The content is removed before the container, so that the cleanup flag reaches it while the
    // container is still known.
    if (_container) _container->removeAllChildrenWithCleanup(cleanup);
    Layer::removeAllChildrenWithCleanup(cleanup);
    _container = nullptr;
}

void ScrollView::pause() {
    Layer::pause();
    if (!_container) return;
    _container->pause();
    for (Node* child : _container->getChildren())
        child->pause();
}

void ScrollView::resume() {
    if (_container) {
        // Undoes `pause` in reverse: content first, then the container, then the view.
        for (Node* child : _container->getChildren())
            child->resume();
        _container->resume();
    }
    Layer::resume();
}

// ---------------------------------------------------------------------------------------------------------------
// Touches.

Vec2 ScrollView::touchInView(Touch* touch) const {
    return convertTouchToNodeSpace(touch);
}

bool ScrollView::isRecorded(Touch* touch) const {
    return std::find(_touches.begin(), _touches.end(), touch) != _touches.end();
}

void ScrollView::forgetTouch(Touch* touch) {
    _touches.erase(std::remove(_touches.begin(), _touches.end(), touch), _touches.end());
}

void ScrollView::pinchZoom() {
    if (!_container || _touches.size() < 2 || _touchLength <= 0) return;
    const float length =
        _container->convertTouchToNodeSpace(_touches[0]).distance(_container->convertTouchToNodeSpace(_touches[1]));
    // Lengths are in the container's space, which shrink as it grows. Fingers 100 apart that
    // spread to 150 at zoom 1 give zoom 1.5; the same fingers then measure 100 again, so the zoom
    // holds still.
    setZoomScale(getZoomScale() * length / _touchLength);
}

// The result may be negative along a single axis; `pointsToInches` takes the absolute value.
float ScrollView::thresholdDistance(const Vec2& delta) const {
    if (_direction == Direction::VERTICAL) return delta.y;
    if (_direction == Direction::HORIZONTAL) return delta.x;
    return delta.length();
}

void ScrollView::releaseTouch(Touch* touch) {
    forgetTouch(touch);
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

float ScrollView::pointsToInches(float points) const {
    const GLView* view = Director::getInstance()->getOpenGLView();
    const float scale = view ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
    const float dpi = view ? static_cast<float>(view->getDPI()) : 160.0f;
    // Without a GL view, 16 points count as 16 * 1 / 160 = 0.1 inch.
    return std::fabs(points * scale / dpi);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!_container || !isVisible() || !hasVisibleParents()) return false;
    // Once a drag is under way further fingers are refused, so it cannot turn into a pinch
    // halfway.
    if (static_cast<int>(_touches.size()) >= kRefusedAtTouches || _touchMoved) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    if (!isRecorded(touch)) _touches.push_back(touch);

    if (_touches.size() == 1) {
        _touchPoint = touchInView(touch);
        _touchMoved = false;
        // A running fling sees this flag at its next tick and stops. Clearing `_scrollDistance`
        // does the same for a tap shorter than a tick, as the fling then has no speed left.
        _dragging = true;
        _scrollDistance = Vec2();
        _touchLength = 0;
    } else if (_touches.size() == 2) {
        _touchPoint = (touchInView(_touches[0]) + touchInView(_touches[1])) / 2;
        _touchLength =
            _container->convertTouchToNodeSpace(_touches[0]).distance(_container->convertTouchToNodeSpace(_touches[1]));
        // A second finger ends the drag and starts a pinch. When one finger lifts, the other
        // doesn't scroll, because only a first touch sets the flag again.
        _dragging = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!_container || !isVisible() || !isRecorded(touch)) return;
    if (_touches.size() == 2 && !_dragging) {
        pinchZoom();
        return;
    }
    if (_touches.size() != 1 || !_dragging) return;

    const Vec2 newPoint = touchInView(touch);
    Vec2 delta = newPoint - _touchPoint;
    const float distance = thresholdDistance(delta);

    if (!_touchMoved) {
        // Below the threshold `_touchPoint` stays where the finger came down, so small moves add
        // up until together they pass it.
        if (pointsToInches(distance) < kMoveThresholdInches) return;
        // The move that passes the threshold only arms the drag, so that a tap with a shaky finger stays a tap.
        delta = Vec2();
    }
    _touchMoved = true;
    _touchPoint = newPoint;
    if (_direction == Direction::HORIZONTAL) delta.y = 0;
    if (_direction == Direction::VERTICAL) delta.x = 0;
    // The last move is kept as the speed per tick of the fling that may follow. The locked axis
    // was zeroed above, so a fling doesn't drift along it.
    _scrollDistance = delta;
    // The finger is measured in the view's space, which scrolling doesn't change, so each move
    // shifts the container by exactly the finger's step.
    setContentOffset(_container->getPosition() + delta, false);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!isVisible()) return;
    if (isRecorded(touch)) {
        // Only the release of a single finger that really dragged starts a fling. `_dragging` is
        // cleared below, before the first tick, which would otherwise end the fling at once.
        if (_touches.size() == 1 && _touchMoved) startFling();
        forgetTouch(touch);
    }
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!isVisible()) return;
    // A cancelled touch is dropped without a fling.
    forgetTouch(touch);
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void ScrollView::startFling() {
    schedule([this](float dt) { deaccelerateScrolling(dt); }, kFlingKey);
}

void ScrollView::stopFling() {
    unschedule(kFlingKey);
}

// One tick of the fling: moves the container by the current speed, slows it down and stops when it
// is slow or has reached a limit on an axis that scrolls.
void ScrollView::deaccelerateScrolling(float) {
    if (_dragging || !_container) {
        stopFling();
        return;
    }
    _container->setPosition(_container->getPosition() + _scrollDistance);
    const Vec2 maximum = _bounceable ? _maxInset : maxContainerOffset();
    const Vec2 minimum = _bounceable ? _minInset : minContainerOffset();
    // Read before `setContentOffset` may hold it to the bounds, so the limit tests below see how
    // far the fling really went.
    const Vec2 position = _container->getPosition();
    _scrollDistance = _scrollDistance * kDecelerationFactor;
    setContentOffset(position, false);

    const bool slow =
        std::fabs(_scrollDistance.x) <= kFlingStopSpeed && std::fabs(_scrollDistance.y) <= kFlingStopSpeed;
    const bool usesY = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const bool usesX = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    const bool outY = usesY && (position.y >= maximum.y || position.y <= minimum.y);
    const bool outX = usesX && (position.x >= maximum.x || position.x <= minimum.x);
    if (slow || outX || outY) {
        stopFling();
        // Brings the content back in bounds with an animation; content that is already inside
        // stays put. `flingStopped` runs after this has been started.
        relocateContainer(true);
        flingStopped();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Drawing.

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    if (!_clippingToBounds) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The clip must be opened and closed around the whole visit, so that the container and all its
    // content are cut to the view and what is drawn later is not.
    renderer->beginScissorClip(getViewRect());
    Layer::visit(renderer, parentTransform, parentFlags);
    renderer->endScissorClip();
}

}  // namespace engine
