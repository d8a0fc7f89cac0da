/// A window (the view) onto a larger container node: the finger moves the container, a fling runs on with a
/// decaying speed, the container bounces back inside its bounds, two fingers zoom it, and drawing is clipped to
/// the view. Its state is protected so that the game's views can extend the gestures.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

class ScrollView;

/// Told about moves and zooms; every operation has an empty default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    // Behaviour constants, per frame at the engine's frame rate.
    static constexpr float kDecelerationFactor = 0.95f;
    static constexpr float kFlingStopSpeed = 1.0f;
    static constexpr float kInsetRatio = 0.2f;
    static constexpr float kBounceDuration = 0.15f;
    /// A first move shorter than this many inches does not start a drag.
    static constexpr float kMoveThresholdInches = 7.0f / 160.0f;
    /// A touch that finds this many already on the view is refused.
    static constexpr int kRefusedAtTouches = 3;

    static ScrollView* create();
    /// A null container gets an empty layer.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    // The container and its offset.
    Node* getContainer() const { return _container; }
    /// Replaces the container; a null node is ignored.
    void setContainer(Node* container);
    /// The container's position.
    Vec2 getContentOffset() const;
    /// Without animation a non-bounceable view clamps the offset into its bounds; the delegate is told.
    virtual void setContentOffset(const Vec2& offset, bool animated = false);
    /// Moves there over `seconds`; the delegate hears every frame of it.
    virtual void setContentOffsetInDuration(const Vec2& offset, float seconds);
    void stopAnimatedContentOffset();
    /// The offsets between which the container covers the view.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    /// Puts the container back inside its bounds.
    void relocateContainer(bool animated);

    // Zoom.
    float getZoomScale() const;
    /// Keeps the zoom centre (the fingers' midpoint, or the view's centre) fixed on screen.
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);
    void setMinScale(float scale) { _minScale = scale; }
    void setMaxScale(float scale) { _maxScale = scale; }
    float getMinScale() const { return _minScale; }
    float getMaxScale() const { return _maxScale; }

    // The view.
    const Size& getViewSize() const { return _viewSize; }
    void setViewSize(const Size& size);
    /// The view's rectangle in world space.
    Rect getViewRect() const;
    /// The container's content size (the scrolled area).
    const Size& getContentSize() const override;
    void setContentSize(const Size& size) override;
    bool isNodeVisible(Node* node) const;
    bool hasVisibleParents() const;

    // Switches.
    Direction getDirection() const { return _direction; }
    virtual void setDirection(Direction direction) { _direction = direction; }
    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    void setTouchEnabled(bool enabled);
    ScrollViewDelegate* getDelegate() const { return _delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }

    // The container takes the children; only the container itself is the view's own.
    void addChild(Node* child) override { addChild(child, child ? child->getLocalZOrder() : 0); }
    void addChild(Node* child, int localZOrder) override { addChild(child, localZOrder, child ? child->getTag() : -1); }
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    /// Pauses or resumes the container and its children.
    void pause() override;
    void resume() override;

    // The listener calls these through the object so that subclasses can extend them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    /// Clips the children to the view while clipping is on.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    void updateInset();
    /// The fling: runs once a frame after a drag ends with the finger still moving.
    virtual void deaccelerateScrolling(float dt);
    /// Runs once a fling has stopped and the bounce-back has begun; views that settle on pages add their step here.
    virtual void flingStopped() {}
    virtual void performedAnimatedScroll(float dt);
    /// Tells the delegate about every frame of an animated move, until `stoppedAnimatedScroll`; views that run
    /// their own animated-scroll action call it after starting the action.
    void scheduleAnimatedScrollNotification();
    virtual void stoppedAnimatedScroll(Node* node);
    /// The zoom tween's steps arrive here.
    virtual void updateZoomTween(float value);
    /// Distance in inches on screen of a move of `points` design points.
    float pointsToInches(float points) const;
    /// The touch in the view's own space.
    Vec2 touchInView(Touch* touch) const;
    bool isRecorded(Touch* touch) const;
    void forgetTouch(Touch* touch);
    /// Zooms by the ratio of the two fingers' distance now to their distance when the second went down; nothing
    /// while that was 0 (both fingers landed on one point).
    void pinchZoom();
    /// The part of a finger's move that counts against the move threshold: the move along a single direction, or
    /// its length.
    float thresholdDistance(const Vec2& delta) const;
    /// Forgets a lifted touch and, once none is left, ends the drag, whatever the view's visibility: a touch left
    /// recorded would make the view refuse every later one.
    void releaseTouch(Touch* touch);
    void startFling();
    void stopFling();

    ScrollViewDelegate* _delegate = nullptr;
    Direction _direction = Direction::BOTH;
    bool _dragging = false;
    Node* _container = nullptr;
    bool _touchMoved = false;
    Vec2 _maxInset;
    Vec2 _minInset;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    /// The container's movement at the last touch move; the per-frame speed of a fling.
    Vec2 _scrollDistance;
    /// Where the finger was at the last accepted move (view space), or the midpoint of two fingers.
    Vec2 _touchPoint;
    /// Distance between two fingers when the second went down; 0 with one finger.
    float _touchLength = 0;
    /// The touches on the view, in order of arrival.
    std::vector<Touch*> _touches;
    Size _viewSize;
    float _minScale = 1;
    float _maxScale = 1;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    /// The running animated move, if any.
    RefPtr<Action> _animatedScrollAction;
    RefPtr<Action> _zoomAction;
};

}  // namespace engine
