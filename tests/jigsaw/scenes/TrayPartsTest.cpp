// The tray's small companions on a running scene with a GL context: the category buttons' row, its choice and
// its closing up; the category masks and the program that cuts a sprite to a mask, in pixels; and the check that
// a saved tray order names each unplaced piece once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetStage.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/scenes/ObButton.h"
#include "jigsaw/scenes/jigsawButtonGroupContainer.h"
#include "jigsaw/scenes/jigsawContainerKitDelegate.h"
#include "jigsaw/scenes/jigsawScrollView.h"
#include "jigsaw/scenes/jigsawScrollViewContainer.h"
#include "jigsaw/scenes/jigsawSubMaskContainer.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Keeps the chosen categories in the order they are reported, so tests can check both the latest
// choice and that nothing was reported twice. The button group gets a plain pointer to the
// fixture's member.
struct Kit : jigsawContainerKitDelegate {
    void jigsawButtonGroupSelected(int category) override { selected.push_back(category); }
    std::vector<int> selected;
};

class TrayPartsTest : public tembril::test::WidgetStage {
protected:
    // The GL context comes first because textures and programs can only be made while one is
    // current. If it fails, the assertion ends the set-up and the test body is skipped. The board
    // size is a global, so its value is kept for TearDown.
    void SetUp() override {
        context = std::make_unique<tembril::test::GLContext>(64, 64);
        ASSERT_TRUE(context->ok()) << context->error();
        WidgetStage::SetUp();
        FileUtils::getInstance()->setSearchPaths({tembril::test::dataDir()});
        savedSizeType = test_jigsaw_sizeType;
    }
    // The order matters: the stage goes first, then the caches, then the autorelease pool, which
    // may hold the last references to GL objects. The context is dropped last, since deleting
    // those objects needs it alive.
    void TearDown() override {
        test_jigsaw_sizeType = savedSizeType;
        WidgetStage::TearDown();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        ProgramCache::destroyInstance();
        AutoreleasePool::current().drain();
        context.reset();
    }
    /// A square picture in the data folder: `left` on its left half and `right` on its right half.
    static void writePicture(const std::string& name, Color4B left, Color4B right, int size = 8) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // With the default size of 8, columns 0 to 3 take the left colour and 4 to 7 the
                // right.
                const Color4B c = x < size / 2 ? left : right;
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        auto image = makeRef<Image>();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), size, size, false));
        ASSERT_TRUE(image->saveToFile(tembril::test::dataDir() + name));
    }
    /// The button pictures and the twelve icon pictures.
    jigsawButtonGroupContainer* makeButtons() {
        // The pictures are written before any button is built, and the delegate is set early so
        // that it hears the default choice. The caller still has to set the board size and call
        // creatButtons.
        const Color4B grey(90, 90, 90, 255);
        writePicture("nj_btn_normal_bg.png", grey, grey);
        writePicture("nj_btn_highlight_bg.png", Color4B(250, 250, 250, 255), grey);
        auto* group = jigsawButtonGroupContainer::create();
        for (const std::string& icon : group->getIconNames()) {
            writePicture(icon + "_1.png", grey, grey);
            writePicture(icon + "_2.png", grey, grey);
        }
        group->setKitDelegate(&kit);
        scene->addChild(group);
        return group;
    }
    // Hidden buttons are left out, so the list shows the row as the player sees it, in button
    // order.
    static std::vector<float> shownX(jigsawButtonGroupContainer* group) {
        std::vector<float> xs;
        for (Node* button : group->getButtons()) {
            if (button->isVisible()) xs.push_back(button->getPositionX());
        }
        return xs;
    }
    // The chosen button is recognised by its raised local z order of 10, and its tag is the
    // category; -1 means that none is raised.
    static int currentButton(jigsawButtonGroupContainer* group) {
        for (Node* button : group->getButtons()) {
            if (button->getLocalZOrder() == 10) return button->getTag();
        }
        return -1;
    }

    std::unique_ptr<tembril::test::GLContext> context;
    int savedSizeType = 0;
    Kit kit;
};

TEST_F(TrayPartsTest, ButtonsAreBuiltOnlyForTheLargeBoards) {
    test_jigsaw_sizeType = 0;
    jigsawButtonGroupContainer* group = makeButtons();
    group->creatButtons();
    EXPECT_TRUE(group->getButtons().empty());
}

TEST_F(TrayPartsTest, TheButtonRowChoosesItsFirstCategoryAndClosesUpAsCategoriesEmpty) {
    test_jigsaw_sizeType = 4;
    jigsawButtonGroupContainer* group = makeButtons();
    group->creatButtons();
    // The first layout steps by 91 points from 45, so the sixth button is at 45 + 5 * 91 = 500.
    // After restButtons the step is 90, which puts it at 495.
    EXPECT_EQ(shownX(group), (std::vector<float>{45, 136, 227, 318, 409, 500}));
    EXPECT_EQ(currentButton(group), 0);
    // The button is already raised here, but the delegate hears of the default choice only some
    // frames later.
    EXPECT_TRUE(kit.selected.empty());
    frames(12);  // 0.2 s: the deferred default tells the scene
    EXPECT_EQ(kit.selected, (std::vector<int>{0}));
    group->restButtons();
    EXPECT_EQ(shownX(group), (std::vector<float>{45, 135, 225, 315, 405, 495}));

    struct Step {
        int removed;
        int chosen;
    };
    // The category after the removed one is chosen; after the last, the first.
    for (const Step& step : {Step{5, 0}, Step{2, 3}}) {
        // Brings back the category removed in the previous step, so each removal starts from a
        // full row.
        group->restButtons();
        group->removeButton(step.removed);
        EXPECT_EQ(kit.selected.back(), step.chosen) << step.removed;
        EXPECT_EQ(currentButton(group), step.chosen) << step.removed;
    }
    group->restButtons();
    group->removeButton(1);
    group->removeButton(3);
    // The four remaining buttons take the first four places, 90 points apart, with no gaps where 1
    // and 3 stood.
    EXPECT_EQ(shownX(group), (std::vector<float>{45, 135, 225, 315}));
}

TEST_F(TrayPartsTest, TappingAButtonChoosesItsCategory) {
    test_jigsaw_sizeType = 3;
    jigsawButtonGroupContainer* group = makeButtons();
    group->setPosition(Vec2(0, 300));
    group->creatButtons();
    frames(12);
    // The deferred default choice has been reported by now; clearing it leaves only what the tap
    // reports.
    kit.selected.clear();
    const Vec2 third = group->convertToWorldSpace(group->getButtons()[2]->getPosition());
    down(third);
    up(third);
    EXPECT_EQ(kit.selected, (std::vector<int>{2}));
    EXPECT_EQ(currentButton(group), 2);
}

TEST_F(TrayPartsTest, MaskNamesFollowTheBoardSizeAndTheCurrentMaskIsBrighter) {
    struct Case {
        int sizeType;
        const char* name;
    };
    for (const Case& c : {Case{4, "nj_192_frame_1.png"}, Case{3, "nj_108_frame_1.png"}}) {
        // Must be set before maskName is called, because the file names depend on this global.
        test_jigsaw_sizeType = c.sizeType;
        for (int corner = 1; corner <= 4; ++corner) {
            const Color4B white(255, 255, 255, 255);
            writePicture(jigsawSubMaskContainer::maskName(corner), white, white);
        }
        auto* masks = jigsawSubMaskContainer::create();
        scene->addChild(masks);
        masks->creatSubView();
        ASSERT_EQ(masks->getChildrenCount(), 4u);
        // The views are tagged by category, not by corner number: category 2 uses the picture of
        // corner 1, hence the "_1" in the expected names.
        masks->setCurrentSubView(2);
        EXPECT_EQ(masks->getCurSubMaskName(), c.name);
        for (Node* mask : masks->getChildren())
            EXPECT_EQ(mask->getOpacity(), mask->getTag() == 2 ? 153 : 51) << mask->getTag();
    }
    // A small board has no category masks, so nothing is built and no picture is needed.
    test_jigsaw_sizeType = 0;
    auto* none = jigsawSubMaskContainer::create();
    none->creatSubView();
    EXPECT_EQ(none->getChildrenCount(), 0u);
}

TEST_F(TrayPartsTest, ThePartMaskShowsTheSpriteOnlyWhereTheMaskIsHalfOpaque) {
    const Color4B red(255, 0, 0, 255);
    writePicture("part_picture.png", red, red, 64);
    // Left half just over one half opaque, right half just under.
    writePicture("part_mask.png", Color4B(0, 0, 0, 128), Color4B(0, 0, 0, 127), 64);
    // The sprite is never added to a scene, so this reference is what keeps it alive while it is
    // drawn.
    RefPtr<Sprite> sprite = Sprite::create("part_picture.png");
    ASSERT_TRUE(sprite);
    ProgramState* state = getPartMaskProgram("part_mask.png");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(getPartMaskProgram("part_mask.png"), state) << "one state for the program";
    sprite->setProgramState(state);
    sprite->setPosition(Vec2(32, 32));

    RefPtr<Renderer> renderer = makeRef<Renderer>();
    // One unit is one pixel of the 64 x 64 context, and the sprite centred at 32, 32 fills it. The
    // pixel at x = 16 therefore falls under the mask alpha of 128 / 255, about 0.502, and the one
    // at x = 48 under 127 / 255, about 0.498.
    renderer->setProjection(Renderer::orthographic(Size(64, 64)));
    renderer->clear(Color4F(0, 0, 0, 1));
    sprite->visit(renderer, Mat4(1.0f), 0);
    renderer->render();
    EXPECT_EQ(tembril::test::GLContext::pixel(16, 32).r, 255);
    EXPECT_EQ(tembril::test::GLContext::pixel(48, 32).r, 0);
}

TEST_F(TrayPartsTest, APageClipsItsScrolledRowToItsView) {
    RefPtr<jigsawScrollView> page = jigsawScrollView::create(Size(32, 64));
    page->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 16, 64));
    page->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 48, 64), -1);
    page->setContentSize(Size(96, 64));
    // Scrolled by 8, the red cell covers x from -8 to 8 and the green one from -8 to 40, while the
    // view ends at 32.
    page->setContentOffset(Vec2(-8, 0));

    RefPtr<Renderer> renderer = makeRef<Renderer>();
    renderer->setProjection(Renderer::orthographic(Size(64, 64)));
    auto draw = [&] {
        renderer->clear(Color4F(0, 0, 0, 1));
        page->visit(renderer, Mat4(1.0f), 0);
        renderer->render();
    };
    draw();
    EXPECT_EQ(tembril::test::GLContext::pixel(4, 32).r, 255) << "the red cell, moved 8 points left";
    EXPECT_EQ(tembril::test::GLContext::pixel(12, 32).g, 255) << "the green one behind it shows past its end";
    EXPECT_EQ(tembril::test::GLContext::pixel(40, 32).g, 0) << "nothing beyond the view";
    // The tray's pages leave the clip to the level scene once their row is set up.
    page->setCellSize(Size(16, 64), 1, 1, 3);
    draw();
    // This pixel lies past the view's edge at 32 but before the green cell's end at 40, so it is
    // green only when the page no longer clips.
    EXPECT_EQ(tembril::test::GLContext::pixel(36, 32).g, 255);
}

// The check is a static function on plain lists, so it runs without the fixture and its GL
// context.
TEST(TrayOrder, ASavedOrderIsTakenOnlyWhenItNamesEachUnplacedPieceOnce) {
    struct Case {
        std::vector<int> order;
        bool taken;
    };
    const std::vector<int> unplaced = {2, 5, 7, 9};
    // The sequence itself is free, as the first case shows. The repeat has the right length and
    // only known pieces, so neither a size check nor a membership check alone would refuse it.
    const Case cases[] = {
        {{9, 2, 7, 5}, true},
        {{2, 5, 7}, false},      // short
        {{2, 5, 7, 7}, false},   // a repeat that leaves 9 out
        {{2, 5, 7, 3}, false},   // a placed piece
        {{2, 5, 7, 99}, false},  // outside the picture
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jigsawScrollViewContainer::isTrayOrderOf(c.order, unplaced), c.taken)
            << ::testing::PrintToString(c.order);
    // An empty order is right when nothing is left to place; above it is refused only because four
    // pieces are unplaced.
    EXPECT_TRUE(jigsawScrollViewContainer::isTrayOrderOf({}, {}));
}

}  // namespace
