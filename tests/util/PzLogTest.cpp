// The debug log and its parts: the module switch, the hold table and function pool against real reference
// counts, and the log itself: silent while disabled, its three files and reports, the on-screen panel and the
// debug buttons driven by frames.
#include "util/PzLog.h"

#include <gtest/gtest.h>

#include "sdk/VorlundFile.h"

#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "kelream/SceneEntry.h"
#include "ui/GameNodeLoaders.h"
#include "ui/QCoreLayer.h"
#include "util/PzModule.h"
#include "util/RefGuard.h"
#include "util/UtilStage.h"

namespace {

using tembril::test::UtilStage;

// Counts the calls of the hook, so a test can tell switching on from switching off.
class CountingModule : public PzModule {
public:
    void enableInit() override { ++inits; }
    int inits = 0;
};

TEST(PzModuleTest, SwitchingOnRunsTheHookAndAGroupNumberSelects) {
    // A bool sets the switch directly, while an int switches on only if it equals the group. With
    // group 3, setEnable(2) gives false although 2 would be true as a bool. The hook runs at each
    // switching on, twice here, and not at switching off.
    CountingModule module;
    EXPECT_FALSE(module.enable());
    EXPECT_EQ(module.group(), -1);
    EXPECT_TRUE(module.setEnable(true));
    EXPECT_EQ(module.inits, 1);
    EXPECT_FALSE(module.setEnable(false));
    EXPECT_EQ(module.inits, 1);
    module.setGroup(3);
    EXPECT_FALSE(module.setEnable(2));
    EXPECT_FALSE(module.enable());
    EXPECT_TRUE(module.setEnable(3));
    EXPECT_EQ(module.inits, 2);
}

class PzLogTest : public UtilStage {
protected:
    PzLog& log() { return PzLog::instance(); }
    // Builds the file name from one of the log's own formats and the file number. The name has to
    // fit into 64 characters, as snprintf cuts off what is longer.
    std::string read(const char* format, int id) {
        char name[64];
        std::snprintf(name, sizeof name, format, id);
        return engine::FileUtils::getInstance()->getStringFromFile(tembril::test::dataDir() + name);
    }
    // Finds the log text among the panel's children by its font size of 30, so this lookup has to
    // follow if the panel's text size changes. Gives null while there is no panel.
    engine::Label* panelText() {
        engine::Node* panel = log().getLogPanel();
        if (!panel) return nullptr;
        for (engine::Node* child : panel->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getSystemFontSize() == 30)
                return label;
        }
        return nullptr;
    }
};

TEST_F(PzLogTest, TheHoldTableAndPoolLetAnObjectGoOnceOnlyTheyHoldIt) {
    RefFuncPool pool;
    engine::Node* node = engine::Node::create();
    // This extra reference is what the pool has to notice: it may let go only when no other holder
    // is left.
    node->retain();  // the caller's hold, as a scene's would be
    int first = 0;
    int second = 0;
    pool.insert(node, [&] { ++first; });
    // A second insert for the same object replaces the function and adds no hold. So `first` never
    // runs, while `second` runs once for trigger and once for triggerAll.
    pool.insert(node, [&] { ++second; });
    EXPECT_EQ(_refGuard.holdsOn(node), 1);
    pool.trigger(node);
    pool.triggerAll();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    frames(2);
    EXPECT_EQ(pool.size(), 1u);  // still held by the caller

    // A weak pointer sees the node go without holding it. A strong one would count as another
    // holder and keep the pool from letting go.
    engine::WeakPtr<engine::Node> watch(node);
    // The pool's hold is now the last one. It is dropped by the next frame, not by this release.
    node->release();
    frames(1);
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_EQ(_refGuard.holdsOn(node), 0);
    // `node` points at a destroyed object by now, so the table has to find it absent by its
    // address alone, without reading through it.
    EXPECT_FALSE(_refGuard.checkAndRelease(node));
}

TEST_F(PzLogTest, AUserWhoseStatisticsAreNotSentIsMarkedOnEveryLine) {
    // Set before the line is logged, because the mark is part of the stored text, added after a
    // tab.
    VorlundFile::getInstance()->setGTStatisticsUser(false);
    log().setEnable(true);
    log().visualLog("a1");
    ASSERT_EQ(PzLog::AllLog.size(), 1u);
    EXPECT_EQ(PzLog::AllLog[0], "a1\t(不上传GT)");
}

TEST_F(PzLogTest, WhileDisabledNothingIsLoggedOrWritten) {
    // While disabled, even the path is ignored: LogFilePath stays empty and no file is created.
    // Both forms of visualLog are tried, since each has to respect the switch.
    log().setLogPath(tembril::test::dataDir());
    log().visualLog("quiet");
    log().visualLog("p", "e", "x");
    EXPECT_TRUE(PzLog::AllLog.empty());
    EXPECT_TRUE(PzLog::LogFilePath.empty());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(tembril::test::dataDir() + "VisualLog1.txt"));
    log().pzTest();  // switches on and off, and so logs nothing
    EXPECT_TRUE(PzLog::AllLog.empty());
    EXPECT_FALSE(log().enable());
}

// The self test reads the bundle's demo scene as a scene-backed layer; without the game's layer type it says so.
TEST_F(PzLogTest, TheSelfTestReadsTheDemoSceneAsALayerWithItsThreeMembers) {
    // The demo scene is looked up by its bare name, so the folder that holds it has to be a search
    // path first.
    engine::FileUtils::getInstance()->setSearchPaths({tembril::test::assetsDir() + "res/"});
    // The self test reports failure by printing, so its output is captured: a message means the
    // cast to the layer type failed, and silence means success.
    testing::internal::CaptureStdout();
    log().pzTest();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "向下转换失败") << "the plain library has no such layer";

    // From here on the scene's root is built as the game's layer type, so the same self test now
    // passes its cast.
    pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
    testing::internal::CaptureStdout();
    log().pzTest();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(PzLog::AllLog.empty());
    // Loaded once more to look at the members directly. Each lookup names a type as well and gives
    // null if the member is missing.
    QCoreLayer* demo = pz::stb::safeLoadFromSTB<QCoreLayer>("demo.kelream", nullptr);
    ASSERT_NE(demo, nullptr);
    EXPECT_NE(demo->getMember<engine::Sprite>("sprite"), nullptr);
    EXPECT_NE(demo->getMember<engine::Layer>("subLayer"), nullptr);
    EXPECT_NE(demo->getMember<engine::Control>("button"), nullptr);
}

TEST_F(PzLogTest, LinesGoToTheFileNewestFirstAndIntoBothReports) {
    // Set to true so that the lines carry no mark and the texts below can be compared exactly.
    VorlundFile::getInstance()->setGTStatisticsUser(true);
    // Occupies number 1, so the log has to pick 2 and leave the older file as it is.
    ASSERT_TRUE(
        engine::FileUtils::getInstance()->writeStringToFile("old", tembril::test::dataDir() + "VisualLog1.txt"));
    // Enabling comes before the path, because a disabled log ignores setLogPath.
    log().setEnable(true);
    log().setLogPath(tembril::test::dataDir());
    EXPECT_EQ(PzLog::LogFileID, 2);
    log().visualLog("a1");
    log().visualLog("a2");
    // The parameters come out in key order, a before b, whatever order they were listed in,
    // because a std::map sorts them.
    log().visualLog("plat", "ev", std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}});
    ASSERT_EQ(PzLog::AllLog.size(), 3u);
    EXPECT_EQ(PzLog::AllLog[2], "平台:plat\n事件:ev\n参数:a:1,b:2,");
    // The whole file has to read newest first, so number 1 always belongs to the latest line and
    // the older ones move down with each new entry.
    EXPECT_EQ(read(PzLog::LogFileFormat, 2), "[1]\n" + PzLog::AllLog[2] + "\n[2]\na2\n[3]\na1\n");
    // Each entry takes one row here: its count, a tab, then the text with its line breaks turned
    // into tabs.
    EXPECT_EQ(read(PzLog::ReportFileFormat, 2), "1\ta1\n1\ta2\n1\t平台:plat\t事件:ev\t参数:a:1,b:2,\n");
    // Numbers are replaced by %d before counting, so a1 and a2 fall together into one row with
    // count 2.
    EXPECT_EQ(read(PzLog::ReportFileFormat2, 2), "2\ta%d\n1\t平台:plat\t事件:ev\t参数:a:%d,b:%d,\n");
    EXPECT_EQ(read(PzLog::LogFileFormat, 1), "old");
}

TEST_F(PzLogTest, WithTheMainSwitchOnAFrameShowsTheOldestThirtyLinesUntilClosed) {
    log().setEnable(true);
    ASSERT_NE(log().getMainSwitchButton(), nullptr);
    // Enabling creates the button, but a frame has to run before it hangs in the current scene.
    frames(1);
    EXPECT_EQ(log().getMainSwitchButton()->getParent(), scene.get());
    log().clickMainSwitch(nullptr, engine::Control::EventType::TOUCH_DOWN);  // only a release inside counts
    EXPECT_FALSE(log().getMainSwitch());
    log().clickMainSwitch(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    ASSERT_TRUE(log().getMainSwitch());
    // The switch is also written to the log's stored data, under the key "0".
    EXPECT_TRUE(log().getLogData().getBoolForKey("0", false));
    EXPECT_EQ(log().getLogData().getMainDataKey(), PzLog::kDataKey);

    for (int i = 1; i <= 31; ++i)
        log().visualLog("line" + std::to_string(i) + "end");
    // Logging alone does not build the panel; the next frame does.
    EXPECT_EQ(log().getLogPanel(), nullptr);
    frames(1);
    engine::Label* text = panelText();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getString().find("line1end"), std::string::npos);
    EXPECT_NE(text->getString().find("line30end"), std::string::npos);
    EXPECT_EQ(text->getString().find("line31end"), std::string::npos);
    EXPECT_NE(log().getLogPanel()->getChildByName("ControlButton_BottomShield_By_Pvm_2021_06_04"), nullptr);

    // The shield is a ControlButton too but has a name, so the close button is recognised by its
    // empty one. Giving it a name would break this search.
    engine::ControlButton* closer = nullptr;
    for (engine::Node* child : log().getLogPanel()->getChildren()) {
        if (auto* button = dynamic_cast<engine::ControlButton*>(child); button && child->getName().empty())
            closer = button;
    }
    ASSERT_NE(closer, nullptr);
    // Closing clears the log's own pointer at once, while the node is checked a frame later, so it
    // is watched through a weak pointer.
    engine::WeakPtr<engine::Node> panel(log().getLogPanel());
    log().clickCloseLog(closer, engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(log().getLogPanel(), nullptr);
    frames(1);
    EXPECT_EQ(panel.get(), nullptr);
}

TEST_F(PzLogTest, DebugNodesFollowTheSwitches) {
    log().setEnable(true);
    engine::Label* label = engine::Label::createWithSystemFont("dbg", engine::Label::kDefaultFont, 20);
    engine::ControlButton* button = PzLog::createDebugButton("go", 20);
    scene->addChild(label);
    scene->addChild(button);
    // Registered nodes are hidden straight away while the main switch is off, without waiting for
    // a frame.
    log().debugNodes({label, button});
    EXPECT_FALSE(label->isVisible());
    log().clickMainSwitch(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    // The function supplies the state of the debug switch. True turns the nodes red and enables
    // the button. False turns the label grey and disables the button. The change shows after the
    // click and a frame.
    log().setDebugSwitchFunc([] { return true; });
    log().clickDebugSwitch(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    frames(1);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_TRUE(button->isEnabled());
    log().setDebugSwitchFunc([] { return false; });
    log().clickDebugSwitch(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    frames(1);
    EXPECT_EQ(label->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(PzLogTest, DebugButtonsAndShieldsAreBuiltOnce) {
    engine::ControlButton* button = PzLog::createDebugButton("title", 30);
    EXPECT_EQ(button->getTitleForState(engine::Control::State::SELECTED), "title");
    EXPECT_FALSE(button->getZoomOnTouchDown());
    // Creating a button also puts its grey picture into the shared frame cache, where it is found
    // by this name.
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("DebugButtonGrey"), nullptr);
    // 511 is 2^9 - 1: the nine lowest event bits, all set.
    EXPECT_EQ(PzLog::getAllControlEvent(), 511);

    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(engine::Size(100, 50));
    // Asking twice for the same position gives one shield, and the position value 7 adds none, so
    // a single child remains.
    log().addShield(layer, PzLog::TOP);
    log().addShield(layer, PzLog::TOP);
    log().addShield(layer, static_cast<PzLog::ShieldPos>(7));
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* shield = dynamic_cast<engine::ControlButton*>(layer->getChildren().front());
    ASSERT_NE(shield, nullptr);
    // The shield is three times the layer's size, 3 * 100 by 3 * 50, and centred on it, so it
    // reaches one full layer size beyond every edge.
    EXPECT_EQ(shield->getPreferredSize(), engine::Size(300, 150));
    EXPECT_EQ(shield->getPosition(), engine::Vec2(50, 25));

    engine::Node* wide = engine::Node::create();
    wide->setContentSize(engine::Size(2000, 100));
    // 500 / 2000 = 0.25 across and 500 / 100 = 5 upwards; the smaller ratio is used so that both
    // sides fit.
    PzLog::visualInSize(wide, engine::Size(500, 500));
    EXPECT_FLOAT_EQ(wide->getScale(), 0.25f);
}

}  // namespace
