// The picture wall on a running 640 x 1136 view: the built scene files and sheets, the jigsaw tuning records with
// the wall's jewel layout, a level list made of small fixtures (pictures drawn into the data folder), the line
// game's profile, and fingers through the engine's event dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "gemGame/rules/GameData.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/scenes/CJigsawFrame.h"
#include "jigsaw/scenes/CJigsawMapLayer.h"
#include "kelream/SceneEntry.h"
#include "support/Fingers.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"
#include "ui/GameNodeLoaders.h"
#include "util/PzRes.h"

namespace tembril::test {

class WallView : public engine::GLView {
public:
    WallView(float width, float height) {
        setFrameSize(width, height);
        // The start-up's fit: the design's width on tall screens, its height on wide ones.
        const bool tall = height / width >= kDesignHeight / kDesignWidth;
        setDesignResolutionSize(tall ? kDesignWidth : width * kDesignHeight / height,
                                tall ? height * kDesignWidth / width : kDesignHeight,
                                engine::ResolutionPolicy::EXACT_FIT);
    }
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1136;
};

/// One fixture level: a picture logo whose lock and unlock pictures are plain colours.
struct WallLevel {
    bool online = false;
    bool downloaded = true;
    bool animated = false;
};

class WallStage : public ::testing::Test {
protected:
    virtual engine::Size screen() const { return {640, 1136}; }

    void SetUp() override {
        context = std::make_unique<GLContext>(64, 64);
        ASSERT_TRUE(context->ok()) << context->error();
        director = engine::Director::getInstance();
        view = engine::makeRef<WallView>(screen().width, screen().height);
        director->setOpenGLView(view);
        root = engine::Scene::create();
        director->runWithScene(root);
        frames(1);
        engine::FileUtils::getInstance()->setSearchPaths({dataDir(), assetsDir() + "res/"});
        engine::StrataConfig::setIgnoreSTBPath(true);
        engine::StrataConfig::setAutoAddSingleImage2Cache(true);
        engine::StrataConfig::setDefaultEmptyPic("000.png");
        pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
        pz::res::cachePlists({"pGame", "pLoading"}, false, "wall tests");
        initStyle();
        g_gameType = 16;
        CbCfg* cfg = g_bCfg;
        cfg->wallSceneFmt = "gem_jigsawMapWall_%d.kelream";
        cfg->wallSectionWidths = {854};
        cfg->wallFramesPerSection = 1;
        cfg->wallTagModulo = 1;
        cfg->wallClockSections.clear();
        cfg->buildWall = false;
        GameData::SharedData();
        writePicture("zhezhao.png", 42, 56, {255, 255, 255});
        writePicture("fr.png", 4, 4, {0, 0, 0}, 0);
    }
    void TearDown() override {
        // Opening pictures reports levels to the statistics, whose requests (with no host set) fail in a later
        // frame; their answers must land before the director goes.
        for (int frame = 0; frame < 30; ++frame) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        fingers.clear();
        root = nullptr;
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::ProgramCache::destroyInstance();
        engine::AutoreleasePool::current().drain();
        context.reset();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop(1.0f / 60, false);
    }
    void seconds(float span) { frames(static_cast<int>(span * 60 + 0.5f)); }

    /// An RGB picture of one colour in the data folder.
    static void writePicture(const std::string& name, int width, int height, std::array<uint8_t, 3> rgb,
                             uint8_t alpha = 255) {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = rgb[0];
            rgba[i + 1] = rgb[1];
            rgba[i + 2] = rgb[2];
            rgba[i + 3] = alpha;
        }
        auto image = engine::makeRef<engine::Image>();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), width, height, false));
        ASSERT_TRUE(image->saveToFile(dataDir() + name));
    }

    /// The level list, the quotas of the tuning record (5, 10, 15, 15, 15, then 15s) and the profile's counts.
    void levels(const std::vector<WallLevel>& list, int opened, int bank) {
        g_levelsCfgArr.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            jigsawLevelCfg level;
            const std::string name = "w" + std::to_string(i + 1);
            level.resName = name + "_pieces48";
            level.lvlNum = static_cast<int>(i + 1);
            level.picLogo = {name + "_lock.png", name + "_unlock.png", "zhezhao.png", "fr.png"};
            writePicture(level.picLogo.lockImage, 42, 56, {60, 60, 70});
            writePicture(level.picLogo.unlockImage, 42, 56, {uint8_t(40 * i % 255), 180, 90});
            if (list[i].online) level.zipUrl = onlinePrefix + level.resName + ".zip";
            level.downloaded = list[i].downloaded;
            if (list[i].animated) {
                level.logoStyle = kLogoAnimated;
                level.animLogo.skelNames = {name + "_anim"};
                level.animLogo.maskImage = "zhezhao.png";
                level.animLogo.lockImage = level.picLogo.lockImage;
                // Two texture pages for the pool to load in the background.
                level.skelAniNames = {name + "_wall"};
                writePicture(name + "_wall0.webp", 16, 16, {200, 100, 50});
                writePicture(name + "_wall1.webp", 16, 16, {100, 200, 50});
            }
            g_levelsCfgArr.push_back(level);
        }
        CbCfg* cfg = g_bCfg;
        cfg->lvlsCnt = static_cast<int>(list.size());
        cfg->lvlOpenPieces = {5, 10, 15, 15, 15};
        cfg->completeOpenPieces(cfg->lvlsCnt);
        g_data->_openedJigsawCnt = opened;
        g_data->_jigsawPiecesLeft = bank;
        g_data->saveData();
    }
    void finished(int level) {
        g_data->_everFinishedJigsawDic[std::to_string(level)] = 1;
        g_data->saveData();
    }

    /// Opens the wall scene with these parameters and lets it enter.
    CJigsawMapLayer* openWall(const pz::Json& params = pz::Json::object()) {
        engine::Scene* scene = createQcoreLayerSceneFromSTb(CJigsawMapLayer::kSceneFile, params);
        if (!scene || scene->getChildren().empty()) return nullptr;
        director->replaceScene(scene);
        frames(2);
        return wall();
    }
    /// The wall of the running scene, or null.
    CJigsawMapLayer* wall() const {
        engine::Scene* running = director->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<CJigsawMapLayer*>(running->getChildren().front());
    }

    void touch(engine::EventTouch::EventCode code, int id, const engine::Vec2& point) {
        tembril::test::sendTouch(director, fingers, code, id, point);
    }
    /// A finger down, a frame, and up at one point, then frames for an animated button to report.
    void tap(const engine::Vec2& point) {
        touch(engine::EventTouch::EventCode::BEGAN, 0, point);
        frames(1);
        touch(engine::EventTouch::EventCode::ENDED, 0, point);
        frames(6);
    }
    /// The middle of the node in GL points.
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    /// A one-finger drag across the wall, a step a frame.
    void swipe(float fromX, float toX, int steps = 12) {
        const float y = screenSize().height / 2;
        touch(engine::EventTouch::EventCode::BEGAN, 1, {fromX, y});
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            touch(engine::EventTouch::EventCode::MOVED, 1, {fromX + (toX - fromX) * i / steps, y});
        }
        frames(1);
        touch(engine::EventTouch::EventCode::ENDED, 1, {toX, y});
    }
    engine::Size screenSize() const { return director->getWinSize(); }

    /// The profile as stored, read back as a fresh start would.
    static pz::Json storedProfile() {
        std::string error;
        return pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey(g_data->getSaveKey()), error);
    }

    std::unique_ptr<GLContext> context;
    engine::Director* director = nullptr;
    engine::RefPtr<WallView> view;
    engine::RefPtr<engine::Scene> root;
    tembril::test::FingerMap fingers;
    std::string onlinePrefix = "http://127.0.0.1:1/pk/";
};

}  // namespace tembril::test
