/// What the rules engine asks of the game scene: scores, the revive offer, the rating view and the game-over
/// screen. The game scene implements it.
#pragma once

class GameSceneView {
public:
    virtual ~GameSceneView() = default;

    virtual void startGame() = 0;
    virtual void freshScore(int value) = 0;
    virtual void freshJigsawTip(int count) = 0;
    virtual void fresh5StarTip(int count) = 0;
    /// Offers the revive; the scene runs the revive or the game-over sequence after the video.
    virtual void showRiverView(int score1) = 0;
    /// The rating view; when it closes the scene runs the game-over sequence.
    virtual void showRateView1() = 0;
    virtual void showGameOver(float delay, int shownScore, int bestScore, bool isNewRecord) = 0;
};
