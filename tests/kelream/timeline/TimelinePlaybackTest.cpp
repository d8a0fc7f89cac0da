// Playing sequences: stops, completions, chains, the notices they give and the faults around them.
#include <gtest/gtest.h>

#include "TimelineFixture.h"
#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Integer.h"
#include "engine/render/StrataConfig.h"
#include "kelream/KELReaderInterfaces.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

using kelream::AnimationCompleteType;

// Checks what a timeline does when its sequences are run, stopped, chained and finished, by
// stepping a scene frame by frame and comparing the notices it gives with expected lists.
// PlaybackTest puts one node with two sequences on the fixture's timeline; a test starts a run,
// usually calls frame(0) and then play() to pass time, and reads the node's state. Notices arrive
// two ways: through the callback given with a run, noted here as tag and number, and through the
// delegate's record. Further tests cover lifetimes, speed, callback and sound channels, and
// lookups. The sound tests change static settings and put them back at their end.
struct Report {
    std::vector<std::string> notes;
    // The returned callback writes through `this`, so the Report must outlive the runs that hold
    // it. The number is the enum's value: in these tests 0 comes when a chained sequence follows,
    // 1 when a run ends without one and 2 when it is stopped, so callback("a") on a stopped run
    // notes "a:2".
    kelream::AnimationCompleteCallback callback(const std::string& tag) {
        return [this, tag](engine::Node*, AnimationCompleteType type) {
            notes.push_back(tag + ":" + std::to_string(static_cast<int>(type)));
        };
    }
};

class PlaybackTest : public TimelineTest {
protected:
    void SetUp() override {
        TimelineTest::SetUp();
        // The delegate is a member of the test, so it still exists when TearDown lets go of the
        // timeline.
        timeline->setDelegate(&delegate);
        node = engine::Node::create();
        root->addChild(node);
        // "in" moves x from 0 to 100 over a second; "out" animates only the rotation.
        addSequence("in", 0, 1);
        addSequence("out", 1, 0.5f);
        animate(node, 0, track("position", {keyframe(0, pair(0, 0)), keyframe(1, pair(100, 0))}));
        animate(node, 1, track("rotation", {keyframe(0, engine::Value(90.0f)), keyframe(0.5f, engine::Value(0.0f))}));
        // The base position (7, 8) and the base rotation 45 differ from the keyframe values next
        // to them, so a test can tell a property put back to its base from one showing a keyframe.
        timeline->setBaseValue(engine::Value(engine::ValueVector{engine::Value(7.0f), engine::Value(8.0f),
                                                                 engine::Value(0), engine::Value(0), engine::Value(0)}),
                               node, "position");
        timeline->setBaseValue(engine::Value(45.0f), node, "rotation");
    }

    RecordingDelegate delegate;
    engine::Node* node = nullptr;
    Report report;
};

// A second run of the same sequence first ends the one in progress: its callback hears 2
// (stopped), the delegate hears the name, and x is back at the first keyframe's 0 before another
// frame is stepped.
TEST_F(PlaybackTest, RunningAgainReportsAStopAndRestartsFromTheFirstFrame) {
    timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, report.callback("a"));
    // The zero-length frame gives the new actions a step without passing time. The 30 frames of
    // play(0.5f) then bring x to about 50; one frame moves it by 100/60, or 1.67, which the
    // tolerance of 2 covers.
    frame(0);
    play(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 2);
    timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, report.callback("b"));
    EXPECT_EQ(report.notes, (std::vector<std::string>{"a:2"}));
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"stopped:in"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_STREQ(timeline->getRunningSequenceName(), "in");
}

// Starting a sequence sets both properties at once, without a frame: an animated one takes its
// first keyframe, and one animated only by the other sequence takes its base value. So "out" gives
// rotation 90 and position (7, 8), and "in" gives rotation 45 and position (0, 0).
TEST_F(PlaybackTest, APropertyOfAnotherSequenceGoesBackToItsBaseValue) {
    timeline->runAnimationsForSequenceNamed("out");
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getPosition(), engine::Vec2(7, 8));
    timeline->runAnimationsForSequenceNamed("in");
    EXPECT_FLOAT_EQ(node->getRotation(), 45);
    EXPECT_EQ(node->getPosition(), engine::Vec2(0, 0));
}

TEST_F(PlaybackTest, ChainedSequencesReportInOrder) {
    // Index 0 is "in", added first by SetUp, while the 1 is the id of "out".
    timeline->getSequences()[0]->setChainedSequenceId(1);
    timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, report.callback("cb"));
    frame(0);
    // The two sequences last 1 and 0.5 seconds, so 1.6 seconds carry the chain past its end.
    play(1.6f);
    // The one callback is carried along the chain: it hears 0 when "in" hands over to "out" and 1
    // when "out" ends. The delegate hears "next" before "completed" for the sequence that hands
    // over.
    EXPECT_EQ(report.notes, (std::vector<std::string>{"cb:0", "cb:1"}));
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"next:in", "completed:in", "completed:out"}));
    EXPECT_EQ(timeline->getRunningSequenceName(), nullptr);
    EXPECT_EQ(timeline->getLastCompletedSequenceName(), "out");
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
}

// With no sequence of id 42 to follow, the callback must get 1 rather than 0 and the delegate no
// "next" notice, since a listener would otherwise wait for a sequence that never starts.
TEST_F(PlaybackTest, AnUnknownChainedIdEndsLikeNoChain) {
    timeline->getSequences()[0]->setChainedSequenceId(42);
    timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, report.callback("cb"));
    frame(0);
    play(1.2f);
    EXPECT_EQ(report.notes, (std::vector<std::string>{"cb:1"}));
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"completed:in"}));
}

// Only ids 0 and 1 exist, so these requests must be turned down before the present run is stopped.
// The "bad" callback hears nothing, and "in" still reaches its normal end with its own callback.
TEST_F(PlaybackTest, AnUnknownIdLeavesTheRunningSequenceAlone) {
    timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, report.callback("cb"));
    for (int id : {-1, 2, 99})
        timeline->runAnimationsForSequenceIdTweenDuration(id, 0, report.callback("bad"));
    timeline->runAnimationsForSequenceNamed("missing");
    EXPECT_TRUE(report.notes.empty());
    EXPECT_STREQ(timeline->getRunningSequenceName(), "in");
    frame(0);
    play(1.1f);
    EXPECT_EQ(report.notes, (std::vector<std::string>{"cb:1"}));
}

TEST_F(PlaybackTest, AStopNoticeThatStartsASequenceEndsAndLeavesNoStaleCompletion) {
    int stops = 0;
    // The callback refers to itself by reference, so `restart` has to stay in scope as long as a
    // run may still call it.
    kelream::AnimationCompleteCallback restart = [&](engine::Node*, AnimationCompleteType type) {
        if (type != AnimationCompleteType::Stopped) return;
        // Without the fix this re-entered the stop of the very run it was told about, without end.
        if (++stops > 3) FAIL() << "the stop notice recursed";
        // This starts a run from inside the stop of another. The outer request for "in" is still
        // under way and goes on when this returns, so it has the last word and "in" ends up
        // running, not "out".
        timeline->runAnimationsForSequenceNamedTweenDuration("out", 0, restart);
    };
    timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, restart);
    timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, report.callback("last"));
    // The nested "out" run carried the same callback, so a stop notice for it would have made the
    // count 2.
    EXPECT_EQ(stops, 1);
    EXPECT_STREQ(timeline->getRunningSequenceName(), "in");
    // Exactly one action under the root tag means that only the completion of the latest run is
    // waiting. One left from "out" would come due after 0.5 seconds, while "in" still has half its
    // second to go.
    EXPECT_EQ(root->getActionManager()->getActionsByTag(kelream::KELAnimationManager::kRootActionTag, root).size(), 1u);
    frame(0);
    play(1.1f);
    EXPECT_EQ(report.notes, (std::vector<std::string>{"last:1"}));
}

// An end listener that starts a run of its own used to keep it, and the chained sequence never played.
TEST_F(PlaybackTest, TheChainedSequencePlaysEvenWhenAnEndListenerStartedARun) {
    timeline->getSequences()[0]->setChainedSequenceId(1);  // "in" chains to "out"
    int listened = 0;
    // The first notice comes as "in" ends with its chain still to start. The listener's own run
    // does not make this callback hear a stop, so the finished run no longer counts as running at
    // that point.
    kelream::AnimationCompleteCallback first = [&](engine::Node*, AnimationCompleteType type) {
        report.notes.push_back("first:" + std::to_string(static_cast<int>(type)));
        // Only the first notice starts a run; the later one, from the end of "out", is just noted.
        if (listened++ == 0) timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, report.callback("own"));
    };
    timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, first);
    frame(0);
    // After 63 frames "in" has ended at frame 60 and "out" is 3 frames into its 30. The next 30
    // frames take it past its end.
    play(1.05f);
    // The listener's run is stopped by the chain and told so; the chain keeps the callback of its run.
    EXPECT_EQ(report.notes, (std::vector<std::string>{"first:0", "own:2"}));
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"next:in", "completed:in", "stopped:in"}));
    EXPECT_STREQ(timeline->getRunningSequenceName(), "out");
    play(0.5f);
    EXPECT_EQ(report.notes, (std::vector<std::string>{"first:0", "own:2", "first:1"}));
    EXPECT_EQ(timeline->getLastCompletedSequenceName(), "out");
}

/// A layer that is its own timeline's delegate and takes itself off the scene when a sequence ends.
class ClosingLayer : public engine::Node, public kelream::KELAnimationManagerDelegate {
public:
    // Gives up the scene's hold on the layer while the timeline the layer carries is still
    // delivering this notice, so both can lose their last holder in the middle of the call.
    void completedAnimationSequenceNamed(const char*) override { removeFromParent(); }
};

TEST_F(PlaybackTest, ADelegateThatRemovesItsLayerOnCompletionIsSafe) {
    // Counted after SetUp, so the fixture's own objects are part of the number that must be
    // reached again.
    const size_t before = engine::Ref::liveObjectCount();
    {
        // Done by hand what a create() would do: the pool takes over the reference from `new`, and
        // the scene holds the layer once it is added.
        auto* layer = new ClosingLayer();
        layer->init();
        layer->autorelease();
        scene->addChild(layer);
        kelream::KELAnimationManager* own = kelream::KELAnimationManager::create();
        layer->setUserObject(own);
        own->setRootNode(layer);
        own->setDelegate(layer);
        engine::RefPtr<kelream::KELSequence> close = kelream::KELSequence::create();
        close->setName("closeAni");
        close->setSequenceId(0);
        close->setDuration(0.1f);
        close->setChainedSequenceId(-1);
        own->getSequences().push_back(close);
        own->runAnimationsForSequenceNamed("closeAni");
    }
    frame(0);
    // Draining before the 0.1 second sequence ends leaves no pool reference to keep the layer
    // alive, so its removal during the notice is a real test of the lifetime.
    engine::AutoreleasePool::current().drain();
    play(0.3f);
    engine::AutoreleasePool::current().drain();
    // A layer, timeline or sequence kept by a leftover reference would raise this count.
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST_F(PlaybackTest, AFreedAnimatedNodeIsSkipped) {
    node->removeFromParent();
    // The pointer is cleared because the drain below frees the node; `pending` still has the old
    // address as a key.
    node = nullptr;
    engine::AutoreleasePool::current().drain();
    // Its records stay behind; under the address sanitizer touching them would show.
    timeline->runAnimationsForSequenceNamed("in");
    EXPECT_STREQ(timeline->getRunningSequenceName(), "in");
    // After this call no sequence counts as running, although "in" was; the freed node's records
    // for sequence 1 must be passed over here too.
    timeline->refreshStatusOnFirstFream(1, 0);
    EXPECT_EQ(timeline->getRunningSequenceName(), nullptr);
    frame(0);
    play(0.2f);
}

// The timeline keeps neither root nor owner alive and must report null for each once it is gone.
// The two closing calls have no expectation of their own: they must simply get through without a
// root.
TEST_F(PlaybackTest, ATimelineOutlivesItsRootAndOwnerWithoutTouchingThem) {
    engine::RefPtr<kelream::KELAnimationManager> kept = timeline;
    // Only the autorelease pool holds this owner, so the drain below frees it.
    engine::Ref* owner = engine::Node::create();
    kept->setOwner(owner);
    kept->runAnimationsForSequenceNamed("in");
    root->removeFromParent();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(kept->getRootNode(), nullptr);
    EXPECT_EQ(kept->getOwner(), nullptr);
    kept->runAnimationsForSequenceNamed("out");
    kept->updateSpeed(2);
}

// At speed 2 the one-second position track is done after half a second, so x is already 100, but
// the completion keeps to the sequence's duration and comes only after a full second.
TEST_F(PlaybackTest, SpeedChangesTheTracksButNotTheCompletion) {
    timeline->runAnimationsForSequenceNamedTweenDuration("in", 0, report.callback("cb"));
    timeline->updateSpeed(2);
    frame(0);
    play(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 0.01);
    EXPECT_TRUE(report.notes.empty());
    play(0.55f);
    EXPECT_EQ(report.notes, (std::vector<std::string>{"cb:1"}));
}

TEST_F(PlaybackTest, RootChannelsRunOnTheRootWithTheirOwnTag) {
    auto rootActions = [&] {
        return root->getActionManager()->getActionsByTag(kelream::KELAnimationManager::kRootActionTag, root).size();
    };
    timeline->runAnimationsForSequenceNamed("in");
    EXPECT_EQ(rootActions(), 1u);
    EXPECT_EQ(node->getActionManager()->getActionsByTag(kelream::KELAnimationManager::kTrackTag, node).size(), 1u);

    // A channel's track has no property name. A sound key holds the file followed by three floats;
    // a callback key holds a name and a number for its kind.
    kelream::KELSequenceProperty* sounds =
        track("", {keyframe(0.2f, engine::Value(engine::ValueVector{engine::Value("tap.ogg"), engine::Value(1.0f),
                                                                    engine::Value(0.0f), engine::Value(0.0f)}))});
    kelream::KELSequenceProperty* calls =
        track("", {keyframe(0.1f, engine::Value(engine::ValueVector{engine::Value("shine"), engine::Value(3)}))});
    timeline->getSequences()[1]->setSoundChannel(sounds);
    timeline->getSequences()[1]->setCallbackChannel(calls);
    timeline->runAnimationsForSequenceNamed("out");
    // One action for the completion and one for each of the two channels. The completion action of
    // "in" is gone, or there would be four.
    EXPECT_EQ(rootActions(), 3u);
}

/// A root that resolves callback names to its own member calls.
class ResolvingRoot : public engine::Node, public kelream::KELSelectorResolver {
public:
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref*, const char*) override { return {}; }
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref*, const char*) override { return {}; }
    // An empty handler tells the timeline that the name is not resolved here. The handler for
    // "known" keeps `this`, so it must not be called after this object is gone.
    kelream::CallFuncHandler onResolveKELSTCallFuncSelector(engine::Ref*, const char* name) override {
        if (std::string(name) != "known") return {};
        return [this](engine::Node* on) { calls.push_back({on, std::to_string(static_cast<int>(1000 * elapsed))}); };
    }
    std::vector<std::pair<engine::Node*, std::string>> calls;
    float elapsed = 0;
};

TEST_F(PlaybackTest, CallbackKeyframesReachTheRootTheOwnerAndTheEventChannel) {
    auto* resolving = new ResolvingRoot();
    resolving->init();
    resolving->autorelease();
    scene->addChild(resolving);
    auto* owner = new ResolvingRoot();
    owner->init();
    // Once `heldOwner` has its reference, the one from `new` is given back, leaving `heldOwner` to
    // keep the owner alive for the test.
    engine::RefPtr<engine::Ref> heldOwner(owner);
    owner->release();
    timeline->setRootNode(resolving);
    timeline->setOwner(owner);

    // The kind chooses who is called: 1 the root, 2 the owner, 3 the event channel.
    auto call = [](float time, const char* name, int kind) {
        return keyframe(time, engine::Value(engine::ValueVector{engine::Value(name), engine::Value(kind)}));
    };
    // An unresolved name and an unknown kind are skipped, yet their delays still count.
    timeline->getSequences()[0]->setCallbackChannel(
        track("", {call(0.1f, "unknown", 1), call(0.2f, "known", 7), call(0.3f, "known", 1), call(0.4f, "known", 2),
                   call(0.5f, "ping", 3)}));
    std::vector<std::string> events;
    director->getEventDispatcher()->addCustomEventListener(
        kelream::KELAnimationManager::kCallbackEventName, [&](engine::EventCustom* event) {
            if (const std::string* name = event->payload<std::string>()) events.push_back(*name);
        });
    timeline->runAnimationsForSequenceNamed("in");
    frame(0);
    // At 0.35 seconds only the key at 0.3 has reached a handler. Had the delays of the two skipped
    // keys been dropped, the later keys would have come too early and the owner would already have
    // a call.
    play(0.35f);
    ASSERT_EQ(resolving->calls.size(), 1u);
    EXPECT_EQ(resolving->calls[0].first, resolving);
    EXPECT_TRUE(owner->calls.empty());
    play(0.1f);
    ASSERT_EQ(owner->calls.size(), 1u);
    // The owner's handler is given the root node, not the owner.
    EXPECT_EQ(owner->calls[0].first, resolving);
    EXPECT_TRUE(events.empty());
    play(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"ping"}));
}

}  // namespace
}  // namespace tembril::test

namespace tembril::test {
namespace {

// A search by name stops at the first match, id 0 with duration 1, while the second "in" can still
// be reached by its id 5. Names are case-sensitive; an unknown one gives id -1 and duration 0.
TEST_F(PlaybackTest, TheFirstOfTwoSequencesWithOneNameIsFound) {
    addSequence("in", 5, 3);
    EXPECT_EQ(timeline->getSequenceId("in"), 0);
    EXPECT_FLOAT_EQ(timeline->getSequenceDuration("in"), 1);
    EXPECT_EQ(timeline->getSequence(5)->getDuration(), 3);
    EXPECT_EQ(timeline->getSequenceId("IN"), -1);
    EXPECT_FLOAT_EQ(timeline->getSequenceDuration("missing"), 0);
}

TEST_F(PlaybackTest, AnimationsMoveFromAPlaceholderToTheNodeThatReplacesIt) {
    engine::Node* replacement = engine::Node::create();
    root->addChild(replacement);
    timeline->moveAnimationsFromNode(node, replacement);
    // Base values and tracks both leave the old node. Running "out" then turns only the
    // replacement, and the old node stays at 0 instead of going to 90 or to its former base of 45.
    EXPECT_TRUE(timeline->getBaseValue(node, "rotation").isNull());
    EXPECT_FLOAT_EQ(timeline->getBaseValue(replacement, "rotation").asFloat(), 45);
    timeline->runAnimationsForSequenceNamed("out");
    EXPECT_FLOAT_EQ(replacement->getRotation(), 90);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
}

TEST_F(PlaybackTest, OneNodesTracksComeAsOneActionShiftedByAnOffset) {
    // The root has no tracks in "in", so there is no action to give.
    EXPECT_EQ(timeline->getNodeAniByName("in", root, engine::Vec2()), nullptr);
    engine::Action* action = timeline->getNodeAniByName("in", node, engine::Vec2(10, 20));
    ASSERT_NE(action, nullptr);
    // The action is only built, not started; the caller runs it. The offset is added to the
    // keyframes, so x goes from 10 to 110 and y stays at 20.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->runAction(action);
    frame(0);
    play(1.05f);
    EXPECT_EQ(node->getPosition(), engine::Vec2(110, 20));
}

}  // namespace
}  // namespace tembril::test

namespace tembril::test {
namespace {

TEST_F(PlaybackTest, SoundKeyframesPlayOnlyWhileSceneSoundsAreOn) {
    const std::string sound = assetsDir() + "/res/sounds/tap.ogg";
    timeline->getSequences()[0]->setSoundChannel(
        track("", {keyframe(0.1f, engine::Value(engine::ValueVector{engine::Value(sound), engine::Value(1.0f),
                                                                    engine::Value(0.0f), engine::Value(0.0f)}))}));
    for (bool on : {false, true}) {
        // Clears what an earlier round may have left playing, so the count below belongs to this
        // round alone.
        engine::AudioEngine::stopAll();
        engine::StrataConfig::setSTBAudioEnable(on);
        timeline->runAnimationsForSequenceNamed("in");
        frame(0);
        // The key lies at 0.1 seconds, so by 0.15 the sound has had its turn whether or not it was
        // allowed to play.
        play(0.15f);
        EXPECT_EQ(engine::AudioEngine::getPlayingAudioCount(), on ? 1 : 0) << on;
    }
    engine::AudioEngine::stopAll();
    // The switch is static and would otherwise stay on for later tests.
    engine::StrataConfig::setSTBAudioEnable(false);
}

}  // namespace
}  // namespace tembril::test

namespace tembril::test {
namespace {

// An older layout's sound: the engine's prefix goes in front of the name, and the play is announced with its id
// (a failed one too) only while that switch is on; with scene sounds off nothing plays or is announced.
TEST_F(PlaybackTest, AnOlderLayoutsSoundTakesThePrefixAndAnnouncesItsPlay) {
    timeline->setOlderLayout(true);
    engine::StrataConfig::setStbEfxPrefix(assetsDir() + "res/");
    std::vector<int> announced;
    // Only the address matters: it is the key under which the observer is added and later removed.
    int listener = 0;
    engine::NotificationCenter::instance().addObserver(&listener, "STB_PLAY_SOUND", [&](engine::Ref* object) {
        auto* id = dynamic_cast<engine::Integer*>(object);
        // -100 marks an announcement that carries no Integer, so it cannot pass the check for an
        // id of at least 1.
        announced.push_back(id ? id->getValue() : -100);
    });
    const auto playWith = [&](const std::string& file) {
        timeline->getSequences()[0]->setSoundChannel(
            track("", {keyframe(0.1f, engine::Value(engine::ValueVector{engine::Value(file), engine::Value(1.0f),
                                                                        engine::Value(0.0f), engine::Value(0.0f)}))}));
        // Sounds from the previous case are stopped first, or they would be counted with this one.
        engine::AudioEngine::stopAll();
        timeline->runAnimationsForSequenceNamed("in");
        frame(0);
        play(0.15f);
    };
    struct Case {
        bool sounds, announce;
        const char* file;
        int playing;
        size_t announcements;
    };
    const Case cases[] = {
        {true, false, "sounds/tap.ogg", 1, 0},
        {true, true, "sounds/tap.ogg", 1, 1},
        {true, true, "sounds/none.ogg", 0, 1},
        {false, true, "sounds/tap.ogg", 0, 0},
    };
    for (const Case& c : cases) {
        announced.clear();
        engine::StrataConfig::setSTBAudioEnable(c.sounds);
        engine::StrataConfig::setPushNotificationWhenSTBSoundPlayed(c.announce);
        playWith(c.file);
        EXPECT_EQ(engine::AudioEngine::getPlayingAudioCount(), c.playing) << c.file;
        ASSERT_EQ(announced.size(), c.announcements) << c.file;
        // A sound that plays is announced with an id of 1 or more, and the missing file with the
        // invalid id. Cases without an announcement have nothing to index.
        if (c.announcements && c.playing) {
            EXPECT_GE(announced[0], 1);
        } else if (c.announcements) {
            EXPECT_EQ(announced[0], engine::AudioEngine::INVALID_AUDIO_ID);
        }
    }
    // The observer writes to the local `announced`, so it must be gone before this function
    // returns.
    engine::NotificationCenter::instance().removeAllObservers(&listener);
    engine::AudioEngine::stopAll();
    engine::StrataConfig::setSTBAudioEnable(false);
    engine::StrataConfig::setPushNotificationWhenSTBSoundPlayed(false);
    engine::StrataConfig::setStbEfxPrefix("");
}

}  // namespace
}  // namespace tembril::test
