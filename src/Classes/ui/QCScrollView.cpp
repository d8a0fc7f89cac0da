/// Paged scroll view: the damped drag, the fling that ends in the paging step, and the lifting of fingers.
#include "ui/QCScrollView.h"

#include <cmath>
#include <new>

using engine::Event;
using engine::Size;
using engine::Touch;
using engine::Vec2;

QCScrollView* QCScrollView::create() {
    auto* view = new (std::nothrow) QCScrollView();
    if (!view) return nullptr;
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

QCScrollView* QCScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new (std::nothrow) QCScrollView();
    if (!view) return nullptr;
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

void QCScrollView::setDelegate(QCScrollViewDelegate* delegate) {
    _pagedDelegate = delegate;
    engine::ScrollView::setDelegate(delegate);
}

// ---------------------------------------------------------------------------------------------------------------
// Touches.

void QCScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!_container || !isVisible() || !isRecorded(touch)) return;
    if (_touches.size() == 2 && !_dragging) {
        pinchZoom();
    } else if (_touches.size() == 1 && _dragging) {
        dragBy(touch);
    }
}

Vec2 QCScrollView::dampBeyondBounds(Vec2 delta) const {
    const Vec2 position = _container->getPosition();
    const Vec2 minimum = minContainerOffset();
    const Vec2 maximum = maxContainerOffset();
    const bool usesX = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    const bool usesY = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    if (usesX && (position.x < minimum.x || position.x > maximum.x)) delta.x *= _outOfBoundsDamping;
    if (usesY && (position.y < minimum.y || position.y > maximum.y)) delta.y *= _outOfBoundsDamping;
    return delta;
}

void QCScrollView::dragBy(Touch* touch) {
    const Vec2 newPoint = touchInView(touch);
    Vec2 delta = newPoint - _touchPoint;
    // The threshold is measured on the finger's own move, before damping.
    const float distance = thresholdDistance(delta);
    delta = dampBeyondBounds(delta);

    if (!_touchMoved) {
        if (pointsToInches(distance) < _moveThresholdInches) return;
        // The move that passes the threshold only arms the drag, so that a shaky tap stays a tap.
        delta = Vec2();
    }
    _touchMoved = true;
    _touchPoint = newPoint;
    if (_direction == Direction::HORIZONTAL) delta.y = 0;
    if (_direction == Direction::VERTICAL) delta.x = 0;
    _scrollDistance = delta;
    setContentOffset(_container->getPosition() + delta, false);
}

void QCScrollView::onTouchEnded(Touch* touch, Event*) {
    // A hidden view starts no fling, but still lets the finger go.
    if (isVisible() && isRecorded(touch) && _touches.size() == 1 && _touchMoved) startFling();
    releaseTouch(touch);
}

void QCScrollView::onTouchCancelled(Touch* touch, Event*) {
    releaseTouch(touch);
}

// ---------------------------------------------------------------------------------------------------------------
// The fling and the paging step.

void QCScrollView::flingStopped() {
    unscheduleDeaccelerateScrolling();
}

void QCScrollView::unscheduleDeaccelerateScrolling() {
    if (!_pagingEnabled || !_container) return;
    Vec2 target = _container->getPosition();
    int row = 0;
    int column = 0;
    // Halves round away from zero.
    if (_pageSize.height > 0) {
        row = static_cast<int>(std::round(target.y / _pageSize.height));
        target.y = row * _pageSize.height;
    }
    if (_pageSize.width > 0) {
        column = static_cast<int>(std::round(target.x / _pageSize.width));
        target.x = column * _pageSize.width;
    }
    if (_pagedDelegate) _pagedDelegate->scrollViewAdjustTo(this, column, row);
    // The page is not clamped into the bounds; this move replaces the bounce-back that relocation began.
    setContentOffsetInDuration(target, kPageSettleSeconds);
}
