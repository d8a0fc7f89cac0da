// The loader tests' fixture.
#include "LoaderFixture.h"

#include "engine/io/FileUtils.h"
#include "kelream/STBReader.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

// Prepares a GL context, the search paths and a loader library, then writes each scene to disk and
// reads it back through a new reader. The `olderLayout` flag picks both the extension and the
// reader, so it must be set before load(). If the context fails, set-up stops there and the
// library stays null.
void LoaderFixture::SetUp() {
    _context = std::make_unique<GLContext>(64, 64);
    ASSERT_TRUE(_context->ok()) << _context->error();
    engine::FileUtils::getInstance()->addSearchPath(dataDir(), true);
    engine::FileUtils::getInstance()->addSearchPath(assetsDir() + "res/");
    library = kelream::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
}

// The references go first and the pool is drained after them, while the GL context, a member of
// the fixture, is still alive for what the nodes free.
void LoaderFixture::TearDown() {
    _lastRoot = nullptr;
    reader = nullptr;
    library = nullptr;
    engine::AutoreleasePool::current().drain();
}

engine::RefPtr<engine::Node> LoaderFixture::load(const SceneFileBuilder& scene, engine::Ref* owner) {
    // Unique in the process: the reader keeps every file it read by path for the run.
    static int files = 0;
    // The counter is raised before use, so the first names are "scene1.kelream", "scene2.kelream"
    // and so on.
    const std::string name = "scene" + std::to_string(++files) + (olderLayout ? ".stbi" : ".kelream");
    scene.write(name);
    if (olderLayout)
        reader = engine::RefPtr<kelream::KELReader>(
            engine::makeRef<kelream::STBReader>(library, nullptr, nullptr, nullptr).get());
    else
        reader = engine::makeRef<kelream::KELReader>(library, nullptr, nullptr, nullptr);
    return reader->readNodeGraphFromFile(name.c_str(), owner);
}

void LoaderFixture::setSize(SceneFileBuilder& scene, KelreamInfo::Node* node, engine::Size size, int unit) {
    KelreamInfo::Size* stored = scene.property(node, "contentSize", 1)->mutable_value()->mutable_size();
    stored->set_width(size.width);
    stored->set_height(size.height);
    stored->set_widthunit(unit);
    stored->set_heightunit(unit);
}

}  // namespace tembril::test
