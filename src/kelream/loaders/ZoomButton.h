/// The zooming button of scene files: it draws nothing of its own (what it shows are the nodes under it), its size
/// is its preferred size, it reports presses as control events and grows to its scale ratio while pressed. The
/// scene button and the older layouts' button are this one class under two names.
#pragma once

#include "engine/widgets/Control.h"

namespace kelream {

class ZoomButton : public engine::Control {
public:
    static constexpr float kDefaultScaleRatio = 1.1f;
    static constexpr float kZoomDuration = 0.05f;
    /// Tag of the zoom action, so that a new highlight change stops a running one.
    static constexpr int kZoomActionTag = 0x7A5E0001;

    bool init() override;

    virtual const engine::Size& getPreferredSize() const { return _preferredSize; }
    /// Also the content size.
    virtual void setPreferredSize(const engine::Size& size);
    virtual bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    virtual float getScaleRatio() const { return _scaleRatio; }
    virtual void setScaleRatio(float ratio) { _scaleRatio = ratio; }
    bool isPushed() const { return _pushed; }

    void setContentSize(const engine::Size& size) override;
    void setHighlighted(bool highlighted) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    ZoomButton() = default;
    /// Every ancestor visible, walking the parent chain.
    bool hasVisibleAncestors() const;

    bool _pushed = false;
    engine::Size _preferredSize;
    bool _zoomOnTouchDown = true;
    float _scaleRatio = kDefaultScaleRatio;
};

/// Creates a button of type T (a ZoomButton) with a deferred release, or null when it cannot be initialised.
template <class T>
T* createZoomButton() {
    auto* button = new T();
    if (!button->init()) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

}  // namespace kelream
