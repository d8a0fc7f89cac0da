/// The board view's gestures: pinch at any zoom, a pan only while zoomed, the hand-over from a pinch to a pan of the
/// finger that stays, and the zoom-change test at every touch end.
#include "jigsaw/scenes/pbMapScrollView.h"

#include <cmath>
#include <new>

using engine::Event;
using engine::Rect;
using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace PZPRO {

pbMapScrollView* pbMapScrollView::create() {
    auto* view = new (std::nothrow) pbMapScrollView();
    if (!view) return nullptr;
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

pbMapScrollView* pbMapScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new (std::nothrow) pbMapScrollView();
    if (!view) return nullptr;
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool pbMapScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!QCScrollView::initWithViewSize(viewSize, container)) return false;
    _outOfBoundsDamping = kPanDamping;
    _moveThresholdInches = kPanThresholdInches;
    return true;
}

void pbMapScrollView::backToDefault() {
    setZoomScale(1.0f);
}

bool pbMapScrollView::isInScrollView(const Vec2& point) const {
    const Rect view = getViewRect();
    return Rect(0, 0, view.size.width, view.size.height).containsPoint(point);
}

bool pbMapScrollView::isInScrollViewZoom(Touch* touch) const {
    return isInScrollView(convertTouchToNodeSpace(touch));
}

// ---------------------------------------------------------------------------------------------------------------
// Touches.

bool pbMapScrollView::onTouchBegan(Touch* touch, Event*) {
    _zoomChanged = false;
    if (!_container || !_enabled || !isShown()) return false;
    // Unlike the tray, a new finger is taken while a pan is under way: it turns the pan into a pinch.
    if (static_cast<int>(_touches.size()) >= kRefusedAtTouches) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    if (!isRecorded(touch)) _touches.push_back(touch);

    if (_touches.size() == 1) {
        restartPan(touch);
        setAnchorPoint(Vec2(0.5f, 0.5f));
    } else if (_touches.size() == 2) {
        _touchPoint = (touchInView(_touches[0]) + touchInView(_touches[1])) / 2;
        _touchLength =
            _container->convertTouchToNodeSpace(_touches[0]).distance(_container->convertTouchToNodeSpace(_touches[1]));
        _dragging = false;
    }
    return true;
}

void pbMapScrollView::restartPan(Touch* touch) {
    _touchPoint = touchInView(touch);
    _touchMoved = false;
    _dragging = true;
    _scrollDistance = Vec2();
    _touchLength = 0;
}

void pbMapScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!_container || !_enabled || !isVisible() || !_panEnabled) return;
    // At zoom 1 a single finger belongs to the pieces.
    if (_touches.size() == 1 && getZoomScale() == 1.0f) return;
    if (!isRecorded(touch)) return;
    if (_touches.size() == 2 && !_dragging) {
        pinchZoom();
    } else if (_touches.size() == 1 && _dragging) {
        dragBy(touch);
    }
}

void pbMapScrollView::onTouchEnded(Touch* touch, Event*) {
    const float zoom = getZoomScale();
    if (std::fabs(_lastZoom - zoom) > kZoomChangeThreshold) _zoomChanged = true;
    _lastZoom = zoom;

    if (!_enabled || !isVisible()) {
        // A finger lifted while the view is off is still forgotten, so the view never wedges on it.
        releaseTouch(touch);
        return;
    }
    if (isRecorded(touch)) {
        startFling();
        forgetTouch(touch);
        if (_touches.size() == 1) {
            restartPan(_touches.front());
            if (_container->getScale() <= _minScale) {
                setZoomScale(_minScale, true);
            } else if (_container->getScale() >= _maxScale) {
                setZoomScale(_maxScale, true);
            }
        }
    }
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void pbMapScrollView::onTouchCancelled(Touch* touch, Event*) {
    releaseTouch(touch);
}

}  // namespace PZPRO
