// Every animatable property, tweened between two keyframes and set at once, and the cases where a value or node
// does not fit its property.
#include <gtest/gtest.h>

#include <functional>

#include "TimelineFixture.h"
#include "effects/ParticleValueActions.h"
#include "effects/TovFrameActionSprite.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/actions/Action.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/ParticleSystemQuad.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "support/GLContext.h"

namespace tembril::test {
namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Reading = std::vector<float>;

// Checks what the timeline does to each animatable property of a node, mostly driven by one table.
// Each PropertyRow gives a node kind, two keyframe values, a way to read the property back and the
// readings expected halfway and at the end; one test plays the rows as tracks, another sets their
// end values directly. PropertyTest supplies the GL context, a one-second sequence "s" and nodes
// with base values. The remaining tests take single rules: steps against tweens, embedded
// timelines, position units, and values or nodes that do not fit.
enum class Kind { Plain, Sprite, FrameSprite, Particles, EngineParticles };

engine::Node* makeNode(Kind kind) {
    switch (kind) {
        case Kind::Plain: return engine::Node::create();
        case Kind::Sprite: return engine::Sprite::create();
        case Kind::FrameSprite: return TovFrameActionSprite::create();
        case Kind::Particles: return VexSTParticleSystemQuad::create();
        case Kind::EngineParticles: return engine::ParticleSystemQuad::create();
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

// Builds the shape the "color" track takes, a map with the keys r, g and b; a plain number is
// refused, as a later test shows.
Value color(int r, int g, int b) {
    return Value(ValueMap{{"r", Value(r)}, {"g", Value(g)}, {"b", Value(b)}});
}

// The two values become keyframes at 0 and 1 second. `read` must return as many numbers as
// `middle` and `end` hold, since expectReading compares the sizes first.
struct PropertyRow {
    std::string name;
    Kind kind;
    Value from, to;
    std::function<Reading(engine::Node*)> read;
    Reading middle, end;
    bool olderLayout = false;  // played by the timeline of a ".stbi" layout
};

// One reader serves both particle classes: the cast that fits the node fills the pair through the
// same Setting. A node of neither class reads {0, 0}, which does not match the expected {5, 10} or
// {10, 20}.
template <class Setting>
std::function<Reading(engine::Node*)> particleReading() {
    return [](engine::Node* node) {
        effects::ValuePair pair{};
        if (auto* own = dynamic_cast<VexSTParticleSystem*>(node)) pair = Setting::get(*own);
        if (auto* engineSystem = dynamic_cast<engine::ParticleSystem*>(node)) pair = Setting::get(*engineSystem);
        return Reading{pair[0], pair[1]};
    };
}

// Builds 38 rows: 10 for node and sprite properties, and 14 particle settings with two rows each.
// The frame index from 2 to 5 would be 3.5 halfway and is expected as 3, because fractions are cut
// off.
std::vector<PropertyRow> propertyRows() {
    auto pair = [](float x, float y) { return TimelineTest::pair(x, y); };
    std::vector<PropertyRow> rows = {
        {"rotation",
         Kind::Plain,
         Value(0.0f),
         Value(90.0f),
         [](engine::Node* n) { return Reading{n->getRotation()}; },
         {45},
         {90}},
        {"rotationX",
         Kind::Plain,
         Value(0.0f),
         Value(90.0f),
         [](engine::Node* n) { return Reading{n->getRotationSkewX()}; },
         {45},
         {90}},
        {"rotationY",
         Kind::Plain,
         Value(0.0f),
         Value(-90.0f),
         [](engine::Node* n) { return Reading{n->getRotationSkewY()}; },
         {-45},
         {-90}},
        {"opacity",
         Kind::Plain,
         Value(0),
         Value(200),
         [](engine::Node* n) { return Reading{float(n->getOpacity())}; },
         {100},
         {200}},
        {"color",
         Kind::Plain,
         color(0, 0, 0),
         color(200, 100, 50),
         [](engine::Node* n) {
             return Reading{float(n->getColor().r), float(n->getColor().g), float(n->getColor().b)};
         },
         {100, 50, 25},
         {200, 100, 50}},
        // Steps at the end of its segment.
        {"visible",
         Kind::Plain,
         Value(true),
         Value(false),
         [](engine::Node* n) { return Reading{float(n->isVisible())}; },
         {1},
         {0}},
        {"position",
         Kind::Plain,
         pair(0, 0),
         pair(100, 50),
         [](engine::Node* n) {
             return Reading{n->getPositionX(), n->getPositionY()};
         },
         {50, 25},
         {100, 50}},
        {"scale",
         Kind::Plain,
         pair(1, 1),
         pair(3, 2),
         [](engine::Node* n) {
             return Reading{n->getScaleX(), n->getScaleY()};
         },
         {2, 1.5f},
         {3, 2}},
        {"skew",
         Kind::Plain,
         pair(0, 0),
         pair(20, 10),
         [](engine::Node* n) {
             return Reading{n->getSkewX(), n->getSkewY()};
         },
         {10, 5},
         {20, 10}},
        {"frameIndex",
         Kind::FrameSprite,
         Value(2),
         Value(5),
         [](engine::Node* n) { return Reading{float(static_cast<TovFrameActionSprite*>(n)->getFrameIndex())}; },
         {3},
         {5}},
    };
    // The scene files move their own particle system; the older layouts move the engine's.
    auto particle = [&](const char* name, std::function<Reading(engine::Node*)> read) {
        // The two numbers move by different amounts, so a setting that swapped them or copied one
        // into both would be noticed. The second row runs the same values with the older layout
        // switched on.
        rows.push_back({name, Kind::Particles, pair(0, 0), pair(10, 20), read, {5, 10}, {10, 20}});
        rows.push_back({name, Kind::EngineParticles, pair(0, 0), pair(10, 20), read, {5, 10}, {10, 20}, true});
    };
    // Each track name is paired with the Setting that reads it back; a mismatch here would check
    // the wrong value.
    particle("posVar", particleReading<effects::PosVarSetting>());
    particle("gravity", particleReading<effects::GravitySetting>());
    particle("speed", particleReading<effects::SpeedSetting>());
    particle("life", particleReading<effects::LifeSetting>());
    particle("startSize", particleReading<effects::StartSizeSetting>());
    particle("endSize", particleReading<effects::EndSizeSetting>());
    particle("startSpin", particleReading<effects::StartSpinSetting>());
    particle("endSpin", particleReading<effects::EndSpinSetting>());
    particle("angle", particleReading<effects::AngleSetting>());
    particle("tangentialAccel", particleReading<effects::TangentialAccelSetting>());
    particle("radialAccel", particleReading<effects::RadialAccelSetting>());
    particle("startRadius", particleReading<effects::StartRadiusSetting>());
    particle("endRadius", particleReading<effects::EndRadiusSetting>());
    particle("rotatePerSecond", particleReading<effects::RotatePerSecondSetting>());
    return rows;
}

void expectReading(const Reading& actual, const Reading& expected, float tolerance, const std::string& what) {
    // A failed ASSERT leaves only this helper, which keeps the loop from reading past the shorter
    // list; the calling test goes on with its next row.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

class PropertyTest : public TimelineTest {
protected:
    void SetUp() override {
        // Comes before the base SetUp because nodes and textures need a working context. If it
        // fails, gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(gl.ok()) << gl.error();
        TimelineTest::SetUp();
        addSequence("s", 0, 1);
    }

    // The node is put under the root, which keeps it alive, and gets base values so that position
    // and scale have units to be read in.
    engine::Node* addNode(Kind kind) {
        engine::Node* node = makeNode(kind);
        root->addChild(node);
        // What the loaders record for animated positions and scales: bottom-left corner, points, scale type 0.
        timeline->setBaseValue(Value(ValueVector{Value(0.0f), Value(0.0f), Value(0), Value(0), Value(0)}), node,
                               "position");
        timeline->setBaseValue(Value(ValueVector{Value(1.0f), Value(1.0f), Value(0)}), node, "scale");
        return node;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the context is there
    // for as long as the scene and its nodes.
    GLContext gl{64, 64};
};

// The rows share one timeline and one sequence. Each row plays for 1.05 seconds, past the end of
// "s", so the next row does not start on top of a run in progress.
TEST_F(PropertyTest, EveryPropertyTweensBetweenTwoKeyframes) {
    for (const PropertyRow& row : propertyRows()) {
        SCOPED_TRACE(row.olderLayout ? "older layout" : "scene file");
        engine::Node* node = addNode(row.kind);
        // Set before the run starts, since the layout kind decides which particle class the tracks
        // can move.
        timeline->setOlderLayout(row.olderLayout);
        // animate() merges into what is recorded under a node's address. A new node may get the
        // address of one already freed, and would then inherit the earlier row's tracks.
        pending.clear();
        animate(node, 0, track(row.name, {keyframe(0, row.from), keyframe(1, row.to)}));
        timeline->runAnimationsForSequenceNamed("s");
        frame(0);
        play(0.5f);
        // The tolerance of 0.6 leaves room for whole-number properties such as opacity and color,
        // yet is less than one frame of the rotation track, which moves 90/60 or 1.5 degrees a
        // frame.
        expectReading(row.read(node), row.middle, 0.6f, row.name + " halfway");
        play(0.55f);
        expectReading(row.read(node), row.end, 0.01f, row.name + " at the end");
        node->removeFromParent();
    }
}

TEST_F(PropertyTest, EveryPropertyIsSetAtOnce) {
    for (const PropertyRow& row : propertyRows()) {
        SCOPED_TRACE(row.olderLayout ? "older layout" : "scene file");
        engine::Node* node = addNode(row.kind);
        timeline->setOlderLayout(row.olderLayout);
        // With a duration of 0 the value must be there when the call returns, so no frame is
        // stepped before reading.
        timeline->setAnimatedProperty(row.name, node, row.to, nullptr, 0);
        expectReading(row.read(node), row.end, 0.01f, row.name);
    }
}

// Rotation goes through the plain numbers from 350 down to 10, passing 180 halfway, and not the
// short way over 360.
TEST_F(PropertyTest, RotationTurnsStraightAndFrameIndicesAreTruncated) {
    engine::Node* node = addNode(Kind::Plain);
    auto* sprite = static_cast<TovFrameActionSprite*>(addNode(Kind::FrameSprite));
    animate(node, 0, track("rotation", {keyframe(0, Value(350.0f)), keyframe(1, Value(10.0f))}));
    animate(sprite, 0, track("frameIndex", {keyframe(0, Value(2)), keyframe(1, Value(5))}));
    timeline->runAnimationsForSequenceNamed("s");
    frame(0);
    play(0.3f);
    // After 0.3 seconds the index is 2 + 3 × 0.3 = 2.9, shown as 2; after 0.5 it is 3.5, shown as
    // 3. Rounding would give 3 and 4.
    EXPECT_EQ(sprite->getFrameIndex(), 2);
    play(0.2f);
    EXPECT_NEAR(node->getRotation(), 180, 0.5);
    EXPECT_EQ(sprite->getFrameIndex(), 3);
}

TEST_F(PropertyTest, VisibilityAndSpriteFramesChangeAtTheEndOfTheirSegment) {
    // Both frames share a texture and differ only in their rectangles, which is enough for
    // isFrameDisplayed to tell them apart.
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create();
    engine::RefPtr<engine::SpriteFrame> first =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 4, 4));
    engine::RefPtr<engine::SpriteFrame> second =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(4, 0, 4, 4));
    ASSERT_TRUE(first && second);
    auto* sprite = static_cast<engine::Sprite*>(addNode(Kind::Sprite));
    // A sprite frame travels as the keyframe's object, so the value itself stays empty.
    kelream::KELKeyframe* from = keyframe(0, Value());
    from->setObject(first);
    kelream::KELKeyframe* to = keyframe(1, Value());
    to->setObject(second);
    animate(sprite, 0, track("displayFrame", {from, to}));
    // The second call adds to the node's recorded tracks, so "displayFrame" is kept next to
    // "visible".
    animate(sprite, 0, track("visible", {keyframe(0, Value(true)), keyframe(1, Value(false))}));
    timeline->runAnimationsForSequenceNamed("s");
    // The first frame shows as soon as the run starts, before time passes.
    EXPECT_TRUE(sprite->isFrameDisplayed(first));
    frame(0);
    // At 0.95 seconds both properties must still have their first value: they do not blend and do
    // not switch midway. The next 0.1 seconds cross the end of the segment.
    play(0.95f);
    EXPECT_TRUE(sprite->isFrameDisplayed(first));
    EXPECT_TRUE(sprite->isVisible());
    play(0.1f);
    EXPECT_TRUE(sprite->isFrameDisplayed(second));
    EXPECT_FALSE(sprite->isVisible());
}

// The keyframe's value is the id of a sequence in the timeline the node carries as its user
// object, so 1 starts "shine" there while the outer "s" keeps running.
TEST_F(PropertyTest, AnAnimationKeyframePlaysTheSubFilesOwnSequence) {
    engine::Node* embedded = addNode(Kind::Plain);
    kelream::KELAnimationManager* own = kelream::KELAnimationManager::create();
    embedded->setUserObject(own);
    own->setRootNode(embedded);
    own->setAutoPlaySequenceId(-1);
    for (int id : {0, 1}) {
        engine::RefPtr<kelream::KELSequence> sequence = kelream::KELSequence::create();
        sequence->setName(id == 0 ? "idle" : "shine");
        sequence->setSequenceId(id);
        // Five seconds is far longer than the test plays, so a sequence that started would still
        // be running when its name is read.
        sequence->setDuration(5);
        sequence->setChainedSequenceId(-1);
        own->getSequences().push_back(sequence);
    }
    // One keyframe of "animation" still fires, at its own time.
    animate(embedded, 0, track("animation", {keyframe(0.5f, Value(1))}));
    timeline->runAnimationsForSequenceNamed("s");
    // The start of "s" must not fire the key early, even though it is the track's only one; it is
    // still silent at 0.45 seconds and has fired by 0.55.
    EXPECT_EQ(own->getRunningSequenceName(), nullptr);
    frame(0);
    play(0.45f);
    EXPECT_EQ(own->getRunningSequenceName(), nullptr);
    play(0.1f);
    EXPECT_STREQ(own->getRunningSequenceName(), "shine");

    // -1 stands for the sub-file's auto-play sequence, here none: its nodes go to their base values, nothing plays.
    timeline->setAnimatedProperty("animation", embedded, Value(-1), nullptr, 0);
    EXPECT_EQ(own->getRunningSequenceName(), nullptr);
}

// The timer does not draw the frame itself, so the change has to reach the sprite it wraps, both
// when set directly and when played as a track.
TEST_F(PropertyTest, AProgressTimerShowsAnAnimatedDisplayFrameOnItsSprite) {
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create();
    engine::RefPtr<engine::SpriteFrame> first =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 4, 4));
    engine::RefPtr<engine::SpriteFrame> second =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(4, 0, 4, 4));
    ASSERT_TRUE(first && second);
    auto* timer = engine::ProgressTimer::create(engine::Sprite::create());
    root->addChild(timer);
    // The sprite frame goes in the object argument, and the empty value is not used for this
    // property.
    timeline->setAnimatedProperty("displayFrame", timer, Value(), second.get(), 0);
    EXPECT_TRUE(timer->getSprite()->isFrameDisplayed(second));

    kelream::KELKeyframe* from = keyframe(0, Value());
    from->setObject(first);
    kelream::KELKeyframe* to = keyframe(1, Value());
    to->setObject(second);
    animate(timer, 0, track("displayFrame", {from, to}));
    timeline->runAnimationsForSequenceNamed("s");
    // The direct setting left the second frame showing, so seeing the first one here proves that
    // the run applied its first keyframe.
    EXPECT_TRUE(timer->getSprite()->isFrameDisplayed(first));
    frame(0);
    play(1.05f);
    EXPECT_TRUE(timer->getSprite()->isFrameDisplayed(second));
}

TEST_F(PropertyTest, ARootThatAnimatesItsOwnTimelinePlaysWithoutRecursing) {
    // The root carries the timeline that plays, as after a placeholder root's swap; its "animation" track names
    // that very timeline, first at once (the first frame) and then as a keyframe that restarts the sequence.
    animate(root, 0, track("animation", {keyframe(0, Value(0)), keyframe(0.2f, Value(-1))}));
    // Makes "s" the auto-play sequence, so the -1 in the second keyframe leads back to the
    // sequence that is playing.
    timeline->setAutoPlaySequenceId(0);
    timeline->setAnimatedProperty("animation", root, Value(0), nullptr, 0);
    timeline->refreshStatusOnFirstFream(0, 0);
    // Neither setting the property directly nor showing the first frame may start a run when the
    // timeline named is the one doing the work.
    EXPECT_EQ(timeline->getRunningSequenceName(), nullptr);
    timeline->runAnimationsForSequenceNamed("s");
    EXPECT_STREQ(timeline->getRunningSequenceName(), "s");
    // Plays past the key at 0.2 seconds, so the restart from inside the running sequence has
    // really taken place.
    play(0.5f);
    EXPECT_STREQ(timeline->getRunningSequenceName(), "s");
}

TEST_F(PropertyTest, PositionsFollowTheirBaseValuesUnitsAndCorner) {
    engine::Node* parent = addNode(Kind::Plain);
    // The percentages are taken from this size. From the top-right corner, 25% of 200 is 50,
    // giving x = 200 - 50 = 150, and 10% of 100 is 10, giving y = 100 - 10 = 90.
    parent->setContentSize(engine::Size(200, 100));
    engine::Node* node = engine::Node::create();
    parent->addChild(node);
    // Percent units from the top-right corner.
    timeline->setBaseValue(Value(ValueVector{Value(0.0f), Value(0.0f), Value(2), Value(2), Value(2)}), node,
                           "position");
    timeline->setAnimatedProperty("position", node, TimelineTest::pair(25, 10), nullptr, 0);
    EXPECT_EQ(node->getPosition(), engine::Vec2(150, 90));
    // Without a base value: bottom-left corner, in points.
    engine::Node* bare = engine::Node::create();
    parent->addChild(bare);
    timeline->setAnimatedProperty("position", bare, TimelineTest::pair(25, 10), nullptr, 0);
    EXPECT_EQ(bare->getPosition(), engine::Vec2(25, 10));
}

/// A snapshot of what a property could have changed on a node.
Reading snapshot(engine::Node* node) {
    // A mix of whole and fractional properties as floats, so that two states can be compared with
    // one ==.
    return {node->getPositionX(), node->getPositionY(),      node->getRotation(),      node->getScaleX(),
            node->getSkewX(),     float(node->getOpacity()), float(node->isVisible()), float(node->getColor().r)};
}

// Each case goes three ways to the property: set at once, tweened over 0.2 seconds and played as a
// two-key track. None may alter the node, whether the value has the wrong shape or the node is of
// the wrong kind.
TEST_F(PropertyTest, ValuesAndNodesThatDoNotFitChangeNothing) {
    struct Case {
        const char* name;
        Kind kind;
        Value value;
    };
    const Case cases[] = {
        {"frameIndex", Kind::Plain, Value(3)},              // not a frame sprite
        {"speed", Kind::Sprite, TimelineTest::pair(1, 2)},  // not a particle system
        {"displayFrame", Kind::Plain, Value()},             // no frame
        {"opacity", Kind::Plain, Value()},                  // a keyframe without value
        {"color", Kind::Plain, Value(3)},                   // the wrong shape
        {"position", Kind::Plain, Value(ValueVector{Value(1.0f)})},
        {"scale", Kind::Plain, Value("big")},
        {"rotation", Kind::Plain, Value(ValueVector{})},
        {"visible", Kind::Plain, Value()},
        {"frame", Kind::Plain, Value(ValueMap{{"animation", Value("walk")}})},  // not a skeleton
        {"sparkle", Kind::Plain, Value(1)},                                     // no such property
    };
    for (const Case& c : cases) {
        engine::Node* node = addNode(c.kind);
        // A position away from the origin lets a wrong reset to (0, 0) show up in the comparison.
        node->setPosition(3, 4);
        const Reading before = snapshot(node);
        timeline->setAnimatedProperty(c.name, node, c.value, nullptr, 0);
        timeline->setAnimatedProperty(c.name, node, c.value, nullptr, 0.2f);
        timeline->runAction(node, track(c.name, {keyframe(0, c.value), keyframe(0.1f, c.value)}), 0);
        frame(0);
        // Runs longer than the 0.2 second tween and the 0.1 second track, so a late change would
        // also be caught.
        play(0.3f);
        // Exact equality is right here, since nothing should have written to these floats at all.
        EXPECT_EQ(snapshot(node), before) << c.name;
    }
}

TEST_F(PropertyTest, ATrackWithoutActionsStartsNothing) {
    engine::Node* node = addNode(Kind::Plain);
    // Two keys would normally give a tween, but an unknown property, or keys without values,
    // yields no steps, and then not even an empty action may be started.
    timeline->runAction(node, track("sparkle", {keyframe(0.5f, Value(1)), keyframe(1, Value(2))}), 0);
    timeline->runAction(node, track("opacity", {keyframe(0.5f, Value()), keyframe(1, Value())}), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // One keyframe of a plain property only shows its value: nothing runs.
    timeline->runAction(node, track("opacity", {keyframe(0.5f, Value(3))}), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(PropertyTest, KeysOutOfOrderJumpAndATweenedFrameIndexIsSetAtOnce) {
    engine::Node* node = addNode(Kind::Plain);
    // The second key lies half a second before the first, so there is no time to tween across. By
    // 1.05 seconds the rotation must have reached the second key's 70.
    timeline->runAction(node, track("rotation", {keyframe(1, Value(10.0f)), keyframe(0.5f, Value(70.0f))}), 0);
    frame(0);
    play(1.05f);
    EXPECT_FLOAT_EQ(node->getRotation(), 70);

    auto* sprite = static_cast<TovFrameActionSprite*>(addNode(Kind::FrameSprite));
    timeline->setAnimatedProperty("frameIndex", sprite, Value(7), nullptr, 0.5f);
    // Read before a frame has passed: the duration of 0.5 is ignored for a frame index, which
    // takes its new value at once.
    EXPECT_EQ(sprite->getFrameIndex(), 7);
}

TEST_F(PropertyTest, ATweenedSettingMovesFromThePresentState) {
    engine::Node* node = addNode(Kind::Plain);
    // Gives the tween a known start, since it has no first keyframe and begins at what the node
    // shows. Going from 0 to 200 in one second, it is near 100 after half a second.
    node->setOpacity(0);
    timeline->setAnimatedProperty("opacity", node, Value(200), nullptr, 1);
    // Nothing changes until time passes, unlike with a duration of 0.
    EXPECT_EQ(node->getOpacity(), 0);
    frame(0);
    play(0.5f);
    EXPECT_NEAR(node->getOpacity(), 100, 2);
    // The tween is still running at this point, yet it does not carry the track tag, so a search
    // for a sequence's tracks does not find it.
    EXPECT_EQ(node->getActionManager()->getActionsByTag(kelream::KELAnimationManager::kTrackTag, node).size(), 0u);
}

}  // namespace
}  // namespace tembril::test
