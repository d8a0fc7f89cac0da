// Sub-files: the swap of placeholder and embedded root, forwarded extra properties, timelines of embedded files,
// and files that include themselves.
#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "kelream/KELFile.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "support/Frames.h"

namespace tembril::test {
namespace {

using kelream::KELAnimationManager;

// Each test writes small scene files that name one another, loads the outermost through the
// fixture and checks the node tree that comes back. A resolved sub-file shows up as its own root
// node, while an unresolved one stays in the tree as a KELFile node without a file node, so a
// dynamic_cast to KELFile tells the two apart. Inner files must be written before the outer one is
// loaded. Each file name belongs to one test, because the reader keeps a file's bytes for the
// whole run.
class KELReaderSubFileTest : public ReaderFixture {};

// The type number these files give rotation, rotationX and rotationY; the value then goes into
// floatval.
constexpr int kDegrees = 5;
// The type number for opacity, whose value goes into intval.
constexpr int kByte = 12;

TEST_F(KELReaderSubFileTest, TheEmbeddedRootTakesThePlaceholdersPlaceAndPlacement) {
    SceneFileBuilder inner;
    KelreamInfo::Node* innerRoot = inner.root("Node");
    // A tag of its own, so that the 7 expected later shows the placeholder's value winning over
    // this 100.
    inner.integer(innerRoot, "tag", 100);
    inner.child(innerRoot, "Node");
    inner.write("inner.kelream");

    SceneFileBuilder outer;
    KelreamInfo::Node* root = outer.root("Recording");
    KelreamInfo::Node* placeholder = outer.child(root, "KELFile");
    outer.position(placeholder, 10, 20);
    outer.property(placeholder, "rotation", kDegrees)->mutable_value()->set_floatval(45);
    outer.integer(placeholder, "tag", 7);
    // The anchor is the exception to the takeover: position, rotation and tag move to the embedded
    // root, but the 0.5, 0.5 set here must not, so a zero anchor is expected below.
    KelreamInfo::Vec2* anchor = outer.property(placeholder, "anchorPoint", 2)->mutable_value()->mutable_vec2();
    anchor->set_x(0.5f);
    anchor->set_y(0.5f);
    outer.subFile(placeholder, "inner.ccb");  // another extension reads the ".kelream" file
    // Assign type 1 hands the node to the document root, here the Recording node. It must receive
    // the embedded root, not the placeholder that declared the member.
    outer.member(placeholder, 1, "embedded");
    outer.child(placeholder, "Node");
    outer.write("outer.kelream");

    auto* loaded = dynamic_cast<RecordingNode*>(load("outer"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getChildrenCount(), 1u);
    engine::Node* embedded = loaded->getChildren()[0];
    EXPECT_EQ(dynamic_cast<kelream::KELFile*>(embedded), nullptr);
    EXPECT_EQ(embedded->getPosition(), engine::Vec2(10, 20));
    EXPECT_FLOAT_EQ(embedded->getRotation(), 45);
    EXPECT_EQ(embedded->getTag(), 7);
    EXPECT_EQ(embedded->getAnchorPoint(), engine::Vec2());
    // Its own child first, then the placeholder's.
    EXPECT_EQ(embedded->getChildrenCount(), 2u);
    ASSERT_EQ(loaded->members.size(), 1u);
    EXPECT_EQ(loaded->members[0].second, embedded);

    // The embedded root has a timeline of its own, bound to itself and separate from the outer
    // root's.
    KELAnimationManager* own = KELAnimationManager::fromNode(embedded);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, KELAnimationManager::fromNode(loaded));
    EXPECT_EQ(own->getKELFileName(), "inner.kelream");
    EXPECT_EQ(own->getRootNode(), embedded);
}

TEST_F(KELReaderSubFileTest, OnlyExposedExtraPropertiesReachTheEmbeddedRoot) {
    SceneFileBuilder inner;
    KelreamInfo::Node* innerRoot = inner.root("Node");
    // Extra properties on an inner file's root name what an outer file may override. Here that is
    // opacity and rotationY.
    inner.extra(innerRoot, "opacity", kByte)->mutable_value()->set_intval(255);
    inner.extra(innerRoot, "rotationY", kDegrees)->mutable_value()->set_floatval(0);
    inner.write("exposing.kelream");
    SceneFileBuilder silent;
    silent.root("Node");
    silent.write("silent.kelream");

    SceneFileBuilder outer;
    KelreamInfo::Node* root = outer.root("Node");
    // Both placeholders carry the same two overrides, so a difference between the results comes
    // from the inner files alone.
    for (const char* file : {"exposing", "silent"}) {
        KelreamInfo::Node* placeholder = outer.child(root, "KELFile");
        outer.subFile(placeholder, file);
        outer.extra(placeholder, "rotationX", kDegrees)->mutable_value()->set_floatval(30);
        outer.extra(placeholder, "opacity", kByte)->mutable_value()->set_intval(100);
    }
    outer.write("overrides.kelream");

    engine::Node* loaded = load("overrides");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getChildrenCount(), 2u);
    engine::Node* exposing = loaded->getChildren()[0];
    EXPECT_EQ(exposing->getOpacity(), 100);
    // The inner file exposes rotationY but not rotationX, so the 30 is dropped.
    EXPECT_FLOAT_EQ(exposing->getRotationSkewX(), 0);
    engine::Node* silentRoot = loaded->getChildren()[1];
    // This file exposes nothing, so the 100 is ignored and the opacity stays at 255.
    EXPECT_EQ(silentRoot->getOpacity(), 255);
    // The name lists are gone after the load: file roots carry their timelines.
    EXPECT_NE(KELAnimationManager::fromNode(exposing), nullptr);
}

// A file that turns up again inside its own chain of sub-files has to be refused, or the load
// would recurse without end. Only the include fails; the file around it still loads.
TEST_F(KELReaderSubFileTest, AFileThatIncludesItselfFailsLikeAMissingOne) {
    SceneFileBuilder self;
    KelreamInfo::Node* root = self.root("Node");
    KelreamInfo::Node* placeholder = self.child(root, "KELFile");
    self.subFile(placeholder, "self.kelream");
    self.integer(placeholder, "tag", 5);
    self.write("self.kelream");

    // Two files naming each other.
    SceneFileBuilder ping, pong;
    ping.subFile(ping.child(ping.root("Node"), "KELFile"), "pong");
    pong.subFile(pong.child(pong.root("Node"), "KELFile"), "ping");
    ping.write("ping.kelream");
    pong.write("pong.kelream");

    testing::internal::CaptureStderr();
    engine::Node* loaded = load("self");
    engine::Node* pinged = load("ping");
    // Taken before the ASSERTs: a failed ASSERT leaves the test, and a capture left open would
    // break the next one that starts.
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getChildrenCount(), 1u);
    auto* empty = dynamic_cast<kelream::KELFile*>(loaded->getChildren()[0]);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTag(), 5);
    EXPECT_EQ(empty->getKELFileNode(), nullptr);
    EXPECT_NE(log.find("self.kelream includes itself"), std::string::npos) << log;
    // The check covers the whole chain, not just a file naming itself: ping loads pong, and pong's
    // request for ping is refused.
    EXPECT_NE(log.find("ping.kelream includes itself"), std::string::npos) << log;

    // ping -> pong's root -> an empty placeholder where ping would come again.
    ASSERT_NE(pinged, nullptr);
    ASSERT_EQ(pinged->getChildrenCount(), 1u);
    engine::Node* pongRoot = pinged->getChildren()[0];
    EXPECT_EQ(dynamic_cast<kelream::KELFile*>(pongRoot), nullptr);
    ASSERT_EQ(pongRoot->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<kelream::KELFile*>(pongRoot->getChildren()[0]), nullptr);
}

// Seventeen files, each embedding the next: sixteen are read, the sixteenth keeps an empty placeholder.
TEST_F(KELReaderSubFileTest, SubFilesNestAtMostSixteenDeep) {
    // The files are deep0 to deep16. The limit of sixteen counts the outermost, so deep15 is the
    // last one read and its request for deep16 is refused.
    constexpr int kFiles = 17;
    for (int level = 0; level < kFiles; ++level) {
        SceneFileBuilder file;
        KelreamInfo::Node* root = file.root("Node");
        if (level + 1 < kFiles) {
            KelreamInfo::Node* placeholder = file.child(root, "KELFile");
            file.subFile(placeholder, "deep" + std::to_string(level + 1));
            file.integer(placeholder, "tag", level + 1);  // the embedded root takes the placeholder's tag
        }
        file.write("deep" + std::to_string(level) + ".kelream");
    }
    testing::internal::CaptureStderr();
    engine::Node* node = load("deep0");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(node, nullptr);
    // The root of deep0 is level 1. Each step enters the root of the next file, whose tag equals
    // the number of files above it: 1 for deep1, 15 for deep15, which leaves levels at 16.
    int levels = 1;
    while (node->getChildrenCount() == 1 && !dynamic_cast<kelream::KELFile*>(node->getChildren()[0])) {
        node = node->getChildren()[0];
        EXPECT_EQ(node->getTag(), levels);
        ++levels;
    }
    EXPECT_EQ(levels, 16);
    ASSERT_EQ(node->getChildrenCount(), 1u);
    // The cast cannot give null here: with exactly one child, the loop stops only when that child
    // is a KELFile.
    EXPECT_EQ(dynamic_cast<kelream::KELFile*>(node->getChildren()[0])->getKELFileNode(), nullptr);
    EXPECT_NE(log.find("deep16.kelream would nest sub-files deeper than 16"), std::string::npos) << log;
}

TEST_F(KELReaderSubFileTest, APlaceholderRootLeavesTheTimelineOnTheEmbeddedRoot) {
    SceneFileBuilder inner;
    inner.root("Node");
    // Both files use sequence id 0 and autoplay it, so the names spin and show are what tell the
    // two timelines apart.
    inner.sequence("spin", 0, 0.5f);
    inner.file().set_autoplaysequenceid(0);
    inner.write("spinner.kelream");

    SceneFileBuilder outer;
    outer.subFile(outer.root("KELFile"), "spinner");
    outer.sequence("show", 0, 0.25f);
    outer.file().set_autoplaysequenceid(0);
    outer.write("wrapped.kelream");

    engine::RefPtr<engine::Node> loaded = load("wrapped");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(dynamic_cast<kelream::KELFile*>(loaded.get()), nullptr);
    // The test holds references to both the root and the timeline, so they outlast the frames run
    // below.
    engine::RefPtr<KELAnimationManager> timeline = KELAnimationManager::fromNode(loaded);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->getRootNode(), loaded.get());
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    scene->addChild(loaded);
    // The dropped placeholder goes at the end of the frame; the timeline still plays on the embedded root.
    runFrames(3);
    EXPECT_EQ(timeline->getRootNode(), loaded.get());
    timeline->runAnimationsForSequenceNamed("show");
    // These frames have to cover the quarter second of show, or it would not count as completed.
    runFrames(30);
    EXPECT_EQ(timeline->getLastCompletedSequenceName(), "show");
}

}  // namespace
}  // namespace tembril::test
