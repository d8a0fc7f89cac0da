// The pool of button callbacks: each button is held through the process's hold table while anything else holds
// it, and dropped, with its callback, in the frame after nothing else does.
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/widgets/ControlButton.h"
#include "ui/PvmLib.h"
#include "util/RefGuard.h"

namespace pvm::lib {

ButtonFuncPool Button2Funcs;

ButtonFuncPool::ButtonFuncPool() {
    _callbacks.max_load_factor(1.0f);
}

ButtonFuncPool::~ButtonFuncPool() {
    // At exit the hold table, a static of another file, may already be gone, and so may the director: the pool
    // gave its holds back when the director shut down, and what is left now is left to the process's end.
    if (engine::Scheduler* scheduler = _scheduler.get()) scheduler->unscheduleUpdate(this);
    _callbacks.clear();
}

void ButtonFuncPool::insert(engine::Ref* button, const ControlCallback& callback) {
    if (!button) return;
    if (!_callbacks.count(button)) {
        _refGuard.insertAndRetain(button);
        if (auto* control = dynamic_cast<engine::ControlButton*>(button))
            control->addTargetWithActionForControlEvents(
                this, [this](engine::Ref* sender, engine::Control::EventType event) { onClick(sender, event); },
                getAllControlEvent());
    }
    _callbacks[button] = callback;
    if (_scheduler) return;
    engine::Director* director = engine::Director::getInstance();
    _scheduler = director->getScheduler();
    _scheduler->scheduleUpdate([this](float seconds) { update(seconds); }, this, kUpdatePriority, false);
    director->addShutdownHandler([this] { releaseAll(); });
}

void ButtonFuncPool::onClick(engine::Ref* sender, engine::Control::EventType event) {
    const auto found = _callbacks.find(sender);
    if (found == _callbacks.end() || !found->second) return;
    // A copy: the callback may insert buttons, which can rehash the map.
    const ControlCallback callback = found->second;
    callback(sender, event);
}

void ButtonFuncPool::update(float) {
    clear();
}

void ButtonFuncPool::clear() {
    for (auto it = _callbacks.begin(); it != _callbacks.end();)
        it = _refGuard.checkAndRelease(it->first) ? _callbacks.erase(it) : std::next(it);
}

void ButtonFuncPool::releaseAll() {
    // Taken out first: releasing a button may run code that reaches the pool.
    std::vector<engine::Ref*> held;
    held.reserve(_callbacks.size());
    for (const auto& entry : _callbacks)
        held.push_back(entry.first);
    _callbacks.clear();
    for (engine::Ref* button : held)
        _refGuard.releaseAndErase(button);
    if (engine::Scheduler* scheduler = _scheduler.get()) scheduler->unscheduleUpdate(this);
    _scheduler = nullptr;
}

}  // namespace pvm::lib
