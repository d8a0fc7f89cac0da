/// The tray page as a scrolling surface: creation, the map limits, the touch
/// handlers that hand a finger either to the cell row (a piece being lifted or
/// dropped) or to the scroll view, and the deceleration that respects the
/// limits.
#include "jigsaw/scenes/jigsawScrollView.h"

#include <new>

#include "engine/core/Director.h"

using engine::Event;
using engine::Rect;
using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace {
constexpr Size kDefaultViewSize(200, 200);
constexpr size_t kReservedTouches = 15;
}  // namespace

jigsawScrollView* jigsawScrollView::create() {
    return create(kDefaultViewSize, nullptr);
}

jigsawScrollView* jigsawScrollView::create(const Size& viewSize, Node* container) {
    auto* page = new (std::nothrow) jigsawScrollView();
    if (!page) return nullptr;
    if (!page->initWithViewSize(viewSize, container)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool jigsawScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!QCScrollView::initWithViewSize(viewSize, container)) return false;
    _touches.reserve(kReservedTouches);
    // The base class reports to the relay, which passes scroll and zoom events on to
    // _jigsawDelegate with the page as sender. The relay is a member of the page, so its address
    // holds as long as the page does.
    QCScrollView::setDelegate(&_relay);
    return true;
}

jigsawScrollView::~jigsawScrollView() {
    _cells.clear();
    _cellRects.clear();
}

void jigsawScrollView::Relay::scrollViewDidScroll(engine::ScrollView*) {
    // Events that arrive while no page delegate is set are dropped.
    if (_page->_jigsawDelegate) _page->_jigsawDelegate->jigsawScrollViewDidScroll(_page);
}

void jigsawScrollView::Relay::scrollViewDidZoom(engine::ScrollView*) {
    if (_page->_jigsawDelegate) _page->_jigsawDelegate->jigsawScrollViewDidZoom(_page);
}

// ---------------------------------------------------------------------------------------------------------------
// Offsets and limits.

bool jigsawScrollView::checkIsCanMove(const Vec2& offset) const {
    // True means that the offset lies beyond a limit, and callers then refuse the move. A limit of
    // -1 is switched off.
    const Size content = _container ? _container->getContentSize() : Size();
    if (_mapMaxOffset != -1 && _direction == Direction::HORIZONTAL) {
        if (_mapMinOffset != -1 && offset.x > _mapMinOffset) return true;
        // The far limit extends past the point where the content's end meets the view's end. With
        // a view of 300, content of 800 and a maximum of 50 the bound is 300 - 800 - 50 = -550: x
        // = -560 is beyond it, x = -540 is not.
        return offset.x < _viewSize.width - content.width - _mapMaxOffset;
    }
    // The same two tests on the y axis, each skipped while its limit is -1.
    if (_direction == Direction::VERTICAL) {
        if (_mapMinOffset != -1 && offset.y > _mapMinOffset) return true;
        return _mapMaxOffset != -1 && offset.y < _viewSize.height - content.height - _mapMaxOffset;
    }
    // Without a far limit only the near one can be exceeded.
    if (_mapMaxOffset == -1 && _direction == Direction::HORIZONTAL) {
        return _mapMinOffset != -1 && offset.x > _mapMinOffset;
    }
    // A page that scrolls in both directions is not limited here.
    return false;
}

void jigsawScrollView::setContentOffset(const Vec2& offset, bool animated) {
    // An offset beyond the limits is dropped, not clamped, so the content stays where it was.
    // Pages that do not bounce skip this check.
    if (_bounceable && checkIsCanMove(offset)) return;
    QCScrollView::setContentOffset(offset, animated);
}

void jigsawScrollView::deaccelerateScrolling(float dt) {
    // Looks one step ahead, at the position the coming fling step would reach. If that is beyond a
    // limit, the fling stops and the container is relocated instead of taking the step.
    if (_container && _bounceable && checkIsCanMove(_container->getPosition() + _scrollDistance)) {
        stopFling();
        relocateContainer(true);
        return;
    }
    QCScrollView::deaccelerateScrolling(dt);
}

bool jigsawScrollView::isInScrollView(const Vec2& point) const {
    const Rect view = getViewRect();
    // The point is in the page's own space, so only the size of the view rectangle matters and its
    // origin is replaced by zero.
    return Rect(0, 0, view.size.width, view.size.height).containsPoint(point);
}

bool jigsawScrollView::isInScrollViewZoom(Touch* touch) const {
    return isInScrollView(convertTouchToNodeSpace(touch));
}

bool jigsawScrollView::isOnScrollViewHorizontalLine(const Vec2& point) const {
    // Tests the height only: a point far to the left or right still counts, while one exactly on
    // the top or bottom edge does not.
    return point.y > 0 && point.y < getViewRect().size.height;
}

void jigsawScrollView::setSwallowTouches(bool swallow) {
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

Vec2 jigsawScrollView::touchInContainer(Touch* touch) const {
    // Without a container the touch is given in the page's own space.
    return _container ? _container->convertTouchToNodeSpace(touch) : convertTouchToNodeSpace(touch);
}

// ---------------------------------------------------------------------------------------------------------------
// Touches.

bool jigsawScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A touch that the base class turns down selects no cell and is not reported to the delegate.
    if (!QCScrollView::onTouchBegan(touch, event)) return false;
    // Only a lone finger may pick a cell; a further finger leaves the selection and the drag start
    // as they are.
    if (_touches.size() == 1) {
        showSelectItem(touch);
        setDragStart(touch);
    }
    if (_jigsawDelegate) _jigsawDelegate->jigsawScrollViewTouchBegan(this);
    // Each accepted touch starts with the right to lift a cell; onTouchMoved() withdraws it once
    // the row scrolls.
    _scrolledThisTouch = false;
    return true;
}

void jigsawScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (!isVisible()) return;
    // Once the row has scrolled under this finger, the finger can no longer lift
    // a cell.
    if (!_scrolledThisTouch && onDragIn2Out(touch)) {
        if (_draggedCell && _draggedCell->getScale() != _bandScale) {
            // The lifted cell shows at the size it will have on the board.
            _draggedCell->setScale(_bandScale * _outZoomPieceScale);
        }
        // While the finger is dragging a cell the base class does not see the move, so the row
        // stays still beneath it.
        return;
    }
    if (getZoomWidth(static_cast<int>(_cells.size())) < _windowWidth || _cells.size() <= 2) {
        // A row that fits its window rests at the left and neither scrolls nor
        // zooms.
        if (_container) _container->setPositionX(0);
        return;
    }
    QCScrollView::onTouchMoved(touch, event);
    // Set only after the base class has handled the move with a single finger. Until then the same
    // finger can still turn into a lift.
    if (_touches.size() == 1 && _touchMoved) _scrolledThisTouch = true;
}

void jigsawScrollView::onTouchEnded(Touch* touch, Event* event) {
    // The drop is settled before the base class ends the touch, and its result reaches the
    // delegate last, together with the offset read after that.
    const int result = dropStep(touch, true);
    QCScrollView::onTouchEnded(touch, event);
    if (_jigsawDelegate) _jigsawDelegate->jigsawScrollViewTouchEnd(this, getContentOffset().x, result);
}

void jigsawScrollView::onTouchCancelled(Touch* touch, Event* event) {
    if (!isVisible()) {
        // Hidden: the finger is only forgotten, so that the page takes touches
        // again when it shows.
        QCScrollView::onTouchCancelled(touch, event);
        return;
    }
    // A cancelled touch also goes through the drop step, but the lifted cell keeps its current
    // scale.
    const int result = dropStep(touch, false);
    QCScrollView::onTouchCancelled(touch, event);
    if (_jigsawDelegate) _jigsawDelegate->jigsawScrollViewTouchEnd(this, getContentOffset().x, result);
}

int jigsawScrollView::dropStep(Touch* touch, bool resetScale) {
    // An ordinary release puts the lifted cell back to scale 1 before onDragIn2OutEnd() decides
    // the drop, whose result is passed back to the touch handlers.
    if (resetScale && _draggedCell) _draggedCell->setScale(1.0f);
    return onDragIn2OutEnd(touch);
}
