// The scene-file entry: the shared library made on demand, the first registration winning, and two loads of
// one file giving two trees.
#include <gtest/gtest.h>

#include "SceneFileBuilder.h"
#include "engine/io/FileUtils.h"
#include "kelream/SceneEntry.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "support/TestEnvironment.h"
#include "ui/QCoreLayer.h"

namespace tembril::test {
namespace {

// Loads scenes through the free functions of pz::stb, which find their loader library by
// themselves. The fixture does not own that library and does not reset it between tests, so
// registrations may outlast the test that made them. After each test the release pool is drained,
// which lets go of the nodes left in it.
class SceneEntryTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(SceneEntryTest, ALoadBeforeAnyRegistrationKnowsTheBuiltInTypes) {
    engine::FileUtils::getInstance()->addSearchPath(dataDir(), true);
    SceneFileBuilder scene;
    scene.child(scene.root("Node"), "Node");
    scene.write("entry.kelream");
    // The name works with and without its extension, and the second load must build new nodes
    // instead of handing out the first tree.
    engine::Node* first = pz::stb::loadFromSTB("entry", nullptr);
    engine::Node* second = pz::stb::loadFromSTB("entry.kelream", nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pz::stb::safeLoadFromSTB<engine::Node>("entry", nullptr)->getChildrenCount(), 1u);
    EXPECT_EQ(pz::stb::loadFromSTB("", nullptr), nullptr);
}

TEST_F(SceneEntryTest, TheFirstLoaderRegisteredUnderAKeywordStays) {
    engine::RefPtr<kelream::NodeLoader> first = engine::makeRef<kelream::NodeLoader>();
    engine::RefPtr<kelream::NodeLoader> second = engine::makeRef<kelream::NodeLoader>();
    engine::RefPtr<kelream::NodeLoader> sprite = engine::makeRef<kelream::NodeLoader>();
    // The list order decides: `first` takes "GameLayer" and `second` is turned away. "Sprite"
    // already belongs to a built-in loader, so `sprite` is not taken either.
    pz::stb::registerNodeLoaderLibrary({{"GameLayer", first}, {"GameLayer", second}, {"Sprite", sprite}});
    kelream::NodeLoaderLibrary* library = pz::stb::sharedNodeLoaderLibrary();
    EXPECT_EQ(library->getNodeLoader("GameLayer"), first.get());
    EXPECT_NE(library->getNodeLoader("Sprite"), sprite.get());
    EXPECT_NE(library->getNodeLoader("Sprite"), nullptr);
}

TEST_F(SceneEntryTest, TheSelfTestLoadsItsLayersAndSurvivesMissingFiles) {
    engine::FileUtils::getInstance()->addSearchPath(dataDir(), true);
    // Nothing to read yet: the loads fail and nothing is named.
    pz::stb::pzTest();
    // The registration does not depend on the files, so the keyword is known even after loads that
    // failed.
    EXPECT_NE(pz::stb::sharedNodeLoaderLibrary()->getNodeLoader("QCoreLayer"), nullptr);

    // Written only now, so that the call above met missing files and the next one finds both.
    SceneFileBuilder owner;
    owner.child(owner.root("QCoreLayer"), "Node");
    owner.write("Owner.kelream");
    SceneFileBuilder sub;
    sub.root("Node");
    sub.write("Sub.kelream");
    pz::stb::pzTest();
    auto* layer = pz::stb::safeLoadFromSTB<QCoreLayer>("Owner", nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace tembril::test
