// The loader base: every property type with the names the base applies, custom properties, the log lines for
// what no handler claims, the units and corners of positions and sizes, and the base values of animated
// properties.
#include <cmath>
#include <functional>

#include "LoaderFixture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

using engine::Node;
using KelreamInfo::Value;
using PT = kelream::KELReader::PropertyType;

// Gives the plain number behind a property type, since the scene builder and handleProperties take
// types as int. Casting that number back, as the log test does, restores the same PT.
int type(PT t) {
    return static_cast<int>(t);
}

class PropertyTypesTest : public LoaderFixture {
protected:
    /// Loads a plain node with one property and returns it.
    Node* withProperty(const std::string& name, PT propertyType,
                       const std::function<void(SceneFileBuilder&, Value*)>& fill) {
        // The fill callback gets the builder as well as the value because a text property stores a
        // number: scene.str() supplies it and the value keeps it in intval.
        _node = loadChild("Node", [&](SceneFileBuilder& scene, KelreamInfo::Node* node) {
            fill(scene, scene.property(node, name, type(propertyType))->mutable_value());
        });
        // The raw pointer is borrowed from _node. The next withProperty call replaces _node, so a
        // loop must finish with one node before it loads the next.
        return _node.get();
    }
    // Custom properties are read from the loader registered for "Node", not from the loaded node,
    // so a check has to come right after the load it is about.
    const kelream::CustomPropertyMap& customs() { return library->getNodeLoader("Node")->getCustomProperties(); }

    engine::RefPtr<Node> _node;
};

// One row of the base table. The label, not the property name, identifies a row in failure
// messages, because "position" and "tag" each occur twice. The fill callback writes the file's
// value and the applied callback inspects the loaded node.
struct BaseCase {
    const char* label;
    const char* name;
    PT type;
    std::function<void(SceneFileBuilder&, Value*)> fill;
    std::function<bool(Node*)> applied;
};

TEST_F(PropertyTypesTest, EveryBasePropertyNameReachesTheNode) {
    // Bytes are cut, not clamped: 300 is 256 + 44, so opacity and red become 44, while blue is
    // never set and reads 0. The rotationX and rotationY rows also check that the other axis stays
    // 0. The last row fills vec2 for a type that reads the position member, so the node gets (0,
    // 0) and the 40 is ignored.
    const BaseCase cases[] = {
        {"position", "position", PT::Position,
         [](SceneFileBuilder&, Value* v) { v->mutable_position()->set_x(12), v->mutable_position()->set_y(7); },
         [](Node* n) { return n->getPosition() == engine::Vec2(12, 7); }},
        {"anchor", "anchorPoint", PT::Point,
         [](SceneFileBuilder&, Value* v) { v->mutable_vec2()->set_x(0.25f), v->mutable_vec2()->set_y(1); },
         [](Node* n) { return n->getAnchorPoint() == engine::Vec2(0.25f, 1); }},
        {"size", "contentSize", PT::Size,
         [](SceneFileBuilder&, Value* v) { v->mutable_size()->set_width(30), v->mutable_size()->set_height(40); },
         [](Node* n) { return n->getContentSize() == engine::Size(30, 40); }},
        {"scale", "scale", PT::ScaleLock,
         [](SceneFileBuilder&, Value* v) { v->mutable_vec2()->set_x(2), v->mutable_vec2()->set_y(3); },
         [](Node* n) { return n->getScaleX() == 2 && n->getScaleY() == 3; }},
        {"rotation", "rotation", PT::Degrees, [](SceneFileBuilder&, Value* v) { v->set_floatval(30); },
         [](Node* n) { return n->getRotation() == 30; }},
        {"rotationX", "rotationX", PT::Degrees, [](SceneFileBuilder&, Value* v) { v->set_floatval(15); },
         [](Node* n) { return n->getRotationSkewX() == 15 && n->getRotationSkewY() == 0; }},
        {"rotationY", "rotationY", PT::Degrees, [](SceneFileBuilder&, Value* v) { v->set_floatval(25); },
         [](Node* n) { return n->getRotationSkewY() == 25 && n->getRotationSkewX() == 0; }},
        {"skew", "skew", PT::FloatXY,
         [](SceneFileBuilder&, Value* v) { v->mutable_vec2()->set_x(5), v->mutable_vec2()->set_y(6); },
         [](Node* n) { return n->getSkewX() == 5 && n->getSkewY() == 6; }},
        {"opacity keeps the low byte", "opacity", PT::Byte, [](SceneFileBuilder&, Value* v) { v->set_intval(300); },
         [](Node* n) { return n->getOpacity() == 44; }},
        {"colour keeps the low bytes", "color", PT::Color3,
         [](SceneFileBuilder&, Value* v) { v->mutable_color3()->set_r(300), v->mutable_color3()->set_g(7); },
         [](Node* n) { return n->getColor() == engine::Color3B(44, 7, 0); }},
        {"visible", "visible", PT::Check, [](SceneFileBuilder&, Value* v) { v->set_boolval(false); },
         [](Node* n) { return !n->isVisible(); }},
        {"ignore anchor", "ignoreAnchorPointForPosition", PT::Check,
         [](SceneFileBuilder&, Value* v) { v->set_boolval(true); },
         [](Node* n) { return n->isIgnoreAnchorPointForPosition(); }},
        {"cascade colour", "cascadeColorEnabled", PT::Check, [](SceneFileBuilder&, Value* v) { v->set_boolval(true); },
         [](Node* n) { return n->isCascadeColorEnabled(); }},
        {"tag", "tag", PT::Integer, [](SceneFileBuilder&, Value* v) { v->set_intval(5); },
         [](Node* n) { return n->getTag() == 5; }},
        {"animation-typed tag", "tag", PT::Animation, [](SceneFileBuilder&, Value* v) { v->set_intval(9); },
         [](Node* n) { return n->getTag() == 9; }},
        {"another member gives the default", "position", PT::Position,
         [](SceneFileBuilder&, Value* v) { v->mutable_vec2()->set_x(40); },
         [](Node* n) { return n->getPosition() == engine::Vec2(0, 0); }},
    };
    for (const BaseCase& c : cases) {
        Node* node = withProperty(c.name, c.type, c.fill);
        // The applied callback dereferences the node, so a failed load has to end the test here.
        ASSERT_NE(node, nullptr) << c.label;
        EXPECT_TRUE(c.applied(node)) << c.label;
        // A name the base handles must not be stored a second time as a custom property.
        EXPECT_TRUE(customs().empty()) << c.label;
    }
}

// The counterpart of the log test below: for these types a name the base does not know is kept as
// a custom value instead of being reported.
TEST_F(PropertyTypesTest, UnclaimedNamesOfFourTypesBecomeCustomProperties) {
    struct CustomCase {
        PT type;
        std::function<void(SceneFileBuilder&, Value*)> fill;
        engine::Value expected;
    };
    // Integer and Animation both read intval and expect an integer Value. The String row puts the
    // number from s.str() in intval but expects the text itself, "gold".
    const CustomCase cases[] = {
        {PT::Check, [](SceneFileBuilder&, Value* v) { v->set_boolval(true); }, engine::Value(true)},
        {PT::Integer, [](SceneFileBuilder&, Value* v) { v->set_intval(-4); }, engine::Value(-4)},
        {PT::Animation, [](SceneFileBuilder&, Value* v) { v->set_intval(8); }, engine::Value(8)},
        {PT::Float, [](SceneFileBuilder&, Value* v) { v->set_floatval(1.5f); }, engine::Value(1.5f)},
        {PT::String, [](SceneFileBuilder& s, Value* v) { v->set_intval(s.str("gold")); }, engine::Value("gold")},
    };
    for (const CustomCase& c : cases) {
        // Each pass uses the same name, so the map holds one entry even if an earlier one
        // survived. The differing expected values are what would show a stale entry.
        ASSERT_NE(withProperty("gemColor", c.type, c.fill), nullptr);
        ASSERT_EQ(customs().size(), 1u) << type(c.type);
        const engine::Value& stored = customs().at("gemColor");
        // The type is compared apart from the text because values of different types can read the
        // same as strings, such as the number 8 and the text "8".
        EXPECT_EQ(stored.getType(), c.expected.getType()) << type(c.type);
        EXPECT_EQ(stored.asString(), c.expected.asString()) << type(c.type);
    }
}

TEST_F(PropertyTypesTest, WhatNoHandlerClaimsIsLoggedAndChangesNothing) {
    // Every type whose base handler applies nothing, plus the named types under a name they do not know, plus
    // type numbers outside the format.
    const int unclaimed[] = {type(PT::PointLock),  type(PT::FloatVar),   type(PT::SpriteFrame),    type(PT::Texture),
                             type(PT::Color4FVar), type(PT::Flip),       type(PT::BlendFunc),      type(PT::FntFile),
                             type(PT::Text),       type(PT::FontTTF),    type(PT::IntegerLabeled), type(PT::Block),
                             type(PT::KELFile),    type(PT::FloatScale), type(PT::SkelFrame),      type(PT::SkelData),
                             type(PT::SkelAtlas),  type(PT::Position),   type(PT::Size),           type(PT::Point),
                             type(PT::ScaleLock),  type(PT::Degrees),    type(PT::Byte),           type(PT::Color3),
                             type(PT::FloatXY)};
    // No value is filled in for these rows, so the handlers see defaults. The name "sparkle" is
    // what makes Position, Size, Byte and the other named types fall through to the log.
    for (int propertyType : unclaimed) {
        // The capture has to start before the load, which is what writes the message. GoogleTest
        // allows one stderr capture at a time, so each pass must also end its own.
        testing::internal::CaptureStderr();
        Node* node = withProperty("sparkle", static_cast<PT>(propertyType), [](SceneFileBuilder&, Value*) {});
        // Fetched before the assertions, because ASSERT_NE returns from the test and would leave
        // the capture open.
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(node, nullptr);
        EXPECT_NE(log.find("Unexpected property: 'sparkle'!"), std::string::npos) << propertyType << ": " << log;
        // A scale is set while parsing, whatever the name; everything else stays.
        if (propertyType != type(PT::ScaleLock)) {
            EXPECT_EQ(node->getScaleX(), 1) << propertyType;
        }
        // Logged names are not kept: a property ends up either in the log or among the custom
        // properties, not in both.
        EXPECT_TRUE(customs().empty()) << propertyType;
    }
    // The name "tag" is one the base knows and 3 is a usable value, so the type number alone
    // causes the refusal. The message differs too: it quotes the type, for example '31', and not
    // the property name.
    for (int outside : {31, -1}) {
        testing::internal::CaptureStderr();
        Node* node =
            withProperty("tag", static_cast<PT>(outside), [](SceneFileBuilder&, Value* v) { v->set_intval(3); });
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(node, nullptr);
        EXPECT_NE(log.find("Unexpected property type: '" + std::to_string(outside) + "'!"), std::string::npos) << log;
        EXPECT_NE(node->getTag(), 3);
    }
}

TEST(PositionUnitsTest, EveryCornerAndUnitAsATable) {
    // Width and height differ so that a calculation using the wrong side for an axis gives a
    // visibly wrong number.
    const engine::Size container(200, 100);
    struct Case {
        int corner, xUnit, yUnit;
        engine::Vec2 point, expected;
    };
    // Corner 1 measures y down from the top: 10 percent of 100 is 10, and 100 - 10 = 90. Corner 2
    // also measures x from the right: 25 percent of 200 is 50, and 200 - 50 = 150. In the last row
    // the unit is applied before the corner: x is 12 * 2 = 24 and y is 100 - 7 = 93.
    const Case cases[] = {
        // Corners, in percent of the container.
        {0, 2, 2, {25, 10}, {50, 10}},
        {1, 2, 2, {25, 10}, {50, 90}},
        {2, 2, 2, {25, 10}, {150, 90}},
        {3, 2, 2, {25, 10}, {150, 10}},
        {7, 2, 2, {25, 10}, {50, 10}},  // an unknown corner is bottom-left
        // Units, per axis; the main scale is 2 here and the resolution scale 1.
        {0, 0, 0, {12, 7}, {12, 7}},
        {0, 1, 1, {12, 7}, {24, 14}},
        {0, 0, 2, {12, 50}, {12, 50}},
        {0, 9, 0, {12, 7}, {0, 7}},  // an unknown unit gives 0
        {1, 1, 0, {12, 7}, {24, 93}},
    };
    // The 5 passed beside the main scale must not show up in a result: scaled points are 12 * 2 =
    // 24, where using the 5 would give 60.
    for (const Case& c : cases)
        EXPECT_EQ(kelream::getAbsolutePosition(2, 5, c.point, c.corner, c.xUnit, c.yUnit, container), c.expected)
            << "corner " << c.corner << " units " << c.xUnit << "," << c.yUnit;
}

TEST(PositionUnitsTest, EverySizeUnitAsATable) {
    const engine::Size container(320, 480);
    struct Case {
        int unit;
        float value, width, height;
    };
    // Each row uses one value and one unit for both axes, so width and height differ only through
    // the container. For unit 4, 20 * 2 = 40 is taken off each side: 320 - 40 = 280 and 480 - 40 =
    // 440.
    const Case cases[] = {
        {0, 20, 20, 20},    // points
        {1, 20, 40, 40},    // points times the main scale (2)
        {2, 50, 160, 240},  // percent
        {3, 20, 300, 460},  // the container less points
        {4, 20, 280, 440},  // the container less scaled points
        {5, 20, 0, 0},      // unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(kelream::getAbsoluteSize(2, 5, engine::Size(c.value, c.value), c.unit, c.unit, container),
                  engine::Size(c.width, c.height))
            << "unit " << c.unit;
}

TEST(PositionUnitsTest, TheOlderSingleKindPositionsAndTheScaleForms) {
    // The odd width keeps the mirrored x apart from the plain one: 101 - 50 = 51, where a width of
    // 100 would give 50 for both.
    const engine::Size container(101, 100);
    struct Case {
        int kind;
        engine::Vec2 expected;
    };
    // Kinds 0 to 3 go round the corners, mirroring y as 100 - 33 = 67 and x as 101 - 50 = 51.
    // Kinds 4 and 5 expect the same numbers as kind 0, and the unknown kind 6 gives the origin.
    const Case cases[] = {{0, {50, 33}}, {1, {50, 67}}, {2, {51, 67}}, {3, {51, 33}},
                          {4, {50, 33}}, {5, {50, 33}}, {6, {0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(kelream::getAbsolutePosition(engine::Vec2(50, 33), c.kind, container, "position"), c.expected)
            << c.kind;

    // With scales 2 and 3, flags 2 | 4 make x 1 * 2 * 3 = 6 but y only 1 * 2 = 2, so the two axes
    // are not treated alike.
    EXPECT_EQ(kelream::getAbsoluteScale(2, 3, 1, 1, 2 | 4), engine::Vec2(6, 2));
    // With 8 and 16 set the scales divide: y is 1 / (2 * 3), while x comes out three times as
    // large, 0.5.
    EXPECT_EQ(kelream::getAbsoluteScale(2, 3, 1, 1, 2 | 8 | 16), engine::Vec2(0.5f, 1 / 6.0f));
    // The single-value form has no separate x axis: the same flags as in the first check give 10 *
    // 2 = 20, without the factor 3.
    EXPECT_EQ(kelream::getAbsoluteScale(2, 3, 10.0f, 2 | 4), 20.0f);
}

TEST_F(PropertyTypesTest, APositionIsMeasuredInTheParentsContentSize) {
    Node* node = withProperty("position", PT::Position, [](SceneFileBuilder&, Value* v) {
        KelreamInfo::Position* p = v->mutable_position();
        // The position is measured from the top right corner of a 200 by 100 parent: x is 200 less
        // 25 percent of 200, which is 150, and y is 100 less 10 points, which is 90.
        p->set_x(25), p->set_y(10), p->set_referencecorner(2), p->set_xunit(2), p->set_yunit(0);
    });
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPosition(), engine::Vec2(150, 90));
}

/// Records what its handlers receive.
class ProbeLoader : public kelream::NodeLoader {
public:
    // The handled string names the handler that received a real object, and stays empty if neither
    // the frame nor the texture handler did.
    std::string fntFile, text, handled;
    // Kept apart from the pointer because a null block is a legitimate outcome: the pointer alone
    // could not tell a call with null from no call.
    bool blockCalled = false;
    kelream::BlockData* block = nullptr;

protected:
    void onHandlePropTypeFntFile(Node*, Node*, const std::string&, const std::string& file,
                                 kelream::KELReader*) override {
        fntFile = file;
    }
    void onHandlePropTypeText(Node*, Node*, const std::string&, const std::string& value,
                              kelream::KELReader*) override {
        text = value;
    }
    void onHandlePropTypeSpriteFrame(Node*, Node*, const std::string&, engine::SpriteFrame* frame,
                                     kelream::KELReader*) override {
        // A null frame leaves the record untouched, so a test that expects "frame" proves an
        // object arrived and not merely that the handler ran.
        if (frame) handled = "frame";
    }
    void onHandlePropTypeTexture(Node*, Node*, const std::string&, engine::Texture2D* texture,
                                 kelream::KELReader*) override {
        if (texture) handled = "texture";
    }
    void onHandlePropTypeBlock(Node*, Node*, const std::string&, kelream::BlockData* data,
                               kelream::KELReader*) override {
        blockCalled = true;
        // Only the pointer is kept, with no ownership, so it should be compared with null after
        // loading and not dereferenced.
        block = data;
    }
};

class ProbeTest : public PropertyTypesTest {
protected:
    void SetUp() override {
        // The fixture's own SetUp has to run first because the library it provides is used just
        // below.
        PropertyTypesTest::SetUp();
        probe = engine::makeRef<ProbeLoader>();
        // The name must match the class name that loadProbe gives its child node, or the reader
        // would not pick this loader.
        library->registerNodeLoader("Probe", probe);
    }
    // Writes a scene whose root holds one "Probe" node, lets the callback add its properties, and
    // reads it back. The results are then found in the probe, not in the node graph.
    void loadProbe(const std::function<void(SceneFileBuilder&, KelreamInfo::Node*)>& build,
                   const std::string& rootPath = "") {
        SceneFileBuilder scene;
        build(scene, scene.child(scene.root("Node"), "Probe"));
        // The counter is static, so it runs on across the tests of this process and each load
        // writes a file of its own: probe1.kelream, probe2.kelream and so on.
        static int loads = 0;
        const std::string name = "probe" + std::to_string(++loads) + ".kelream";
        scene.write(name);
        reader = engine::makeRef<kelream::KELReader>(library, nullptr, nullptr, nullptr);
        // Has to precede the read, since the handlers receive paths that are already prefixed
        // while the file is being parsed.
        reader->setKELRootPath(rootPath);
        _root = reader->readNodeGraphFromFile(name.c_str(), nullptr);
        // In a helper ASSERT_TRUE leaves only the helper and not the calling test, and it needs
        // the void return type.
        ASSERT_TRUE(_root);
    }
    engine::RefPtr<ProbeLoader> probe;
    engine::RefPtr<Node> _root;
};

TEST_F(ProbeTest, AFontFileGetsTheRootPathAndATextDoesNot) {
    // Both properties carry the same text, so the type alone decides whether "ui/" is put in
    // front.
    loadProbe(
        [](SceneFileBuilder& scene, KelreamInfo::Node* node) {
            scene.property(node, "fntFile", type(PT::FntFile))->mutable_value()->set_intval(scene.str("digits.fnt"));
            scene.property(node, "string", type(PT::Text))->mutable_value()->set_intval(scene.str("digits.fnt"));
        },
        "ui/");
    EXPECT_EQ(probe->fntFile, "ui/digits.fnt");
    EXPECT_EQ(probe->text, "digits.fnt");
}

TEST_F(ProbeTest, ATextureNamingACachedFrameReachesTheFrameHandler) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(assetsDir() + "res/sheets/example.png");
    ASSERT_NE(texture, nullptr);
    // The frame is registered under a name that is not the image's own, so the loader can resolve
    // "probe_frame.png" only through the frame cache.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 4, 4)), "probe_frame.png");
    loadProbe([](SceneFileBuilder& scene, KelreamInfo::Node* node) {
        scene.property(node, "texture", type(PT::Texture))->mutable_value()->set_intval(scene.str("probe_frame.png"));
    });
    // The texture handler would have written "texture" here, so this also shows which of the two
    // was reached for a property of type Texture.
    EXPECT_EQ(probe->handled, "frame");
}

TEST_F(ProbeTest, ABlockForAnAbsentOwnerReachesTheHandlerAsNone) {
    // The owner is absent because loadProbe passes null as the second argument of
    // readNodeGraphFromFile.
    loadProbe([](SceneFileBuilder& scene, KelreamInfo::Node* node) {
        KelreamInfo::Block* block = scene.property(node, "block", type(PT::Block))->mutable_value()->mutable_block();
        block->set_selectorname(scene.str("onTap"));
        block->set_targettype(2);
    });
    EXPECT_TRUE(probe->blockCalled);
    EXPECT_EQ(probe->block, nullptr);
}

TEST_F(PropertyTypesTest, AScaleParsedWithoutApplyingStillScales) {
    engine::RefPtr<Node> node = Node::create();
    reader = engine::makeRef<kelream::KELReader>(library, nullptr, nullptr, nullptr);
    Value value;
    value.mutable_vec2()->set_x(2);
    value.mutable_vec2()->set_y(0.5f);
    // Calls the loader directly, without a scene file. The final false asks for parsing without
    // applying, yet the scale still reaches the node, so callers cannot rely on that flag to leave
    // a scale alone.
    library->getNodeLoader("Node")->handleProperties(node, nullptr, reader, "scale", type(PT::ScaleLock), value, false);
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 0.5f);
}

TEST_F(PropertyTypesTest, AnimatedPropertiesRecordTheFilesValueAsTheirBase) {
    SceneFileBuilder scene;
    KelreamInfo::Node* root = scene.root("Node");
    // The size matters for the position below: 25 percent of 200 would be 50 if the recorded value
    // were converted.
    setSize(scene, root, engine::Size(200, 100));
    KelreamInfo::Node* child = scene.child(root, "Node");
    scene.sequence("enter", 0, 1);
    // The tracks only mark these properties as animated for sequence 0, which is what makes the
    // loader record a base value. Just the first pair spells out its type and the others convert
    // to it.
    for (const auto& [name, propertyType] : {std::pair<const char*, PT>{"position", PT::Position},
                                             {"opacity", PT::Byte},
                                             {"rotation", PT::Degrees},
                                             {"color", PT::Color3},
                                             {"scale", PT::ScaleLock}})
        scene.animate(child, 0, name, type(propertyType));
    KelreamInfo::Position* p =
        scene.property(child, "position", type(PT::Position))->mutable_value()->mutable_position();
    // The y unit is left unset and is expected back as 0.
    p->set_x(25), p->set_y(10), p->set_referencecorner(1), p->set_xunit(2);
    scene.property(child, "opacity", type(PT::Byte))->mutable_value()->set_intval(300);
    scene.property(child, "rotation", type(PT::Degrees))->mutable_value()->set_floatval(45);
    scene.property(child, "color", type(PT::Color3))->mutable_value()->mutable_color3()->set_g(2);
    KelreamInfo::Vec2* s = scene.property(child, "scale", type(PT::ScaleLock))->mutable_value()->mutable_vec2();
    s->set_x(2), s->set_y(3);
    // A property that no sequence animates records nothing.
    scene.property(child, "visible", type(PT::Check))->mutable_value()->set_boolval(true);

    engine::RefPtr<Node> loaded = load(scene);
    ASSERT_TRUE(loaded);
    Node* node = loaded->getChildren().front();
    // The manager comes from the reader that performed the load, and base values are looked up by
    // node and property name together.
    kelream::KELAnimationManager* timeline = reader->getAnimationManager();

    // The vector holds x, y, corner, x unit and y unit in that order. A converted position would
    // have been (50, 90) and would have lost the last three.
    const engine::ValueVector& position = timeline->getBaseValue(node, "position").asValueVector();
    ASSERT_EQ(position.size(), 5u);
    EXPECT_EQ(position[0].asFloat(), 25);  // as stored, not converted
    EXPECT_EQ(position[1].asFloat(), 10);
    EXPECT_EQ(position[2].asInt(), 1);
    EXPECT_EQ(position[3].asInt(), 2);
    EXPECT_EQ(position[4].asInt(), 0);
    // The byte is cut before it is recorded: 300 - 256 = 44, the same as for a property that is
    // applied directly.
    EXPECT_EQ(timeline->getBaseValue(node, "opacity").asByte(), 44);
    EXPECT_EQ(timeline->getBaseValue(node, "rotation").asFloat(), 45);
    // A colour is recorded as a map by channel name, not as a vector, and the red that the file
    // leaves out is present as 0.
    const engine::ValueMap& color = timeline->getBaseValue(node, "color").asValueMap();
    EXPECT_EQ(color.at("r").asInt(), 0);
    EXPECT_EQ(color.at("g").asInt(), 2);
    const engine::ValueVector& scale = timeline->getBaseValue(node, "scale").asValueVector();
    // A scale needs a third element for its type, which is 0 here because the file sets none.
    ASSERT_EQ(scale.size(), 3u);
    EXPECT_EQ(scale[0].asFloat(), 2);
    EXPECT_EQ(scale[2].asInt(), 0);
    EXPECT_TRUE(timeline->getBaseValue(node, "visible").isNull());
}

}  // namespace
}  // namespace tembril::test
