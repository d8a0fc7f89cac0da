/// Hands the advertising identifier to callers that wait for it, polling the settings store once a second.
#include "sdk/AdSource/IDFATool.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/UserDefault.h"

namespace {

constexpr const char* kCheckKey = "IDFATool::check";

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

IDFATool* IDFATool::getInstance() {
    static IDFATool* instance = new IDFATool;  // kept for the whole run
    return instance;
}

std::string IDFATool::getIDFAForUnity() {
    return engine::UserDefault::getInstance()->getStringForKey(kIdentifierKey);
}

void IDFATool::getIdfa(const Callback& callback) {
    const std::string identifier = getIDFAForUnity();
    if (!identifier.empty()) {
        callback(identifier);
        return;
    }
    _waiting.push_back(callback);
    // A pending timer keeps its rhythm.
    if (!scheduler()->isScheduled(kCheckKey, this))
        scheduler()->schedule([this](float elapsed) { check(elapsed); }, this, kCheckInterval, false, kCheckKey);
}

void IDFATool::check(float) {
    const std::string identifier = getIDFAForUnity();
    if (identifier.empty()) {
        if (++_emptyChecks > kMaxEmptyChecks) scheduler()->unscheduleAllForTarget(this);
        return;
    }
    scheduler()->unscheduleAllForTarget(this);
    // Delivered callbacks leave the queue, so none is called twice; a callback may queue a new wait meanwhile.
    std::vector<Callback> delivered = std::move(_waiting);
    _waiting.clear();
    for (const Callback& callback : delivered)
        if (callback) callback(identifier);
}
