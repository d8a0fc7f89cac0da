/// The view through which the player sees the jigsaw board: two fingers pinch-zoom it; one finger pans it, but only
/// while it is zoomed, since at zoom 1 a single finger belongs to the pieces. It tells whether the last gesture
/// changed the zoom noticeably, so that the level can tell a pinch from a drag.
#pragma once

#include "ui/QCScrollView.h"

namespace PZPRO {

class pbMapScrollView : public QCScrollView {
public:
    /// A move beyond the content bounds counts this much.
    static constexpr float kPanDamping = 0.06f;
    /// A pan starts after the finger has moved this many inches.
    static constexpr float kPanThresholdInches = 0.125f;
    /// A gesture that changes the zoom by more than this counts as a zoom.
    static constexpr float kZoomChangeThreshold = 0.2f;

    static pbMapScrollView* create();
    static pbMapScrollView* create(const engine::Size& viewSize, engine::Node* container);
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr) override;

    void setEnable(bool enabled) { _enabled = enabled; }
    bool isEnable() const { return _enabled; }
    void setTouchEnable(bool enabled) { _panEnabled = enabled; }
    bool isTouchEnable() const { return _panEnabled; }
    bool isZoomScaleChanged() const { return _zoomChanged; }
    void backToDefault();
    bool isInScrollView(const engine::Vec2& point) const;
    bool isInScrollViewZoom(engine::Touch* touch) const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

private:
    bool isShown() const { return isVisible() && hasVisibleParents(); }
    /// Starts a pan of the touch that is left when the other finger of a pinch lifts.
    void restartPan(engine::Touch* touch);

    bool _panEnabled = true;
    bool _enabled = true;
    float _lastZoom = 1;
    bool _zoomChanged = false;
};

}  // namespace PZPRO
