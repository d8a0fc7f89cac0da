/// Label fitting, grouped numbers, the counting animation and the progress timers.
#include "util/PzLabel.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Scheduler.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "util/PzCoreAudio.h"
#include "util/PzStr.h"

namespace pz::label {
namespace {

// Fits text into boxes, counts numbers up or down on labels, and swaps placed sprites for progress
// timers. labelNumPulseAction reads the start value back from the label's own text and fills a
// Pulse, which the label's schedule then ticks until the target is shown. Both timer creators
// share timerInPlaceOf and differ in the type and bar settings they apply.
constexpr float kSizeOfPresentScale = -1;
constexpr double kStepsPerSecond = 58;
constexpr int kGroupDigits = 3;

/// What one count-up carries from tick to tick.
struct Pulse {
    int start = 0;
    double delta = 0;  // a double, so that no value beyond a float's exact integers is rounded
    int step = 0;
    int steps = 0;
    engine::Label* label = nullptr;
    std::string prefix;
    bool grouping = false;
    std::string suffix;
    std::string sound;
    std::function<void()> onTick;

    void show(int value) const {
        label->setString(prefix + (grouping ? number2dotstring(value) : std::to_string(value)) + suffix);
        if (!sound.empty()) PzCoreAudio::instance().playEFSound(sound, -1);
        if (onTick) onTick();
    }
    void tick() {
        // The value is worked out before the step advances, so the first tick shows the start.
        // Counting from 100 to 200 in 58 steps shows 150 at step 29 and 200 at step 58.
        show(static_cast<int>(start + delta * step / steps));
        ++step;
    }
};

}  // namespace

void setLabelAutoLayout(engine::Label* label, const std::string& text, engine::Size box) {
    // The present size has to be read before the new text changes it. The height passed in is
    // ignored in this case.
    if (box.width == kSizeOfPresentScale) box = label->getContentSize() * label->getScale();
    label->setString(text);
    const engine::Size& content = label->getContentSize();
    if (content.width <= 0 || content.height <= 0) return;
    // The tighter side wins: content of 200 by 50 in a box of 100 by 50 gets scale 0.5.
    label->setScale(std::min({box.width / content.width, box.height / content.height, 1.0f}));
}

std::string number2dotstring(int number) {
    // Widened first: the smallest int has no positive int counterpart.
    const long long value = number;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one with six
        // left and one with three left, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % kGroupDigits == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void labelNumPulseAction(engine::Label* label, int target, float duration, const std::string& prefix,
                         const std::string& suffix, const std::string& sound, bool grouping, float delay,
                         std::function<void()> onTick) {
    // Done even when the target is shown at once, or an older count would go on overwriting it.
    label->unschedule(kPulseKey);
    auto pulse = std::make_shared<Pulse>();
    // Rounds down: 0.25 seconds gives 14.5, so 14 steps, and 0.01 seconds gives none.
    pulse->steps = static_cast<int>(static_cast<double>(duration) / (1.0 / kStepsPerSecond));
    pulse->label = label;
    pulse->prefix = prefix;
    pulse->grouping = grouping;
    pulse->suffix = suffix;
    pulse->sound = sound;
    pulse->onTick = std::move(onTick);

    // Strips what show() adds, because atoi stops at the first character that is not part of a
    // number: "1,234" would otherwise read as 1. Text without a number starts the count at 0.
    std::string shown = label->getString();
    if (!prefix.empty()) pz::str::string_replace_all(shown, prefix, "");
    if (!suffix.empty()) pz::str::string_replace_all(shown, suffix, "");
    if (grouping) pz::str::string_replace_all(shown, ",", "");
    pulse->start = std::atoi(shown.c_str());
    pulse->delta = static_cast<double>(target) - pulse->start;

    // Also keeps a zero step count out of the divisions below and in tick().
    if (pulse->steps <= 0) {
        pulse->show(target);
        return;
    }
    // Dividing by the rounded-down count stretches the steps over the whole duration.
    const float interval = duration / static_cast<float>(pulse->steps);
    // The label's schedule owns the state; the count ends with the label's clean-up.
    label->schedule([pulse](float) { pulse->tick(); }, interval, static_cast<unsigned>(pulse->steps), delay, kPulseKey);
}

void pzTest() {}

}  // namespace pz::label

namespace pz::progress {
namespace {

engine::ProgressTimer* timerInPlaceOf(engine::Sprite* sprite, engine::ProgressTimer::Type type) {
    engine::ProgressTimer* timer = engine::ProgressTimer::create(sprite);
    timer->setType(type);
    timer->setPosition(sprite->getPosition());
    // Position and parent are read while the sprite is still in the tree; only then is it taken
    // out.
    if (engine::Node* parent = sprite->getParent()) {
        parent->addChild(timer);
        sprite->removeFromParent();
    }
    return timer;
}

}  // namespace

engine::ProgressTimer* createProgressBar(engine::Sprite* sprite, bool vertical) {
    engine::ProgressTimer* timer = timerInPlaceOf(sprite, engine::ProgressTimer::Type::BAR);
    // Growth starts at the lower left corner, and the axis with a change rate of 0 stays at full
    // size.
    timer->setMidpoint(engine::Vec2(0, 0));
    timer->setBarChangeRate(vertical ? engine::Vec2(0, 1) : engine::Vec2(1, 0));
    return timer;
}

engine::ProgressTimer* createProgressRad(engine::Sprite* sprite) {
    return timerInPlaceOf(sprite, engine::ProgressTimer::Type::RADIAL);
}

void pzTest() {}

}  // namespace pz::progress
