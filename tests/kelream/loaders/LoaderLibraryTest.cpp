// The loader registry: the nineteen built-in keywords and the nodes they make, first registration wins,
// unregistering, purging with and without releasing, and the shared library.
#include <gtest/gtest.h>

#include <functional>

#include "effects/TovFrameActionSprite.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ParticleSystemQuad.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "kelream/KELFile.h"
#include "kelream/KELReader.h"
#include "kelream/loaders/KELNodeButton.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "support/GLContext.h"

namespace tembril::test {
namespace {

using kelream::NodeLoader;
using kelream::NodeLoaderLibrary;

// Tests the loader registry from two sides: casts show which node a keyword produces, and
// reference counts show who holds a loader. The cast also accepts derived classes and gives false
// for null. Most tests make a library of their own, while the last one works on the shared library
// and destroys it at the end. Counts are compared at exact points, so an added reference to a
// loader in a test changes the expected numbers.
template <class T>
bool is(engine::Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

/// Drains the frame's release pool after the test, so that a leak shows.
class LoaderLibraryTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(LoaderLibraryTest, EveryBuiltInKeywordMakesItsNode) {
    // Declared first so that it is destroyed last, after the library, the reader and the nodes
    // made below.
    GLContext context(16, 16);
    ASSERT_TRUE(context.ok()) << context.error();
    engine::RefPtr<NodeLoaderLibrary> library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    engine::RefPtr<kelream::KELReader> reader = engine::makeRef<kelream::KELReader>(library, nullptr, nullptr, nullptr);
    struct Case {
        const char* keyword;
        // A function object, so that a row can hold either a plain type check or a lambda with
        // further conditions.
        std::function<bool(engine::Node*)> made;
    };
    // Where a derived type would pass the cast as well, the row rules it out: a LayerColor is also
    // a Layer, so the Layer row demands that it is not one. The plain node row tests for null
    // first, because its negated casts would both be true for a null node.
    const Case cases[] = {
        {NodeLoaderLibrary::kNode,
         [](engine::Node* n) { return n && !is<engine::Layer>(n) && !is<engine::Sprite>(n); }},
        {NodeLoaderLibrary::kLayer, [](engine::Node* n) { return is<engine::Layer>(n) && !is<engine::LayerColor>(n); }},
        {NodeLoaderLibrary::kLayerColor, is<engine::LayerColor>},
        {NodeLoaderLibrary::kLayerGradient, is<engine::LayerGradient>},
        {NodeLoaderLibrary::kSprite,
         [](engine::Node* n) { return is<engine::Sprite>(n) && !is<TovFrameActionSprite>(n); }},
        {NodeLoaderLibrary::kLabelBMFont, is<engine::Label>},
        {NodeLoaderLibrary::kLabelTTF, is<engine::Label>},
        {NodeLoaderLibrary::kScale9Sprite,
         [](engine::Node* n) { return is<engine::Scale9Sprite>(n) && n->getAnchorPoint() == engine::Vec2(0, 0); }},
        {NodeLoaderLibrary::kScrollView, is<engine::ScrollView>},
        {NodeLoaderLibrary::kKELFile, is<kelream::KELFile>},
        {NodeLoaderLibrary::kMenu,
         [](engine::Node* n) { return is<engine::Menu>(n) && n->getContentSize() == engine::Size(); }},
        {NodeLoaderLibrary::kMenuItemImage, is<engine::MenuItemImage>},
        {NodeLoaderLibrary::kControlButton, is<engine::ControlButton>},
        {NodeLoaderLibrary::kParticleSystem, is<engine::ParticleSystemQuad>},
        {NodeLoaderLibrary::kSkeletonAnimation, is<engine::SkeletonAnimation>},
        {NodeLoaderLibrary::kTovFrameActionSprite, is<TovFrameActionSprite>},
        {NodeLoaderLibrary::kVexParticleSystem,
         [](engine::Node* n) {
             auto* system = dynamic_cast<VexSTParticleSystemQuad*>(n);
             // The cast result is tested first, so a node of the wrong type fails the check
             // without being dereferenced.
             return system && system->getTotalParticles() == VexSTParticleSystem::kDefaultCapacity;
         }},
        {NodeLoaderLibrary::kKELNodeButton, is<kelream::KELNodeButton>},
        {NodeLoaderLibrary::kProgressTimer,
         [](engine::Node* n) {
             auto* timer = dynamic_cast<engine::ProgressTimer*>(n);
             // The type alone is not enough here: the loader must also have given the timer a
             // sprite.
             return timer && timer->getSprite();
         }},
    };
    for (const Case& c : cases) {
        NodeLoader* loader = library->getNodeLoader(c.keyword);
        ASSERT_NE(loader, nullptr) << c.keyword;
        // Holds the node during the check and releases it before the next keyword is tried.
        engine::RefPtr<engine::Node> node = loader->loadNode(nullptr, reader);
        EXPECT_TRUE(c.made(node.get())) << c.keyword;
    }
    EXPECT_EQ(library->getNodeLoader("sprite"), nullptr);  // exact and case-sensitive
}

TEST_F(LoaderLibraryTest, TheFirstRegistrationOfAKeywordStays) {
    engine::RefPtr<NodeLoaderLibrary> library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    NodeLoader* builtIn = library->getNodeLoader(NodeLoaderLibrary::kSprite);
    // One reference, held by `mine`; the counts below are measured against it.
    engine::RefPtr<NodeLoader> mine = engine::makeRef<NodeLoader>();

    library->registerNodeLoader(NodeLoaderLibrary::kSprite, mine);
    EXPECT_EQ(library->getNodeLoader(NodeLoaderLibrary::kSprite), builtIn);
    EXPECT_EQ(mine->getReferenceCount(), 1u);  // the rejected one is not held

    // Removing an unknown keyword does nothing and leaves the other entries in place.
    library->unregisterNodeLoader("NeverRegistered");
    EXPECT_EQ(library->getNodeLoader(NodeLoaderLibrary::kSprite), builtIn);

    // The keyword has to be freed before another loader can take it. After that `mine` is held
    // twice, by this test and by the library.
    library->unregisterNodeLoader(NodeLoaderLibrary::kSprite);
    library->registerNodeLoader(NodeLoaderLibrary::kSprite, mine);
    EXPECT_EQ(library->getNodeLoader(NodeLoaderLibrary::kSprite), mine.get());
    EXPECT_EQ(mine->getReferenceCount(), 2u);
}

TEST_F(LoaderLibraryTest, PurgingReleasesOnlyWhenAsked) {
    engine::RefPtr<NodeLoader> first = engine::makeRef<NodeLoader>();
    engine::RefPtr<NodeLoader> second = engine::makeRef<NodeLoader>();
    engine::RefPtr<NodeLoaderLibrary> library = engine::makeRef<NodeLoaderLibrary>();
    library->registerNodeLoader("A", first);
    library->registerNodeLoader("B", second);
    // One reference belongs to the test and one to the library.
    EXPECT_EQ(first->getReferenceCount(), 2u);

    // Empties the library but leaves the counts alone, so each loader now carries one reference
    // that no object will release.
    library->purge(false);
    EXPECT_EQ(library->getNodeLoader("A"), nullptr);
    EXPECT_EQ(first->getReferenceCount(), 2u);  // the caller took the references over
    // Gives back the reference left over from the purge, taking the count from 2 to 1. Without
    // these two calls both loaders would leak.
    first->release();
    second->release();

    // The count goes from 1 to 2 here and back to 1 with the releasing purge.
    library->registerNodeLoader("A", first);
    library->purge(true);
    EXPECT_EQ(first->getReferenceCount(), 1u);

    library->registerNodeLoader("B", second);
    library = nullptr;  // destroying purges with release
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

TEST_F(LoaderLibraryTest, TheSharedLibraryIsRebuiltAfterItIsDestroyed) {
    NodeLoaderLibrary* shared = NodeLoaderLibrary::getInstance();
    EXPECT_EQ(NodeLoaderLibrary::getInstance(), shared);
    ASSERT_NE(shared->getNodeLoader(NodeLoaderLibrary::kKELNodeButton), nullptr);
    // Keeps the old loader alive after its library is gone. Its address therefore cannot be
    // reused, which is what makes the comparison with the rebuilt library's loader meaningful.
    engine::RefPtr<NodeLoader> held = shared->getNodeLoader(NodeLoaderLibrary::kLabelTTF);
    // Taken as a starting point, so the check below tests the drop by one and does not assume a
    // total.
    const unsigned before = held->getReferenceCount();

    // `shared` dangles from here on and must not be used; the next library is fetched through
    // getInstance().
    NodeLoaderLibrary::destroyInstance();
    EXPECT_EQ(held->getReferenceCount(), before - 1);  // the library's reference is gone
    NodeLoaderLibrary* rebuilt = NodeLoaderLibrary::getInstance();
    // The rebuilt library has the built-in keywords again, with loaders newly made for it.
    ASSERT_NE(rebuilt->getNodeLoader(NodeLoaderLibrary::kLabelTTF), nullptr);
    EXPECT_NE(rebuilt->getNodeLoader(NodeLoaderLibrary::kLabelTTF), held.get());
    // Leaves no shared library behind, so a later test in the same process starts with a new one.
    NodeLoaderLibrary::destroyInstance();
}

}  // namespace
}  // namespace tembril::test
