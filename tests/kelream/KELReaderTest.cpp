// The reader: loading by name, damaged and hostile files, the byte cache, timelines on roots, autoplay, member
// assignment, custom properties, load notices and the keyframe shapes.
#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "engine/core/Ref.h"
#include "kelream/KELSequence.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

using kelream::KELAnimationManager;
using kelream::KELReader;

// Feeds the reader damaged, odd and well-formed files and checks the returned root, the timeline
// attached to it and the text on stderr. Files go through the fixture's load, which makes a fresh
// reader each time, while methods that need no file are called on a KELReader directly. File bytes
// outlive the reader that read them, so each file name belongs to one test. Loaded nodes come back
// unowned, which is why tests that compare or outlive them hold references.
class KELReaderTest : public ReaderFixture {};

// Returned as bytes instead of being written, so that a test can cut them short or store them
// under a name of its own.
std::string validScene() {
    SceneFileBuilder scene;
    scene.child(scene.root("Node"), "Node");
    return scene.bytes();
}

TEST_F(KELReaderTest, DamagedFilesGiveNullAndSayWhy) {
    const std::string valid = validScene();
    std::string wrongVersion;
    {
        SceneFileBuilder scene;
        // One above the 2 that the reader supports. The rest of the scene is well formed, so the
        // version alone must refuse the load.
        scene.file().set_version(3);
        scene.root("Node");
        wrongVersion = scene.bytes();
    }
    // Version 2, then a string-table entry holding a lone continuation byte.
    const std::string badText("\x08\x02\x12\x01\x80", 5);
    struct Case {
        // Names the case in a failure message and plays no part in the check itself.
        const char* what;
        std::string bytes;
        const char* log;
    };
    const Case cases[] = {
        {"empty", "", "Incompatible stbi file version (file: 0 reader: 2)"},
        {"wrong version", wrongVersion, "Incompatible stbi file version (file: 3 reader: 2)"},
        {"truncated", valid.substr(0, valid.size() - 1), ""},
        {"not UTF-8", badText, ""},
        {"garbage", std::string("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x07", 12), ""},
        {"version only", std::string("\x08\x02", 2), "no corresponding node loader for "},
    };
    for (const Case& c : cases) {
        // The case's index in the table makes the name. The reader keeps the bytes of a file it
        // has read, so a shared name would serve the first case's bytes to all later ones.
        const std::string name = std::string("damaged_") + std::to_string(&c - cases) + ".kelream";
        writeDataFile(name, c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(load(name), nullptr) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.log), std::string::npos) << c.what << ": " << log;
    }
}

// A file that cannot be found is treated like one without a version, hence the 0 in the message.
// The second pass makes sure that the first failure leaves nothing behind that changes the answer.
TEST_F(KELReaderTest, MissingFileReadsAsVersionZeroEveryTime) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(load("nowhere"), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("(file: 0 reader: 2)"), std::string::npos);
    }
    EXPECT_EQ(load(""), nullptr);
}

TEST_F(KELReaderTest, StringIndicesOutsideTheTableReadAsEmpty) {
    SceneFileBuilder scene;
    KelreamInfo::Node* root = scene.root("Node");
    // Replaces the string index of the child's class name with one far outside the table. The name
    // then reads as empty, no loader matches, and the child is left out, so the single child
    // counted below is the other one.
    scene.child(root, "Node")->set_keyword(999);
    KelreamInfo::Node* named = scene.child(root, "Node");
    named->set_memberassigntype(1);
    // An index below zero must be caught as well. The member name reads as empty, and the node
    // itself still has to be built.
    named->set_membername(-7);
    // Only the name of this property is broken; the node that carries it has to survive.
    scene.property(named, "tag", 6)->set_name(12345);
    scene.write("bad_index.kelream");

    testing::internal::CaptureStderr();
    engine::Node* loaded = load("bad_index");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getChildrenCount(), 1u);
    EXPECT_NE(log.find("no corresponding node loader for \n"), std::string::npos) << log;

    // A reader that has loaded nothing has an empty string table, so even index 0 is out of range.
    auto reader = engine::makeRef<KELReader>(library, nullptr, nullptr, nullptr);
    EXPECT_EQ(reader->readCachedString(0), "");
    EXPECT_EQ(reader->readCachedString(-1), "");
}

TEST_F(KELReaderTest, ALoaderThatMakesNoNodeCountsAsNoLoader) {
    class HollowLoader : public kelream::NodeLoader {
    protected:
        // The loader is registered, yet it delivers no node; the reader has to check this result
        // before using it.
        engine::Node* createNode(engine::Node*, KELReader*) override { return nullptr; }
    };
    library->registerNodeLoader("Hollow", engine::makeRef<HollowLoader>());
    SceneFileBuilder scene;
    KelreamInfo::Node* root = scene.root("Node");
    scene.child(root, "Node");
    // The Hollow node has a child of its own, and that subtree is dropped with it. The Node that
    // follows must still be read, which gives two children instead of three.
    scene.child(scene.child(root, "Hollow"), "Node");
    scene.child(root, "Node");
    scene.write("hollow.kelream");

    testing::internal::CaptureStderr();
    engine::Node* loaded = load("hollow");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no corresponding node loader for Hollow"),
              std::string::npos);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getChildrenCount(), 2u);

    SceneFileBuilder hollowRoot;
    // A root has no parent that could go on without it, so here the whole load gives null.
    hollowRoot.root("Hollow");
    hollowRoot.write("hollow_root.kelream");
    EXPECT_EQ(load("hollow_root"), nullptr);
}

TEST_F(KELReaderTest, NamesGetTheSuffixUnlessTheyEndWithIt) {
    writeDataFile("plain.kelream", validScene());
    // The suffix check is case-sensitive: upper.KELREAM does not count as ending with the suffix,
    // so the file looked up is upper.KELREAM.kelream.
    writeDataFile("upper.KELREAM.kelream", validScene());
    EXPECT_NE(load("plain"), nullptr);
    EXPECT_NE(load("plain.kelream"), nullptr);
    EXPECT_NE(load("upper.KELREAM"), nullptr);

    struct PathCase {
        std::string path, withoutExtension, lastComponent;
    };
    // Everything from the last dot on is cut, even when that dot sits in a folder name:
    // folder.v2/file becomes folder. In a/b.c/d.ccb the last dot is the one before ccb, so the
    // folder b.c stays whole.
    const PathCase cases[] = {
        {"a/b.c/d.ccb", "a/b.c/d", "d.ccb"},
        {"folder.v2/file", "folder", "file"},
        {"plain", "plain", "plain"},
        {"", "", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(KELReader::deletePathExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(KELReader::lastPathComponent(c.path), c.lastComponent) << c.path;
    }
    EXPECT_TRUE(KELReader::endsWith("x.kelream", ".kelream"));
    EXPECT_FALSE(KELReader::endsWith("x.KELREAM", ".kelream"));
    // A text shorter than the suffix must give false, without a comparison that starts before its
    // first character.
    EXPECT_FALSE(KELReader::endsWith("am", ".kelream"));
}

TEST_F(KELReaderTest, ACachedFileIsReadOnceAndEachLoadBuildsItsOwnTree) {
    SceneFileBuilder scene;
    scene.child(scene.root("Node"), "Node");
    scene.write("cached.kelream");
    // Both roots are held at the same time, so different addresses prove different nodes and not
    // one address used twice.
    engine::RefPtr<engine::Node> first = load("cached");
    // The bytes are kept for the run: a later change on storage is not seen.
    writeDataFile("cached.kelream", "not a scene");
    // Had storage been read again, the new text would not have loaded as a scene.
    engine::RefPtr<engine::Node> second = load("cached");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->getChildren()[0], second->getChildren()[0]);
    EXPECT_NE(KELAnimationManager::fromNode(first), KELAnimationManager::fromNode(second));
}

TEST_F(KELReaderTest, TheRootCarriesItsTimelineAndOtherNodesNothing) {
    SceneFileBuilder scene;
    KelreamInfo::Node* root = scene.root("Node");
    scene.child(scene.child(root, "Node"), "Node");
    // Sequences are found by id, not by position: intro is 4 and quiet is 5. The last argument of
    // quiet chains it to 4, while intro gives none and reads back as -1.
    KelreamInfo::Sequences* intro = scene.sequence("intro", 4, 1.5f);
    KelreamInfo::CallbackKeyframe* callback = intro->add_callbackkeyframes();
    callback->set_time(0.5f);
    callback->set_callbackname(scene.str("halfway"));
    callback->set_targettype(3);
    scene.sequence("quiet", 5, 2.0f, 4);
    scene.write("timeline.kelream");

    engine::Node* loaded = load("timeline");
    ASSERT_NE(loaded, nullptr);
    KELAnimationManager* timeline = KELAnimationManager::fromNode(loaded);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getRootNode(), loaded);
    EXPECT_EQ(timeline->getKELFileName(), "timeline.kelream");
    // A user object here would mean that a timeline had been attached to a node that is not the
    // root of a file.
    EXPECT_EQ(loaded->getChildren()[0]->getUserObject(), nullptr);
    EXPECT_EQ(loaded->getChildren()[0]->getChildren()[0]->getUserObject(), nullptr);

    ASSERT_EQ(timeline->getSequences().size(), 2u);
    kelream::KELSequence* first = timeline->getSequence(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "intro");
    EXPECT_FLOAT_EQ(first->getDuration(), 1.5f);
    EXPECT_EQ(first->getChainedSequenceId(), -1);
    ASSERT_NE(first->getCallbackChannel(), nullptr);
    // The value of a callback keyframe is a pair: the callback's name first, then its target type.
    const engine::Value& value = first->getCallbackChannel()->getKeyframes()[0]->getValue();
    EXPECT_EQ(value.asValueVector()[0].asString(), "halfway");
    EXPECT_EQ(value.asValueVector()[1].asInt(), 3);
    // A sequence without sound keyframes has no sound channel at all, not an empty one, so users
    // of the channel must expect null.
    EXPECT_EQ(first->getSoundChannel(), nullptr);
    EXPECT_EQ(timeline->getSequence(5)->getChainedSequenceId(), 4);
    EXPECT_EQ(timeline->getSequence(5)->getCallbackChannel(), nullptr);
    // -1 in the file: nothing plays.
    EXPECT_EQ(timeline->getRunningSequenceName(), nullptr);
}

TEST_F(KELReaderTest, ATimelineDoesNotKeepItsRootAlive) {
    writeDataFile("alone.kelream", validScene());
    // Weak, so that it can report the end of the root without delaying it. The timeline below is a
    // strong reference and survives the scope.
    engine::WeakPtr<engine::Node> root;
    engine::RefPtr<KELAnimationManager> timeline;
    {
        engine::RefPtr<engine::Node> loaded = load("alone");
        ASSERT_TRUE(loaded);
        root = loaded.get();
        timeline = KELAnimationManager::fromNode(loaded);
    }
    // Leaving the scope drops the test's own reference, but the pool still has one from the load.
    // Draining releases that too, so the root dies here unless the timeline holds it.
    engine::AutoreleasePool::current().drain();
    EXPECT_FALSE(root);
    ASSERT_TRUE(timeline);
    // The timeline has to lose its link when the root dies, or it would hand out a dangling
    // pointer.
    EXPECT_EQ(timeline->getRootNode(), nullptr);
}

TEST_F(KELReaderTest, TheAutoplaySequenceRunsBeforeTheCallerGetsTheRoot) {
    SceneFileBuilder scene;
    scene.root("Node");
    scene.sequence("intro", 0, 1.0f);
    // Id 0 is a real sequence; -1 is the value that means no autoplay.
    scene.file().set_autoplaysequenceid(0);
    scene.write("autoplay.kelream");
    engine::Node* loaded = load("autoplay");
    ASSERT_NE(loaded, nullptr);
    // This is null when nothing runs, so it is checked before the text comparison.
    const char* running = KELAnimationManager::fromNode(loaded)->getRunningSequenceName();
    ASSERT_NE(running, nullptr);
    EXPECT_STREQ(running, "intro");
}

TEST_F(KELReaderTest, MembersCustomPropertiesAndNoticesReachThoseWhoAsked) {
    SceneFileBuilder scene;
    KelreamInfo::Node* root = scene.root("Recording");
    KelreamInfo::Node* first = scene.child(root, "Node");
    scene.integer(first, "tag", 1);
    // Assign type 1 goes to the document root.
    scene.member(first, 1, "firstChild");
    KelreamInfo::Node* second = scene.child(root, "Recording");
    scene.integer(second, "tag", 2);
    // Assign type 2 goes to the owner passed to load, although the document root could take
    // members too.
    scene.member(second, 2, "forTheOwner");
    scene.check(second, "glows", true);
    scene.integer(root, "tag", 3);
    scene.write("members.kelream");

    engine::RefPtr<RecordingNode> owner = RecordingNode::create();
    OrderListener listener;
    auto* loaded = dynamic_cast<RecordingNode*>(load("members", owner, &listener));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->members.size(), 1u);
    EXPECT_EQ(loaded->members[0].first, "firstChild");
    EXPECT_EQ(loaded->members[0].second, loaded->getChildren()[0]);
    // The member name also becomes the name of the node.
    EXPECT_EQ(loaded->getChildren()[0]->getName(), "firstChild");
    ASSERT_EQ(owner->members.size(), 1u);
    EXPECT_EQ(owner->members[0].second, loaded->getChildren()[1]);

    auto* recording = dynamic_cast<RecordingNode*>(loaded->getChildren()[1]);
    ASSERT_NE(recording, nullptr);
    ASSERT_EQ(recording->customProperties.size(), 1u);
    EXPECT_EQ(recording->customProperties[0].first, "glows");
    EXPECT_TRUE(recording->customProperties[0].second.asBool());
    // Listeners hear of themselves; the reader's listener hears of the rest, children first.
    EXPECT_EQ(recording->loadedNotices, 1);
    EXPECT_EQ(loaded->loadedNotices, 1);
    // Just the plain child with tag 1 is reported here. The nodes tagged 2 and 3 are Recording
    // nodes and so listeners themselves, and each got its own notice instead.
    EXPECT_EQ(listener.tags, std::vector<int>{1});
}

TEST_F(KELReaderTest, KeyframesKeepTheShapeOfTheirPropertyType) {
    // Keyframes are read from the record alone, so this reader needs no file. The same record is
    // refilled for each case below.
    auto reader = engine::makeRef<KELReader>(library, nullptr, nullptr, nullptr);
    KelreamInfo::Keyframe record;
    record.set_time(0.25f);

    record.mutable_value()->set_intval(300);
    engine::RefPtr<kelream::KELKeyframe> byte = reader->readKeyframe(12, record);
    EXPECT_EQ(byte->getValue().getType(), engine::Value::Type::INTEGER);
    // Type 12 keeps the whole integer: 300 is not cut to eight bits.
    EXPECT_EQ(byte->getValue().asInt(), 300);
    EXPECT_FLOAT_EQ(byte->getTime(), 0.25f);

    record.mutable_value()->mutable_color3()->set_r(300);
    // Colour parts are cut to eight bits: 300 - 256 = 44.
    EXPECT_EQ(reader->readKeyframe(13, record)->getValue().asValueMap().at("r").asInt(), 44);

    record.mutable_value()->mutable_vec2()->set_x(3);
    record.mutable_value()->mutable_vec2()->set_y(4);
    const engine::ValueVector pair = reader->readKeyframe(0, record)->getValue().asValueVector();
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_FLOAT_EQ(pair[1].asFloat(), 4);

    record.mutable_value()->mutable_color4fvar()->set_r(1);
    // Type 14 gives a null value even though the record holds a colour.
    EXPECT_TRUE(reader->readKeyframe(14, record)->getValue().isNull());
    // A value of another member reads the wanted member's default.
    EXPECT_EQ(reader->readKeyframe(9, record)->getValue().asBool(), false);

    record.mutable_easing()->set_type(3);
    record.mutable_easing()->mutable_opt()->mutable_easing1fopt()->set_rate(2.5f);
    // Only the easing matters from here on. With type 3 the single rate becomes the first easing
    // number.
    EXPECT_FLOAT_EQ(reader->readKeyframe(5, record)->getEasingOpt()[0], 2.5f);
    record.mutable_easing()->set_type(35);
    record.mutable_easing()->mutable_opt()->mutable_easing4fopt()->set_y2(0.75f);
    engine::RefPtr<kelream::KELKeyframe> curve = reader->readKeyframe(5, record);
    EXPECT_EQ(curve->getEasingType(), 35);
    // With type 35 the options hold four numbers, and y2 is the last of them, at index 3.
    EXPECT_FLOAT_EQ(curve->getEasingOpt()[3], 0.75f);
}

}  // namespace
}  // namespace tembril::test
