/// Named notifications. Observers may come and go while a notification is posted; a removed one is not called.
#include <algorithm>

#include "engine/core/EventDispatcher.h"

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(void* target, const std::string& name, Observer observer) {
    if (!observer) return;
    // One observer per target and name, as before.
    for (const Entry& entry : _entries) {
        if (entry.target == target && entry.name == name) return;
    }
    _entries.push_back({target, name, std::make_shared<Observer>(std::move(observer))});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [&](const Entry& e) { return e.target == target && e.name == name; }),
                   _entries.end());
}

void NotificationCenter::removeAllObservers(void* target) {
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.target == target; }),
                   _entries.end());
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    const RefPtr<Ref> keepAlive(object);
    std::vector<std::shared_ptr<Observer>> observers;
    for (const Entry& entry : _entries) {
        if (entry.name == name) observers.push_back(entry.observer);
    }
    for (const auto& observer : observers) {
        // Skip those removed by an earlier observer of this notification.
        const bool stillThere =
            std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.observer == observer; });
        if (stillThere) (*observer)(object);
    }
}

}  // namespace engine
