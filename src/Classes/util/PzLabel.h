/// Label helpers (fitting a text into a box, grouped numbers, a counting animation) and progress timers made
/// from a placed sprite. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace pz::label {

/// The counting animation's schedule key on its label.
constexpr const char* kPulseKey = "labelPulse";

/// Sets the text and shrinks the label (never grows it) to fit the box; a box width of -1 means the label's
/// present size on screen. A text of no width or height keeps the scale.
void setLabelAutoLayout(engine::Label* label, const std::string& text, engine::Size box);
/// Decimal digits with "," between groups of three and "-" in front of a negative number.
std::string number2dotstring(int number);
/// Counts the label from the number it shows to `target` in 58 steps a second of `duration`, the first after
/// `delay`; each step shows prefix + number + suffix, plays `sound` when set and calls `onTick` when set.
/// A count already under way on the label is cancelled first; a duration under one step shows the target at once.
void labelNumPulseAction(engine::Label* label, int target, float duration, const std::string& prefix,
                         const std::string& suffix, const std::string& sound, bool grouping, float delay,
                         std::function<void()> onTick);
void pzTest();

}  // namespace pz::label

namespace pz::progress {

/// A bar timer showing the sprite, in its place and parent (the sprite leaves its parent); filling upward when
/// `vertical`, else rightward. A sprite without a parent gives a timer that is not placed anywhere.
engine::ProgressTimer* createProgressBar(engine::Sprite* sprite, bool vertical);
/// The same with a radial timer.
engine::ProgressTimer* createProgressRad(engine::Sprite* sprite);
void pzTest();

}  // namespace pz::progress
