// The richer built-in loaders: TTF and bitmap labels, the scroll view's container, skeletons, progress timers,
// frame-index and nine-slice sprites, particle systems and control buttons, each read from a scene file.
#include <fstream>

#include "LoaderFixture.h"
#include "effects/EXControlButton.h"
#include "effects/TovFrameActionSprite.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ParticleSystemQuad.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "kelream/KELReaderInterfaces.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

using engine::Node;
using KelreamInfo::Value;
using PT = kelream::KELReader::PropertyType;

// Used both as input and as the expected value: the label tests compare
// getTTFConfig().fontFilePath with this exact string, so the loader has to hand an absolute path
// on unchanged.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

// The scene builder records a property's type as a plain int, so the enumerator is cast here in
// one place.
int type(PT t) {
    return static_cast<int>(t);
}

// Adds one property record to the node and returns its value for the caller to fill in. The value
// stays owned by the scene record, so callers write through the pointer and do not keep or delete
// it. Calls append in sequence, and several tests below depend on that sequence being the order in
// which the loader meets the properties.
Value* prop(SceneFileBuilder& scene, KelreamInfo::Node* node, const std::string& name, PT propertyType) {
    return scene.property(node, name, type(propertyType))->mutable_value();
}

// Stores the text as the number that scene.str gives for it, in the integer field. Font names,
// file names and plain strings all go in this way; the property type alone tells the reader how to
// use them.
void text(SceneFileBuilder& scene, KelreamInfo::Node* node, const std::string& name, PT propertyType,
          const std::string& value) {
    prop(scene, node, name, propertyType)->set_intval(scene.str(value));
}

// Serves points and value-with-variance settings alike, since both are kept as a vec2. For a point
// x and y are coordinates; for FloatVar x is the setting and y its variance, so "life" with 2 and
// 0 means a life of 2 that does not vary.
void pair(SceneFileBuilder& scene, KelreamInfo::Node* node, const std::string& name, PT propertyType, float x,
          float y) {
    KelreamInfo::Vec2* vec = prop(scene, node, name, propertyType)->mutable_vec2();
    vec->set_x(x);
    vec->set_y(y);
}

// Sets the frame name and leaves the sheet unset, so the frame has to come from the frame cache
// that SetUp fills. The test that needs a sheet name fills the record by hand instead.
void frame(SceneFileBuilder& scene, KelreamInfo::Node* node, const std::string& name, const std::string& frameName) {
    prop(scene, node, name, PT::SpriteFrame)->mutable_spriteframe()->set_framename(scene.str(frameName));
}

// Adds to the base fixture a few cached sprite frames and a way to load several nodes of one
// keyword in a single scene. Loading them together matters where one loader object handles
// siblings in turn and could carry state from one node to the next.
class LoadersTest : public LoaderFixture {
protected:
    // The base set-up runs before anything here touches the caches. A fatal assertion in SetUp
    // makes GoogleTest skip the test body, so no test runs without the texture.
    void SetUp() override {
        LoaderFixture::SetUp();
        engine::Texture2D* texture =
            engine::TextureCache::getInstance()->addImage(assetsDir() + "res/sheets/example.png");
        ASSERT_NE(texture, nullptr);
        // All three names cover the same 8 x 6 rectangle, so a node that measures 8 x 6 must have
        // found its frame. "3.png" and "coin_3.png" are both present so that a lookup with a
        // prefix can be told from one without. "absent.png" and "gem_3.png", used further down,
        // are deliberately not registered.
        for (const char* name : {"coin_3.png", "3.png", "panel.png"})
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 8, 6)), name);
    }
    /// A root with several children of one keyword; each `build` fills one of them.
    std::vector<engine::RefPtr<Node>> loadChildren(
        const std::string& keyword,
        const std::vector<std::function<void(SceneFileBuilder&, KelreamInfo::Node*)>>& builds) {
        SceneFileBuilder scene;
        KelreamInfo::Node* root = scene.root("Node");
        // Children are added in the order of `builds`, and the result keeps that order, so entry i
        // of the returned vector is the node that builds[i] described. All records are complete
        // before the scene is loaded.
        for (const auto& build : builds)
            build(scene, scene.child(root, keyword));
        // The tree is kept in the fixture, not in a local, so the children still have their parent
        // after this method returns.
        _root = load(scene);
        std::vector<engine::RefPtr<Node>> children;
        // If the load gives no root the vector stays empty. That is why callers assert the size
        // before they index into it.
        if (_root)
            for (Node* child : _root->getChildren())
                children.emplace_back(child);
        return children;
    }
    // Owns the tree of the latest loadChildren call; another call in the same test would replace
    // it.
    engine::RefPtr<Node> _root;
};

// Three sibling labels go through the same loader, which has to hold a size that arrives before it
// knows whether the font is a file or a system font. The size must end up with the font named
// later in the same label, not with the kind of font the previous label used.
TEST_F(LoadersTest, ATTFLabelsSizeBeforeItsFontNameIsKeptWhateverTheLabelBeforeIt) {
    const auto labels = loadChildren(
        "LabelTTF", {
                        // A font file first, so that the loader's font kind is "file" when the next label begins.
                        [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                            text(s, n, "fontName", PT::FontTTF, kFontFile);
                            prop(s, n, "fontSize", PT::FloatScale)->set_floatval(20);
                        },
                        // Size first, then a system font: the size belongs to this label's system font.
                        [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                            prop(s, n, "fontSize", PT::FloatScale)->set_floatval(33);
                            text(s, n, "fontName", PT::FontTTF, "Quicksand");
                            text(s, n, "string", PT::Text, "Play");
                        },
                        // Size first, then a font file: the file takes the size.
                        [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                            prop(s, n, "fontSize", PT::FloatScale)->set_floatval(41);
                            text(s, n, "fontName", PT::FontTTF, kFontFile);
                        },
                    });
    ASSERT_EQ(labels.size(), 3u);
    auto* first = dynamic_cast<engine::Label*>(labels[0].get());
    auto* second = dynamic_cast<engine::Label*>(labels[1].get());
    auto* third = dynamic_cast<engine::Label*>(labels[2].get());
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->getTTFConfig().fontFilePath, kFontFile);
    EXPECT_EQ(first->getTTFConfig().fontSize, 20);
    EXPECT_EQ(second->getSystemFontName(), "Quicksand");
    EXPECT_EQ(second->getSystemFontSize(), 33);
    // The 33 must not leak into the file-font settings, which is where it would land if the loader
    // still followed the first label's font kind.
    EXPECT_NE(second->getTTFConfig().fontSize, 33);
    EXPECT_EQ(second->getString(), "Play");
    EXPECT_EQ(third->getTTFConfig().fontFilePath, kFontFile);
    // The opposite switch: the label before this one used a system font, and here the size of 41
    // still has to reach the file font.
    EXPECT_EQ(third->getTTFConfig().fontSize, 41);
}

TEST_F(LoadersTest, ATTFLabelTakesAlignmentsAndDimensions) {
    engine::RefPtr<Node> node = loadChild("LabelTTF", [](SceneFileBuilder& s, KelreamInfo::Node* n) {
        // Alignments are stored as numbers and come back as enumerators: horizontal 2 must read as
        // RIGHT and vertical 1 as CENTER. Two different numbers are used so that swapping the axes
        // would fail.
        prop(s, n, "horizontalAlignment", PT::IntegerLabeled)->set_intval(2);
        prop(s, n, "verticalAlignment", PT::IntegerLabeled)->set_intval(1);
        KelreamInfo::Size* size = prop(s, n, "dimensions", PT::Size)->mutable_size();
        size->set_width(120);
        size->set_height(50);
    });
    auto* label = dynamic_cast<engine::Label*>(node.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    EXPECT_EQ(label->getDimensions(), engine::Size(120, 50));
}

// Two scroll views: one names a sub-file that does not exist, the other a file written by this
// test. A failed sub-file must neither remove the container nor stop the properties that follow it
// from being applied.
TEST_F(LoadersTest, AScrollViewKeepsItsContainerWhenTheSubFileCannotBeRead) {
    // The inner scene has to be on disk before the outer one loads, because the container property
    // is resolved during that load. Its root is 300 x 900, taller than the 300 x 400 view, so the
    // two sizes cannot be confused.
    SceneFileBuilder inner;
    KelreamInfo::Node* innerRoot = inner.root("Node");
    setSize(inner, innerRoot, engine::Size(300, 900));
    inner.write("list.kelream");

    const auto views = loadChildren("ScrollView", {
                                                      [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                                                          // No file of this name is written. "bounces" follows
                                                          // it on purpose, to show that reading goes on after
                                                          // the failure.
                                                          text(s, n, "container", PT::KELFile, "missing");
                                                          s.check(n, "bounces", false);
                                                      },
                                                      [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                                                          KelreamInfo::Size* size =
                                                              prop(s, n, "contentSize", PT::Size)->mutable_size();
                                                          size->set_width(300), size->set_height(400);
                                                          // The name is given without its extension; it must
                                                          // lead to the "list.kelream" written above.
                                                          text(s, n, "container", PT::KELFile, "list");
                                                          prop(s, n, "direction", PT::IntegerLabeled)->set_intval(1);
                                                          s.check(n, "clipsToBounds", false);
                                                          prop(s, n, "scale", PT::Float)->set_floatval(0.5f);
                                                      },
                                                  });
    ASSERT_EQ(views.size(), 2u);
    auto* unreadable = dynamic_cast<engine::ScrollView*>(views[0].get());
    auto* readable = dynamic_cast<engine::ScrollView*>(views[1].get());
    ASSERT_TRUE(unreadable && readable);
    EXPECT_NE(unreadable->getContainer(), nullptr);  // the container it was made with
    EXPECT_FALSE(unreadable->isBounceable());
    ASSERT_NE(readable->getContainer(), nullptr);
    // The container keeps the inner root's own size, while the scroll view's contentSize property
    // sets the visible area checked on the next line.
    EXPECT_EQ(readable->getContainer()->getContentSize(), engine::Size(300, 900));
    EXPECT_EQ(readable->getViewSize(), engine::Size(300, 400));
    // The stored direction 1 must map to VERTICAL.
    EXPECT_EQ(readable->getDirection(), engine::ScrollView::Direction::VERTICAL);
    EXPECT_FALSE(readable->isClippingToBounds());
    EXPECT_EQ(readable->getScale(), 0.5f);
}

// A skeleton needs an atlas as well as its data file. With the data alone the node must still be
// created but stay unloaded; with both it must be loaded by the time the scene is complete.
TEST_F(LoadersTest, ASkeletonIsBuiltOnlyOnceItHasBothFiles) {
    const auto skeletons =
        loadChildren("SkeletonAnimation", {
                                              [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                                                  text(s, n, "dataFile", PT::SkelData, "skeletons/lantern.skel");
                                              },
                                              [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                                                  text(s, n, "atlasFile", PT::SkelAtlas, "skeletons/lantern.atlas");
                                                  text(s, n, "dataFile", PT::SkelData, "skeletons/lantern.skel");
                                                  // A stored animation name and loop flag, which must
                                                  // be accepted without starting the animation.
                                                  KelreamInfo::SkelFrame* stored =
                                                      prop(s, n, "frame", PT::SkelFrame)->mutable_skelframe();
                                                  stored->set_animation(s.str("sway"));
                                                  stored->set_loop(true);
                                                  s.check(n, "debugBones", true);
                                              },
                                          });
    ASSERT_EQ(skeletons.size(), 2u);
    auto* dataOnly = dynamic_cast<engine::SkeletonAnimation*>(skeletons[0].get());
    auto* both = dynamic_cast<engine::SkeletonAnimation*>(skeletons[1].get());
    ASSERT_TRUE(dataOnly && both);
    EXPECT_FALSE(dataOnly->isLoaded());
    EXPECT_TRUE(both->isLoaded());
    // The stored frame is the timeline's: nothing plays after loading.
    engine::SkeletonAnimation::TrackEntry* current = both->getCurrent(0);
    // Two outcomes count as "nothing playing": no entry on track 0, or an entry with an empty
    // animation name. The null test comes first so that the name is not read through a null
    // pointer.
    EXPECT_TRUE(!current || current->getAnimationName().empty());
    // None of the properties above, "frame" and "debugBones" included, may end up in the loader's
    // custom properties.
    EXPECT_TRUE(library->getNodeLoader("SkeletonAnimation")->getCustomProperties().empty());
}

TEST_F(LoadersTest, AProgressTimerTakesItsFrameAndKeepsItsTypeForAnUnknownNumber) {
    const auto timers = loadChildren("ProgressTimer", {
                                                          [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                                                              frame(s, n, "displayFrame", "panel.png");
                                                              // Type 1 selects BAR. The second timer stores 2,
                                                              // which matches no type, and must stay RADIAL
                                                              // instead of being cast to an invalid enumerator.
                                                              prop(s, n, "type", PT::IntegerLabeled)->set_intval(1);
                                                              // The midpoint (0, 0.5) and the change rate (1, 0)
                                                              // differ in both coordinates, so mixing up the two
                                                              // properties would be noticed.
                                                              pair(s, n, "midpoint", PT::Point, 0, 0.5f);
                                                              pair(s, n, "barChangeRate", PT::Point, 1, 0);
                                                              prop(s, n, "percentage", PT::Float)->set_floatval(40);
                                                              prop(s, n, "opacity", PT::Byte)->set_intval(128);
                                                          },
                                                          [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                                                              prop(s, n, "type", PT::IntegerLabeled)->set_intval(2);
                                                          },
                                                      });
    ASSERT_EQ(timers.size(), 2u);
    auto* bar = dynamic_cast<engine::ProgressTimer*>(timers[0].get());
    auto* kept = dynamic_cast<engine::ProgressTimer*>(timers[1].get());
    ASSERT_TRUE(bar && kept);
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::BAR);
    // The size comes from the cached "panel.png" frame, which shows that the timer's inner sprite
    // took it.
    EXPECT_EQ(bar->getSprite()->getContentSize(), engine::Size(8, 6));
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1, 0));
    EXPECT_EQ(bar->getPercentage(), 40);
    EXPECT_EQ(bar->getOpacity(), 128);
    EXPECT_EQ(kept->getType(), engine::ProgressTimer::Type::RADIAL);
}

// The frame lookup happens when the index arrives, using whatever prefix is set at that moment.
// Storing the prefix afterwards does not repeat the lookup, so the order of the two properties in
// the scene file decides which picture is shown.
TEST_F(LoadersTest, AFrameIndexBeforeItsPrefixLooksUpTheBareNumber) {
    const auto sprites =
        loadChildren("TovFrameActionSprite", {
                                                 [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                                                     // The prefix is still empty here, so the name built
                                                     // is "" + 3 + ".png", that is "3.png". "coin_" is
                                                     // recorded afterwards, and although "coin_3.png" is
                                                     // cached too, the sprite keeps showing "3.png".
                                                     prop(s, n, "frameIndex", PT::Byte)->set_intval(3);
                                                     text(s, n, "frameNamePrefix", PT::String, "coin_");
                                                 },
                                                 [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                                                     // With the prefix first, index 3 builds "gem_3.png".
                                                     // The index is still remembered when that frame is
                                                     // not found.
                                                     text(s, n, "frameNamePrefix", PT::String, "gem_");
                                                     prop(s, n, "frameIndex", PT::Byte)->set_intval(3);
                                                 },
                                             });
    ASSERT_EQ(sprites.size(), 2u);
    auto* indexFirst = dynamic_cast<TovFrameActionSprite*>(sprites[0].get());
    auto* prefixFirst = dynamic_cast<TovFrameActionSprite*>(sprites[1].get());
    ASSERT_TRUE(indexFirst && prefixFirst);
    EXPECT_TRUE(indexFirst->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("3.png")));
    EXPECT_EQ(indexFirst->getFrameNamePrefix(), "coin_");
    EXPECT_EQ(prefixFirst->getFrameIndex(), 3);
    EXPECT_EQ(prefixFirst->getContentSize(), engine::Size());  // gem_3.png is not cached
}

TEST_F(LoadersTest, ANineSliceIsSizedByItsPreferredSizeOnly) {
    engine::RefPtr<Node> node = loadChild("Scale9Sprite", [](SceneFileBuilder& s, KelreamInfo::Node* n) {
        frame(s, n, "spriteFrame", "panel.png");
        // The preferred size is written first and a conflicting contentSize of 5 x 5 after it. The
        // result must be 90 x 30, so the later property has to be ignored and not merely
        // overwritten by luck of order.
        KelreamInfo::Size* preferred = prop(s, n, "preferedSize", PT::Size)->mutable_size();
        preferred->set_width(90), preferred->set_height(30);
        KelreamInfo::Size* content = prop(s, n, "contentSize", PT::Size)->mutable_size();
        content->set_width(5), content->set_height(5);
        prop(s, n, "insetLeft", PT::Float)->set_floatval(2);
    });
    auto* sprite = dynamic_cast<engine::Scale9Sprite*>(node.get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(90, 30));
    EXPECT_EQ(sprite->getInsetLeft(), 2);
}

/// Fills one emitter record with every setting of both systems.
void emitterSettings(SceneFileBuilder& s, KelreamInfo::Node* n) {
    // Mode 1 and position type 2 are read back in two forms: as RADIUS and GROUPED from the
    // engine's system, and as the bare numbers from the other one.
    prop(s, n, "emitterMode", PT::IntegerLabeled)->set_intval(1);
    prop(s, n, "positionType", PT::IntegerLabeled)->set_intval(2);
    pair(s, n, "posVar", PT::Point, 15, 0);
    pair(s, n, "gravity", PT::Point, 0, -98);
    prop(s, n, "emissionRate", PT::Float)->set_floatval(30);
    prop(s, n, "totalParticles", PT::Integer)->set_intval(60);
    prop(s, n, "duration", PT::Float)->set_floatval(-1);
    // The sequence of names must match the sequence of getters in expectEmitterSettings, because
    // the values are only position numbers. "life" gets 1 with variance 0.1, "startSize" 2 with
    // 0.2, and so on to "rotatePerSecond" with 12 and 1.2. Giving each setting its own number
    // exposes a value that lands in its neighbour. A new setting has to be added at the same place
    // in both lists.
    const char* varied[] = {"life",  "startSize",       "endSize",     "startSpin",   "endSpin",   "angle",
                            "speed", "tangentialAccel", "radialAccel", "startRadius", "endRadius", "rotatePerSecond"};
    float value = 1;
    for (const char* name : varied) {
        pair(s, n, name, PT::FloatVar, value, value / 10);
        ++value;
    }
    KelreamInfo::Color4FVar* start = prop(s, n, "startColor", PT::Color4FVar)->mutable_color4fvar();
    // Only red, alpha and the alpha variance are filled in; the checks look at red and the alpha
    // variance, one from the colour and one from its spread.
    start->set_r(0.5f), start->set_a(1), start->set_avar(0.25f);
    // Only the destination factor is set, and only that half is checked.
    prop(s, n, "blendFunc", PT::BlendFunc)->mutable_mode()->set_dst(1);
}

// A template because the two particle systems are separate types that share getter names but are
// not reached here through a common base. It returns void, which GoogleTest's fatal assertions
// require of the function they stand in.
template <class System>
void expectEmitterSettings(System* system) {
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getPosVar(), engine::Vec2(15, 0));
    EXPECT_EQ(system->getGravity(), engine::Vec2(0, -98));
    EXPECT_EQ(system->getDuration(), -1);
    EXPECT_EQ(system->getTotalParticles(), 60);
    // Pairs of setting and variance, in the order in which emitterSettings wrote them.
    const std::pair<float, float> varied[] = {
        {system->getLife(), system->getLifeVar()},
        {system->getStartSize(), system->getStartSizeVar()},
        {system->getEndSize(), system->getEndSizeVar()},
        {system->getStartSpin(), system->getStartSpinVar()},
        {system->getEndSpin(), system->getEndSpinVar()},
        {system->getAngle(), system->getAngleVar()},
        {system->getSpeed(), system->getSpeedVar()},
        {system->getTangentialAccel(), system->getTangentialAccelVar()},
        {system->getRadialAccel(), system->getRadialAccelVar()},
        {system->getStartRadius(), system->getStartRadiusVar()},
        {system->getEndRadius(), system->getEndRadiusVar()},
        {system->getRotatePerSecond(), system->getRotatePerSecondVar()},
    };
    float value = 1;
    for (const auto& [setting, variance] : varied) {
        EXPECT_EQ(setting, value);
        // Tenths such as 0.1 have no exact binary form, so the variances are compared with a
        // tolerance. The settings themselves are whole numbers and can be compared exactly.
        EXPECT_FLOAT_EQ(variance, value / 10);
        ++value;
    }
    EXPECT_EQ(system->getStartColor().r, 0.5f);
    EXPECT_EQ(system->getStartColorVar().a, 0.25f);
    EXPECT_EQ(system->getBlendFunc().dst, 1u);
}

TEST_F(LoadersTest, BothParticleSystemsTakeEveryEmitterSetting) {
    // The switch is set explicitly because it is shared, static state and the stored rate of 30 is
    // checked below.
    engine::StrataConfig::setSTBParticleUseEmitrate(true);
    engine::RefPtr<Node> engineSystem = loadChild("ParticleSystem", emitterSettings);
    auto* quad = dynamic_cast<engine::ParticleSystemQuad*>(engineSystem.get());
    expectEmitterSettings(quad);
    EXPECT_EQ(quad->getEmitterMode(), engine::ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(quad->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(quad->getEmissionRate(), 30);  // the switch keeps the stored rate

    engine::RefPtr<Node> sceneSystem = loadChild("VexParticleSystem", emitterSettings);
    auto* vex = dynamic_cast<VexSTParticleSystemQuad*>(sceneSystem.get());
    expectEmitterSettings(vex);
    // This system hands back the stored numbers as they are, where the engine's system above turns
    // them into enumerators.
    EXPECT_EQ(vex->getEmitterMode(), 1);
    EXPECT_EQ(vex->getPositionType(), 2);
}

TEST_F(LoadersTest, WithoutTheRateSwitchTheTotalCountResetsTheRate) {
    engine::StrataConfig::setSTBParticleUseEmitrate(false);
    engine::RefPtr<Node> node = loadChild("ParticleSystem", [](SceneFileBuilder& s, KelreamInfo::Node* n) {
        pair(s, n, "life", PT::FloatVar, 2, 0);
        prop(s, n, "emissionRate", PT::Float)->set_floatval(30);
        prop(s, n, "totalParticles", PT::Integer)->set_intval(60);
    });
    auto* system = dynamic_cast<engine::ParticleSystem*>(node.get());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmissionRate(), 30);  // 60 / 2
    // Turned back on because the setting is static and outlives this test.
    engine::StrataConfig::setSTBParticleUseEmitrate(true);
}

// Both nodes get the same two sprite frames, yet each system accepts a different name: the
// engine's takes "texture" and the scene's own takes "displayFrame". The name a system does not
// take must be reported on stderr, while the texture is still set from the other.
TEST_F(LoadersTest, EachParticleSystemTakesASpriteFrameUnderItsOwnName) {
    const auto build = [](SceneFileBuilder& s, KelreamInfo::Node* n) {
        frame(s, n, "texture", "panel.png");
        frame(s, n, "displayFrame", "panel.png");
    };
    // GoogleTest allows one stderr capture at a time, so the first is collected before the second
    // begins. Separate captures also keep each message tied to the system that caused it.
    testing::internal::CaptureStderr();
    engine::RefPtr<Node> engineSystem = loadChild("ParticleSystem", build);
    const std::string engineLog = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    engine::RefPtr<Node> sceneSystem = loadChild("VexParticleSystem", build);
    const std::string sceneLog = testing::internal::GetCapturedStderr();

    auto* quad = dynamic_cast<engine::ParticleSystem*>(engineSystem.get());
    auto* vex = dynamic_cast<VexSTParticleSystem*>(sceneSystem.get());
    ASSERT_TRUE(quad && vex);
    EXPECT_NE(quad->getTexture(), nullptr);
    EXPECT_NE(engineLog.find("Unexpected property: 'displayFrame'!"), std::string::npos) << engineLog;
    EXPECT_NE(vex->getTexture(), nullptr);
    EXPECT_NE(sceneLog.find("Unexpected property: 'texture'!"), std::string::npos) << sceneLog;
}

// An older layout's engine particle node: a switch picks the sprite-frame name of its texture (the other name
// reaches the generic handler only with "displayFrame"), and two switches make it grouped after its texture.
TEST_F(LoadersTest, AnOlderLayoutsParticleNodeFollowsItsTextureSwitches) {
    // Selects the older layout for the loads that follow. It is a fixture member, so it stays in
    // force until it is set back further down.
    olderLayout = true;
    using Position = engine::ParticleSystem::PositionType;
    // One row of switches with the outcome they must give. When `textureProperty` is false the
    // node gets both sprite-frame names; when it is true it gets a plain texture property naming a
    // missing picture.
    struct Case {
        bool useFrameName, groupOnFrame, groupOnTexture, textureProperty;
        bool textured;
        const char* unexpected;  // the property the generic handler reports, or none
        Position position;
    };
    // Stored position type 1 means RELATIVE, so GROUPED shows that a switch stepped in. In row two
    // groupOnTexture is on but the picture comes as a sprite frame, so the type stays RELATIVE:
    // each grouping switch answers to its own kind of property. In row five the picture is missing
    // and no texture is set, yet the node is still grouped, because handling the property is
    // enough.
    const Case cases[] = {
        {false, true, true, false, true, nullptr, Position::GROUPED},
        {false, false, true, false, true, nullptr, Position::RELATIVE},
        {true, true, true, false, true, "texture", Position::GROUPED},
        {true, false, false, false, true, "texture", Position::RELATIVE},
        {false, false, true, true, false, nullptr, Position::GROUPED},
        {false, false, false, true, false, nullptr, Position::RELATIVE},
    };
    for (const Case& c : cases) {
        // The switches are static, so all three are set again for every row; otherwise a row would
        // inherit values from the one before.
        engine::StrataConfig::setSTBParticleUseTexturePlist(c.useFrameName);
        engine::StrataConfig::setParticlePositionTypeGroupWhenSetTexture(c.groupOnFrame);
        engine::StrataConfig::setSTBParticlePositionTypeSettable(c.groupOnTexture);
        testing::internal::CaptureStderr();
        engine::RefPtr<Node> node = loadChild("ParticleSystem", [&](SceneFileBuilder& s, KelreamInfo::Node* n) {
            // Written before any texture property, so that a later regrouping has a stored value
            // to override.
            prop(s, n, "positionType", PT::IntegerLabeled)->set_intval(1);
            if (c.textureProperty) {
                // A picture that loads comes as a sprite frame; only a missing one reaches the texture handler.
                text(s, n, "texture", PT::Texture, "missing.png");
            } else {
                // Both names are written in every frame case, and the switch decides which comes
                // first. With it on, "texture" goes in first and is the one reported as
                // unexpected, and the texture must still arrive from "displayFrame". With it off,
                // neither name may be reported.
                frame(s, n, c.useFrameName ? "texture" : "displayFrame", "panel.png");
                frame(s, n, c.useFrameName ? "displayFrame" : "texture", "panel.png");
            }
        });
        const std::string log = testing::internal::GetCapturedStderr();
        auto* system = dynamic_cast<engine::ParticleSystem*>(node.get());
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getTexture() != nullptr, c.textured);
        // The streamed flags print as 0 or 1 and identify the failing row.
        EXPECT_EQ(system->getPositionType(), c.position) << c.useFrameName << c.groupOnFrame << c.textureProperty;
        if (c.unexpected) {
            EXPECT_NE(log.find(std::string("Unexpected property: '") + c.unexpected + "'!"), std::string::npos) << log;
        } else {
            // A null `unexpected` means silence is required: no property at all may be reported,
            // not just none of these two.
            EXPECT_EQ(log.find("Unexpected property"), std::string::npos) << log;
        }
    }
    // The scene files' own reader keeps the position type the file gives.
    olderLayout = false;
    engine::RefPtr<Node> own = loadChild("ParticleSystem", [](SceneFileBuilder& s, KelreamInfo::Node* n) {
        prop(s, n, "positionType", PT::IntegerLabeled)->set_intval(1);
        frame(s, n, "texture", "panel.png");
    });
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(own.get())->getPositionType(), Position::RELATIVE);
    // Leaves the three static switches at false, true and true, since the last row of the table
    // had them all off.
    engine::StrataConfig::setSTBParticleUseTexturePlist(false);
    engine::StrataConfig::setParticlePositionTypeGroupWhenSetTexture(true);
    engine::StrataConfig::setSTBParticlePositionTypeSettable(true);
}

// Both readers take a frame by its bare name while the switch is on, whatever sheet the file names: a name
// missing from the frame cache becomes the picture of that name. With it off the sheet that cannot be loaded
// gives no frame (and, with no fallback picture, the sprite stays bare).
TEST_F(LoadersTest, WithTheSwitchOnBothReadersTakeAFrameByItsBareName) {
    // Loaded first so that its pointer can be compared later. The check relies on the texture
    // cache returning this same object when the loader asks for the picture of that name.
    engine::Texture2D* icon = engine::TextureCache::getInstance()->addImage("icon.png");
    ASSERT_NE(icon, nullptr);
    // Runs all four combinations of reader and switch, since both readers must behave alike.
    for (bool older : {false, true}) {
        olderLayout = older;
        for (bool ignore : {true, false}) {
            engine::StrataConfig::setIgnoreSTBPath(ignore);
            engine::RefPtr<Node> node = loadChild("Sprite", [](SceneFileBuilder& s, KelreamInfo::Node* n) {
                // Filled by hand because the `frame` helper leaves the sheet unset, and this test
                // needs a sheet that cannot be loaded.
                KelreamInfo::SpriteFrame* f = prop(s, n, "displayFrame", PT::SpriteFrame)->mutable_spriteframe();
                f->set_spritesheet(s.str("sheets/never_built.plist"));
                f->set_framename(s.str("icon.png"));
            });
            auto* sprite = dynamic_cast<engine::Sprite*>(node.get());
            ASSERT_NE(sprite, nullptr);
            engine::SpriteFrame* shown = sprite->getSpriteFrame();
            // One check covers both outcomes. With the switch on, a frame must exist and use the
            // icon's texture; with it off, the left side must be false, and a null frame gives
            // that without being dereferenced.
            EXPECT_EQ(shown && shown->getTexture() == icon, ignore) << older << ignore;
        }
    }
    engine::StrataConfig::setIgnoreSTBPath(false);
}

TEST_F(LoadersTest, AControlButtonTakesItsPerStateTitlesAndColours) {
    engine::RefPtr<Node> node = loadChild("ControlButton", [](SceneFileBuilder& s, KelreamInfo::Node* n) {
        // The number after the bar names the button state: 1 is NORMAL, 2 HIGHLIGHTED and 3
        // DISABLED, as the checks below show. Each per-state property is split this way, so one
        // base name can appear several times on a node.
        text(s, n, "title|1", PT::String, "Play");
        text(s, n, "title|2", PT::String, "Go");
        KelreamInfo::Color3* disabled = prop(s, n, "titleColor|3", PT::Color3)->mutable_color3();
        disabled->set_r(10), disabled->set_g(20), disabled->set_b(30);
        prop(s, n, "titleTTFSize|1", PT::FloatScale)->set_floatval(28);
        frame(s, n, "backgroundSpriteFrame|1", "panel.png");
        // This frame is not in the cache. The missing picture must not keep the button from being
        // built or the later properties from being applied.
        frame(s, n, "backgroundSpriteFrame|2", "absent.png");
        prop(s, n, "scaleRatio", PT::Float)->set_floatval(1.3f);
        s.check(n, "zoomOnTouchDown", false);
        s.check(n, "enabled", false);
    });
    auto* button = dynamic_cast<engine::ControlButton*>(node.get());
    ASSERT_NE(button, nullptr);
    using State = engine::Control::State;
    EXPECT_EQ(button->getTitleForState(State::NORMAL), "Play");
    EXPECT_EQ(button->getTitleForState(State::HIGHLIGHTED), "Go");
    EXPECT_EQ(button->getTitleColorForState(State::DISABLED), engine::Color3B(10, 20, 30));
    EXPECT_EQ(button->getTitleTTFSizeForState(State::NORMAL), 28);
    EXPECT_NE(button->getBackgroundSpriteForState(State::NORMAL), nullptr);
    EXPECT_FLOAT_EQ(button->getScaleRatio(), 1.3f);
    EXPECT_FALSE(button->getZoomOnTouchDown());
    EXPECT_FALSE(button->isEnabled());
}

}  // namespace
}  // namespace tembril::test

namespace tembril::test {
namespace {

// A gradient layer is used because it takes plain layer checks, colour settings and a blend
// function at once, so one node passes through all of these handlers.
TEST_F(LoadersTest, LayersTakeTheirChecksColoursAndBlend) {
    engine::RefPtr<Node> node = loadChild("LayerGradient", [](SceneFileBuilder& s, KelreamInfo::Node* n) {
        s.check(n, "isTouchEnabled", true);
        s.check(n, "isAccelerometerEnabled", true);
        s.check(n, "isKeyboardEnabled", true);  // accepted without effect
        KelreamInfo::Color3* start = prop(s, n, "startColor", PT::Color3)->mutable_color3();
        start->set_r(10), start->set_g(20), start->set_b(30);
        // Only the end opacity and the start colour are given, so the two ends of the gradient are
        // checked through different properties.
        prop(s, n, "endOpacity", PT::Byte)->set_intval(64);
        pair(s, n, "vector", PT::Point, 1, 0);
        prop(s, n, "blendFunc", PT::BlendFunc)->mutable_mode()->set_src(0x302);
    });
    auto* layer = dynamic_cast<engine::LayerGradient*>(node.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isAccelerometerEnabled());
    EXPECT_EQ(layer->getStartColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(layer->getEndOpacity(), 64);
    EXPECT_EQ(layer->getVector(), engine::Vec2(1, 0));
    EXPECT_EQ(layer->getBlendFunc().src, 0x302u);
    // Shows that the keyboard check was consumed too: although it has no effect, it must not fall
    // through to the custom properties.
    EXPECT_TRUE(library->getNodeLoader("LayerGradient")->getCustomProperties().empty());
}

/// Resolves every menu selector to a counter.
class MenuOwner : public engine::Node, public kelream::KELSelectorResolver {
public:
    // Ignores the target and the selector name, so any block in the scene resolves to this
    // handler. The lambda holds a bare `this`, so the owner has to live for as long as the menu
    // item can be activated.
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref*, const char*) override {
        return [this](engine::Ref* sender) { activated = sender; };
    }
    // An empty handler: this owner resolves no control selectors.
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref*, const char*) override { return {}; }
    // Stays null until the handler runs, then holds the sender without owning it.
    engine::Ref* activated = nullptr;
};

TEST_F(LoadersTest, AnImageMenuItemTakesItsPicturesAndItsBlock) {
    SceneFileBuilder scene;
    KelreamInfo::Node* item = scene.child(scene.root("Menu"), "MenuItemImage");
    frame(scene, item, "normalSpriteFrame", "panel.png");
    // Not a cached frame, so the disabled image must stay null, while the normal image next to it
    // is set.
    frame(scene, item, "disabledSpriteFrame", "absent.png");
    // A block names a selector and says which target should resolve it. With target type 2 the
    // request must reach the owner passed to `load`.
    KelreamInfo::Block* block = prop(scene, item, "block", PT::Block)->mutable_block();
    block->set_selectorname(scene.str("onMenu"));
    block->set_targettype(2);
    // Declared before `root`, so it is destroyed after it and outlives the handler that points
    // back to it.
    engine::RefPtr<MenuOwner> owner = engine::makeRef<MenuOwner>();
    engine::RefPtr<Node> root = load(scene, owner);
    ASSERT_TRUE(root);
    auto* image = dynamic_cast<engine::MenuItemImage*>(root->getChildren().front());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->getNormalImage(), nullptr);
    EXPECT_EQ(image->getDisabledImage(), nullptr);
    // Calls the block directly, without touch input. The sender recorded by the owner must be the
    // item itself, which proves that the selector was resolved and connected.
    image->activate();
    EXPECT_EQ(owner->activated, image);
}

TEST_F(LoadersTest, TheOlderButtonsLoaderTakesTheZoomProperties) {
    // The loader is registered under its own keyword before the scene is loaded, since the library
    // has to find it by that keyword when it meets the node.
    library->registerNodeLoader(EXControlButtonLoader::kKeyword, engine::makeRef<EXControlButtonLoader>());
    engine::RefPtr<Node> node =
        loadChild(EXControlButtonLoader::kKeyword, [](SceneFileBuilder& s, KelreamInfo::Node* n) {
            s.check(n, "zoomOnTouchDown", false);
            KelreamInfo::Size* size = prop(s, n, "preferedSize", PT::Size)->mutable_size();
            size->set_width(50), size->set_height(20);
            prop(s, n, "scaleRatio", PT::Float)->set_floatval(1.5f);
            s.check(n, "selected", true);
        });
    auto* button = dynamic_cast<EXControlButton*>(node.get());
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->getZoomOnTouchDown());
    // The preferred size becomes the button's content size, as no contentSize is given.
    EXPECT_EQ(button->getContentSize(), engine::Size(50, 20));
    EXPECT_EQ(button->getScaleRatio(), 1.5f);
    EXPECT_TRUE(button->isSelected());
}

}  // namespace
}  // namespace tembril::test

namespace tembril::test {
namespace {

TEST_F(LoadersTest, ABitmapLabelTakesItsFontFileAndText) {
    // A 16 x 8 page at four bytes a pixel: 512 bytes, all 255, so each pixel is opaque white. The
    // picture's content does not matter here; it only has to be a loadable page.
    std::vector<uint8_t> white(16 * 8 * 4, 255);
    engine::RefPtr<engine::Image> page = engine::makeRef<engine::Image>();
    page->initWithRawData(white.data(), 16, 8, false);
    // The page has to exist on disk before the label loads, because the font description refers to
    // it by file name.
    ASSERT_TRUE(page->saveToFile(dataDir() + "digits.png"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the scene is read. The description defines two glyphs, 65 for "A" and 66 for "B", each 8 x 8
    // and placed at x 0 and x 8, which together fill the 16-pixel page.
    std::ofstream(dataDir() + "digits.fnt")
        << "info face=\"Digits\" size=8\n"
           "common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1\n"
           "page id=0 file=\"digits.png\"\n"
           "chars count=2\n"
           "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n"
           "char id=66 x=8 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n";
    engine::RefPtr<Node> node = loadChild("LabelBMFont", [](SceneFileBuilder& s, KelreamInfo::Node* n) {
        text(s, n, "fntFile", PT::FntFile, "digits.fnt");
        // Uses only the two characters the font defines.
        text(s, n, "string", PT::Text, "AB");
        prop(s, n, "blendFunc", PT::BlendFunc)->mutable_mode()->set_src(0x302);
    });
    auto* label = dynamic_cast<engine::Label*>(node.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getKind(), engine::Label::Kind::BMFONT);
    // Searches for the file name instead of comparing the whole string, so the test does not
    // depend on whether the label keeps a short or a full path.
    EXPECT_NE(label->getBMFontFilePath().find("digits.fnt"), std::string::npos);
    EXPECT_EQ(label->getString(), "AB");
    EXPECT_EQ(label->getBlendFunc().src, 0x302u);
}

}  // namespace
}  // namespace tembril::test
