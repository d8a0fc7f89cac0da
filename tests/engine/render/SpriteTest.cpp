// Sprites on screen: rotated and trimmed sheet frames, flips, nine-slices, batching, own program states and the
// extra vertex vector.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "PixelFixture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/SpriteBatchNode.h"

namespace tembril::test {
namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

// A 16x16 sheet. "rot.png" is an 8x4 picture stored a quarter turn clockwise at (0, 0), 4 wide and 8 high: the
// picture's left half has red on top of blue, its right half is green. "trim.png" is an 8x8 blue square trimmed
// from a 16x16 picture, whose centre lies 4 right and 4 up of the picture's centre.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>rot.png</key><dict>
      <key>frame</key><string>{{0,0},{8,4}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{8,4}}</string>
      <key>sourceSize</key><string>{8,4}</string>
    </dict>
    <key>trim.png</key><dict>
      <key>frame</key><string>{{8,0},{8,8}}</string>
      <key>offset</key><string>{4,4}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{8,0},{8,8}}</string>
      <key>sourceSize</key><string>{16,16}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)";

Color4B sheetPixel(int x, int y) {
    if (x < 4 && y < 8) {
        // Picture coordinates of this sheet pixel: the picture's x runs down the sheet, its y leftwards.
        const int px = y, py = 3 - x;
        if (px >= 4) return kGreen;
        return py < 2 ? kRed : kBlue;
    }
    if (x >= 8 && y < 8) return kBlue;
    return Color4B(0, 0, 0, 0);
}

class SpriteTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        root = engine::makeRef<engine::Node>();
        sheet = engine::makeRef<engine::Texture2D>();
        sheet->initWithImage(makeImage(16, 16, sheetPixel));
        sheet->setAliasTexParameters();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(kSheet, sheet));
    }
    engine::Sprite* addSprite(const std::string& frame, const Vec2& position, float scale) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(sprite, nullptr) << frame;
        sprite->setPosition(position);
        sprite->setScale(scale);
        root->addChild(sprite);
        return sprite;
    }
    engine::RefPtr<engine::Node> root;
    engine::RefPtr<engine::Texture2D> sheet;
};

TEST_F(SpriteTest, RotatedFrameShowsUpright) {
    addSprite("rot.png", Vec2(32, 32), 4);  // 32x16 on screen: x 16..48, y 24..40
    drawFrame(root);
    EXPECT_TRUE(near(at(20, 37), kRed));   // left half, top
    EXPECT_TRUE(near(at(20, 27), kBlue));  // left half, bottom
    EXPECT_TRUE(near(at(44, 37), kGreen));
    EXPECT_TRUE(near(at(44, 27), kGreen));
    EXPECT_TRUE(near(at(32, 44), kBlack));
}

TEST_F(SpriteTest, RotatedFrameFlipsAroundItsOwnAxes) {
    engine::Sprite* sprite = addSprite("rot.png", Vec2(32, 32), 4);
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    drawFrame(root);
    EXPECT_TRUE(near(at(20, 32), kGreen));
    EXPECT_TRUE(near(at(44, 27), kRed));
    EXPECT_TRUE(near(at(44, 37), kBlue));
}

TEST_F(SpriteTest, TrimmedFrameSitsWhereTheUntrimmedPictureWould) {
    engine::Sprite* sprite = addSprite("trim.png", Vec2(32, 32), 2);  // 32x32 on screen: 16..48
    EXPECT_EQ(sprite->getContentSize(), engine::Size(16, 16));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameName(sprite->getDisplayedFrame()), "trim.png");
    drawFrame(root);
    EXPECT_TRUE(near(at(40, 40), kBlue));  // the top-right quarter
    EXPECT_TRUE(near(at(24, 40), kBlack));
    EXPECT_TRUE(near(at(40, 24), kBlack));
}

TEST_F(SpriteTest, FlippingATrimmedFrameMirrorsItsOffset) {
    struct Case {
        bool flipX, flipY;
        int x, y;  // where the blue quarter is then
    } cases[] = {{true, false, 24, 40}, {false, true, 40, 24}, {true, true, 24, 24}};
    for (const Case& c : cases) {
        root->removeAllChildren();
        engine::Sprite* sprite = addSprite("trim.png", Vec2(32, 32), 2);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame(root);
        EXPECT_TRUE(near(at(c.x, c.y), kBlue)) << c.flipX << c.flipY;
        EXPECT_TRUE(near(at(40, 40), c.x == 40 && c.y == 40 ? kBlue : kBlack)) << c.flipX << c.flipY;
    }
}

TEST_F(SpriteTest, ACoverDrawsOnlyItsPartsOfThePictureHoweverItIsStoredOrFlipped) {
    // The left half of the rotated picture: red over blue; its green right half is left out.
    struct Case {
        bool flipX, flipY;
        int redY, blueY, coverX, outX;
    } cases[] = {{false, false, 37, 27, 20, 44},
                 {true, false, 37, 27, 44, 20},
                 {false, true, 27, 37, 20, 44},
                 {false, false, 37, 27, 20, 44}};
    // One sprite for all cases: each flip must remake the parts drawn before it.
    engine::Sprite* sprite = addSprite("rot.png", Vec2(32, 32), 4);  // x 16..48, y 24..40
    sprite->setCover({Rect(0, 0, 0.5f, 0.5f), Rect(0, 0.5f, 0.5f, 0.5f)});
    for (const Case& c : cases) {
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame(root);
        EXPECT_TRUE(near(at(c.coverX, c.redY), kRed)) << c.flipX << c.flipY;
        EXPECT_TRUE(near(at(c.coverX, c.blueY), kBlue)) << c.flipX << c.flipY;
        EXPECT_TRUE(near(at(c.outX, 32), kBlack)) << c.flipX << c.flipY;
    }
}

TEST_F(SpriteTest, ManySpritesOfOneSheetAreOneDrawCall) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0, 64);
    for (int i = 0; i < 1000; ++i)
        addSprite(i % 2 ? "rot.png" : "trim.png", Vec2(place(random), place(random)), 1);
    drawFrame(root);
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
    // A layer in between has another look, so it splits the run.
    root->addChild(engine::LayerColor::create(Color4B(10, 10, 10, 255), 4, 4), 0);
    root->getChildren().back()->setLocalZOrder(0);
    addSprite("rot.png", Vec2(2, 2), 1);
    drawFrame(root);
    EXPECT_EQ(renderer->getDrawCalls(), 3u);
}

TEST_F(SpriteTest, BatchNodeDrawsItsTreeInOneCallEvenAcrossOtherLooks) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(sheet);
    root->addChild(batch);
    engine::Sprite* first = engine::Sprite::createWithSpriteFrameName("rot.png");
    first->setPosition(Vec2(32, 32));
    first->setScale(4);
    batch->addChild(first);
    // A grandchild sprite with its own transform.
    engine::Sprite* nested = engine::Sprite::createWithSpriteFrameName("trim.png");
    nested->setPosition(Vec2(0, 0));
    first->addChild(nested);
    batch->addChild(engine::Sprite::createWithTexture(solidTexture(kWhite)));  // refused: another texture
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    drawFrame(root);
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
    EXPECT_TRUE(near(at(20, 37), kRed));
    EXPECT_TRUE(near(at(44, 27), kGreen));
}

TEST_F(SpriteTest, NineSliceKeepsCornersAndStretchesTheRest) {
    // 12x12 picture of 4x4 cells: corners red but the top-left white, edges green, centre blue.
    auto picture = makeImage(12, 12, [](int x, int y) {
        const int cx = x / 4, cy = y / 4;
        if (cx == 1 && cy == 1) return kBlue;
        if (cx == 1 || cy == 1) return kGreen;
        return cx == 0 && cy == 0 ? kWhite : kRed;
    });
    auto texture = engine::makeRef<engine::Texture2D>();
    texture->initWithImage(picture);
    texture->setAliasTexParameters();
    auto* slices = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, Rect(0, 0, 12, 12)), Rect(4, 4, 4, 4));
    slices->setAnchorPoint(Vec2(0, 0));
    slices->setPosition(Vec2(8, 8));
    slices->setPreferredSize(engine::Size(48, 48));  // 8..56
    root->addChild(slices);
    drawFrame(root);
    EXPECT_TRUE(near(at(10, 53), kWhite));
    EXPECT_TRUE(near(at(10, 10), kRed));
    EXPECT_TRUE(near(at(53, 53), kRed));
    EXPECT_TRUE(near(at(53, 10), kRed));
    EXPECT_TRUE(near(at(30, 10), kGreen));
    EXPECT_TRUE(near(at(10, 30), kGreen));
    EXPECT_TRUE(near(at(13, 13), kBlue));  // the centre starts right after the corner
    EXPECT_TRUE(near(at(50, 50), kBlue));
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
}

TEST_F(SpriteTest, NineSliceOfATrimmedFrameCutsTheUntrimmedPicture) {
    // A 12x12 picture with two empty rows top and bottom, trimmed to 12x8: red, then blue, then green rows.
    auto trimmed = makeImage(12, 8, [](int, int y) { return y < 2 ? kRed : y < 6 ? kBlue : kGreen; });
    auto texture = engine::makeRef<engine::Texture2D>();
    texture->initWithImage(trimmed);
    texture->setAliasTexParameters();
    auto* frame =
        engine::SpriteFrame::createWithTexture(texture, Rect(0, 0, 12, 8), false, Vec2(), engine::Size(12, 12));
    auto* slices = engine::Scale9Sprite::createWithSpriteFrame(frame, Rect(4, 4, 4, 4));
    EXPECT_EQ(slices->getContentSize(), engine::Size(12, 12));
    slices->setAnchorPoint(Vec2(0, 0));
    slices->setPosition(Vec2(8, 8));
    slices->setPreferredSize(engine::Size(48, 48));  // caps of 4 at 8..12 and 52..56
    root->addChild(slices);
    drawFrame(root);
    EXPECT_TRUE(near(at(30, 9), kBlack));  // the empty rows of the bottom cap
    EXPECT_TRUE(near(at(30, 11), kGreen));
    EXPECT_TRUE(near(at(30, 30), kBlue));
    EXPECT_TRUE(near(at(30, 53), kRed));
    EXPECT_TRUE(near(at(30, 55), kBlack));
}

TEST_F(SpriteTest, NineSliceSmallerThanItsCapsShrinksThem) {
    auto* slices = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::createWithTexture(solidTexture(kRed, 12, 12), Rect(0, 0, 12, 12)), Rect(4, 4, 4, 4));
    slices->setAnchorPoint(Vec2(0, 0));
    slices->setPreferredSize(engine::Size(4, 4));
    root->addChild(slices);
    drawFrame(root);
    EXPECT_TRUE(near(at(1, 1), kRed));
    EXPECT_TRUE(near(at(3, 3), kRed));
    EXPECT_TRUE(near(at(5, 5), kBlack));
}

// Outputs what the shader receives, to see the renderer's vertex layout and texture units at work.
constexpr const char* kShowNormal1 = R"(
attribute vec4 a_position;
attribute vec4 a_normal1;
uniform mat4 u_projection;
varying vec4 v_normal1;
void main() {
    gl_Position = u_projection * a_position;
    v_normal1 = a_normal1;
})";
constexpr const char* kShowNormal1Fragment = R"(
precision mediump float;
varying vec4 v_normal1;
void main() { gl_FragColor = vec4(v_normal1.xyz, 1.0); })";
constexpr const char* kShowSecondTexture = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_mainTexture;
uniform sampler2D u_texture1;
void main() { gl_FragColor = texture2D(u_texture1, v_texCoord) * texture2D(u_mainTexture, v_texCoord).a; })";

TEST_F(SpriteTest, ExtraVertexVectorReachesTheShaderAndFlips) {
    auto program =
        engine::RefPtr<engine::GLProgram>(engine::GLProgram::createWithByteArrays(kShowNormal1, kShowNormal1Fragment));
    ASSERT_TRUE(program);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(solidTexture(kWhite, 64, 64));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setProgramState(engine::ProgramState::create(program));
    root->addChild(sprite);
    struct Case {
        bool flipX, flipY;
        Color4B topLeft, bottomRight;
    } cases[] = {
        {false, false, Color4B(0, 64, 255, 255), Color4B(255, 191, 255, 255)},
        {true, false, Color4B(255, 64, 255, 255), Color4B(0, 191, 255, 255)},
        {false, true, Color4B(0, 191, 255, 255), Color4B(255, 64, 255, 255)},
    };
    for (const Case& c : cases) {
        sprite->setNormal1Rect(0, 0.25f, 1, 0.75f, c.flipX, c.flipY, 1.0f);
        drawFrame(root);
        EXPECT_TRUE(near(at(0, 63), c.topLeft, 6)) << c.flipX << c.flipY;
        EXPECT_TRUE(near(at(63, 0), c.bottomRight, 6)) << c.flipX << c.flipY;
    }
    // Drawn as four parts, the vector runs across them as across the whole.
    sprite->setNormal1Rect(0, 0.25f, 1, 0.75f, false, false, 1.0f);
    sprite->setCover(
        {Rect(0, 0, 0.5f, 0.5f), Rect(0.5f, 0, 0.5f, 0.5f), Rect(0, 0.5f, 0.5f, 0.5f), Rect(0.5f, 0.5f, 0.5f, 0.5f)});
    drawFrame(root);
    EXPECT_TRUE(near(at(0, 63), cases[0].topLeft, 6));
    EXPECT_TRUE(near(at(63, 0), cases[0].bottomRight, 6));
    EXPECT_TRUE(near(at(16, 16), Color4B(64, 159, 255, 255), 6));
}

TEST_F(SpriteTest, OwnProgramStateBringsASecondTexture) {
    auto program = engine::RefPtr<engine::GLProgram>(engine::GLProgram::createWithByteArrays(
        engine::ProgramCache::kVertexShaderPositionTextureColor, kShowSecondTexture));
    ASSERT_TRUE(program);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(solidTexture(kRed, 8, 8));
    sprite->setPosition(Vec2(16, 16));
    sprite->setScale(4);
    auto* state = engine::ProgramState::create(program);
    state->setUniformTexture("u_texture1", solidTexture(kGreen, 8, 8));
    sprite->setProgramState(state);
    root->addChild(sprite);
    engine::Sprite* plain = engine::Sprite::createWithTexture(solidTexture(kRed, 8, 8));
    plain->setPosition(Vec2(48, 48));
    root->addChild(plain);
    drawFrame(root);
    EXPECT_TRUE(near(at(16, 16), kGreen));
    EXPECT_TRUE(near(at(48, 48), kRed));
}

TEST_F(SpriteTest, AnyBlendFactorsApply) {
    root->addChild(engine::LayerColor::create(Color4B(100, 100, 100, 255), 64, 64));
    engine::Sprite* sprite = engine::Sprite::createWithTexture(solidTexture(Color4B(128, 255, 0, 255), 64, 64));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setBlendFunc(engine::BlendFunc{0x0306 /* GL_DST_COLOR */, 0 /* GL_ZERO */});  // multiply
    root->addChild(sprite);
    drawFrame(root);
    EXPECT_TRUE(near(at(10, 10), Color4B(50, 100, 0, 255)));
}

}  // namespace
}  // namespace tembril::test
