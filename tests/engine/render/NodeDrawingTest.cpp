// Clipping nodes, render textures, drawing nodes and layers, drawn through the scene walk.
#include <gtest/gtest.h>

#include <memory>

#include "PixelFixture.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/DrawNode.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/RenderTexture.h"
#include "engine/widgets/Sprite.h"

namespace tembril::test {
namespace {

using engine::Color4B;
using engine::Color4F;
using engine::Rect;
using engine::Vec2;

// Builds small node trees, draws them and compares single pixels with the expected colours. Most
// tests hang their nodes under the shared root, pass it to drawFrame and sample the result with
// at(x, y), where y grows upwards and an untouched pixel is black. The render texture tests also
// call visit directly between beginWithClear and end, and read the target's own pixels or saved
// files.
class NodeDrawingTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        root = engine::makeRef<engine::Node>();
    }
    // The default size covers every point the tests sample, so whatever is missing from the
    // picture was removed by a clip and not by the layer's own edge.
    static engine::LayerColor* fill(const Color4B& colour, float w = 64, float h = 64) {
        return engine::LayerColor::create(colour, w, h);
    }
    // Held by a RefPtr because some tests change the tree and draw it a second time.
    engine::RefPtr<engine::Node> root;
};

TEST_F(NodeDrawingTest, ClippingNodeShowsChildrenInsideItsStencilOnly) {
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(32, 64), Color4F(1, 1, 1, 1));
    auto* clip = engine::ClippingNode::create(stencil);
    clip->addChild(fill(kRed));
    root->addChild(clip);
    drawFrame(root);
    EXPECT_TRUE(near(at(16, 30), kRed));
    EXPECT_TRUE(near(at(48, 30), kBlack));
    // The same tree is drawn again, so the swap also shows that nothing of the first frame's
    // stencil carries over.
    clip->setInverted(true);
    drawFrame(root);
    EXPECT_TRUE(near(at(16, 30), kBlack));
    EXPECT_TRUE(near(at(48, 30), kRed));
}

TEST_F(NodeDrawingTest, NestedClippingNodesWithAThresholdIntersect) {
    // The outer stencil is a sprite whose lower half is nearly transparent: with threshold 0.5 only its upper
    // half counts. The inner one, inverted, cuts the left quarter away.
    auto picture = makeImage(1, 2, [](int, int y) { return y == 0 ? kWhite : Color4B(20, 20, 20, 20); });
    auto texture = engine::makeRef<engine::Texture2D>();
    texture->initWithImage(picture);
    // Without smoothing, the two texels meet in a sharp line at y = 32. Blended texels would move
    // the place where alpha crosses the threshold.
    texture->setAliasTexParameters();
    engine::Sprite* outerStencil = engine::Sprite::createWithTexture(texture);
    outerStencil->setAnchorPoint(Vec2(0, 0));
    // Stretches the 1 by 2 picture to 64 by 64. The lower texel's alpha is 20 / 255, about 0.08,
    // and so well under the threshold of 0.5.
    outerStencil->setScale(64, 32);
    auto* outer = engine::ClippingNode::create(outerStencil);
    outer->setAlphaThreshold(0.5f);
    auto* innerStencil = engine::DrawNode::create();
    innerStencil->drawSolidRect(Vec2(0, 0), Vec2(16, 64), Color4F(1, 1, 1, 1));
    auto* inner = engine::ClippingNode::create(innerStencil);
    inner->setInverted(true);
    inner->addChild(fill(kRed));
    outer->addChild(inner);
    root->addChild(outer);
    root->addChild(fill(kBlue, 8, 8));  // after both clips: unclipped
    drawFrame(root);
    EXPECT_TRUE(near(at(40, 48), kRed));
    EXPECT_TRUE(near(at(40, 16), kBlack));  // below the threshold
    EXPECT_TRUE(near(at(8, 48), kBlack));   // cut by the inverted inner clip
    // This point lies in the area that both clips cut away, so blue here shows that clipping has
    // ended for the nodes that follow.
    EXPECT_TRUE(near(at(4, 4), kBlue));
}

// A clip with nothing to show must not even draw its stencil, which is why the count is 0 although
// the first clip has a stencil with a shape in it.
TEST_F(NodeDrawingTest, EmptyClipsCostNothing) {
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(32, 64), Color4F(1, 1, 1, 1));
    root->addChild(engine::ClippingNode::create(stencil));  // no children
    auto* rectangle = engine::ClippingRectangleNode::create(Rect(0, 0, 0, 10));
    rectangle->addChild(fill(kRed));  // empty region
    root->addChild(rectangle);
    drawFrame(root);
    EXPECT_EQ(renderer->getDrawCalls(), 0u);
    EXPECT_TRUE(near(at(10, 5), kBlack));
}

TEST_F(NodeDrawingTest, ClippingRectangleFollowsTheNodesTransformAndNests) {
    auto* outer = engine::ClippingRectangleNode::create(Rect(0, 0, 20, 20));
    outer->setPosition(Vec2(10, 10));  // clips 10..30 on screen
    auto* inner = engine::ClippingRectangleNode::create(Rect(5, 5, 40, 40));
    inner->setPosition(Vec2(0, 0));  // clips 15..55 in screen terms, within the outer clip
    auto* layer = fill(kRed);
    // Cancels the outer node's offset of 10, so the layer covers the screen from (0, 0) and the
    // edges seen below come from the clips alone.
    layer->setPosition(Vec2(-10, -10));
    inner->addChild(layer);
    outer->addChild(inner);
    root->addChild(outer);
    drawFrame(root);
    // The two clips leave 15..30 on both axes. Of the samples, x = 20 lies in both, 12 only in the
    // outer one and 35 only in the inner one.
    EXPECT_TRUE(near(at(20, 20), kRed));
    EXPECT_TRUE(near(at(12, 20), kBlack));
    EXPECT_TRUE(near(at(35, 20), kBlack));
}

TEST_F(NodeDrawingTest, RectangleAndStencilClipsNestInEachOther) {
    // A rectangle clip of the left half around an inverted stencil of the bottom half, around a rectangle clip
    // of the middle columns: only the upper-left part of the middle columns shows.
    auto* outer = engine::ClippingRectangleNode::create(Rect(0, 0, 32, 64));
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(64, 32), Color4F(1, 1, 1, 1));
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setInverted(true);
    // Spans x from 16 to 48, of which the outer rectangle leaves 16 to 32. The inverted stencil
    // leaves y from 32 up, so (24, 48) is inside all three clips and each black sample fails
    // exactly one of them.
    auto* inner = engine::ClippingRectangleNode::create(Rect(16, 0, 32, 64));
    inner->addChild(fill(kRed));
    clip->addChild(inner);
    outer->addChild(clip);
    root->addChild(outer);
    drawFrame(root);
    EXPECT_TRUE(near(at(24, 48), kRed));
    EXPECT_TRUE(near(at(24, 16), kBlack));  // inside the inverted stencil
    EXPECT_TRUE(near(at(8, 48), kBlack));   // outside the inner rectangle
    EXPECT_TRUE(near(at(40, 48), kBlack));  // outside the outer rectangle
}

TEST_F(NodeDrawingTest, RenderTextureKeepsRowsBottomUpAndServesAsATexture) {
    auto* target = engine::RenderTexture::create(32, 32);
    ASSERT_NE(target, nullptr);
    auto* bottomHalf = fill(kRed, 32, 16);
    // Everything visited from here until end() goes into the texture instead of the screen.
    target->beginWithClear(0, 0, 0, 0, renderer);
    bottomHalf->visit(renderer, engine::Mat4(1.0f), 0);
    target->end();

    const std::vector<uint8_t> rows = target->readPixels();
    EXPECT_TRUE(near(Color4B(rows[0], rows[1], rows[2], rows[3]), kRed));  // first row is the bottom
    // Byte offset of the last row at four bytes per pixel: 31 * 32 * 4 = 3968. It holds the top of
    // the picture, which the layer of height 16 did not reach.
    const size_t top = size_t(31) * 32 * 4;
    EXPECT_TRUE(near(Color4B(rows[top], rows[top + 1], rows[top + 2], rows[top + 3]), Color4B(0, 0, 0, 0)));

    // Its sprite shows it upright; another sprite can use its texture too.
    target->setPosition(Vec2(0, 0));
    root->addChild(target);
    engine::Sprite* copy = engine::Sprite::createWithTexture(target->getTexture());
    // The texture's rows run bottom-up, so a plain sprite would show them upside down; the flip
    // puts red back in the lower half, at y 32 to 48 on screen.
    copy->setFlippedY(true);
    copy->setAnchorPoint(Vec2(0, 0));
    copy->setPosition(Vec2(32, 32));
    root->addChild(copy);
    drawFrame(root);
    EXPECT_TRUE(near(at(16, 8), kRed));
    EXPECT_TRUE(near(at(16, 24), kBlack));
    EXPECT_TRUE(near(at(48, 40), kRed));
    EXPECT_TRUE(near(at(48, 56), kBlack));
}

TEST_F(NodeDrawingTest, RenderTexturesNest) {
    auto* outer = engine::RenderTexture::create(32, 32);
    auto* inner = engine::RenderTexture::create(16, 16);
    outer->beginWithClear(0, 0, 1, 1, renderer);
    inner->beginWithClear(0, 1, 0, 1, renderer);
    inner->end();
    inner->setPosition(Vec2(0, 0));  // its picture at the outer's bottom-left quarter
    // Drawn after the inner target has ended, so the green square reaches the outer texture only
    // if that end() made the outer target current again.
    inner->visit(renderer, engine::Mat4(1.0f), 0);
    outer->end();
    const std::vector<uint8_t> rows = outer->readPixels();
    auto pixel = [&](int x, int y) {
        // Rows are 32 pixels wide and start at the bottom: (4, 4) is pixel 132, at byte 528.
        const size_t i = (size_t(y) * 32 + size_t(x)) * 4;
        return Color4B(rows[i], rows[i + 1], rows[i + 2], rows[i + 3]);
    };
    EXPECT_TRUE(near(pixel(4, 4), kGreen));
    EXPECT_TRUE(near(pixel(24, 24), kBlue));
}

TEST_F(NodeDrawingTest, RenderTextureSavesPngAndJpegTopRowFirst) {
    auto* target = engine::RenderTexture::create(8, 8);
    auto* bottomHalf = fill(kRed, 8, 4);
    target->beginWithClear(0, 0, 1, 1, renderer);
    bottomHalf->visit(renderer, engine::Mat4(1.0f), 0);
    target->end();
    // Image files start with the top row, the reverse of readPixels, so the blue top must come
    // first after loading and the red bottom at byte 7 * 8 * 4 = 224.
    for (const char* name : {"picture.png", "picture.jpg"}) {
        const std::string path = dataDir() + name;
        ASSERT_TRUE(target->saveToFile(path)) << name;
        auto image = engine::makeRef<engine::Image>();
        ASSERT_TRUE(image->initWithImageFile(path)) << name;
        EXPECT_EQ(image->getWidth(), 8);
        const uint8_t* p = image->getData();
        const size_t lastRow = size_t(7) * 8 * 4;
        // The tolerance of 12 makes room for JPEG's lossy colours; both formats share it.
        EXPECT_TRUE(near(Color4B(p[0], p[1], p[2], p[3]), kBlue, 12)) << name;
        EXPECT_TRUE(near(Color4B(p[lastRow], p[lastRow + 1], p[lastRow + 2], p[lastRow + 3]), kRed, 12)) << name;
    }
    // Saving reports failure when the folder does not exist; it does not create one.
    EXPECT_FALSE(target->saveToFile(dataDir() + "missing-folder/picture.png"));
}

TEST_F(NodeDrawingTest, GradientRunsFromStartToEndAlongItsVector) {
    auto* gradient = engine::LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    gradient->setContentSize(engine::Size(64, 64));
    root->addChild(gradient);
    drawFrame(root);
    // A pixel is coloured at its centre, so the top row is already 0.5 / 64 of the way along: red
    // is 255 * (1 - 0.0078), about 253, and blue about 2.
    EXPECT_TRUE(near(at(32, 63), Color4B(253, 0, 2, 255), 4));  // the vector starts at the top
    EXPECT_TRUE(near(at(32, 0), Color4B(2, 0, 253, 255), 4));
    EXPECT_TRUE(near(at(32, 32), Color4B(128, 0, 128, 255), 6));
    gradient->setVector(Vec2(1, 0));  // now from left to right
    gradient->setEndOpacity(0);
    drawFrame(root);
    EXPECT_TRUE(near(at(0, 32), Color4B(253, 0, 2, 255), 4));
    EXPECT_TRUE(near(at(63, 32), kBlack, 6));  // transparent end over black
}

TEST_F(NodeDrawingTest, DrawNodeShapesLandWhereAsked) {
    auto* shapes = engine::DrawNode::create();
    shapes->drawDot(Vec2(10, 10), 6, Color4F(1, 0, 0, 1));
    shapes->drawSegment(Vec2(30, 5), Vec2(60, 5), 2, Color4F(0, 1, 0, 1));
    const Vec2 triangle[3] = {Vec2(30, 20), Vec2(60, 20), Vec2(45, 50)};
    shapes->drawPolygon(triangle, 3, Color4F(0, 0, 1, 1), 1, Color4F(1, 1, 1, 1));
    // drawRect takes no width argument, so the width is set beforehand; the polygon above brings
    // its own border width.
    shapes->setLineWidth(2);
    shapes->drawRect(Vec2(2, 30), Vec2(20, 50), Color4F(1, 1, 0, 1));
    shapes->drawSolidCircle(Vec2(10, 58), 4, 0, 16, Color4F(1, 0, 1, 0.5f));
    root->addChild(shapes);
    drawFrame(root);
    EXPECT_TRUE(near(at(10, 10), kRed));
    // The dot's radius of 6 ends at y = 16, so this pixel lies just outside it.
    EXPECT_TRUE(near(at(10, 17), kBlack));
    EXPECT_TRUE(near(at(45, 5), kGreen));
    EXPECT_TRUE(near(at(45, 30), kBlue));
    EXPECT_TRUE(near(at(45, 20), kWhite));  // the border on the base
    EXPECT_TRUE(near(at(2, 40), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(near(at(10, 40), kBlack));                        // an outline only
    EXPECT_TRUE(near(at(10, 58), Color4B(128, 0, 128, 255), 3));  // half transparent over black
    // All five shapes belong to one node and must go out together in a single draw call, including
    // the half-transparent one.
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
}

}  // namespace
}  // namespace tembril::test
