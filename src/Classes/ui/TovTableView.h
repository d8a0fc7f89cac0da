/// A table view with its own finger handling: the content follows the finger move by move, the last few moves are
/// sampled with their times, and on release the content glides on with a quintic ease-out whose length and duration
/// follow from the release speed. Cells, data source and delegate are the engine table view's; no cell highlight
/// or cell-touched notice comes from this view.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/widgets/TableView.h"

class TovTableView : public engine::TableView {
public:
    /// How many of the latest moves make up the release speed.
    static constexpr size_t kGatheredMoves = 5;
    /// Moves that took this long or longer in all give no glide: the finger rested.
    static constexpr float kMaxGatheredSeconds = 0.5f;
    /// The glide covers this share of one second at the release speed.
    static constexpr float kInertiaFactor = 0.7f;
    /// Speeds are divided by this before the glide's duration is taken.
    static constexpr float kSpeedDivisor = 5.0f;
    /// Within this of 1 the eased progress counts as the end.
    static constexpr float kEndEpsilon = 1.0f / (1 << 23);
    static constexpr float kZeroEpsilon = 0.0001f;
    static constexpr float kEaseInOutRate = 2.0f;

    static TovTableView* create();
    static TovTableView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize,
                                engine::Node* container = nullptr);

    void onEnter() override;
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    virtual void stopAutoScroll();
    virtual void scrollChildren(const engine::Vec2& delta);
    /// How far a move by `delta` would leave the content beyond its bounds; this view lets the base clamp, so 0.
    virtual engine::Vec2 getHowMuchOutOfBoundary(const engine::Vec2& delta) const;
    virtual void moveInnerContainer(const engine::Vec2& delta, bool reachedEnd);
    virtual void startAttenuatingAutoScroll(const engine::Vec2& delta, const engine::Vec2& velocity);
    virtual void handlePressLogic(engine::Touch* touch);
    virtual void handleMoveLogic(engine::Touch* touch);
    virtual void handleReleaseLogic(engine::Touch* touch);

    /// Keeps the table's own axis: x for a horizontal view, y otherwise.
    engine::Vec2 flattenVectorByDirection(const engine::Vec2& vector) const;
    static bool fltEqualZero(const engine::Vec2& vector);

    void gatherTouchMove(const engine::Vec2& delta);
    /// Points per second over the gathered moves, or 0 when there are none or they took too long.
    engine::Vec2 calculateTouchMoveVelocity() const;
    static float calculateAutoScrollTimeByInitialSpeed(float speed);
    void startInertiaScroll(const engine::Vec2& velocity);
    void startAutoScroll(const engine::Vec2& delta, float seconds, bool attenuated);
    void processAutoScrolling(float seconds);
    /// An animated move of the content, eased in and out.
    void setContentOffsetInDurationEaseInOut(const engine::Vec2& offset, float seconds);

    bool isAutoScrolling() const { return _autoScrolling; }
    float getAutoScrollTotalTime() const { return _autoScrollTotalTime; }
    const engine::Vec2& getAutoScrollTargetDelta() const { return _autoScrollTargetDelta; }
    size_t gatheredMoveCount() const { return _moveDisplacements.size(); }

protected:
    bool _autoScrolling = false;
    float _autoScrollTotalTime = 0;
    float _autoScrollAccumulatedTime = 0;
    engine::Vec2 _autoScrollTargetDelta;
    engine::Vec2 _autoScrollStartPosition;
    int64_t _previousMoveTimestamp = 0;
    std::deque<engine::Vec2> _moveDisplacements;
    std::deque<float> _moveTimeDeltas;
};
