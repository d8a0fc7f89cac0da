/// A push button: a title and a nine-slice background for each control state, a quick zoom while pressed, and
/// the touch-to-event rules (down, drag inside/outside/enter/exit, up inside/outside, cancel). An enabled, visible
/// button claims and swallows every touch that starts inside it, with or without handlers.
#pragma once

#include <limits>
#include <map>
#include <string>

#include "engine/widgets/Control.h"

namespace engine {

class Label;
class Scale9Sprite;
class SpriteFrame;

class ControlButton : public Control {
public:
    static constexpr float kDefaultScaleRatio = 1.1f;
    static constexpr float kZoomDuration = 0.05f;
    /// Tag of the zoom action, so that a new highlight change can stop a running one.
    static constexpr int kZoomActionTag = 0x7A5E0001;
    static constexpr float kDefaultMarginH = 24;
    static constexpr float kDefaultMarginV = 12;
    static constexpr float kDefaultTitleSize = 30;
    /// The shown background lies beneath every other child (icons a scene file placed on the button, the
    /// title), also when a change of state swaps it for another.
    static constexpr int kBackgroundZ = std::numeric_limits<int>::min();

    static ControlButton* create();
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    static ControlButton* create(Scale9Sprite* background);
    /// `label` must be a Label; its text becomes the normal title.
    static ControlButton* create(Label* label, Scale9Sprite* background, bool adjustBackgroundSize = true);
    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(Label* label, Scale9Sprite* background, bool adjustBackgroundSize);
    ~ControlButton() override;

    // Per state. A state without its own value shows the normal state's.
    void setTitleForState(const std::string& title, State state);
    std::string getTitleForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state);
    Color3B getTitleColorForState(State state) const;
    void setTitleTTFForState(const std::string& fontName, State state);
    std::string getTitleTTFForState(State state) const;
    void setTitleTTFSizeForState(float size, State state);
    float getTitleTTFSizeForState(State state) const;
    void setBackgroundSpriteForState(Scale9Sprite* sprite, State state);
    /// A null frame leaves the state as it was.
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, State state);
    Scale9Sprite* getBackgroundSpriteForState(State state) const;
    /// The title and background now shown.
    std::string getCurrentTitle() const { return getTitleForState(_state); }
    Label* getTitleLabel() const { return _titleLabel; }
    Scale9Sprite* getBackgroundSprite() const;

    // Size and press feedback.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    void setScaleRatio(float ratio) { _scaleRatio = ratio; }
    float getScaleRatio() const { return _scaleRatio; }
    void setLabelAnchorPoint(const Vec2& anchor);
    const Vec2& getLabelAnchorPoint() const { return _labelAnchorPoint; }
    /// When on, the background grows around the title plus the margins.
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return _adjustBackgroundImage; }
    bool isPushed() const { return _pushed; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void needsLayout() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    /// The zoom that goes with the highlight: the ratio while pressed, enabled and not selected, else 1.
    void zoomForHighlight();
    template <class Map>
    static auto valueFor(const Map& map, State state, typename Map::mapped_type fallback);

    bool _pushed = false;
    bool _zoomOnTouchDown = true;
    float _scaleRatio = kDefaultScaleRatio;
    bool _adjustBackgroundImage = true;
    Size _preferredSize;
    Vec2 _labelAnchorPoint{0.5f, 0.5f};
    float _marginH = kDefaultMarginH;
    float _marginV = kDefaultMarginV;
    Label* _titleLabel = nullptr;
    std::map<State, std::string> _titles;
    std::map<State, Color3B> _titleColors;
    std::map<State, std::string> _titleFonts;
    std::map<State, float> _titleSizes;
    std::map<State, RefPtr<Scale9Sprite>> _backgrounds;
    /// The background now added as a child.
    Scale9Sprite* _shownBackground = nullptr;
};

}  // namespace engine
