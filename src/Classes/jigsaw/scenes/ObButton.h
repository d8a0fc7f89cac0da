/// A button made from a sprite that a scene file already placed: it takes the sprite's place, scales it while
/// pressed, may swap its picture while pressed, and reports press, release and completed clicks. Its touch
/// listener does not swallow, so a button inside a scrolling view lets the view scroll; a finger that moves
/// too far can cancel the press.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
}  // namespace engine

class ObButton : public engine::Node {
public:
    using Handler = std::function<void(ObButton*)>;

    /// Tag of the sprite's child label.
    static constexpr int kLabelTag = 10;
    /// Seconds of the scale to and from the pressed size.
    static constexpr float kScaleSeconds = 0.1f;

    struct sObBtnCfg {
        Handler click;
        bool cancelsOnMove = false;
        bool scalesOnPress = true;
        std::string normalImage;   ///< empty: keep the picture
        std::string pressedImage;  ///< empty: keep the picture
        std::string thirdImage;    ///< kept, used by nothing
        float pressScale = 1.1f;
        float normalScale = 1.0f;
        float moveThreshold = 10.0f;  ///< points
        /// Hit-test the sprite's frame size, centred in its content box, instead of its content rectangle.
        bool frameHitTest = false;
        Handler onPress;
        Handler onRelease;
    };

    /// A button for `sprite`, which must have a parent; the button takes its place there. Null without a
    /// sprite or a parent.
    static ObButton* create(engine::Sprite* sprite, const sObBtnCfg& config);

    using engine::Node::init;
    bool init(engine::Sprite* sprite, const sObBtnCfg& config);

    virtual engine::Sprite* getSp() const { return _sprite; }
    virtual engine::Label* getLabel() const { return _label; }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPressed() const { return _pressed; }
    const sObBtnCfg& config() const { return _cfg; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

private:
    bool hits(const engine::Touch* touch) const;
    /// Back to the normal look, then on release.
    void unpress();

    bool _pressed = false;
    bool _enabled = true;
    engine::Vec2 _touchStart;
    engine::Sprite* _sprite = nullptr;  ///< a child of the button
    engine::Label* _label = nullptr;    ///< a child of the sprite, or null
    sObBtnCfg _cfg;
};
