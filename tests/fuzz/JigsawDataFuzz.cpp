// Fuzzes the jigsaw files that come from outside (a server's level list, a package's level files) and the stored
// level records: any bytes are read as a level list, a scene-animation file, a tile map, an end-order map, a
// level's progress file and a level's saved board. Every level taken from a list must have a name that stays
// inside its folder, every grid must be one of the table, and a board rebuilt from a saved state, then given its
// next appearance wave and a hint, holds each piece of its picture at most once.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/data/jigsawData.h"
#include "support/GLContext.h"

namespace {

constexpr float kWidth = 480;
constexpr float kHeight = 800;
constexpr int kLevelCode = 2;

std::string gFolder;
engine::Scene* gScene = nullptr;
// Pieces are sprites, whose textures need a GL context.
tembril::test::GLContext* gContext = nullptr;

class FuzzView : public engine::GLView {
public:
    FuzzView() {
        setFrameSize(kWidth, kHeight);
        setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::EXACT_FIT);
    }
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

/// The level scene as the board sees it, without a tray.
class FuzzLevelScene : public engine::Node, public IJigsawBoardScene {
public:
    FuzzLevelScene() {
        _board = engine::Node::create();
        _board->setContentSize(engine::Size(kWidth, kHeight - 100));
        addChild(_board.get());
    }
    engine::Node* getSceneLayer() override { return this; }
    engine::Node* getBoardLayer() override { return _board.get(); }
    engine::Node* getTopHeightNode() override { return nullptr; }
    engine::Label* getEditorStatusLabel() override { return nullptr; }
    jigsawScrollView* getQyScrollView() const override { return nullptr; }
    pz::Json getPiecesBottomProfile() const override { return pz::Json::array{}; }
    float getScrollViewZoomScale() const override { return 1; }
    engine::Size getBottomScrollViewCellSize() const override { return engine::Size(100, 100); }
    void controlFingerHide(bool) override {}
    void onGuideStart(bool) override {}
    void onGuideFinish(bool) override {}
    void cacheAllCompletedOverSkel() override {}
    float playAllCompletedOverSkel() override { return 0; }
    void restoreLayer() override {}
    void openOverLayer() override {}
    void setTouchFlag(bool) override {}
    void setClickAllowed(bool) override {}
    void _updateVMPercent(int, engine::RenderTexture*) override {}

private:
    engine::RefPtr<engine::Node> _board;
};

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void setUp() {
    char pattern[] = "/tmp/tembril_jigsaw_fuzz_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) fail("no scratch folder", pattern);
    gFolder = std::string(made) + "/";
    setenv("TEMBRIL_DATA_DIR", gFolder.c_str(), 1);
    engine::FileUtils::getInstance()->setWritablePath(gFolder);
    engine::FileUtils::getInstance()->setSearchPaths({gFolder});
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    gContext = new tembril::test::GLContext(64, 64);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::makeRef<FuzzView>());
    gScene = engine::Scene::create();
    gScene->retain();
    director->runWithScene(gScene);
    director->mainLoop(1.0f / 60, false);
}

/// Rebuilds a level in waves from the saved state, then lets it place its next wave and give a hint; no piece of
/// the picture may lie on the board twice, and none outside it.
void rebuildBoard(const std::string& input) {
    jigsawLevelCfg level;
    level.resName = "fuzz";
    level.pieceFramePrefix = "fuzz_pieces48_";
    g_levelsCfgArr.assign(kLevelCode, level);
    engine::FileUtils::getInstance()->writeStringToFile(input, gFolder + _JigsawProfileKey(false, kLevelCode, -1));
    {
        auto sceneLayer = engine::makeRef<FuzzLevelScene>();
        gScene->addChild(sceneLayer.get());
        engine::RefPtr<CJigsawBoard> board =
            CJigsawBoard::create(sceneLayer.get(), false, kLevelCode, JigsawModePlay, level, JigsawAppearInWaves, -1);
        sceneLayer->addChild(board.get());
        board->checkAppearPieces();
        board->hitOneStepKernal();
        const engine::Size grid = board->getBoardSize();
        std::vector<bool> seen(size_t(grid.width * grid.height) + 1, false);
        for (CPieceContainer* group : board->getPieceContainerVec()) {
            for (const auto& entry : group->getOccupyPieces()) {
                const int id = entry.second;
                if (id < 1 || size_t(id) >= seen.size() || seen[size_t(id)]) fail("piece outside or twice", input);
                seen[size_t(id)] = true;
            }
        }
        (void)pz::Json::parse(board->getStateData().dump());
        sceneLayer->removeFromParent();
    }
    engine::Director::getInstance()->mainLoop(1.0f / 60, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (gFolder.empty()) setUp();
    const std::string input(reinterpret_cast<const char*>(data), size);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->writeStringToFile(input, gFolder + "input.json");

    (void)isValidJigsawLevelList(input);
    const std::vector<jigsawLevelCfg> levels = createLvlsFromCfgFile("input.json", false);
    for (const jigsawLevelCfg& level : levels) {
        const std::string name = level.resName.substr(0, level.resName.size() - std::string("_pieces48").size());
        if (!isSafeJigsawLevelName(name)) fail("unsafe level taken", name);
        if (level.sizeType < 0 || level.sizeType >= kJigsawGridCount) fail("grid outside the table", level.resName);
    }
    std::string error;
    const jigsawLevelCfg scene = getSkelCfgFromFile("input.json", error, "p_");
    if (scene.sizeType < 0 || scene.sizeType >= kJigsawGridCount) fail("grid outside the table", input);
    for (const engine::Size& mapSize : {engine::Size(9, 12), engine::Size(0, 3), engine::Size(-4, 2)}) {
        (void)getSplitAreaFromMapCfg("input.json", mapSize);
        (void)getEndOrderMap("input.json", mapSize);
    }
    files->writeStringToFile(input, gFolder + "jjigsaw_diff_data_lv");
    std::vector<int> values;
    (void)jigsawData::getInstance()->readLevelDiffData("lv", values);
    if (values.size() < 4) fail("short progress record", input);
    rebuildBoard(input);
    return 0;
}
