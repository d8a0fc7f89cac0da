/// The registry of node-type keywords: which loader builds the nodes of each keyword. Every library knows the
/// built-in node types from its creation; games register their own keywords on top. The first loader
/// registered under a keyword stays.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace kelream {

class NodeLoader;

class NodeLoaderLibrary : public engine::Ref {
public:
    NodeLoaderLibrary() = default;
    ~NodeLoaderLibrary() override;

    /// One loader per built-in node type, registered in the fixed order.
    void registerDefaultNodeLoaders();
    /// Stores and holds `loader` unless the keyword is already registered (then nothing changes).
    void registerNodeLoader(const char* keyword, NodeLoader* loader);
    void unregisterNodeLoader(const char* keyword);
    /// The loader of `keyword` (exact, case-sensitive), or null.
    NodeLoader* getNodeLoader(const char* keyword) const;
    /// Empties the map; with `releaseLoaders` false the caller takes over the references.
    void purge(bool releaseLoaders);

    /// The process-wide library, made with the built-in types on the first call.
    static NodeLoaderLibrary* getInstance();
    /// Destroys the shared library at once, whatever its reference count.
    static void destroyInstance();
    /// A new independent library (handed to the end-of-frame pool) with the built-in types registered.
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();

    // Keywords of the built-in node types, as scene files name them.
    static constexpr const char* kNode = "Node";
    static constexpr const char* kLayer = "Layer";
    static constexpr const char* kLayerColor = "LayerColor";
    static constexpr const char* kLayerGradient = "LayerGradient";
    static constexpr const char* kSprite = "Sprite";
    static constexpr const char* kLabelBMFont = "LabelBMFont";
    static constexpr const char* kLabelTTF = "LabelTTF";
    static constexpr const char* kScale9Sprite = "Scale9Sprite";
    static constexpr const char* kScrollView = "ScrollView";
    static constexpr const char* kKELFile = "KELFile";
    static constexpr const char* kMenu = "Menu";
    static constexpr const char* kMenuItemImage = "MenuItemImage";
    static constexpr const char* kControlButton = "ControlButton";
    static constexpr const char* kParticleSystem = "ParticleSystem";
    static constexpr const char* kSkeletonAnimation = "SkeletonAnimation";
    static constexpr const char* kTovFrameActionSprite = "TovFrameActionSprite";
    static constexpr const char* kVexParticleSystem = "VexParticleSystem";
    static constexpr const char* kKELNodeButton = "KELNodeButton";
    static constexpr const char* kProgressTimer = "ProgressTimer";

private:
    // Each entry holds one reference on its loader.
    std::map<std::string, NodeLoader*> _loaders;
};

}  // namespace kelream
