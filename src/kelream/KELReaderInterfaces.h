/// What the users of the scene reader implement to receive a file's named members, custom properties,
/// selectors and load notices. Scene layers usually implement all of them, together with the timeline delegate.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Value.h"
#include "engine/widgets/Control.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace kelream {

class NodeLoader;

/// A menu item's activation: called with the item.
using MenuItemHandler = std::function<void(engine::Ref* sender)>;
/// A callback keyframe: called with the node the timeline's action runs on.
using CallFuncHandler = std::function<void(engine::Node* node)>;
/// A control's event handler: called with the control and the event.
using ControlHandler = engine::Control::Handler;

/// Receives the nodes that a file names as members, and the custom properties of the nodes it builds.
class KELMemberVariableAssigner {
public:
    virtual ~KELMemberVariableAssigner() = default;
    /// Binds `node` to the member `memberName` of `target`; true when bound.
    virtual bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) = 0;
    /// The same binding, also told the record's node-type keyword.
    virtual void onAssignKELMemberVariableWithClass(engine::Ref* target, const char* memberName, engine::Node* node,
                                                    const char* keyword) {
        (void)target, (void)memberName, (void)node, (void)keyword;
    }
    /// One custom property of the node `target`; true when taken.
    virtual bool onAssignKELCustomProperty(engine::Ref* target, const char* name, const engine::Value& value) {
        (void)target, (void)name, (void)value;
        return false;
    }
};

/// Turns selector names of a file into callables on a target. An empty function means "none".
class KELSelectorResolver {
public:
    virtual ~KELSelectorResolver() = default;
    virtual MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref* target, const char* selectorName) = 0;
    virtual CallFuncHandler onResolveKELSTCallFuncSelector(engine::Ref* target, const char* selectorName) {
        (void)target, (void)selectorName;
        return {};
    }
    virtual ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) = 0;
};

/// Told when a node and all its children have been loaded; `loader` made the node.
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(engine::Node* node, NodeLoader* loader) = 0;
};

}  // namespace kelream
