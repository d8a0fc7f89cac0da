// A running scene for the jigsaw screen tests: the jigsaw data stage with the game's node types registered and
// stand-ins for the routes' scenes (core layers tagged by file) in front of the built assets.
#pragma once

#include <string>

#include "jigsaw/data/JigsawStage.h"
#include "jigsaw/scenes/Recovery.h"
#include "kelream/SceneEntry.h"
#include "ui/GameNodeLoaders.h"
#include "ui/QCoreLayer.h"

namespace tembril::test {

/// The tags of the stand-in scenes.
enum RouteTag : int { kWallTag = 1, kLevelTag = 2, kAutoPlayTag = 3, kDailyTag = 4, k2DTag = 5 };

class JigsawScenesStage : public JigsawStage {
protected:
    void SetUp() override {
        JigsawStage::SetUp();
        pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
        engine::FileUtils::getInstance()->setSearchPaths(
            {assetsDir() + "fixtures/routing/", dataDir(), assetsDir() + "res/"});
        // The record is one for the process; each test starts from an empty, disabled one.
        Recovery* record = Recovery::getInstance();
        record->setEnable(true);
        record->store().eraseAll();
        record->setEnable(false);
    }

    /// The layer of the running scene, or null.
    QCoreLayer* runningLayer() {
        engine::Scene* running = director->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<QCoreLayer*>(running->getChildren().front());
    }
    int runningTag() {
        QCoreLayer* layer = runningLayer();
        return layer ? layer->getTag() : 0;
    }
};

}  // namespace tembril::test
