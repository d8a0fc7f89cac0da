/// Moving between the jigsaw screens, and the play-mode queries of the block-puzzle variant.
#include "jigsaw/scenes/JigsawRouting.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/scenes/Recovery.h"
#include "ui/PvmLib.h"
#include "ui/QCoreLayer.h"

namespace {

engine::Scene* sceneOf(const char* file, const JigsawSceneParams& params) {
    return createQcoreLayerSceneFromSTb(file, pz::Json(params));
}

void replaceAtOnce(engine::Scene* scene) {
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

/// The profile's current play-mode record, or null when its index names none.
const ModeCfg* currentModeCfg() {
    const CDataCenter* profile = CDataCenter::instance();
    const int index = profile->_playModeIdx;
    if (index < 0 || index >= static_cast<int>(profile->modeCfgs.size())) return nullptr;
    return &profile->modeCfgs[static_cast<size_t>(index)];
}

}  // namespace

void _toGalleryScene(const JigsawSceneParams& params) {
    replaceAtOnce(sceneOf(kGallerySceneFile, params));
    Recovery::getInstance()->trackGame(Recovery::kGallery, params);
}

void _toJigsawScene(const JigsawSceneParams& params, bool fade) {
    const bool autoPlay = g_bCfg && g_bCfg->autoPlay;
    engine::Scene* scene = sceneOf(autoPlay ? kJigsawAutoPlaySceneFile : kJigsawSceneFile, params);
    if (fade)
        pvm::lib::_fadeReplaceScene(scene, kJigsawSceneFadeSeconds);
    else
        replaceAtOnce(scene);
    Recovery::getInstance()->trackGame(Recovery::kJigsaw, params);
}

void _toDaily7070Scene(const JigsawSceneParams& params) {
    replaceAtOnce(sceneOf(kDaily7070SceneFile, params));
    Recovery::getInstance()->trackGame(Recovery::kDaily7070, params);
}

void _to2D7070Scene(const JigsawSceneParams& params) {
    replaceAtOnce(sceneOf(k2D7070SceneFile, params));
}

void _to3D7070Scene(const JigsawSceneParams&) {}

bool _toShowJigsawAD(int) {
    return CbCfg::instance()->nextLevelThroughWall;
}

int _ModeIndex7070() {
    return CDataCenter::instance()->_playModeIdx;
}

int _Mode7070() {
    // The current index is read from the profile itself, so making it current changes and saves nothing.
    const ModeCfg* cfg = currentModeCfg();
    return cfg ? cfg->mode : 0;
}

int _BlockType7070() {
    const ModeCfg* cfg = currentModeCfg();
    return cfg ? cfg->boardType : 0;
}
