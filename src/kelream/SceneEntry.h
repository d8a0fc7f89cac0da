/// The game's road into the scene-file reader: one shared node-loader library, to which start-up adds the
/// program's own node types, and the load of one scene file for an owner.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"

namespace kelream {
class NodeLoader;
class NodeLoaderLibrary;
}  // namespace kelream

namespace pz::stb {

/// Adds (keyword, loader) pairs to the shared library, creating it with the built-in types on first use. The
/// first loader registered under a keyword stays.
void registerNodeLoaderLibrary(const std::vector<std::pair<const char*, kelream::NodeLoader*>>& loaders);
/// The shared library, created with the built-in types on first use; it lives to the end of the process.
kelream::NodeLoaderLibrary* sharedNodeLoaderLibrary();
/// Loads a scene file (".kelream" is appended when missing) for `owner`; the root, or null.
engine::Node* loadFromSTB(const std::string& fileName, engine::Ref* owner);

/// Self test, called by no screen: registers the core layer's loader, loads "Owner.kelream" twice (once checked
/// to be a core layer), "Sub.kelream" for that layer, and names "Button1" twice among the first layer's members.
void pzTest();

/// `loadFromSTB`, with the root cast to `T`; null (and a message) when it is missing or of another type.
template <class T>
T* safeLoadFromSTB(const std::string& fileName, engine::Ref* owner) {
    if (T* root = dynamic_cast<T*>(loadFromSTB(fileName, owner))) return root;
    std::fputs("向下转换失败", stdout);
    return nullptr;
}

}  // namespace pz::stb
