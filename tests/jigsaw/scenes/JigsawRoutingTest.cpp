// Scene routing and the resume record: each route opens its scene with the parameters and reports it; a faded
// level keeps the old scene while it fades; the record stays silent while disabled, reopens only a level whose
// saved state says it is unfinished (a level the tables no longer hold counts as not resumable), and follows
// the level scene to the next level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/io/UserDefault.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/scenes/JigsawRouting.h"
#include "jigsaw/scenes/JigsawScenesStage.h"
#include "jigsaw/scenes/Recovery.h"
#include "util/CDataJsonSer.h"

namespace {

using tembril::test::JigsawScenesStage;

constexpr int kNotRecorded = 0;

/// Frames enough for a scene change and a 0.2 s fade.
constexpr int kSceneChangeFrames = 3;
constexpr int kFadeFrames = 20;

class JigsawRoutingTest : public JigsawScenesStage {
protected:
    void SetUp() override {
        JigsawScenesStage::SetUp();
        g_bCfg = CbCfg::instance();
        g_bCfg->autoPlay = false;
        g_levelsCfgArr.assign(5, jigsawLevelCfg());
        for (size_t i = 0; i < g_levelsCfgArr.size(); ++i)
            g_levelsCfgArr[i].resName = "level" + std::to_string(i + 1) + "_pieces48";
        g_storyBookCfgArr.assign(1, std::vector<jigsawLevelCfg>(2));
        g_storyBookCfgArr[0][1].resName = "story2_pieces48";
    }

    Recovery* record() { return Recovery::getInstance(); }
    int recordedType() { return record()->store().getIntegerForKey(Recovery::Track, kNotRecorded); }
    pz::Json recordedParams() {
        pz::Json params;
        record()->store().getJson(Recovery::ExtraData, params);
        return params;
    }
    int counter(const std::string& key) { return record()->store().getIntegerForKey(key, 0); }
    static void saveLevelState(bool storyMode, int level, int book, const pz::Json& state) {
        ASSERT_TRUE(CDataJsonSer::_saveData(_JigsawProfileKey(storyMode, level, book), state, true));
    }
};

struct Route {
    const char* name;
    std::function<void(const JigsawSceneParams&)> open;
    int tag;
    int recorded;
};

TEST_F(JigsawRoutingTest, EachRouteOpensItsSceneWithTheParametersAndReportsIt) {
    record()->setEnable(true);
    const std::vector<Route> routes = {
        {"wall", _toGalleryScene, tembril::test::kWallTag, Recovery::kGallery},
        {"level", [](const JigsawSceneParams& p) { _toJigsawScene(p, false); }, tembril::test::kLevelTag,
         Recovery::kJigsaw},
        {"daily", _toDaily7070Scene, tembril::test::kDailyTag, Recovery::kDaily7070},
        {"2D", _to2D7070Scene, tembril::test::k2DTag, kNotRecorded},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        record()->store().eraseAll();
        const JigsawSceneParams params{{"type", "back"}, {"curPlayIdx", 2}, {"route", route.name}};
        route.open(params);
        frames(kSceneChangeFrames);
        ASSERT_EQ(runningTag(), route.tag);
        EXPECT_EQ(runningLayer()->_params, pz::Json(params));
        EXPECT_EQ(recordedType(), route.recorded);
        EXPECT_EQ(recordedParams(), route.recorded == kNotRecorded ? pz::Json() : pz::Json(params));
        // A recorded scene is in the settings store at once, under the record's own entry.
        const std::string stored =
            engine::UserDefault::getInstance()->getStringForKey(Recovery::MainDataKey.c_str(), "");
        EXPECT_EQ(stored.find(route.name) != std::string::npos, route.recorded != kNotRecorded) << stored;
    }

    // Empty parameters still open the scene; the variant's 3D route does nothing.
    _toGalleryScene({});
    frames(kSceneChangeFrames);
    EXPECT_EQ(runningTag(), tembril::test::kWallTag);
    EXPECT_TRUE(runningLayer()->_params.object_items().empty());
    engine::Scene* before = director->getRunningScene();
    _to3D7070Scene({{"x", 1}});
    frames(kSceneChangeFrames);
    EXPECT_EQ(director->getRunningScene(), before);
}

TEST_F(JigsawRoutingTest, AFadedLevelShowsTheOldSceneWhileItFadesAndTheAutoplaySwitchPicksItsScene) {
    _toGalleryScene({});
    frames(kSceneChangeFrames);
    _toJigsawScene({{"playLvl", 3}}, true);
    frames(6);  // 0.1 s
    EXPECT_EQ(runningTag(), tembril::test::kWallTag);
    frames(kFadeFrames);
    EXPECT_EQ(runningTag(), tembril::test::kLevelTag);
    EXPECT_EQ(runningLayer()->_params["playLvl"].int_value(), 3);

    g_bCfg->autoPlay = true;
    _toJigsawScene({{"playLvl", 4}}, false);
    frames(kSceneChangeFrames);
    EXPECT_EQ(runningTag(), tembril::test::kAutoPlayTag);
}

TEST_F(JigsawRoutingTest, ModeQueriesReadTheCurrentPlayModeRecord) {
    CDataCenter* profile = CDataCenter::instance();
    profile->_playModeIdx = 0;
    EXPECT_EQ(_ModeIndex7070(), 0);
    EXPECT_EQ(_BlockType7070(), profile->modeCfgs[0].boardType);
    EXPECT_EQ(_Mode7070(), profile->modeCfgs[0].mode);
    // An index that names no record reads as 0 rather than past the table.
    profile->_playModeIdx = 7;
    EXPECT_EQ(_ModeIndex7070(), 7);
    EXPECT_EQ(_BlockType7070(), 0);
    EXPECT_EQ(_Mode7070(), 0);
    profile->_playModeIdx = 0;
    EXPECT_TRUE(_toShowJigsawAD(1));
}

TEST_F(JigsawRoutingTest, LevelLookupReportsALevelOrBookTheTablesDoNotHold) {
    struct Case {
        bool storyMode;
        int level;
        int book;
        bool found;
        const char* resName;
    };
    const std::vector<Case> cases = {
        {false, 1, -1, true, "level1_pieces48"},
        {false, 5, 3, true, "level5_pieces48"},
        {true, 5, -1, true, "level5_pieces48"},  // story mode without a book reads the level table
        {true, 2, 0, true, "story2_pieces48"},
        {false, 0, -1, false, ""},
        {false, 6, -1, false, ""},  // past the last level, as "onNextJigsaw" from the last one asks
        {true, 1, 1, false, ""},    // a book the table does not hold
        {true, 3, 0, false, ""},
        {true, 1, -2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storyMode) + " " + std::to_string(c.level) + " " + std::to_string(c.book));
        EXPECT_EQ(_JigsawLevelExists(c.storyMode, c.level, c.book), c.found);
        jigsawLevelCfg out;
        out.resName = "untouched";
        EXPECT_EQ(_JigsawLevelConfig(c.storyMode, c.level, c.book, out), c.found);
        EXPECT_EQ(out.resName, c.found ? c.resName : "untouched");
        if (c.found) {
            EXPECT_EQ(out.lvlNum, c.level);
            EXPECT_EQ(out.sizeType, 0);
        }
    }
}

TEST_F(JigsawRoutingTest, ADisabledRecordStoresAndResumesNothing) {
    const std::string before = engine::UserDefault::getInstance()->getStringForKey(Recovery::MainDataKey.c_str(), "");
    _toGalleryScene({{"type", "play"}});
    record()->trackGame(Recovery::kJigsaw, {{"playLvl", 2}});
    record()->toNextJigsaw(3);
    EXPECT_TRUE(record()->store().getData().empty());
    saveLevelState(false, 2, -1, pz::Json::object{{"over", false}});
    EXPECT_FALSE(record()->quickStart());
    EXPECT_TRUE(record()->store().getData().empty());
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(Recovery::MainDataKey.c_str(), ""), before);
}

TEST_F(JigsawRoutingTest, AnUnfinishedLevelReopensWithItsParametersAndCountsTheResume) {
    record()->setEnable(true);
    struct Case {
        JigsawSceneParams params;
        const char* counter;
    };
    const std::vector<Case> cases = {
        {{{"playLvl", 4}, {"storyMode", 0}, {"bookIdx", -1}}, Recovery::RecoveryFromJigsaw.c_str()},
        {{{"playLvl", 2}, {"storyMode", 1}, {"bookIdx", 0}}, Recovery::RecoveryFromStory.c_str()},
    };
    for (const Case& c : cases) {
        const pz::Json params(c.params);
        SCOPED_TRACE(params.dump());
        saveLevelState(params["storyMode"].int_value() != 0, params["playLvl"].int_value(),
                       params["bookIdx"].int_value(), pz::Json::object{{"over", false}, {"idsInTray", "x"}});
        _toGalleryScene({{"type", "play"}});
        record()->trackGame(Recovery::kJigsaw, c.params);
        const int before = counter(c.counter);
        ASSERT_TRUE(record()->quickStart());
        frames(kSceneChangeFrames);
        EXPECT_EQ(runningTag(), tembril::test::kLevelTag);
        EXPECT_EQ(runningLayer()->_params, params);
        EXPECT_EQ(counter(c.counter), before + 1);
        EXPECT_EQ(counter(Recovery::RecoveryFromMap), 0);
        // Opening it recorded it again; the record is kept for the next start.
        EXPECT_EQ(recordedType(), Recovery::kJigsaw);
        EXPECT_EQ(recordedParams(), params);
    }
}

TEST_F(JigsawRoutingTest, AnythingButAnUnfinishedLevelStartsAsUsual) {
    record()->setEnable(true);
    struct Case {
        const char* what;
        int type;
        JigsawSceneParams params;
        pz::Json state;  // null: no saved state
    };
    const pz::Json unfinished = pz::Json::object{{"over", false}};
    const std::vector<Case> cases = {
        {"the wall", Recovery::kGallery, {{"playLvl", 2}}, unfinished},
        {"a finished level", Recovery::kJigsaw, {{"playLvl", 2}}, pz::Json::object{{"over", true}}},
        {"a state without its end mark", Recovery::kJigsaw, {{"playLvl", 2}}, pz::Json::object{{"score", 3}}},
        {"no saved state", Recovery::kJigsaw, {{"playLvl", 3}}, pz::Json()},
        {"no level", Recovery::kJigsaw, {{"storyMode", 0}}, unfinished},
        {"a level past the list", Recovery::kJigsaw, {{"playLvl", 9}}, unfinished},
        {"a story book nothing holds",
         Recovery::kJigsaw,
         {{"playLvl", 1}, {"storyMode", 1}, {"bookIdx", 4}},
         unfinished},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDataJsonSer::_deleteData(_JigsawProfileKey(false, 2, -1), true);
        CDataJsonSer::_deleteData(_JigsawProfileKey(false, 3, -1), true);
        const pz::Json params(c.params);
        if (!c.state.is_null())
            saveLevelState(params["storyMode"].int_value() != 0, params["playLvl"].int_value(),
                           params["bookIdx"].int_value(), c.state);
        _toGalleryScene({{"type", "play"}});
        frames(kSceneChangeFrames);
        record()->trackGame(c.type, c.params);
        EXPECT_FALSE(record()->quickStart());
        frames(kSceneChangeFrames);
        EXPECT_EQ(runningTag(), tembril::test::kWallTag);
        EXPECT_EQ(counter(Recovery::RecoveryFromMap), ++expected);
        EXPECT_EQ(counter(Recovery::RecoveryFromJigsaw), 0);
        EXPECT_EQ(counter(Recovery::RecoveryFromStory), 0);
    }
    // Nothing recorded at all: no counter moves.
    record()->store().eraseAll();
    EXPECT_FALSE(record()->quickStart());
    EXPECT_EQ(counter(Recovery::RecoveryFromMap), 0);
}

TEST_F(JigsawRoutingTest, MovingOnInPlaceKeepsTheRecordWithTheNewLevel) {
    record()->setEnable(true);
    record()->trackGame(Recovery::kJigsaw, {{"playLvl", 6}, {"storyMode", 0}, {"bookIdx", -1}});
    record()->toNextJigsaw(7);
    EXPECT_EQ(recordedType(), Recovery::kJigsaw);
    EXPECT_EQ(recordedParams(), pz::Json(JigsawSceneParams{{"playLvl", 7}, {"storyMode", 0}, {"bookIdx", -1}}));

    // After the wall (no level in its parameters) nothing is recorded.
    record()->trackGame(Recovery::kGallery, {{"type", "back"}});
    record()->toNextJigsaw(8);
    EXPECT_EQ(recordedType(), Recovery::kGallery);
    EXPECT_EQ(recordedParams(), pz::Json(JigsawSceneParams{{"type", "back"}}));
}

}  // namespace
