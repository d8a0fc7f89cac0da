// The timeline's records: construction, sequence look-up, the animated nodes with their base values and objects,
// and the bookkeeping the reader fills. Playing is in KELAnimationManagerPlay.cpp.
#include "kelream/timeline/KELAnimationManager.h"

#include <utility>

#include "engine/actions/InstantActions.h"
#include "engine/scene/Node.h"
#include "kelream/timeline/KELAnimationManagerState.h"

namespace kelream {

// The caller receives a reference that the autorelease pool will drop, so it has to retain the
// timeline, for instance by hanging it on a root, to keep it.
KELAnimationManager* KELAnimationManager::create() {
    auto* manager = new KELAnimationManager();
    manager->autorelease();
    return manager;
}

KELAnimationManager::KELAnimationManager() : _state(std::make_unique<State>()) {
    // A virtual call in a constructor reaches this class's own init and not a subclass's override.
    // Its result is not looked at.
    init();
}

KELAnimationManager::~KELAnimationManager() {
    // A root in its own destructor (it released us as its user object) has already lost its actions.
    if (engine::Node* root = _state->rootNode.get(); root && root->getReferenceCount() > 0) root->stopAllActions();
    _state->rootNode = nullptr;
    setDelegate(nullptr);
}

bool KELAnimationManager::init() {
    return true;
}

KELAnimationManager* KELAnimationManager::fromNode(engine::Node* node) {
    if (!node) return nullptr;
    // The user object may be of another type, and the cast then gives null.
    return dynamic_cast<KELAnimationManager*>(node->getUserObject());
}

KELSequence* KELAnimationManager::getSequence(int id) const {
    for (const auto& sequence : _sequences)
        if (sequence->getSequenceId() == id) return sequence.get();
    return nullptr;
}

int KELAnimationManager::getSequenceId(const char* name) const {
    if (!name) return KELSequence::kNoSequence;
    for (const auto& sequence : _sequences)
        if (sequence->getName() == name) return sequence->getSequenceId();
    return KELSequence::kNoSequence;
}

// A result of 0 can mean a null name, an unknown name or a sequence that really lasts 0 seconds.
// Callers that must tell these apart can ask getSequenceId first.
float KELAnimationManager::getSequenceDuration(const char* name) const {
    if (!name) return 0;
    for (const auto& sequence : _sequences)
        if (sequence->getName() == name) return sequence->getDuration();
    return 0;
}

const char* KELAnimationManager::getRunningSequenceName() const {
    return _state->runningSequence ? _state->runningSequence->getName().c_str() : nullptr;
}

engine::Node* KELAnimationManager::getRootNode() const {
    return _state->rootNode.get();
}

void KELAnimationManager::setRootNode(engine::Node* root) {
    _state->rootNode = root;
}

engine::Size KELAnimationManager::getContainerSize(engine::Node* node) const {
    return node ? node->getContentSize() : _rootContainerSize;
}

engine::Ref* KELAnimationManager::getOwner() const {
    return _state->owner.get();
}

void KELAnimationManager::setOwner(engine::Ref* owner) {
    _state->owner = owner;
}

KELAnimationManagerDelegate* KELAnimationManager::getDelegate() const {
    return _state->liveDelegate();
}

void KELAnimationManager::setDelegate(KELAnimationManagerDelegate* delegate) {
    // The delegate interface does not derive from Ref, so the cast looks for a Ref elsewhere in
    // the same object. The outcome is stored as its own flag, since a null delegateObject alone
    // would not say whether the delegate was ever a Ref.
    auto* object = dynamic_cast<engine::Ref*>(delegate);
    _state->delegate = delegate;
    _state->delegateCounted = object != nullptr;
    _state->delegateObject = object;
}

void KELAnimationManager::addNode(engine::Node* node, NodeSequenceMap sequences) {
    if (!node) return;
    _state->nodeSequences.obtain(node) = std::move(sequences);
}

// Builds a fresh map, so adding or removing entries in the result leaves the timeline as it is.
// The keyframe objects inside are still shared, and the node keys are plain pointers that keep
// nothing alive.
std::map<engine::Node*, NodeSequenceMap> KELAnimationManager::getNodeSequences() {
    std::map<engine::Node*, NodeSequenceMap> sequences;
    for (const engine::RefPtr<engine::Node>& node : _state->nodeSequences.liveNodes())
        if (NodeSequenceMap* found = _state->nodeSequences.find(node.get())) sequences[node.get()] = *found;
    return sequences;
}

void KELAnimationManager::setBaseValue(const engine::Value& value, engine::Node* node,
                                       const std::string& propertyName) {
    if (!node) return;
    _state->baseValues.obtain(node)[propertyName] = value;
}

// The result refers into the table, or to the shared null value for a null node. Copy it before
// anything that may move or replace the node's entry.
const engine::Value& KELAnimationManager::getBaseValue(engine::Node* node, const std::string& propertyName) {
    if (!node) return engine::Value::Null;
    return _state->baseValues.obtain(node)[propertyName];
}

void KELAnimationManager::setObject(engine::Ref* object, engine::Node* node, const std::string& propertyName) {
    if (!node) return;
    // A null object is stored too. getObject then answers null, just as for a property that was
    // never set.
    _state->objects.obtain(node)[propertyName] = object;
}

engine::Ref* KELAnimationManager::getObject(engine::Node* node, const std::string& propertyName) const {
    const ObjectMap* objects = _state->objects.find(node);
    if (!objects) return nullptr;
    auto it = objects->find(propertyName);
    return it == objects->end() ? nullptr : it->second.get();
}

namespace {

template <class T>
void moveEntry(NodeTable<T>& table, engine::Node* from, engine::Node* to) {
    T data;
    // The entry of the target is replaced as a whole, not merged: moving {position} onto a node
    // that has {scale} leaves it only {position}. When the source has no entry, the target keeps
    // its own.
    if (table.take(from, data)) table.obtain(to) = std::move(data);
}

}  // namespace

// The three tables move independently, so a source with base values alone leaves the target's
// objects and animated properties untouched.
void KELAnimationManager::moveAnimationsFromNode(engine::Node* from, engine::Node* to) {
    if (!from || !to || from == to) return;
    moveEntry(_state->baseValues, from, to);
    moveEntry(_state->objects, from, to);
    moveEntry(_state->nodeSequences, from, to);
}

void KELAnimationManager::addDocumentOutletName(const std::string& name) {
    _documentOutletNames.push_back(name);
}

void KELAnimationManager::addDocumentOutletNode(engine::Node* node) {
    // Stored in a RefPtr, so the list keeps the node alive, unlike the root and the owner, which
    // are only seen.
    _documentOutletNodes.emplace_back(node);
}

void KELAnimationManager::addDocumentCallbackName(const std::string& name) {
    _documentCallbackNames.push_back(name);
}

void KELAnimationManager::addDocumentCallbackNode(engine::Node* node) {
    _documentCallbackNodes.emplace_back(node);
}

void KELAnimationManager::addDocumentCallbackControlEvents(int events) {
    _documentCallbackControlEvents.push_back(events);
}

// A second action under the same name takes the place of the first.
void KELAnimationManager::setCallFunc(engine::CallFunc* callAction, const std::string& name) {
    _state->keyframeCallFuncs[name] = callAction;
}

}  // namespace kelream
