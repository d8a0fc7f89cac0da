// The tray of corner categories on the large boards (108 and 192 pieces), in the real level scene: the level
// opens zoomed in on the first corner with its page shown; each corner emptied onto the board in one group is
// celebrated, remembered and followed by the next corner; the last one ends the round for good. The category
// buttons, attached to the level as their kit, choose a page with a tap and end the tutorial's tap prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "LevelSceneStage.h"
#include "jigsaw/data/jigsawData.h"
#include "jigsaw/scenes/jigsawButtonGroupContainer.h"
#include "jigsaw/scenes/jigsawSubMaskContainer.h"
#include "util/PzNode.h"

namespace tembril::test {
namespace {

using engine::Color4B;

struct Board {
    int sizeType;
    int cols, rows;
    float zoom;
};

class LevelCategory : public LevelSceneStage, public ::testing::WithParamInterface<Board> {
protected:
    void SetUp() override {
        LevelSceneStage::SetUp();
        CbCfg::instance()->levelSizeType = GetParam().sizeType;
        CbCfg::instance()->levelSplitByCategory = true;
        // The corner completion's ribbon, under the name the level reads.
        const std::string res = assetsDir() + "res/skeletons/jigsaw_part_test";
        for (const char* extension : {".skel", ".atlas"}) {
            std::ifstream in(res + extension, std::ios::binary);
            std::ofstream(dataDir() + "nj_part_skel" + extension, std::ios::binary) << in.rdbuf();
        }
        std::ifstream page(res + "0.png", std::ios::binary);
        std::ofstream(dataDir() + "jigsaw_part_test0.png", std::ios::binary) << page.rdbuf();
        // The four corner masks of the board's size.
        for (int corner = 1; corner <= 4; ++corner)
            writeSquare(
                "nj_" + std::to_string(GetParam().cols * GetParam().rows) + "_frame_" + std::to_string(corner) + ".png",
                Color4B(255, 255, 255, 255));
    }
    void TearDown() override {
        LevelSceneStage::TearDown();
        CbCfg::instance()->levelSizeType = 0;
        CbCfg::instance()->levelSplitByCategory = false;
        Split_Pieces_Dir_26 = false;
        test_jigsaw_sizeType = 0;
    }

    int state() const {
        return jigsawData::getInstance()->getDiffLevelState(layer->getLevel(), GetParam().sizeType * 2);
    }
    std::vector<int> categoryPieces(int category) const {
        std::vector<int> ids;
        const int pieces = GetParam().cols * GetParam().rows;
        for (int id = 1; id <= pieces; ++id)
            if (jigsawData::getInstance()->isPieceInRightDir(id, category)) ids.push_back(id);
        return ids;
    }
    /// The category's pieces taken from the tray and laid at their tiles, where they join in one group.
    void layOut(int category) {
        CJigsawBoard* jigsaw = layer->getBoard();
        for (int id : categoryPieces(category)) {
            layer->getTray()->deleteCell(id, true);
            jigsaw->createPieceContainer(id, jigsaw->getPieceShouldPutVec(id));
        }
    }
    /// The tray shows that page, and only it.
    ::testing::AssertionResult shows(int category) const {
        jigsawScrollViewContainer* tray = layer->getTray();
        if (!tray || tray->getCurrentSubView() != tray->getSubView(category))
            return ::testing::AssertionFailure() << "page " << category << " is not current";
        for (const auto& [index, page] : tray->getSubViews())
            if (page->isVisible() != (index == category))
                return ::testing::AssertionFailure() << "page " << index << " visible " << page->isVisible();
        std::vector<int> ids = trayIds();
        std::sort(ids.begin(), ids.end());
        std::vector<int> wanted;
        for (int id : categoryPieces(category))
            if (!onBoard(id)) wanted.push_back(id);
        if (ids != wanted) return ::testing::AssertionFailure() << "the page holds other pieces";
        return ::testing::AssertionSuccess();
    }
    bool onBoard(int id) const {
        for (CPieceContainer* group : layer->getBoard()->getPieceContainerVec())
            for (CPiece* piece : group->getPieceVec())
                if (piece->getPieceId() == id) return true;
        return false;
    }
    engine::Vec2 contentPosition() const { return layer->getBoardView()->getContainer()->getPosition(); }
    /// Where the board view's content stands when a corner is centred: the corner's offset from the picture's
    /// middle (the picture 756 x 1008 at the board's scale, less 4 %), zoomed, less the zoom's growth about the
    /// middle and a small lift.
    engine::Vec2 cornerTarget(int category) const {
        const float g = 756 * layer->getBoard()->getBoardScale() * 0.96f;
        const float h = 1008 * layer->getBoard()->getBoardScale() * 0.96f;
        const bool left = category == 2 || category == 4, upper = category == 2 || category == 3;
        float x = 0, y = 0, lift = 0;
        if (GetParam().sizeType == 3) {
            x = left ? g / 2 - 2 * g / 9 : g / 2 - 6.5f * g / 9;
            y = upper ? h / 2 - 9 * h / 12 : h / 2 - 3 * h / 12;
            lift = h / 24;
        } else {
            x = left ? g / 2 - 3 * g / 12 : g / 2 - 9 * g / 12;
            y = upper ? h / 2 - 12 * h / 16 : h / 2 - 4 * h / 16;
            lift = h / 16;
        }
        const float z = layer->getScrollViewZoomScale();
        const engine::Size s = layer->getBoardView()->getContainer()->getContentSize();
        return {-(s.width * z - s.width) / 2 + z * x, -(s.height * z - s.height) / 2 + z * y - z * lift};
    }
    /// The content at the corner's place, and the corner's pieces, by their tiles, around the view's middle.
    void expectAtCorner(int category) const {
        const engine::Vec2 at = contentPosition(), wanted = cornerTarget(category);
        EXPECT_NEAR(at.x, wanted.x, 0.01f);
        EXPECT_NEAR(at.y, wanted.y, 0.01f);
        engine::Vec2 sum;
        const std::vector<int> ids = categoryPieces(category);
        for (int id : ids)
            sum += tileOnScreen(layer->getBoard()->getPieceShouldPutVec(id));
        const engine::Vec2 middle = sum / float(ids.size());
        const engine::Size window = director->getWinSize();
        EXPECT_NEAR(middle.x, window.width / 2, window.width * 0.1f) << "corner " << category;
        EXPECT_GT(middle.y, window.height * 0.2f);
        EXPECT_LT(middle.y, window.height * 0.8f);
    }
    /// The category masks over the picture light the category's corner and name its mask.
    void expectMasksOn(int category) const {
        jigsawSubMaskContainer* masks = layer->getCategoryMasks();
        ASSERT_TRUE(masks);
        EXPECT_EQ(masks->getCurrentMask(), category);
        const int pieces = GetParam().cols * GetParam().rows;
        EXPECT_EQ(masks->getCurSubMaskName(),
                  "nj_" + std::to_string(pieces) + "_frame_" + std::to_string(category - 1) + ".png");
        for (int corner = 2; corner <= 5; ++corner) {
            engine::Node* mask = masks->getChildByTag(corner);
            ASSERT_TRUE(mask) << corner;
            EXPECT_EQ(mask->getOpacity(), corner == category ? 153 : 51) << corner;
        }
    }
    static void writeSquare(const std::string& name, Color4B colour) {
        constexpr int kSide = 40;
        std::vector<uint8_t> rgba;
        for (int i = 0; i < kSide * kSide; ++i)
            rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
        writeRgba(name, rgba, kSide, kSide);
    }

    /// A tap on the board's empty top area: a touch end of the level.
    void tapBoard() {
        tap(pzui::getCenterPosInWorld(layer->getMember("nTopHeight1")) - engine::Vec2(0, 40));
        frames(1);
    }
};

// The level opens on the top-left corner: the four corner pages alone, the first one shown with its pieces, the
// board zoomed in and carried, in 0.2 s past the first level, to where that corner fills the view.
TEST_P(LevelCategory, TheLevelOpensZoomedInOnTheFirstCornerWithItsPage) {
    ASSERT_TRUE(openLevel(3));
    const engine::Size grid = layer->getBoard()->getBoardSize();
    EXPECT_EQ(grid, engine::Size(float(GetParam().cols), float(GetParam().rows)));
    jigsawScrollViewContainer* tray = layer->getTray();
    ASSERT_TRUE(tray);
    std::vector<int> pages;
    for (const auto& [index, page] : tray->getSubViews())
        pages.push_back(index);
    EXPECT_EQ(pages, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_TRUE(shows(2));
    expectMasksOn(2);
    EXPECT_FLOAT_EQ(layer->getScrollViewZoomScale(), GetParam().zoom);
    play(0.3f);
    expectAtCorner(2);
    screenshot("category_open_" + std::to_string(GetParam().cols * GetParam().rows) + ".png");
}

// Each corner emptied onto the board in one group is reported at the next touch end, stored, celebrated with its
// own ribbon timeline ("part1" to "part3"), and 2 s later the next corner's page is shown and the board carried
// there in 1 s. The last corner, finished by the drop that completes the picture, stores the round as over.
TEST_P(LevelCategory, EachCornerEmptiedIsCelebratedAndTheNextOneShown) {
    ASSERT_TRUE(openLevel(3));
    play(0.3f);
    const engine::Size window = director->getWinSize();
    for (int category = 2; category <= 4; ++category) {
        SCOPED_TRACE(category);
        layOut(category);
        play(0.5f);
        EXPECT_EQ(state(), category - 1 < 2 ? 0 : category - 1) << "not before a touch ends";
        tapBoard();
        play(0.35f);  // reported 0.2 s after the touch end, the ribbon 0.1 s later
        EXPECT_EQ(state(), category);
        engine::SkeletonAnimation* ribbon = layer->getZoomCompletedSkel();
        ASSERT_TRUE(ribbon);
        EXPECT_TRUE(ribbon->isVisible());
        EXPECT_EQ(ribbon->getParent(), layer.get());
        EXPECT_EQ(ribbon->getLocalZOrder(), 10000);
        EXPECT_EQ(ribbon->getPosition(), engine::Vec2(window.width * 0.5f, window.height * 0.65f));
        const std::string timeline = "part" + std::to_string(category - 1);
        ASSERT_TRUE(ribbon->getCurrent(0));
        EXPECT_EQ(ribbon->getCurrent(0)->getAnimationName(), timeline);
        EXPECT_FALSE(ribbon->getCurrent(0)->getLoop());
        const float hidden = 0.3f + ribbon->getDuration(timeline) + 0.3f;  // after the touch end
        play(hidden - 0.35f - 0.1f);
        EXPECT_TRUE(ribbon->isVisible());
        play(0.2f);
        EXPECT_FALSE(ribbon->isVisible());
        EXPECT_TRUE(shows(category)) << "the page waits for the ribbon";
        // The next page 2 s after the report, 2.2 s after the touch end.
        play(2.2f - hidden - 0.1f - 0.1f);
        EXPECT_TRUE(shows(category));
        play(0.2f);
        EXPECT_TRUE(shows(category + 1));
        expectMasksOn(category + 1);
        EXPECT_NE(contentPosition(), cornerTarget(category + 1)) << "on its way";
        play(1.0f);
        expectAtCorner(category + 1);
        tapBoard();  // a further touch end reports nothing more
        play(2.5f);
        EXPECT_EQ(state(), category);
        EXPECT_TRUE(shows(category + 1));
    }

    // The last corner: all its pieces but one laid out, the last one dropped from the tray at its tile.
    std::vector<int> last = categoryPieces(5);
    const int final = last.back();
    last.pop_back();
    for (int id : last) {
        layer->getTray()->deleteCell(id, true);
        layer->getBoard()->createPieceContainer(id, layer->getBoard()->getPieceShouldPutVec(id));
    }
    tapBoard();
    play(0.3f);
    EXPECT_EQ(state(), 4);
    ASSERT_EQ(trayIds(), (std::vector<int>{final}));
    dragOutOfTray(trayCellAt(final), tileOnScreen(layer->getBoard()->getPieceShouldPutVec(final)));
    play(0.5f);
    EXPECT_EQ(state(), 100);
    screenshot("category_done_" + std::to_string(GetParam().cols * GetParam().rows) + ".png");
}

// A level left part way resumes at the corner after the last one stored; a round stored as over opens on the
// first page, unzoomed.
TEST_P(LevelCategory, AReopenedLevelResumesAfterTheLastCornerStored) {
    jigsawData::getInstance()->setDiffLevelState(3, GetParam().sizeType * 2, 3);
    ASSERT_TRUE(openLevel(3));
    EXPECT_TRUE(shows(4));
    EXPECT_FLOAT_EQ(layer->getScrollViewZoomScale(), GetParam().zoom);
    play(1.1f);
    expectAtCorner(4);

    jigsawData::getInstance()->setDiffLevelState(3, GetParam().sizeType * 2, 100);
    ASSERT_TRUE(openLevel(3));
    EXPECT_TRUE(shows(2));
    EXPECT_FLOAT_EQ(layer->getScrollViewZoomScale(), 1.0f);
}

// The category buttons, attached to the level as their kit: a tap on a button shows that category's page, and in
// the tutorial also ends the tap prompt.
TEST_P(LevelCategory, ACategoryButtonShowsItsPageAndEndsTheTapPrompt) {
    const Color4B grey(90, 90, 90, 255);
    writeSquare("nj_btn_normal_bg.png", grey);
    writeSquare("nj_btn_highlight_bg.png", Color4B(250, 250, 250, 255));
    ASSERT_TRUE(openLevel(1));
    play(0.5f);
    ASSERT_TRUE(layer->getBoard()->isGuiding());
    layer->onGuideShowTeachClickLayer(true);
    engine::Node* prompt = layer->getTapPromptLayer();
    ASSERT_TRUE(prompt && prompt->isVisible());

    jigsawButtonGroupContainer* buttons = jigsawButtonGroupContainer::create();
    for (const std::string& icon : buttons->getIconNames()) {
        writeSquare(icon + "_1.png", grey);
        writeSquare(icon + "_2.png", grey);
    }
    buttons->setKitDelegate(layer.get());
    buttons->setPosition(engine::Vec2(40, 300));
    layer->addChild(buttons, 100);
    buttons->creatButtons();
    ASSERT_EQ(buttons->getButtons().size(), 6u);
    engine::Node* fourth = buttons->getButtons()[4];
    tap(fourth->convertToWorldSpace(engine::Vec2(0, 0)));
    play(0.1f);
    EXPECT_TRUE(shows(4));
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(fourth->getLocalZOrder(), 10) << "the tapped button is current";
}

// The shipped levels have one page and no corners: a category switch shows the page and calls no continuation,
// and a completion report changes nothing.
class LevelOnePage : public LevelSceneStage {};

TEST_F(LevelOnePage, WithoutCornersASwitchCallsNoContinuationAndAReportChangesNothing) {
    ASSERT_TRUE(openLevel(3));
    runUntil([] { return false; }, 0.5f, 1.0f / 60);
    ASSERT_FALSE(Split_Pieces_Dir_26);
    ASSERT_EQ(layer->getTray()->getSubViews().size(), 1u);
    const engine::Vec2 at = layer->getBoardView()->getContainer()->getPosition();
    const int stored = jigsawData::getInstance()->getDiffLevelState(3, 0);
    bool called = false;
    layer->setCurJigsawSubScrollView(0, [&called] { called = true; });
    layer->jigsawSubScrollViewCompleted(2);
    runUntil([] { return false; }, 3.0f, 1.0f / 60);
    EXPECT_FALSE(called);
    EXPECT_EQ(layer->getTray()->getCurrentSubView(), layer->getTray()->getSubView(0));
    EXPECT_EQ(layer->getBoardView()->getContainer()->getPosition(), at);
    EXPECT_EQ(jigsawData::getInstance()->getDiffLevelState(3, 0), stored);
    EXPECT_EQ(layer->getZoomCompletedSkel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LargeBoards, LevelCategory, ::testing::Values(Board{3, 9, 12, 1.75f}, Board{4, 12, 16, 2.0f}),
                         [](const ::testing::TestParamInfo<Board>& info) {
                             return std::to_string(info.param.cols * info.param.rows) + "Pieces";
                         });

}  // namespace
}  // namespace tembril::test
