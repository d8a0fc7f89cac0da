// The reader of ".stbi" layouts: its extension, its cache rule with the three house-ad layouts read again at
// every load, and cascading by the engine's switches.
#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "effects/EXControlButton.h"
#include "engine/render/StrataConfig.h"
#include "kelream/STBReader.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace tembril::test {
namespace {

using engine::StrataConfig;
using kelream::STBReader;

// Loads layouts from the test's data folder and checks the node tree and the timelines attached to
// it. A file is written first, by SceneFileBuilder or as raw bytes, and then loaded by name
// through a reader made for that one call. What two loads share must therefore live outside the
// reader object. The StrataConfig switches are set through static calls, so they have to be in
// place before the load whose result they shape.
class STBReaderTest : public ReaderFixture {
protected:
    engine::Node* loadLayout(const std::string& name) {
        // The reader's reference here ends on return, while the tree comes back as a plain pointer
        // that takes no reference of its own.
        auto reader = engine::makeRef<STBReader>(library, nullptr, nullptr, nullptr);
        return reader->readNodeGraphFromFile(name.c_str());
    }
};

// The child count serves as a fingerprint: a layout rewritten with another count shows which
// version of the file a load used. A count of zero gives a lone root.
std::string layoutWithChildren(int count) {
    SceneFileBuilder scene;
    KelreamInfo::Node* root = scene.root("Node");
    for (int i = 0; i < count; ++i)
        scene.child(root, "Node");
    return scene.bytes();
}

TEST_F(STBReaderTest, HouseAdLayoutsAreReadAgainWhileOthersComeFromTheCache) {
    writeDataFile("KelInterstitialAd.stbi", layoutWithChildren(1));
    writeDataFile("panel.stbi", layoutWithChildren(1));
    ASSERT_NE(loadLayout("KelInterstitialAd"), nullptr);
    ASSERT_NE(loadLayout("panel"), nullptr);

    // Both files change on disk after their first load. The ad goes from one child to three, so a
    // count of 3 can only come from the new bytes.
    writeDataFile("KelInterstitialAd.stbi", layoutWithChildren(3));
    // These bytes could not give a tree if they were read, so the one child found below must come
    // from the first load.
    writeDataFile("panel.stbi", "no longer a layout");
    // The first load gave the name without its extension and this one gives it in full; both forms
    // reach the same file.
    engine::Node* ad = loadLayout("KelInterstitialAd.stbi");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getChildrenCount(), 3u);
    engine::Node* panel = loadLayout("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getChildrenCount(), 1u);
    // The folder in front of the name does not matter, but the extension does: the same base name
    // ending in ".kelream" is not matched.
    EXPECT_TRUE(STBReader::isReadEveryTime("folder/VorlundTableViewCell.stbi"));
    EXPECT_FALSE(STBReader::isReadEveryTime("VorlundTableViewCell.kelream"));
}

TEST_F(STBReaderTest, CascadingFollowsTheSwitches) {
    SceneFileBuilder scene;
    KelreamInfo::Node* root = scene.root("Node");
    // The inner call adds the first child and the outer one adds a node below it, so the tree is
    // root, child 0 with a grandchild, and child 1, which asks for opacity by itself.
    scene.child(scene.child(root, "Node"), "Node");
    KelreamInfo::Node* asking = scene.child(root, "Recording");
    scene.integer(asking, "CascadeOpacityEnabled", 1);
    scene.write("cascade.stbi");

    // The two switches are set to opposite values, so a mix-up between colour and opacity would
    // show.
    StrataConfig::setOpacitySTBEnable(false);
    StrataConfig::setColorSTBEnable(true);
    engine::Node* loaded = loadLayout("cascade");
    ASSERT_NE(loaded, nullptr);
    engine::Node* child = loaded->getChildren()[0];
    EXPECT_TRUE(loaded->isCascadeColorEnabled());
    EXPECT_FALSE(loaded->isCascadeOpacityEnabled());
    EXPECT_TRUE(child->isCascadeColorEnabled());
    EXPECT_FALSE(child->isCascadeOpacityEnabled());
    // Child 1 has opacity cascading from its own property although the switch is off.
    EXPECT_TRUE(loaded->getChildren()[1]->isCascadeOpacityEnabled());

    // Without the switches a child cascades only what its parent cascades.
    StrataConfig::setColorSTBEnable(false);
    // The file has not changed since the first load, so the different result comes from the
    // switch.
    loaded = loadLayout("cascade");
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->getChildren()[0]->isCascadeColorEnabled());
    EXPECT_FALSE(loaded->getChildren()[0]->getChildren()[0]->isCascadeOpacityEnabled());
}

TEST_F(STBReaderTest, ALayoutsTimelineFollowsTheOlderSoundRules) {
    SceneFileBuilder scene;
    scene.root("Node");
    scene.write("timed.stbi");
    // The same bytes go out under both extensions, so the difference found below cannot come from
    // the content.
    scene.write("timed.kelream");
    engine::Node* layout = loadLayout("timed");
    ASSERT_NE(layout, nullptr);
    // The timeline hangs on the root as its user object; the cast gives null if nothing, or
    // something else, is attached.
    auto* older = dynamic_cast<kelream::KELAnimationManager*>(layout->getUserObject());
    ASSERT_NE(older, nullptr);
    EXPECT_TRUE(older->isOlderLayout());
    engine::Node* own = load("timed.kelream");
    ASSERT_NE(own, nullptr);
    auto* ownTimeline = dynamic_cast<kelream::KELAnimationManager*>(own->getUserObject());
    ASSERT_NE(ownTimeline, nullptr);
    EXPECT_FALSE(ownTimeline->isOlderLayout());
}

TEST_F(STBReaderTest, EveryFilesTimelineRecordsItsLayoutNameAndItsAnimatedNodes) {
    SceneFileBuilder inner;
    inner.root("Node");
    inner.write("inner.stbi");
    SceneFileBuilder outer;
    KelreamInfo::Node* root = outer.root("Node");
    KelreamInfo::Node* placeholder = outer.child(root, "KELFile");
    // The sub-file is named without an extension, yet its timeline later reports "inner.stbi".
    outer.subFile(placeholder, "inner");
    KelreamInfo::Node* moving = outer.child(root, "Node");
    // The builder's pointers are schema records and not engine nodes, so the tag is what
    // identifies the moving node after loading.
    outer.integer(moving, "tag", 5);
    outer.sequence("show", 0, 1);
    outer.animate(moving, 0, "opacity", 5);
    outer.write("outer.stbi");

    engine::Node* loaded = loadLayout("outer");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getChildrenCount(), 2u);
    kelream::KELAnimationManager* timeline = kelream::KELAnimationManager::fromNode(loaded);
    // The embedded root stands where the placeholder was, as child 0, and has a timeline apart
    // from the outer one.
    kelream::KELAnimationManager* own = kelream::KELAnimationManager::fromNode(loaded->getChildren()[0]);
    ASSERT_TRUE(timeline && own);
    EXPECT_EQ(timeline->getSTBFileName(), "outer.stbi");
    EXPECT_EQ(own->getSTBFileName(), "inner.stbi");

    const auto sequences = timeline->getNodeSequences();
    // One entry is expected because just one node of the outer file is animated. The map leads
    // from node to sequence id to property name, and "opacity" is recorded although it has no
    // keyframes.
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_EQ(sequences.begin()->first->getTag(), 5);
    EXPECT_EQ(sequences.begin()->second.at(0).count("opacity"), 1u);
}

TEST_F(STBReaderTest, TheOlderLibraryBuildsTheOlderZoomingButton) {
    SceneFileBuilder scene;
    scene.child(scene.root("Node"), EXControlButtonLoader::kKeyword);
    scene.write("buttons.stbi");
    // This reader takes the layouts' own shared library instead of the fixture's, which does not
    // know the keyword.
    auto reader = engine::makeRef<STBReader>(STBReader::sharedNodeLoaderLibrary(), nullptr, nullptr, nullptr);
    engine::Node* loaded = reader->readNodeGraphFromFile("buttons");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<EXControlButton*>(loaded->getChildren()[0]), nullptr);
    // The scene files' own library has no such keyword.
    EXPECT_EQ(library->getNodeLoader(EXControlButtonLoader::kKeyword), nullptr);
}

}  // namespace
}  // namespace tembril::test
