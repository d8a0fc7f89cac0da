/// The timeline of one scene file: its named sequences, the animated properties of each node per sequence and
/// their base values, and the playing of a sequence (first frame, one eased track per property, callback and
/// sound channels from the root, completion, chained sequences). The reader hangs it on the file's root as the
/// root's user object; the root holds the timeline, the timeline only sees the root, so neither keeps the other
/// alive.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"
#include "kelream/KELSequence.h"

namespace engine {
class Action;
class ActionInterval;
class CallFunc;
class Node;
}  // namespace engine

namespace kelream {

/// How a sequence's run ended, as the completion callback is told.
enum class AnimationCompleteType : int {
    CompletedAndPlayNext = 0,  // it ended and its chained sequence starts now
    Completed = 1,
    Stopped = 2,  // another run or a first-frame reset began before its end
};

using AnimationCompleteCallback = std::function<void(engine::Node* root, AnimationCompleteType type)>;

/// Told of the ends of sequences.
class KELAnimationManagerDelegate {
public:
    virtual ~KELAnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
    virtual void completedAnimationAndPlayNextSequenceNamed(const char* name) { (void)name; }
    virtual void stopAnimationSequenceNamed(const char* name) { (void)name; }
};

/// Property name -> its keyframes in one sequence.
using SequencePropertyMap = std::map<std::string, engine::RefPtr<KELSequenceProperty>>;
/// Sequence id -> the node's animated properties in that sequence.
using NodeSequenceMap = std::map<int, SequencePropertyMap>;

class KELAnimationManager : public engine::Ref {
public:
    /// Tag of every property track.
    static constexpr int kTrackTag = 101;
    /// Tag of every root-channel action (completion, callbacks, sounds).
    static constexpr int kRootActionTag = 0x51A7E0C4;
    /// The custom event that a callback keyframe of target kind 3 dispatches, carrying the callback name.
    static constexpr const char* kCallbackEventName = "KELAnimationManager_ActionForCallbackChannel_KelWiseEvent";

    static KELAnimationManager* create();
    KELAnimationManager();
    ~KELAnimationManager() override;
    virtual bool init();
    virtual float getAnimationSpeed() const { return _animationSpeed; }
    /// Speed of the tracks started from now on.
    virtual void setAnimationSpeed(float speed) { _animationSpeed = speed; }

    /// The node's user object when that is a timeline (during a load it is a name list), else null.
    static KELAnimationManager* fromNode(engine::Node* node);

    // Sequences.
    /// The list itself; the reader appends to it.
    std::vector<engine::RefPtr<KELSequence>>& getSequences() { return _sequences; }
    void setSequences(const std::vector<engine::RefPtr<KELSequence>>& sequences) { _sequences = sequences; }
    /// The first sequence with `id`, or null.
    KELSequence* getSequence(int id) const;
    /// The id of the first sequence named `name` exactly, or -1.
    int getSequenceId(const char* name) const;
    /// That sequence's duration, or 0.
    float getSequenceDuration(const char* name) const;
    /// Null while nothing plays.
    const char* getRunningSequenceName() const;
    std::string getLastCompletedSequenceName() const { return _lastCompletedSequenceName; }

    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    void setAutoPlaySequenceId(int id) { _autoPlaySequenceId = id; }
    /// Seen, not held.
    engine::Node* getRootNode() const;
    void setRootNode(engine::Node* root);
    const engine::Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const engine::Size& size) { _rootContainerSize = size; }
    /// A timeline of an older layout (".stbi"): its sounds take the engine's name prefix and announce themselves,
    /// and its particle keyframes move the engine's particle system instead of the scene files' own.
    bool isOlderLayout() const { return _olderLayout; }
    void setOlderLayout(bool older) { _olderLayout = older; }
    /// The node's content size, or the root container size for null.
    engine::Size getContainerSize(engine::Node* node) const;
    /// The object the file was loaded for: target of owner callbacks. Seen, not held.
    engine::Ref* getOwner() const;
    void setOwner(engine::Ref* owner);
    KELAnimationManagerDelegate* getDelegate() const;
    /// Seen, not held: a layer is often both the root and the delegate.
    void setDelegate(KELAnimationManagerDelegate* delegate);
    const std::string& getKELFileName() const { return _kelFileName; }
    void setKELFileName(const std::string& name) { _kelFileName = name; }
    /// The name of the ".stbi" file this timeline belongs to, recorded by that reader for every file it reads.
    std::string getSTBFileName() const { return _stbFileName; }
    void setSTBFileName(const std::string& name) { _stbFileName = name; }
    KELAnimationManager* debug() { return this; }

    // Filled by the reader and the loaders.
    /// The node's animated properties per sequence, replacing an earlier entry.
    void addNode(engine::Node* node, NodeSequenceMap sequences);
    /// The animated properties of every live node, per sequence.
    std::map<engine::Node*, NodeSequenceMap> getNodeSequences();
    void setBaseValue(const engine::Value& value, engine::Node* node, const std::string& propertyName);
    /// The null value when absent.
    const engine::Value& getBaseValue(engine::Node* node, const std::string& propertyName);
    /// Holds the object (a "displayFrame" sprite frame), releasing the one it replaces.
    void setObject(engine::Ref* object, engine::Node* node, const std::string& propertyName);
    engine::Ref* getObject(engine::Node* node, const std::string& propertyName) const;
    /// Moves base values, objects and animated properties recorded for `from` onto `to` (a sub-file placeholder
    /// replaced by the sub-file's root).
    void moveAnimationsFromNode(engine::Node* from, engine::Node* to);

    // Bookkeeping that the reader may fill and playback never reads.
    void addDocumentOutletName(const std::string& name);
    void addDocumentOutletNode(engine::Node* node);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(engine::Node* node);
    void addDocumentCallbackControlEvents(int events);
    void setDocumentControllerName(const std::string& name) { _documentControllerName = name; }
    const std::vector<std::string>& getDocumentOutletNames() const { return _documentOutletNames; }
    const std::vector<engine::RefPtr<engine::Node>>& getDocumentOutletNodes() const { return _documentOutletNodes; }
    const std::vector<std::string>& getDocumentCallbackNames() const { return _documentCallbackNames; }
    const std::vector<engine::RefPtr<engine::Node>>& getDocumentCallbackNodes() const { return _documentCallbackNodes; }
    const std::vector<int>& getDocumentCallbackControlEvents() const { return _documentCallbackControlEvents; }
    const std::string& getDocumentControllerName() const { return _documentControllerName; }
    const engine::ValueVector& getKeyframeCallbacks() const { return _keyframeCallbacks; }
    void setCallFunc(engine::CallFunc* callAction, const std::string& name);

    // Playing.
    /// Stops what plays, puts every animated node on the sequence's first frame, starts its tracks and root
    /// channels. An id that no sequence has changes nothing.
    void runAnimationsForSequenceIdTweenDuration(int id, float tween, const AnimationCompleteCallback& callback);
    /// Does nothing for an unknown name.
    void runAnimationsForSequenceNamedTweenDuration(const char* name, float tween,
                                                    const AnimationCompleteCallback& callback);
    void runAnimationsForSequenceNamed(const char* name);
    void runAnimations(const char* name);
    void runAnimations(const char* name, float tween);
    void runAnimations(int id, float tween);
    /// Ends the running sequence (reported as stopped) and its root-channel actions.
    void stopRootNodeActionSelf();
    void resetAllChildrenAnimtion(int id, float tween, bool startTracks);
    /// Every animated node on the first frame of the sequence, nothing playing.
    void refreshStatusOnFirstFream(int id, float tween);
    /// New speed for the tracks under the root that run now and later.
    void updateSpeed(float speed);
    /// One node's tracks of a sequence as one action, not started; null without such tracks.
    engine::Action* getNodeAniByName(const char* name, engine::Node* node, const engine::Vec2& offset);

    // Steps of a run, and the per-property switches.
    void setFirstFrame(engine::Node* node, KELSequenceProperty* property, float tween);
    void runAction(engine::Node* node, KELSequenceProperty* property, float tween);
    engine::Action* actionForCallbackChannel(KELSequenceProperty* channel);
    engine::Action* actionForSoundChannel(KELSequenceProperty* channel);
    void sequenceCompleted(const AnimationCompleteCallback& callback);
    /// Puts one property of `node` on a value, at once (tween 0) or over `tween` seconds.
    void setAnimatedProperty(const std::string& propertyName, engine::Node* node, const engine::Value& value,
                             engine::Ref* object, float tween);
    /// The action that carries one property from keyframe `from` (null: time 0) to `to`; null for an unknown name.
    engine::ActionInterval* getAction(KELKeyframe* from, KELKeyframe* to, const std::string& propertyName,
                                      engine::Node* node);
    /// `action` eased by kind 0 to 35 with the keyframe's four options.
    engine::ActionInterval* getEaseAction(engine::ActionInterval* action, int easingType, const float* easingOpt);

private:
    // The timeline's private state (node maps keyed by weak references, root actions, ...) is the timeline's own.
    struct State;
    std::unique_ptr<State> _state;

    float _animationSpeed = 1;
    std::vector<engine::RefPtr<KELSequence>> _sequences;
    int _autoPlaySequenceId = 0;
    bool _olderLayout = false;
    engine::Size _rootContainerSize;
    std::string _lastCompletedSequenceName;
    std::string _kelFileName;
    std::string _stbFileName;
    std::vector<std::string> _documentOutletNames;
    std::vector<engine::RefPtr<engine::Node>> _documentOutletNodes;
    std::vector<std::string> _documentCallbackNames;
    std::vector<engine::RefPtr<engine::Node>> _documentCallbackNodes;
    std::vector<int> _documentCallbackControlEvents;
    std::string _documentControllerName;
    engine::ValueVector _keyframeCallbacks;
};

}  // namespace kelream
