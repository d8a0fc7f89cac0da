/// The node's hierarchy, its life in the scene, and its timers and actions.
///
/// Children are held by reference. Walks over the children work on a held copy, so that a callback may add or
/// remove nodes (its own too) while the walk goes on.
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Ties between equal local z orders go to the child that arrived first.
unsigned g_orderOfArrival = 0;

// Calls `visit` for every current child while holding each one.
template <class F>
void forEachChildHeld(const std::vector<Node*>& children, F&& visit) {
    // The copy fixes who is visited. A child added during the walk is left out and one removed
    // during it is still visited, so the callers that care check `_parent` again before acting.
    std::vector<RefPtr<Node>> held(children.begin(), children.end());
    for (const auto& child : held)
        visit(child.get());
}

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    return autoreleasedOrNull(node, node->init());
}

Node::Node() {
    Director* director = Director::getInstance();
    // The services are held, so that a node outliving the director can still clean up after itself.
    _scheduler = director->getScheduler();
    // Any of the three services may be null. Each use in this file checks for that, so such a node
    // simply has no timers, actions or listeners.
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
    if (_scheduler) _scheduler->retain();
    if (_actionManager) _actionManager->retain();
    if (_eventDispatcher) _eventDispatcher->retain();
}

Node::~Node() {
    // Children are released only here, after every subclass destructor has run, so those still see them.
    for (Node* child : _children) {
        // `_parent` is a plain pointer, and a child held elsewhere outlives this node, so the link
        // is cut before the reference is given up.
        child->setParent(nullptr);
        child->release();
    }
    _children.clear();
    // The services know this node by its address, so its entries must go before the memory does.
    // The references to the services are dropped last, because these calls still need them.
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    // Listeners survive clean-up and end with the node.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    if (_userObject) _userObject->release();
    if (_programState) _programState->release();
    if (_scheduler) _scheduler->release();
    if (_actionManager) _actionManager->release();
    if (_eventDispatcher) _eventDispatcher->release();
}

bool Node::init() {
    return true;
}

// ---- Hierarchy ----

void Node::addChild(Node* child) {
    // The shorter forms pass on the child's own z order and tag, so adding without them changes
    // neither. A null child gets harmless defaults here and is turned away in the overload that
    // does the work.
    addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (child->_parent) {
        log("addChild: the node already has a parent; it is not added again");
        return;
    }
    // A node under itself would make the tree a loop.
    for (const Node* up = this; up; up = up->_parent) {
        // The walk starts at this node, so adding a node to itself is refused as well. With A
        // above B above C, `C->addChild(A)` climbs C, B, A and stops there.
        if (up == child) {
            log("addChild: a node cannot be added below itself");
            return;
        }
    }
    // This reference belongs to `_children`. It is given back in `detachChild`,
    // `removeAllChildrenWithCleanup` or the destructor, whichever takes the child out of the list.
    child->retain();
    if (_children.empty()) childrenAlloc();
    _children.push_back(child);
    // The child is only appended here; its place by z order is settled when `sortAllChildren` next
    // runs.
    _reorderChildDirty = true;
    child->_localZOrder = z;
    child->_orderOfArrival = ++g_orderOfArrival;
    child->setParent(this);
    // A normalized position is a fraction of the parent's content size, so it has to be set again
    // now that there is a parent to measure against.
    if (child->_usingNormalizedPosition) child->setNormalizedPosition(child->_normalizedPosition);
    if (_running) {
        const RefPtr<Node> hold(child);
        child->onEnter();
        // The child's `onEnter` may have removed it again or moved it elsewhere, in which case the
        // second callback is not due from here.
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
    // A parent that does not cascade passes down plain white and 255 instead of its own displayed
    // values.
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    if (_eventDispatcher) _eventDispatcher->setDirtyForNode(child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Out of the list first, so that the child's exit callbacks see it gone; held until its exit is over.
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    // A child that never entered gets no exit callbacks. During them `getParent` still returns
    // this node, as the link is cut only afterwards.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without clean-up, the timers and actions stay registered but paused by `onExit`, and
    // `onEnter` resumes them if the node is added again.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The whole list is taken over first. A callback that calls `removeChild` on a sibling then
    // finds nothing, so no child is released twice, and a child added by a callback lands in the
    // fresh list and stays.
    std::vector<Node*> children;
    children.swap(_children);
    for (Node* child : children) {
        if (child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) return;
    child->_localZOrder = localZOrder;
    // A new arrival number puts the child behind its equals even if its z order is unchanged. With
    // A (arrival 1) and B (arrival 2) both at z 0, `reorderChild(A, 0)` gives A arrival 3 and the
    // order becomes B, A.
    child->_orderOfArrival = ++g_orderOfArrival;
    _reorderChildDirty = true;
    if (_eventDispatcher) _eventDispatcher->setDirtyForNode(child);
}

void Node::sortAllChildren() {
    // The flag makes repeated calls cheap: the list is sorted only after an insertion or a
    // reorder.
    if (!_reorderChildDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

Node* Node::getChildByTag(int tag) const {
    // Untagged children carry this value, so searching for it would return an arbitrary one of
    // them. Among children sharing a real tag, the first in the current list order wins, and
    // sorting can change which that is.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // An empty name means unnamed and matches nothing, just as the invalid tag does.
    if (name.empty()) return nullptr;
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    // Climbs to the topmost node. If that is not a `Scene`, as in a detached subtree, the cast
    // gives null; a scene asked for its own scene returns itself.
    while (root->_parent)
        root = root->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        // Goes through the parent so that its list is marked for sorting. Without a parent the
        // value is just stored, and `addChild(child)` picks it up later.
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::setGlobalZOrder(float z) {
    if (_globalZOrder == z) return;
    _globalZOrder = z;
    if (_eventDispatcher) _eventDispatcher->setDirtyForNode(this);
}

// ---- Life in the scene ----

void Node::onEnter() {
    // Running first: a child added by a sibling's onEnter then enters through addChild, and only once.
    _running = true;
    // This node's timers, actions and listeners wake before any child enters.
    resume();
    forEachChildHeld(_children, [this](Node* child) {
        // Skips children that an earlier sibling's callback removed, or that have already entered
        // through `insertChild`.
        if (child->_parent == this && !child->_running) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildHeld(_children, [this](Node* child) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildHeld(_children, [this](Node* child) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added to this node by one of their callbacks
    // does not enter a scene that is being left.
    _running = false;
    // A child that a sibling's onExit detached still leaves, since its parent no longer runs.
    forEachChildHeld(_children, [this](Node* child) {
        if (child->_running && (child->_parent == this || !child->_parent)) child->onExit();
    });
}

void Node::cleanup() {
    // Dropping the actions may drop the last reference to this node; it must see its clean-up through.
    const RefPtr<Node> hold(this);
    // Only actions and timers end here, for the whole subtree; listeners are left to the
    // destructor.
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildHeld(_children, [](Node* child) { child->cleanup(); });
}

void Node::pause() {
    // Children are not touched. `onEnter` and `onExit` reach them because each child runs its own.
    if (_scheduler) _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    if (_scheduler) _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this);
}

bool Node::isVisibleOnScreen() const {
    if (!_running) return false;
    const Node* node = this;
    for (; node; node = node->_parent) {
        if (!node->isVisible()) return false;
        // Stopping at the root keeps `node` non-null, so the last line can compare that root with
        // the running scene. A hidden ancestor anywhere on the way ends the walk with false.
        if (!node->_parent) break;
    }
    return node == Director::getInstance()->getRunningScene();
}

void Node::setUserObject(Ref* object) {
    if (object == _userObject) return;
    // The new object is retained and stored before the old one is released, so code run by the old
    // one's destruction already finds the new one in place.
    if (object) object->retain();
    Ref* old = _userObject;
    _userObject = object;
    if (old) old->release();
}

void Node::setProgramState(ProgramState* state) {
    // Held, as the destructor's release expects.
    if (state == _programState) return;
    // Same order as in `setUserObject`: retain, store, then release the old state.
    if (state) state->retain();
    ProgramState* old = _programState;
    _programState = state;
    if (old) old->release();
}

std::string Node::getDescription() const {
    std::string text = "<Node | Tag = " + std::to_string(_tag);
    // A node with tag 5 named hero gives `<Node | Tag = 5 | Name = hero>`; the name part is left
    // out when empty.
    if (!_name.empty()) text += " | Name = " + _name;
    return text + ">";
}

// ---- Actions ----

Action* Node::runAction(Action* action) {
    // The argument is returned even when nothing was started, so a non-null result does not prove
    // that the action runs.
    if (!action || !_actionManager) return action;
    // Off the scene the action waits, like the node's timers.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (_actionManager && action) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    // The invalid tag is stopped here and never reaches the manager.
    if (_actionManager && tag != Action::INVALID_TAG) _actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return _actionManager && tag != Action::INVALID_TAG ? _actionManager->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

ActionManager* Node::getActionManager() const {
    return _actionManager;
}

// ---- Timers ----

void Node::scheduleUpdateWithPriority(int priority) {
    if (!_scheduler) return;
    _scheduler->setTargetIsRef(this, this);
    // The lambda keeps a bare `this`, which stays valid because the destructor unschedules
    // everything for this target. It calls the virtual `update`, so subclasses need only override
    // that. The last argument starts the timer paused while the node is not running.
    _scheduler->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::unscheduleUpdate() {
    if (_scheduler) _scheduler->unscheduleUpdate(this);
}

void Node::update(float dt) {
    (void)dt;
}

void Node::schedule(const SchedulerFunc& callback, const std::string& key) {
    schedule(callback, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    // Runs without end and without an initial delay. The form above passes interval 0 as well.
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (!_scheduler) return;
    _scheduler->setTargetIsRef(this, this);
    // As with the update timer, one scheduled outside the running scene starts paused and waits
    // for the `resume` in `onEnter`.
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    // A repeat count of 0 means no runs beyond the first, so the callback comes once, after
    // `delay`.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (_scheduler) _scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return _scheduler && _scheduler->isScheduled(key, this);
}

Scheduler* Node::getScheduler() const {
    // May be null, and the caller gets no reference of its own; the node's reference lasts only as
    // long as the node.
    return _scheduler;
}

EventDispatcher* Node::getEventDispatcher() const {
    return _eventDispatcher;
}

}  // namespace engine
