/// The game's node types in scene files: one loader template that makes a layer class as the node of its
/// keyword, with the layer properties of the reader's layer loader, and the list of (keyword, loader) pairs that
/// start-up hands to the scene-file entry in one call.
#pragma once

#include <new>
#include <utility>
#include <vector>

#include "kelream/loaders/NodeLoader.h"
#include "ui/QCoreLayer.h"

class PzCoreButton;
class QCTableViewCell;

/// Makes a `Layer` of class `T` for every record of its keyword; none when allocation or initialisation fails.
template <class T>
class QCoreLayerLoaderT : public kelream::LayerLoader {
public:
    /// A new loader, released at the frame's end unless a library holds it.
    static QCoreLayerLoaderT* loader() {
        auto* created = new (std::nothrow) QCoreLayerLoaderT();
        if (created) created->autorelease();
        return created;
    }

protected:
    engine::Node* createNode(engine::Node*, kelream::KELReader*) override { return newSceneLayer<T>(); }
};

using QCoreLayerLoader = QCoreLayerLoaderT<QCoreLayer>;
using PzCoreButtonLoader = QCoreLayerLoaderT<PzCoreButton>;
using QCTableViewCellLoader = QCoreLayerLoaderT<QCTableViewCell>;

using NodeLoaderPairs = std::vector<std::pair<const char*, kelream::NodeLoader*>>;

/// The game's keywords with a fresh loader each, in registration order, for `pz::stb::registerNodeLoaderLibrary`.
/// A keyword joins the list when its class exists.
NodeLoaderPairs gameNodeLoaders();
