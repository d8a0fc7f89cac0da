/// The action manager. Each target has one record, kept in the order in which the target's first running action
/// began; records and slots are only marked while a frame's update walks them and are swept once it is done, so
/// that any step may start, stop or remove actions, or its own node, without pulling the floor from under the walk.
#include "engine/actions/Action.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

namespace {

/// When an action first moves. One started between updates (a timer, a touch, a scene entering) began at the
/// coming frame's moment: its first step shows its start and moves it by no time. One started by another action's
/// step began at that frame's moment: it waits for the next update, which moves it by the whole frame.
enum class FirstStep { Done, FromStart, WholeFrame };

struct Slot {
    RefPtr<Action> action;  // null once removed
    uint64_t addedInUpdate = 0;
    FirstStep first = FirstStep::FromStart;
};

/// The running actions of one target. The record holds the target, so that it outlives every step of its actions.
struct TargetRecord {
    RefPtr<Node> target;
    std::vector<Slot> slots;
    size_t running = 0;
    bool paused = false;
    // Out of the index: its actions are all gone. A later action on the target gets a new record at the back.
    bool detached = false;
};

}  // namespace

struct ActionManager::Impl {
    std::vector<std::unique_ptr<TargetRecord>> order;
    std::unordered_map<const Node*, TargetRecord*> index;
    uint64_t updates = 0;
    int walking = 0;

    TargetRecord* find(const Node* target) const {
        const auto found = index.find(target);
        return found == index.end() ? nullptr : found->second;
    }

    TargetRecord* obtain(Node* target, bool paused) {
        if (TargetRecord* record = find(target)) return record;
        auto record = std::make_unique<TargetRecord>();
        record->target = target;
        record->paused = paused;
        TargetRecord* raw = record.get();
        order.push_back(std::move(record));
        index[target] = raw;
        return raw;
    }

    /// Empties one slot and hands its action to the caller, who lets it go once the records are consistent
    /// again: its destructor may release a node whose own clean-up comes back here.
    RefPtr<Action> takeSlot(TargetRecord* record, size_t slot) {
        RefPtr<Action> taken = std::move(record->slots[slot].action);
        if (taken && --record->running == 0) detach(record);
        return taken;
    }

    void detach(TargetRecord* record) {
        if (record->detached) return;
        record->detached = true;
        index.erase(record->target.get());
    }

    template <class Match>
    void removeMatching(const Node* target, Match match, bool all) {
        TargetRecord* record = find(target);
        if (!record) return;
        std::vector<RefPtr<Action>> doomed;
        for (size_t i = 0; i < record->slots.size(); ++i) {
            const Slot& slot = record->slots[i];
            if (!slot.action || !match(*slot.action)) continue;
            doomed.push_back(takeSlot(record, i));
            if (!all) break;
        }
        sweep();
    }

    /// Drops emptied slots and detached records, unless an update is walking them.
    void sweep() {
        if (walking) return;
        std::vector<std::unique_ptr<TargetRecord>> doomed;
        size_t kept = 0;
        for (auto& record : order) {
            if (record->detached) {
                doomed.push_back(std::move(record));
                continue;
            }
            auto& slots = record->slots;
            slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }),
                        slots.end());
            order[kept++] = std::move(record);
        }
        order.resize(kept);
        // Released last: a target's destructor may call back into the manager.
        doomed.clear();
    }

    /// Takes every record out, then lets them go. During a walk the records stay, emptied, until the sweep.
    void clear() {
        if (walking) {
            std::vector<RefPtr<Action>> doomed;
            for (auto& record : order) {
                for (size_t i = 0; i < record->slots.size(); ++i)
                    doomed.push_back(takeSlot(record.get(), i));
            }
            return;
        }
        std::vector<std::unique_ptr<TargetRecord>> doomed;
        doomed.swap(order);
        index.clear();
        doomed.clear();
    }

    void stepRecord(TargetRecord* record, float dt) {
        RefPtr<Node> keepTarget = record->target;
        for (size_t i = 0; i < record->slots.size() && !record->detached && !record->paused; ++i) {
            Slot& slot = record->slots[i];
            if (!slot.action || slot.addedInUpdate == updates) continue;
            const float span = slot.first == FirstStep::FromStart ? 0 : dt;
            slot.first = FirstStep::Done;
            RefPtr<Action> action = slot.action;
            action->step(span);
            if (!action->isDone() || record->slots[i].action != action) continue;
            action->stop();
            if (record->slots[i].action == action) takeSlot(record, i);
        }
    }
};

ActionManager::ActionManager() : _impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    _impl->clear();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    TargetRecord* record = _impl->obtain(target, paused);
    for (const Slot& slot : record->slots) {
        if (slot.action == action) return;
    }
    // Stamped with the present update: one started during a walk waits for the next.
    record->slots.push_back(
        {RefPtr<Action>(action), _impl->updates, _impl->walking > 0 ? FirstStep::WholeFrame : FirstStep::FromStart});
    ++record->running;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    _impl->clear();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    _impl->removeMatching(
        target, [](const Action&) { return true; }, true);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Hold the action: the manager's reference may be the last one.
    RefPtr<Action> keep(action);
    _impl->removeMatching(
        action->getOriginalTarget(), [action](const Action& candidate) { return &candidate == action; }, false);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    _impl->removeMatching(
        target, [tag](const Action& a) { return a.getTag() == tag; }, false);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    _impl->removeMatching(
        target, [tag](const Action& a) { return a.getTag() == tag; }, true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const TargetRecord* record = _impl->find(target)) {
        for (const Slot& slot : record->slots) {
            if (slot.action && slot.action->getTag() == tag) return slot.action.get();
        }
    }
    return nullptr;
}

std::vector<Action*> ActionManager::getActionsByTag(int tag, const Node* target) const {
    std::vector<Action*> actions;
    if (const TargetRecord* record = _impl->find(target)) {
        for (const Slot& slot : record->slots) {
            if (slot.action && slot.action->getTag() == tag) actions.push_back(slot.action.get());
        }
    }
    return actions;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetRecord* record = _impl->find(target);
    return record ? record->running : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& record : _impl->order) {
        if (!record->detached) count += record->running;
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetRecord* record = _impl->find(target)) record->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetRecord* record = _impl->find(target)) record->paused = false;
}

void ActionManager::update(float dt) {
    ++_impl->updates;
    ++_impl->walking;
    // Records started during the walk are appended and visited too; their actions wait for the next update.
    for (size_t i = 0; i < _impl->order.size(); ++i) {
        TargetRecord* record = _impl->order[i].get();
        if (!record->detached && !record->paused) _impl->stepRecord(record, dt);
    }
    --_impl->walking;
    _impl->sweep();
}

}  // namespace engine
