// The scene-file entry: the shared loader library and the load of one file.
#include "kelream/SceneEntry.h"

#include "kelream/KELReader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "ui/GameNodeLoaders.h"
#include "ui/QCoreLayer.h"

namespace pz::stb {

kelream::NodeLoaderLibrary* sharedNodeLoaderLibrary() {
    // One reference kept for the whole run; a load before any registration gets the built-in types too.
    static kelream::NodeLoaderLibrary* library = [] {
        kelream::NodeLoaderLibrary* created = kelream::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        created->retain();
        return created;
    }();
    return library;
}

void registerNodeLoaderLibrary(const std::vector<std::pair<const char*, kelream::NodeLoader*>>& loaders) {
    kelream::NodeLoaderLibrary* library = sharedNodeLoaderLibrary();
    for (const auto& [keyword, loader] : loaders)
        library->registerNodeLoader(keyword, loader);
}

void pzTest() {
    registerNodeLoaderLibrary({{"QCoreLayer", QCoreLayerLoader::loader()}});
    auto* first = dynamic_cast<QCoreLayer*>(loadFromSTB("Owner.kelream", nullptr));
    QCoreLayer* second = safeLoadFromSTB<QCoreLayer>("Owner.kelream", nullptr);
    loadFromSTB("Sub.kelream", second);
    // A missing or foreign file leaves no layer to name members on.
    if (!first) return;
    for (int i = 0; i < 2; ++i)
        first->_members.emplace("Button1", nullptr);
}

engine::Node* loadFromSTB(const std::string& fileName, engine::Ref* owner) {
    auto reader = engine::makeRef<kelream::KELReader>(sharedNodeLoaderLibrary(), nullptr, nullptr, nullptr);
    return reader->readNodeGraphFromFile(fileName.c_str(), owner);
}

}  // namespace pz::stb
