/// The screen over the game scene when a game ends: the score counted up, the best score and a new record, and
/// the buttons replay, leaderboard, rate and share. With the jigsaw switch on it shows the pieces and marks got
/// instead and leaves for the picture wall. Made from "overLayer0_2.kelream" (or _3/_4) by its node loader.
#pragma once

#include <string>

#include "ui/GameNodeLoaders.h"
#include "ui/QCoreLayer.h"

namespace engine {
class Label;
}  // namespace engine

class WXGameOver : public QCoreLayer {
public:
    // Keys of the screen's one-shot timers.
    static constexpr const char* kRecordSoundKey = "bofangyinxiao";
    static constexpr const char* kCupSlideKey = "animation_20190319";
    static constexpr const char* kWillHideKey = "animation_willHidden";
    /// The best-score panel's centre line, in its parent's space.
    static constexpr float kCupPanelX = 427;

    /// Reads the game-over screen's file; its root, or null when it cannot be read (logged).
    static WXGameOver* Layer();
    WXGameOver() = default;
    ~WXGameOver() override;

    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void OnClickCoreButton(QCoreLayer* layer, int value) override;

    void freshUI(int score, int best, int piecesGot, bool isNewRecord);
    /// The classic screen: count-up, best score, record.
    void freshUI1(int score, int best, bool isNewRecord);
    /// Plays the closing sequence; its length in seconds (0 when the file lacks it).
    float hiddenGameOver();
    /// Leaves for the picture wall with the pieces got.
    void showJigsawPiceAndHide();

    /// The share text: every 111, 222 and 333 of the template replaced in one pass.
    static std::string shareText(const std::string& pattern, const std::string& appName, int score, int best);

    int score() const { return _score; }
    int bestScore() const { return _bestScore; }
    bool isNewRecord() const { return _isNewRecord; }

private:
    void onShare();

    int _score = 0;
    int _bestScore = 0;
    bool _isNewRecord = false;
    int _piecesGot = 0;
    int _starsGot = 0;

    engine::Label* lbCurScoreO = nullptr;
    engine::Label* lbHighScoreO = nullptr;
    engine::Label* lbCurScoreOT = nullptr;
    engine::Label* lbHighScoreOT = nullptr;
    engine::Node* ndCupanel = nullptr;
    engine::Node* lnAll = nullptr;
    QCoreLayer* shuye = nullptr;
    QCoreLayer* btnResume = nullptr;
    QCoreLayer* btnRank = nullptr;
    QCoreLayer* btnRate = nullptr;
    QCoreLayer* btnShare = nullptr;
};

using WXGameOverLoader = QCoreLayerLoaderT<WXGameOver>;
