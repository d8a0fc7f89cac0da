// Playing a sequence: stopping the one that plays, putting every animated node on the first frame, starting one
// track per animated property and the root channels (completion, callbacks, sounds), and the end of a run with
// its chained sequence.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "kelream/timeline/KELAnimationManagerState.h"
#include "kelream/timeline/KELTimelineActions.h"

namespace kelream {

namespace {

// Properties whose segments are a delay and then an instant, so that their first keyframe also fires by itself.
bool firesAtFirstKeyframe(const std::string& name) {
    // runAction asks this twice over: to let a single keyframe through at all, and to put an extra
    // segment at the first keyframe's time.
    return name == "animation" || name == "frame";
}

// Index of the callback keyframe's parts.
constexpr size_t kCallbackName = 0;
constexpr size_t kCallbackTarget = 1;
// Compared with the number stored in the keyframe. Any other number, including the 0 used when
// that part is absent, finds no target and the keyframe makes no call.
enum class CallbackTarget : int { Root = 1, Owner = 2, Event = 3 };

// Index of the sound keyframe's parts: the file, then three numbers carried along.
constexpr size_t kSoundFile = 0;
constexpr size_t kSoundParam1 = 1;
constexpr size_t kSoundParam2 = 2;
constexpr size_t kSoundParam3 = 3;

// An index past the end reads as 0, so a sound keyframe that holds only its file name still gives
// three numbers.
float numberAt(const engine::ValueVector& list, size_t index) {
    return index < list.size() ? list[index].asFloat() : 0.0f;
}

// One sequence of `actions`, or null when there is none.
engine::ActionInterval* sequenceOf(const std::vector<engine::FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    return engine::Sequence::create(actions);
}

}  // namespace

void KELAnimationManager::runAnimationsForSequenceIdTweenDuration(int id, float tween,
                                                                  const AnimationCompleteCallback& callback) {
    // An id no sequence has leaves the present run alone: there is no duration to end it with.
    engine::RefPtr<KELSequence> sequence = getSequence(id);
    // While the first-frame walk is under way, a request for a run is dropped. Setting a property
    // can call back into this timeline, and a nested run would restart the nodes being walked.
    if (!sequence || _state->resetting) return;
    // The stop notices below run outside code that may drop the last reference to this timeline.
    engine::RefPtr<KELAnimationManager> self(this);

    stopRootNodeActionSelf();
    // A stop notice may itself have started a run; this run replaces it, so its root actions go too.
    _state->runningSequence = nullptr;
    _state->completeCallback = nullptr;
    // The list now holds only what a listener started during the notice, because
    // stopRootNodeActionSelf took the earlier actions out before calling anyone.
    State::stopRootActions(_state->rootActions);

    // This must come before the root actions start. The walk stops all actions of every animated
    // node, and when the root is one of them, a completion started earlier would be lost.
    resetAllChildrenAnimtion(id, tween, true);

    engine::RefPtr<engine::Node> root = _state->rootNode.lock();
    if (root) {
        // The waiting action must not keep the timeline alive. If the timeline is gone when the
        // delay ends, the call does nothing.
        engine::WeakPtr<KELAnimationManager> weakSelf(this);
        AnimationCompleteCallback bound = callback;
        // The end is counted from now, with the tween on top: a tween of 0.2 and a duration of 1.5
        // complete after 1.7 seconds.
        auto* completion = engine::Sequence::create(
            {engine::DelayTime::create(tween + sequence->getDuration()), engine::CallFunc::create([weakSelf, bound] {
                 if (engine::RefPtr<KELAnimationManager> manager = weakSelf.lock()) manager->sequenceCompleted(bound);
             })});
        // Each root action is both tagged and listed. The list lets a later stop end exactly the
        // actions of this run, without touching others on the root.
        auto start = [&](engine::Action* action) {
            action->setTag(kRootActionTag);
            root->runAction(action);
            _state->rootActions.emplace_back(engine::WeakPtr<engine::Node>(root.get()), action);
        };
        start(completion);
        if (KELSequenceProperty* channel = sequence->getCallbackChannel())
            if (engine::Action* action = actionForCallbackChannel(channel)) start(action);
        if (KELSequenceProperty* channel = sequence->getSoundChannel())
            if (engine::Action* action = actionForSoundChannel(channel)) start(action);
    }
    // Recorded last, so getRunningSequenceName still gives null while the nodes are being put on
    // their first frame.
    _state->runningSequence = sequence;
    _state->completeCallback = callback;
}

void KELAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* name, float tween,
                                                                     const AnimationCompleteCallback& callback) {
    // An unknown name returns before anything is stopped, so the present run goes on.
    const int id = getSequenceId(name);
    if (id == KELSequence::kNoSequence) return;
    runAnimationsForSequenceIdTweenDuration(id, tween, callback);
}

void KELAnimationManager::runAnimationsForSequenceNamed(const char* name) {
    runAnimationsForSequenceNamedTweenDuration(name, 0, {});
}

void KELAnimationManager::runAnimations(const char* name) {
    runAnimationsForSequenceNamedTweenDuration(name, 0, {});
}

void KELAnimationManager::runAnimations(const char* name, float tween) {
    runAnimationsForSequenceNamedTweenDuration(name, tween, {});
}

void KELAnimationManager::runAnimations(int id, float tween) {
    runAnimationsForSequenceIdTweenDuration(id, tween, {});
}

void KELAnimationManager::stopRootNodeActionSelf() {
    engine::RefPtr<KELAnimationManager> self(this);
    // Everything of the run is taken first, so that a listener that starts a sequence finds the timeline idle.
    engine::RefPtr<KELSequence> stopped = std::move(_state->runningSequence);
    _state->runningSequence = nullptr;
    // A moved-from std::function or vector has no guaranteed content, so each is also emptied
    // explicitly.
    AnimationCompleteCallback callback = std::move(_state->completeCallback);
    _state->completeCallback = nullptr;
    auto actions = std::move(_state->rootActions);
    _state->rootActions.clear();

    // Nobody is told when no sequence was running. Root actions left over from a run that has
    // already completed are still stopped below.
    if (stopped) {
        engine::RefPtr<engine::Node> root = _state->rootNode.lock();
        if (callback) callback(root.get(), AnimationCompleteType::Stopped);
        if (KELAnimationManagerDelegate* delegate = _state->liveDelegate())
            delegate->stopAnimationSequenceNamed(stopped->getName().c_str());
    }
    // Works on the local list, so actions that a listener has just started are in the member list
    // and survive this line.
    State::stopRootActions(actions);
}

void KELAnimationManager::resetAllChildrenAnimtion(int id, float tween, bool startTracks) {
    if (_state->resetting) return;
    // Must be declared before the guard. Locals are destroyed in reverse order, so the guard
    // clears its flag while the timeline, and with it the state, still exists.
    engine::RefPtr<KELAnimationManager> self(this);
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(_state->resetting);
    for (const engine::RefPtr<engine::Node>& node : _state->nodeSequences.liveNodes()) {
        // Stops every action on the node, not just those with the track tag, so actions started
        // elsewhere on an animated node end here as well.
        node->stopAllActions();
        // Copies of what is set: setting a property may run a sub-file's timeline, which must not disturb this
        // walk. The tracks are held, and only the base values that the sequence does not animate are copied.
        std::vector<engine::RefPtr<KELSequenceProperty>> tracks;
        // Points into the node table, and is used only until the copies below are complete.
        // Setting properties may change the table, so nothing after the copying may use it.
        const SequencePropertyMap* animated = nullptr;
        if (NodeSequenceMap* sequences = _state->nodeSequences.find(node.get())) {
            auto it = sequences->find(id);
            if (it != sequences->end()) animated = &it->second;
        }
        // A null entry counts as not animated, so that property falls back to its base value
        // instead of being left out of both lists.
        auto isAnimated = [animated](const std::string& name) {
            if (!animated) return false;
            auto it = animated->find(name);
            return it != animated->end() && it->second;
        };
        std::vector<std::pair<std::string, engine::Value>> baseValues;
        if (BaseValueMap* values = _state->baseValues.find(node.get()))
            for (const auto& [name, value] : *values)
                if (!isAnimated(name)) baseValues.emplace_back(name, value);
        std::vector<std::pair<std::string, engine::RefPtr<engine::Ref>>> objects;
        if (ObjectMap* held = _state->objects.find(node.get()))
            for (const auto& [name, object] : *held)
                if (!isAnimated(name)) objects.emplace_back(name, object);
        if (animated)
            for (const auto& entry : *animated)
                if (entry.second) tracks.push_back(entry.second);

        // If the sequence animates only the position of a node that has base values for position
        // and scale, the position goes to its first keyframe here, and the scale returns to its
        // base value in the loop after this one.
        for (const engine::RefPtr<KELSequenceProperty>& property : tracks) {
            setFirstFrame(node.get(), property.get(), tween);
            if (startTracks) runAction(node.get(), property.get(), tween);
        }
        for (const auto& [name, value] : baseValues)
            setAnimatedProperty(name, node.get(), value, nullptr, tween);
        // A recorded object travels in the object argument, with a null value beside it.
        for (const auto& [name, object] : objects)
            setAnimatedProperty(name, node.get(), engine::Value::Null, object.get(), tween);
    }
}

// With an id that no sequence has, the running sequence still stops and the animated nodes return
// to their base values, since no property then counts as animated.
void KELAnimationManager::refreshStatusOnFirstFream(int id, float tween) {
    // Checked ahead of the stop, so a call from inside the walk does not end the run either.
    if (_state->resetting) return;
    engine::RefPtr<KELAnimationManager> self(this);
    stopRootNodeActionSelf();
    resetAllChildrenAnimtion(id, tween, false);
}

void KELAnimationManager::setFirstFrame(engine::Node* node, KELSequenceProperty* property, float tween) {
    if (!node || !property) return;
    const auto& keyframes = property->getKeyframes();
    const std::string& name = property->getName();
    // Without a usable first keyframe, the property gets the base value and object recorded for
    // the node.
    if (keyframes.empty() || !keyframes.front()) {
        setAnimatedProperty(name, node, getBaseValue(node, name), getObject(node, name), tween);
        return;
    }
    KELKeyframe* first = keyframes.front().get();
    setAnimatedProperty(name, node, first->getValue(), first->getObject(), tween);
}

// Expects setFirstFrame to have been called for the same property. The track holds only the
// changes between keyframes and does not itself set a starting value.
void KELAnimationManager::runAction(engine::Node* node, KELSequenceProperty* property, float tween) {
    if (!node || !property) return;
    const auto& keyframes = property->getKeyframes();
    const std::string& name = property->getName();
    const size_t count = keyframes.size();
    if (count == 0 || !keyframes.front()) return;
    const bool instantAtFirst = firesAtFirstKeyframe(name);
    // A single keyframe has nothing to move to, and setFirstFrame has already applied its value.
    if (count == 1 && !instantAtFirst) return;

    std::vector<engine::FiniteTimeAction*> actions;
    size_t segments = 0;
    // The track waits out the tween and then the time before the first keyframe: a tween of 0.2
    // and a first keyframe at 0.5 give a delay of 0.7 seconds.
    const float lead = tween + keyframes.front()->getTime();
    if (lead > 0) actions.push_back(engine::DelayTime::create(lead));
    // Segments are counted apart from the actions, because the list may already hold the leading
    // delay and so cannot show by its size whether a segment was made.
    auto add = [&](engine::ActionInterval* action) {
        if (!action) return;
        actions.push_back(action);
        ++segments;
    };
    KELKeyframe* first = keyframes.front().get();
    // With the same keyframe at both ends no time passes between them, so it takes effect as soon
    // as the leading delay is over.
    if (instantAtFirst) add(getAction(first, first, name, node));
    for (size_t i = 0; i + 1 < count; ++i) {
        KELKeyframe* from = keyframes[i].get();
        KELKeyframe* to = keyframes[i + 1].get();
        if (!from || !to) continue;
        // The easing comes from the keyframe where the segment starts, so the easing of the last
        // keyframe is not used.
        if (engine::ActionInterval* action = getAction(from, to, name, node))
            add(getEaseAction(action, from->getEasingType(), from->getEasingOpt()));
    }
    // A track whose every segment failed starts nothing.
    if (segments == 0) return;
    // The wrapper is what updateSpeed looks for by tag and type. A track started without it, or
    // with another tag, would keep its speed for the whole run.
    auto* track = engine::Speed::create(engine::Sequence::create(actions), _animationSpeed);
    track->setTag(kTrackTag);
    node->runAction(track);
}

// Turns the channel into one chain of delays and calls. Targets and handlers are looked up now,
// when the run starts, so a new owner set during the run takes effect with the next one.
engine::Action* KELAnimationManager::actionForCallbackChannel(KELSequenceProperty* channel) {
    if (!channel) return nullptr;
    std::vector<engine::FiniteTimeAction*> actions;
    bool added = false;
    float last = 0;
    for (const auto& keyframe : channel->getKeyframes()) {
        if (!keyframe) continue;
        // Times are absolute while delays are relative: keyframes at 0.5, 0.5 and 2.0 give a delay
        // of 0.5, then none, then 1.5.
        const float gap = keyframe->getTime() - last;
        if (gap > 0) actions.push_back(engine::DelayTime::create(gap));
        // Advanced before it is known whether the keyframe leads to a call. The delay of a skipped
        // keyframe stays in the chain, so the ones after it keep their times.
        last = keyframe->getTime();

        const engine::ValueVector& value = keyframe->getValue().asValueVector();
        const std::string name = value.size() > kCallbackName ? value[kCallbackName].asString() : std::string();
        const int kind = value.size() > kCallbackTarget ? value[kCallbackTarget].asInt() : 0;
        if (kind == static_cast<int>(CallbackTarget::Event)) {
            // The name is captured by value, as the keyframe list may be gone or changed when the
            // event is dispatched.
            actions.push_back(engine::CallFunc::create([name] {
                engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kCallbackEventName, name);
            }));
            added = true;
            continue;
        }
        engine::Ref* target = nullptr;
        if (kind == static_cast<int>(CallbackTarget::Root)) target = _state->rootNode.get();
        if (kind == static_cast<int>(CallbackTarget::Owner)) target = _state->owner.get();
        // A null target, or one that resolves no selectors, gives null here and the keyframe is
        // passed over.
        auto* resolver = dynamic_cast<KELSelectorResolver*>(target);
        if (!resolver || name.empty()) continue;
        CallFuncHandler handler = resolver->onResolveKELSTCallFuncSelector(target, name.c_str());
        if (!handler) continue;
        // Seen, not held: the action runs on the root, and a root kept alive by its own action would leak. A
        // target freed before its keyframe is skipped.
        engine::WeakPtr<engine::Ref> weakTarget(target);
        // The handler is given the node that the action runs on, not the target that resolved it.
        auto* call = KELCallFuncN::create([weakTarget, handler](engine::Node* node) {
            if (engine::RefPtr<engine::Ref> alive = weakTarget.lock()) handler(node);
        });
        actions.push_back(call);
        added = true;
    }
    // A channel whose keyframes all led to nothing may still have collected delays. They are
    // dropped, so that no empty action is started on the root.
    if (!added) return nullptr;
    return sequenceOf(actions);
}

// Uses the same timing as the callback channel, but every non-null keyframe adds a sound action,
// even when its value has no file name.
engine::Action* KELAnimationManager::actionForSoundChannel(KELSequenceProperty* channel) {
    if (!channel) return nullptr;
    std::vector<engine::FiniteTimeAction*> actions;
    bool added = false;
    float last = 0;
    for (const auto& keyframe : channel->getKeyframes()) {
        if (!keyframe) continue;
        const float gap = keyframe->getTime() - last;
        if (gap > 0) actions.push_back(engine::DelayTime::create(gap));
        last = keyframe->getTime();
        const engine::ValueVector& value = keyframe->getValue().asValueVector();
        const std::string file = value.size() > kSoundFile ? value[kSoundFile].asString() : std::string();
        KELSoundEffect* sound = KELSoundEffect::actionWithSoundFile(
            file, numberAt(value, kSoundParam1), numberAt(value, kSoundParam2), numberAt(value, kSoundParam3));
        sound->setOlderLayout(_olderLayout);
        actions.push_back(sound);
        added = true;
    }
    if (!added) return nullptr;
    return sequenceOf(actions);
}

void KELAnimationManager::sequenceCompleted(const AnimationCompleteCallback& callback) {
    // The callback or the delegate may remove the layer that holds this timeline; both stay for the call.
    engine::RefPtr<KELAnimationManager> self(this);
    engine::RefPtr<engine::Node> root = _state->rootNode.lock();
    // The run is cleared before anyone is told, so a sequence started by a listener is not wiped
    // out afterwards and does not report this one as stopped.
    engine::RefPtr<KELSequence> finished = std::move(_state->runningSequence);
    _state->runningSequence = nullptr;
    _state->completeCallback = nullptr;
    if (!finished) return;
    const std::string name = finished->getName();
    _lastCompletedSequenceName = name;
    int next = finished->getChainedSequenceId();
    // A chain to an id no sequence has ends like no chain.
    if (next != KELSequence::kNoSequence && !getSequence(next)) next = KELSequence::kNoSequence;

    if (next == KELSequence::kNoSequence) {
        if (callback) callback(root.get(), AnimationCompleteType::Completed);
        if (KELAnimationManagerDelegate* delegate = _state->liveDelegate())
            delegate->completedAnimationSequenceNamed(name.c_str());
        return;
    }
    // A chained end tells the callback once and the delegate twice, first of the chaining and then
    // of the plain completion. The same callback goes on to the next sequence, so a sequence
    // chained to itself reports this type on each round.
    if (callback) callback(root.get(), AnimationCompleteType::CompletedAndPlayNext);
    if (KELAnimationManagerDelegate* delegate = _state->liveDelegate())
        delegate->completedAnimationAndPlayNextSequenceNamed(name.c_str());
    // The delegate is fetched again, because the call just made may have removed or replaced it.
    if (KELAnimationManagerDelegate* delegate = _state->liveDelegate())
        delegate->completedAnimationSequenceNamed(name.c_str());
    // The chain always goes on; a run that a listener started meanwhile is stopped by it and told so.
    runAnimationsForSequenceIdTweenDuration(next, 0, callback);
}

void KELAnimationManager::updateSpeed(float speed) {
    // Stored even when there is no root, so the tracks of the next run use it.
    _animationSpeed = speed;
    engine::RefPtr<engine::Node> root = _state->rootNode.lock();
    if (!root) return;
    // An explicit stack takes the place of recursion, and its strong references keep each waiting
    // node alive until its turn.
    std::vector<engine::RefPtr<engine::Node>> pending{root};
    // Depth first, children in child order.
    while (!pending.empty()) {
        engine::RefPtr<engine::Node> node = std::move(pending.back());
        pending.pop_back();
        // The tag is the same for every timeline, so tracks of sub-files below this root change
        // speed too. The speed stored in their own timelines does not.
        if (engine::ActionManager* manager = node->getActionManager())
            for (engine::Action* action : manager->getActionsByTag(kTrackTag, node.get()))
                if (auto* wrapper = dynamic_cast<engine::Speed*>(action)) wrapper->setSpeed(_animationSpeed);
        const auto& children = node->getChildren();
        // The last pushed is the first taken: for children A and B, B is pushed before A, so A and
        // everything under it is visited first.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it);
    }
}

// Builds the tracks without putting the node on its first frame, so movement begins from wherever
// the node stands when the action is run.
engine::Action* KELAnimationManager::getNodeAniByName(const char* name, engine::Node* node,
                                                      const engine::Vec2& offset) {
    const int id = getSequenceId(name);
    NodeSequenceMap* sequences = node ? _state->nodeSequences.find(node) : nullptr;
    // An unknown name gives the id -1, which then normally finds no entry in the node's map and
    // ends in null.
    if (!sequences) return nullptr;
    auto it = sequences->find(id);
    if (it == sequences->end()) return nullptr;
    std::vector<engine::FiniteTimeAction*> tracks;
    for (auto& [propertyName, property] : it->second) {
        if (!property) continue;
        const auto& keyframes = property->getKeyframes();
        // A property needs two keyframes to give a segment. The extra first-keyframe segment that
        // runAction makes is not made here.
        if (keyframes.size() < 2 || !keyframes.front()) continue;
        std::vector<engine::FiniteTimeAction*> segments;
        if (keyframes.front()->getTime() > 0)
            segments.push_back(engine::DelayTime::create(keyframes.front()->getTime()));
        for (size_t i = 0; i + 1 < keyframes.size(); ++i) {
            KELKeyframe* from = keyframes[i].get();
            KELKeyframe* to = keyframes[i + 1].get();
            if (!from || !to) continue;
            engine::ActionInterval* action = nullptr;
            // Position is built here rather than by getAction so that the offset can be added to
            // each target point.
            if (propertyName == "position") {
                const engine::ValueVector& point = to->getValue().asValueVector();
                if (point.size() < 2) continue;
                const engine::ValueVector& base = getBaseValue(node, propertyName).asValueVector();
                // The third part of the base position says how the coordinates are to be read, and
                // counts as 0 when it is absent.
                const int kind = base.size() > 2 ? base[2].asInt() : 0;
                engine::Node* parent = node->getParent();
                // A node without a parent is measured against the root container size instead.
                const engine::Size container = parent ? parent->getContentSize() : _rootContainerSize;
                engine::Vec2 target = getAbsolutePosition(engine::Vec2(point[0].asFloat(), point[1].asFloat()), kind,
                                                          container, propertyName);
                // A keyframe that is not later than the one before it gives a duration of 0, never
                // a negative one. A target resolved to (100, 50) with an offset of (10, 0) becomes
                // (110, 50).
                action = engine::MoveTo::create(std::max(0.0f, to->getTime() - from->getTime()),
                                                engine::Vec2(target.x + offset.x, target.y + offset.y));
            } else {
                action = getAction(from, to, propertyName, node);
            }
            if (action) segments.push_back(getEaseAction(action, from->getEasingType(), from->getEasingOpt()));
        }
        if (engine::ActionInterval* track = sequenceOf(segments)) tracks.push_back(track);
    }
    if (tracks.empty()) return nullptr;
    // The segments of one property follow each other, while the properties run side by side. The
    // result has neither the track tag nor a speed wrapper, so updateSpeed does not affect it.
    return engine::Spawn::create(tracks);
}

}  // namespace kelream
