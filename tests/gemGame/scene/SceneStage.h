// The whole line-game screen on a 640 x 1136 view: the real game scene read from its scene file, with its board
// layer, rules engine, dialogs and game-over screen, the English texts, and taps through the engine's dispatcher.
#pragma once

#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/board/BoardStage.h"
#include "gemGame/scene/WXGameOver.h"
#include "gemGame/scene/WXGameView.h"
#include "util/PzMultiLang.h"

namespace tembril::test {

/// Nine rows with columns 2 and 6 empty: one drag of the top row's last block into column 6 lets it fall to
/// the bottom without clearing a row, and the next line then pushes the stack past the top.
inline std::vector<Block> nineRows() {
    std::vector<Block> blocks;
    for (int row = 0; row < 9; ++row) {
        blocks.push_back({1 + row % 5, 0, row, 2});
        blocks.push_back({1 + (row + 2) % 5, 3, row, 3});
        blocks.push_back({1 + (row + 4) % 5, 7, row, 1});
    }
    return blocks;
}

/// Whether the sprite shows that frame of the cached sheets.
inline bool showsFrame(const engine::Sprite* sprite, const char* frame) {
    const engine::SpriteFrame* expected = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    const engine::SpriteFrame* shown = sprite ? sprite->getSpriteFrame() : nullptr;
    return shown && expected && shown->getTexture() == expected->getTexture() &&
           shown->getRect().origin.x == expected->getRect().origin.x &&
           shown->getRect().origin.y == expected->getRect().origin.y;
}

class SceneStage : public BoardStage {
protected:
    void SetUp() override {
        BoardStage::SetUp();
        g_lng = new PzMultiLang();
        g_lng->initWithPlist("");
    }
    void TearDown() override {
        gameView = nullptr;
        BoardStage::TearDown();
        delete g_lng;
        g_lng = nullptr;
    }

    /// The game scene on the running scene, its game restored from `blocks` and started.
    WXGameView* openGame(const std::vector<Block>& blocks) {
        data->savedBlocks = blocks;
        data->nextLine = {1, 1, 0, 2, 2, 0, 0, 3};
        data->score1 = 640;
        data->score2 = 620;
        gameView = WXGameView::Layer();
        if (!gameView) return nullptr;
        scene->addChild(gameView.get());
        frames(3);
        follow();
        return gameView.get();
    }
    /// Points the board stage at the game scene's present board and engine (a restart makes a new board).
    void follow() {
        board = gameView->getBoardLayer();
        gameEngine = gameView->getEngine();
    }

    /// One finger down and up on the middle of the node, then long enough for an animated button to report.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size& size = node->getContentSize();
        const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        down(9, centre);
        frames(1);
        up(9, centre);
        frames(6);
    }
    QCoreLayer* member(QCoreLayer* layer, const char* name) const {
        return layer ? layer->getMember<QCoreLayer>(name) : nullptr;
    }
    std::string labelText(QCoreLayer* layer, const char* name) const {
        auto* label = layer ? layer->getMember<engine::Label>(name) : nullptr;
        return label ? label->getString() : "(none)";
    }
    std::string lang(const char* key) const { return g_lng->getLang(key); }

    /// Overflows the stack of `nineRows`; the game-over test fires at the end of that turn.
    void overflow() {
        drag(0, 7, 8, 6);
        settle();
    }

    engine::RefPtr<WXGameView> gameView;
};

}  // namespace tembril::test
