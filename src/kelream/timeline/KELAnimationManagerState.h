/// The timeline's own state: the nodes it animates, its root, owner and delegate, and the run in progress. Every
/// node is seen through a weak reference, so a node freed by its scene is skipped instead of touched; an entry
/// whose node is gone is dropped the next time the table is walked or asked about that address.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace kelream {

/// Per-node records in the order the nodes were first recorded. Files animate tens of nodes, so a list is enough.
template <class T>
class NodeTable {
public:
    struct Entry {
        engine::WeakPtr<engine::Node> node;
        engine::Node* address = nullptr;
        T data{};
    };

    /// The record of a live node, or null. A record left by a freed node at the same address is dropped.
    T* find(engine::Node* node) {
        auto it = position(node);
        if (it == _entries.end()) return nullptr;
        if (it->node.get() != node) {
            _entries.erase(it);
            return nullptr;
        }
        return &it->data;
    }
    /// The record of `node`, created empty when missing.
    T& obtain(engine::Node* node) {
        if (T* data = find(node)) return *data;
        _entries.push_back(Entry{engine::WeakPtr<engine::Node>(node), node, T{}});
        return _entries.back().data;
    }
    /// Takes the record of `node` out; false when there is none.
    bool take(engine::Node* node, T& out) {
        T* data = find(node);
        if (!data) return false;
        out = std::move(*data);
        _entries.erase(position(node));
        return true;
    }
    /// The live nodes, held, so that a caller may walk them while nodes come and go.
    std::vector<engine::RefPtr<engine::Node>> liveNodes() {
        std::vector<engine::RefPtr<engine::Node>> nodes;
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.node; }),
                       _entries.end());
        for (Entry& entry : _entries)
            nodes.emplace_back(entry.node.get());
        return nodes;
    }

private:
    typename std::vector<Entry>::iterator position(engine::Node* node) {
        return std::find_if(_entries.begin(), _entries.end(), [node](const Entry& e) { return e.address == node; });
    }
    std::vector<Entry> _entries;
};

using BaseValueMap = std::map<std::string, engine::Value>;
using ObjectMap = std::map<std::string, engine::RefPtr<engine::Ref>>;

struct KELAnimationManager::State {
    engine::WeakPtr<engine::Ref> owner;
    engine::WeakPtr<engine::Node> rootNode;
    KELAnimationManagerDelegate* delegate = nullptr;
    // Set when the delegate is also a counted object, so that a freed delegate is not told anything.
    bool delegateCounted = false;
    engine::WeakPtr<engine::Ref> delegateObject;

    NodeTable<NodeSequenceMap> nodeSequences;
    NodeTable<BaseValueMap> baseValues;
    NodeTable<ObjectMap> objects;

    engine::RefPtr<KELSequence> runningSequence;
    AnimationCompleteCallback completeCallback;
    // The root-channel actions of the current run, with the node each runs on.
    std::vector<std::pair<engine::WeakPtr<engine::Node>, engine::RefPtr<engine::Action>>> rootActions;
    std::map<std::string, engine::RefPtr<engine::CallFunc>> keyframeCallFuncs;
    // Set while the animated nodes are put on a first frame. A node may be this timeline's own root and animate
    // "animation", which asks this very timeline for a first frame again; that inner request is dropped.
    bool resetting = false;

    KELAnimationManagerDelegate* liveDelegate() const {
        if (!delegate || (delegateCounted && !delegateObject)) return nullptr;
        return delegate;
    }

    /// Stops the recorded root-channel actions on the nodes that are still alive.
    static void stopRootActions(
        std::vector<std::pair<engine::WeakPtr<engine::Node>, engine::RefPtr<engine::Action>>>& actions) {
        for (auto& [node, action] : actions)
            if (engine::Node* target = node.get()) target->stopAction(action.get());
        actions.clear();
    }
};

}  // namespace kelream
