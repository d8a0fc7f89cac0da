// The registry of node-type keywords and the shared library.
#include "kelream/loaders/NodeLoaderLibrary.h"

#include "kelream/KELFile.h"
#include "kelream/loaders/ContainerLoaders.h"
#include "kelream/loaders/ControlLoaders.h"
#include "kelream/loaders/LabelLoaders.h"
#include "kelream/loaders/MenuItemLoaders.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/loaders/ParticleLoaders.h"
#include "kelream/loaders/SkeletonAnimationLoader.h"
#include "kelream/loaders/SpriteLoaders.h"

namespace kelream {

namespace {

// Null means that no shared library exists yet or that it was destroyed. getInstance fills the
// pointer and destroyInstance clears it, both without a lock.
NodeLoaderLibrary* s_sharedLibrary = nullptr;

/// A new loader whose only lasting reference is the one the library takes.
template <class Loader>
NodeLoader* deferred() {
    auto* loader = new Loader();
    // The pool drops the creation reference later, after registerNodeLoader has had its chance to
    // retain. A loader turned down because its keyword is taken is therefore freed with the pool
    // instead of leaking.
    loader->autorelease();
    return loader;
}

}  // namespace

// The map holds raw pointers, so destroying it alone would give back none of the loaders'
// references.
NodeLoaderLibrary::~NodeLoaderLibrary() {
    purge(true);
}

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader(kNode, deferred<NodeLoader>());
    registerNodeLoader(kLayer, deferred<LayerLoader>());
    registerNodeLoader(kLayerColor, deferred<LayerColorLoader>());
    registerNodeLoader(kLayerGradient, deferred<LayerGradientLoader>());
    registerNodeLoader(kSprite, deferred<SpriteLoader>());
    registerNodeLoader(kLabelBMFont, deferred<LabelBMFontLoader>());
    registerNodeLoader(kLabelTTF, deferred<LabelTTFLoader>());
    registerNodeLoader(kScale9Sprite, deferred<Scale9SpriteLoader>());
    registerNodeLoader(kScrollView, deferred<ScrollViewLoader>());
    registerNodeLoader(kKELFile, deferred<KELFileLoader>());
    registerNodeLoader(kMenu, deferred<MenuLoader>());
    registerNodeLoader(kMenuItemImage, deferred<MenuItemImageLoader>());
    registerNodeLoader(kControlButton, deferred<ControlButtonLoader>());
    registerNodeLoader(kParticleSystem, deferred<ParticleSystemQuadLoader>());
    registerNodeLoader(kSkeletonAnimation, deferred<SkeletonAnimationLoader>());
    registerNodeLoader(kTovFrameActionSprite, deferred<TovFrameActionSpriteLoader>());
    registerNodeLoader(kVexParticleSystem, deferred<VexSTParticleSystemQuadLoader>());
    registerNodeLoader(kKELNodeButton, deferred<KELNodeButtonLoader>());
    registerNodeLoader(kProgressTimer, deferred<ProgressTimerLoader>());
}

void NodeLoaderLibrary::registerNodeLoader(const char* keyword, NodeLoader* loader) {
    if (!keyword || !loader) return;
    // The retain depends on a real insertion, which keeps one reference per entry. A second loader
    // for "Sprite" is neither stored nor retained.
    if (_loaders.emplace(keyword, loader).second) loader->retain();
}

void NodeLoaderLibrary::unregisterNodeLoader(const char* keyword) {
    if (!keyword) return;
    const auto found = _loaders.find(keyword);
    if (found == _loaders.end()) return;
    // The pointer is copied out because erase invalidates the iterator. Releasing last means that
    // a loader destroyed here is no longer in the map.
    NodeLoader* loader = found->second;
    _loaders.erase(found);
    loader->release();
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const char* keyword) const {
    if (!keyword) return nullptr;
    const auto found = _loaders.find(keyword);
    return found == _loaders.end() ? nullptr : found->second;
}

// With false, the pointers vanish with the local map, so the caller must have fetched them through
// getNodeLoader beforehand to be able to release them.
void NodeLoaderLibrary::purge(bool releaseLoaders) {
    // Emptied first, so that a loader's destructor never sees a half-purged map.
    std::map<std::string, NodeLoader*> loaders;
    loaders.swap(_loaders);
    if (releaseLoaders)
        for (const auto& entry : loaders)
            entry.second->release();
}

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    if (!s_sharedLibrary) {
        // The creation reference is kept, not handed to the pool, so the library lives until
        // destroyInstance.
        s_sharedLibrary = new NodeLoaderLibrary();
        s_sharedLibrary->registerDefaultNodeLoaders();
    }
    return s_sharedLibrary;
}

void NodeLoaderLibrary::destroyInstance() {
    // Deleted outright: the caller promises nobody else still uses it.
    delete s_sharedLibrary;
    // Without this reset the next getInstance would return a deleted object. With it, that call
    // builds a new library holding just the built-in types, and games must register their own
    // keywords again.
    s_sharedLibrary = nullptr;
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    auto* library = new NodeLoaderLibrary();
    library->registerDefaultNodeLoaders();
    // The caller must retain the library to keep it beyond the pool's next drain.
    library->autorelease();
    return library;
}

}  // namespace kelream
