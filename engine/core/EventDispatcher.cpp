/// The event dispatcher. Listeners are heard in this order: fixed priorities below zero, then scene-graph listeners
/// front to back in drawing order, then fixed priorities above zero. Changes made during a dispatch take effect as
/// follows: a removed listener is not called again, an added one first hears the next event.
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Registers listeners and delivers touch, key and custom events to them. Each dispatch takes its
// own sorted snapshot of the listeners, then asks before every call whether that listener may
// still hear, so callbacks can add, remove or pause listeners freely. Registration state lives on
// the listener itself; the dispatcher keeps two lists, one in force and one waiting for the
// outermost dispatch to end. Touches are offered to one-by-one listeners first, and those not
// swallowed go on together to the all-at-once listeners. A claim made when a touch begins decides
// who hears its moves and its end.
constexpr int kCustomEventPriority = 1;

// The pool owns the new object until it drains, so a listener that is neither registered nor
// retained by then is destroyed.
template <class T>
T* createAutoreleased() {
    T* object = new T();
    object->autorelease();
    return object;
}

// Visits the tree as it is drawn: children by local z and arrival, those below zero before their parent.
void collectDrawingOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Sorting works on a copy, which leaves the node's own child list as it was.
    std::vector<Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectDrawingOrder(children[i], order);
    // A node's number is the count of nodes drawn before it. A root with children at z -1 and z 0
    // gives 0 to the first child, 1 to the root and 2 to the second child.
    order.emplace(node, order.size());
    for (; i < children.size(); ++i)
        collectDrawingOrder(children[i], order);
}

// Walks up to the root, since a node with its own flag set is still unseen when a parent is
// hidden. A null node counts as visible.
bool visibleWithAncestors(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

// The registry behind the dispatcher. Outside a dispatch `toAdd` is empty and `listeners` holds
// registered listeners only; during one, removed listeners stay in `listeners` with their flag
// cleared until `flush`.
struct EventDispatcher::Impl {
    std::vector<RefPtr<EventListener>> listeners;
    // Listeners registered while a dispatch runs wait here, so a nested dispatch does not hear
    // them either.
    std::vector<RefPtr<EventListener>> toAdd;
    // A depth, not a flag: a callback may dispatch another event, and only the return to zero may
    // flush.
    int dispatching = 0;
    unsigned arrivals = 0;

    // Listeners of a type in hearing order, taken at the start of a dispatch.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) const;
    void flush();

    // Nested, so that it may see the listeners' claimed touches.
    struct TouchDispatch;
    static bool claims(const EventListenerTouchOneByOne* listener, const Touch* touch);
};

// Splits the listeners into three groups, sorts each one and joins them. The result holds
// references, so a listener removed and dropped by a callback stays alive until the dispatch has
// passed it.
std::vector<RefPtr<EventListener>> EventDispatcher::Impl::ordered(EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> before, graph, after;
    for (const auto& listener : listeners) {
        // Listeners removed earlier in a running dispatch are still in the list, so a nested
        // dispatch has to skip them here.
        if (listener->getType() != type || !listener->isRegistered()) continue;
        if (listener->getAssociatedNode())
            graph.push_back(listener);
        else
            (listener->getFixedPriority() < 0 ? before : after).push_back(listener);
    }
    // Lower numbers hear first and equal ones keep their order in the list: priorities 5, -2 and 1
    // give -2 in `before`, then 1 and 5 in `after`.
    const auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // The tree is walked only when a scene-graph listener of this type exists, which spares other
    // events the cost.
    if (!graph.empty()) {
        std::unordered_map<const Node*, size_t> order;
        if (Scene* scene = Director::getInstance()->getRunningScene()) collectDrawingOrder(scene, order);
        const auto drawn = [&](const EventListener* l) {
            const auto it = order.find(l->getAssociatedNode());
            // A node outside the running scene counts as drawn first, so it sorts behind the
            // others of equal global z. With no running scene all nodes tie and the stable sort
            // keeps list order.
            return it == order.end() ? size_t(0) : it->second;
        };
        // Front first: the higher global z, then the later drawn; among listeners of one node, the earlier added.
        std::stable_sort(graph.begin(), graph.end(), [&](const auto& a, const auto& b) {
            const float za = a->getAssociatedNode()->getGlobalZOrder();
            const float zb = b->getAssociatedNode()->getGlobalZOrder();
            if (za != zb) return za > zb;
            return drawn(a.get()) > drawn(b.get());
        });
    }
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// Brings the registry up to date: drops unregistered listeners, then takes in the waiting ones.
// Call it only when no dispatch is running.
void EventDispatcher::Impl::flush() {
    listeners.erase(
        std::remove_if(listeners.begin(), listeners.end(), [](const auto& l) { return !l->isRegistered(); }),
        listeners.end());
    // A listener removed and added again within one dispatch is still in the list once.
    for (auto& listener : toAdd) {
        // A listener added and then removed within the same dispatch is no longer registered, so
        // it is dropped here and never enters the list.
        if (listener->isRegistered() && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
            listeners.push_back(listener);
    }
    toAdd.clear();
}

bool EventDispatcher::Impl::claims(const EventListenerTouchOneByOne* listener, const Touch* touch) {
    const auto& claimed = listener->_claimedTouches;
    return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}
EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

// The name and callback are fixed here; dispatch compares the name exactly and skips a listener
// whose callback is empty.
EventListenerCustom* EventListenerCustom::create(const std::string& name, std::function<void(EventCustom*)> callback) {
    auto* listener = createAutoreleased<EventListenerCustom>();
    listener->_name = name;
    listener->_callback = std::move(callback);
    return listener;
}

EventDispatcher::EventDispatcher() : _impl(std::make_unique<Impl>()) {}

// Listeners held elsewhere outlive the dispatcher, so they are marked unregistered here and could
// be registered again with another one.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// Ties the listener to a node: it hears events only while that node runs, and its turn follows the
// drawing order. The listener can have one registration at a time, so it must be removed before it
// moves to another node.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->_registered) {
        log("event listener added twice; the second registration is ignored");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_registered = true;
    // Registering clears an earlier pause, so a listener added to a node after its listeners were
    // paused starts out active.
    listener->_paused = false;
    listener->_arrival = ++_impl->arrivals;
    (_impl->dispatching ? _impl->toAdd : _impl->listeners).emplace_back(listener);
}

// Registers a listener without a node, so neither scene changes nor visibility affect it; it stays
// until it is removed.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    // Zero has no group of its own: `ordered` sends negative priorities before the scene graph and
    // the rest after it.
    if (fixedPriority == 0) {
        log("fixed priority 0 belongs to scene-graph listeners; the listener is not added");
        return;
    }
    if (listener->_registered) {
        log("event listener added twice; the second registration is ignored");
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_registered = true;
    listener->_paused = false;
    listener->_arrival = ++_impl->arrivals;
    (_impl->dispatching ? _impl->toAdd : _impl->listeners).emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback) {
    // The returned pointer stays valid while the listener is registered, because the registry
    // holds a reference; a caller that keeps it beyond removal must retain it.
    EventListenerCustom* listener = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(listener, kCustomEventPriority);
    return listener;
}

// Clearing the flag is what silences the listener, even in snapshots already taken. Removing null
// or an unregistered listener does nothing, so repeated removal is harmless.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    listener->_registered = false;
    listener->_node = nullptr;
    // Claims must not survive removal, or a listener registered again later would still claim
    // touches from its earlier life.
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener)) touch->_claimedTouches.clear();
    // Outside a dispatch the flush may release the last reference, so the listener must not be
    // used after this unless the caller holds one.
    if (!_impl->dispatching) _impl->flush();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Matches are collected first because `removeEventListener` may flush, which erases from the
    // very list being walked. The references also keep each listener alive through its own
    // removal.
    std::vector<RefPtr<EventListener>> doomed;
    // Both lists are searched, so that a listener added earlier in the current dispatch is found
    // as well.
    for (const auto* list : {&_impl->listeners, &_impl->toAdd}) {
        for (const auto& listener : *list) {
            if (listener->_registered && listener->_node == node) doomed.push_back(listener);
        }
    }
    for (const auto& listener : doomed)
        removeEventListener(listener.get());
    if (recursive) {
        for (Node* child : node->getChildren())
            removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    std::vector<RefPtr<EventListener>> doomed;
    for (const auto* list : {&_impl->listeners, &_impl->toAdd}) {
        for (const auto& listener : *list) {
            const auto* custom = dynamic_cast<const EventListenerCustom*>(listener.get());
            // Listeners already removed may match too; `removeEventListener` ignores them.
            if (custom && custom->getEventName() == name) doomed.push_back(listener);
        }
    }
    for (const auto& listener : doomed)
        removeEventListener(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
    // Works on a copy, since the first removal outside a dispatch already changes the list.
    std::vector<RefPtr<EventListener>> doomed = _impl->listeners;
    doomed.insert(doomed.end(), _impl->toAdd.begin(), _impl->toAdd.end());
    for (const auto& listener : doomed)
        removeEventListener(listener.get());
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (const auto* list : {&_impl->listeners, &_impl->toAdd}) {
        for (const auto& listener : *list) {
            // Sets a flag only, so order and claimed touches are kept. The flag sits on the
            // listener, so listeners added to the node later are not paused. Removed ones have no
            // node and do not match.
            if (listener->_node == node) listener->_paused = true;
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren())
            pauseEventListenersForTarget(child, true);
    }
}

// Undoes a pause with a single call, however many pauses came before, since the pause is a flag
// and not a count.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (const auto* list : {&_impl->listeners, &_impl->toAdd}) {
        for (const auto& listener : *list) {
            if (listener->_node == node) listener->_paused = false;
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren())
            resumeEventListenersForTarget(child, true);
    }
}

namespace {

// Whether a listener may hear an event now; asked again before each call, since earlier listeners change things.
bool mayHear(const EventListener* listener) {
    // The registered flag is tested first, because a snapshot may still hold listeners that an
    // earlier callback removed.
    if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) return false;
    const Node* node = listener->getAssociatedNode();
    // Fixed-priority listeners have no node and pass; a node that has left the running scene
    // silences its listeners.
    return !node || node->isRunning();
}

// Controls under a hidden ancestor take no touches.
bool mayHearTouch(const EventListener* listener) {
    if (!mayHear(listener)) return false;
    const Node* node = listener->getAssociatedNode();
    return !node || visibleWithAncestors(node);
}

bool finishesTouch(const EventTouch* event) {
    const auto code = event->getEventCode();
    return code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
}

}  // namespace

// One touch event on its way through the listeners. It keeps a plain pointer to the event, which
// the reference in `dispatchEvent` keeps alive, and both snapshots are taken before the first
// callback runs.
struct EventDispatcher::Impl::TouchDispatch {
    EventTouch* event;
    std::vector<RefPtr<EventListener>> oneByOne;
    std::vector<RefPtr<EventListener>> allAtOnce;

    // A listener that claimed a touch hears how it finishes even when its node was hidden since, so that it never
    // keeps a dead touch; a hidden node still takes no new touch and hears no move.
    bool mayHearOne(const Touch* touch, const EventListenerTouchOneByOne* listener) const {
        // Example: a button claims a touch and is then hidden. Moves no longer reach it, but the
        // end does, so it can let go of its pressed state. A paused or disabled listener does not
        // hear even the end.
        if (mayHearTouch(listener)) return true;
        return finishesTouch(event) && mayHear(listener) && claims(listener, touch);
    }

    // Returns whether the touch was swallowed.
    bool offerOne(Touch* touch, EventListenerTouchOneByOne* listener) const {
        // The node is held while its listener runs, so that the listener may remove it.
        const RefPtr<Node> holdNode(listener->getAssociatedNode());
        event->setCurrentTarget(holdNode.get());
        bool claimed = false;
        switch (event->getEventCode()) {
            case EventTouch::EventCode::BEGAN:
                if (listener->onTouchBegan) claimed = listener->onTouchBegan(touch, event);
                // The callback may have removed its own listener, which cleared the claims;
                // recording this one afterwards would leave a stale entry. The touch still counts
                // as claimed for swallowing.
                if (claimed && listener->isRegistered()) listener->_claimedTouches.push_back(touch);
                break;
            case EventTouch::EventCode::MOVED:
                // Only a touch this listener claimed at its beginning is delivered, so others pass
                // by without a call.
                claimed = claims(listener, touch);
                if (claimed && listener->onTouchMoved) listener->onTouchMoved(touch, event);
                break;
            case EventTouch::EventCode::ENDED:
            case EventTouch::EventCode::CANCELLED: {
                claimed = claims(listener, touch);
                if (!claimed) break;
                auto& claimedTouches = listener->_claimedTouches;
                // The claim goes before the callback runs, so a dispatch started inside it cannot
                // deliver the same end twice. The local `claimed` stays true and the touch can
                // still be swallowed.
                claimedTouches.erase(std::remove(claimedTouches.begin(), claimedTouches.end(), touch),
                                     claimedTouches.end());
                const auto& callback = event->getEventCode() == EventTouch::EventCode::ENDED
                                           ? listener->onTouchEnded
                                           : listener->onTouchCancelled;
                if (callback) callback(touch, event);
                break;
            }
        }
        // Swallowing needs a claim: a swallowing listener that returned false when the touch began
        // lets it through, then and in later events.
        return claimed && listener->isSwallowTouches();
    }

    // Hands over the whole group of touches in one call. There are no claims here, so a listener
    // may hear a move or an end without having heard the beginning.
    void offerAll(const std::vector<Touch*>& touches, EventListenerTouchAllAtOnce* listener) const {
        const RefPtr<Node> holdNode(listener->getAssociatedNode());
        event->setCurrentTarget(holdNode.get());
        switch (event->getEventCode()) {
            case EventTouch::EventCode::BEGAN:
                if (listener->onTouchesBegan) listener->onTouchesBegan(touches, event);
                break;
            case EventTouch::EventCode::MOVED:
                if (listener->onTouchesMoved) listener->onTouchesMoved(touches, event);
                break;
            case EventTouch::EventCode::ENDED:
                if (listener->onTouchesEnded) listener->onTouchesEnded(touches, event);
                break;
            case EventTouch::EventCode::CANCELLED:
                if (listener->onTouchesCancelled) listener->onTouchesCancelled(touches, event);
                break;
        }
    }

    // A finished touch is forgotten by every listener, also by those that could not hear its end.
    void forgetFinished(const std::vector<Touch*>& touches) const {
        // Claims must last through begins and moves; they are cleared only once the touch is over.
        if (!finishesTouch(event)) return;
        for (const auto& listener : oneByOne) {
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener.get())->_claimedTouches;
            for (const Touch* touch : touches)
                claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
        }
    }

    void run() const {
        std::vector<Touch*> remaining = event->getTouches();
        // The loop walks this second copy, because `remaining` shrinks as touches are swallowed.
        // With touches A and B, where A is swallowed, both are offered one by one but the
        // all-at-once listeners get only B.
        const std::vector<Touch*> all = remaining;
        for (Touch* touch : all) {
            for (const auto& listener : oneByOne) {
                auto* single = static_cast<EventListenerTouchOneByOne*>(listener.get());
                if (!mayHearOne(touch, single)) continue;
                if (offerOne(touch, single)) {
                    remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
                    // Once swallowed, the touch goes to no later one-by-one listener; the loop
                    // moves on to the next touch.
                    break;
                }
                if (event->isStopped()) return forgetFinished(all);
            }
        }
        // When every touch was swallowed, the all-at-once listeners are not called at all.
        if (!remaining.empty()) {
            for (const auto& listener : allAtOnce) {
                if (!mayHearTouch(listener.get())) continue;
                offerAll(remaining, static_cast<EventListenerTouchAllAtOnce*>(listener.get()));
                if (event->isStopped()) break;
            }
        }
        forgetFinished(all);
    }
};

// Delivers one event synchronously: all callbacks have run when it returns. While the dispatcher
// is disabled the event is dropped, not queued.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !_enabled) return;
    const RefPtr<Event> keepEvent(event);
    // A callback may release the last outside reference to the dispatcher, yet the depth count and
    // the flush below still need it.
    const RefPtr<EventDispatcher> keepSelf(this);
    ++_impl->dispatching;
    switch (event->getType()) {
        case Event::Type::TOUCH: {
            Impl::TouchDispatch dispatch{static_cast<EventTouch*>(event),
                                         _impl->ordered(EventListener::Type::TOUCH_ONE_BY_ONE),
                                         _impl->ordered(EventListener::Type::TOUCH_ALL_AT_ONCE)};
            dispatch.run();
            break;
        }
        case Event::Type::KEYBOARD: {
            auto* key = static_cast<EventKeyboard*>(event);
            for (const auto& listener : _impl->ordered(EventListener::Type::KEYBOARD)) {
                if (!mayHear(listener.get())) continue;
                auto* keyboard = static_cast<EventListenerKeyboard*>(listener.get());
                const RefPtr<Node> holdNode(listener->getAssociatedNode());
                // The target is set afresh for each listener and is null for fixed-priority ones.
                event->setCurrentTarget(holdNode.get());
                const auto& callback = key->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
                if (callback) callback(key->getKeyCode(), event);
                if (event->isStopped()) break;
            }
            break;
        }
        case Event::Type::CUSTOM: {
            auto* custom = static_cast<EventCustom*>(event);
            for (const auto& listener : _impl->ordered(EventListener::Type::CUSTOM)) {
                auto* named = static_cast<EventListenerCustom*>(listener.get());
                // All custom listeners share one ordered list and the name is checked per
                // listener, so each dispatch costs time in proportion to all of them.
                if (!mayHear(named) || named->getEventName() != custom->getEventName() || !named->_callback) continue;
                const RefPtr<Node> holdNode(listener->getAssociatedNode());
                event->setCurrentTarget(holdNode.get());
                // A copy, so that a listener that drops itself does not destroy the function while it runs.
                const auto callback = named->_callback;
                callback(custom);
                if (event->isStopped()) break;
            }
            break;
        }
    }
    // The target was held only during the callback, so the event must not carry that pointer out
    // of the dispatch.
    event->setCurrentTarget(nullptr);
    // Changes made in a nested dispatch wait as well: the inner one brings the depth from 2 to 1
    // and leaves the flush to the outer.
    if (--_impl->dispatching == 0) _impl->flush();
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, std::any payload) {
    EventCustom* event = new EventCustom(name, std::move(payload));
    dispatchEvent(event);
    // Gives back the reference from `new`; the event and its payload go now unless a listener
    // retained the event.
    event->release();
}

void EventDispatcher::setDirtyForNode(Node* node) {
    // The order is worked out afresh at every dispatch, so there is nothing to mark.
    (void)node;
}

size_t EventDispatcher::listenerCount() const {
    size_t count = 0;
    for (const auto* list : {&_impl->listeners, &_impl->toAdd}) {
        for (const auto& listener : *list)
            count += listener->isRegistered() ? 1 : 0;
    }
    return count;
}

}  // namespace engine
