/// One picture frame on the wall, one per level of the level list (frame k shows level k + 1): the level's
/// picture (locked, open or finished), the pieces collected toward it, the download of an online level, the
/// badge of a video gate and the button that starts the level. Also the sub-wall animations of the wall
/// building styles, which frames and the wall use when a level is finished.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
class ProgressTimer;
class TableView;
class TableViewCell;
}  // namespace engine

class CJigsawMapLayer;
class ObButton;
class QCoreLayer;
struct jigsawLevelCfg;

class CJigsawFrame : public engine::Node {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kFrameScene = "gem_jigsawFrame.kelream";
    static constexpr const char* kLevelScene = "gem_jg_gameLayer.kelream";
    static constexpr const char* kAutoPlayLevelScene = "jg_gameLayerAutoPlay.kelream";
    /// Seconds of the unlock-by-video progress.
    static constexpr float kVideoProgressSeconds = 5.0f;
    /// Seconds before a finished picture is hung in the wall-building styles.
    static constexpr float kBuildDelay = 5.0f;
    /// Built-in frames up to this index never have a video gate.
    static constexpr int kLastUngatedBuiltIn = 5;

    static CJigsawFrame* create(int index, CJigsawMapLayer* wall);
    ~CJigsawFrame() override;

    using engine::Node::init;
    bool init(int index, CJigsawMapLayer* wall);

    /// Chooses and plays the frame's timeline, then refreshes it.
    void updateUI(bool justCompleted, bool withBuild);
    /// Refreshes picture, progress and buttons.
    void updateUI(bool opened, bool finished, bool justCompleted, bool withBuild);
    /// Plays a timeline of the frame layer (touches not blocked); remembers whether it was "unlock_tech".
    void playAnimation(const std::string& name, const Callback& callback);
    static bool beOnlineJigsaw(int index);
    /// The video gate of built-in levels: not seen, index above 5, never finished.
    static bool shouldShowVideoAdOnBuildInJigsaws(int index);
    void updateShowVideoLogo();
    /// The click of the start and finished buttons.
    void onStartJigsaw(ObButton* button);
    /// Leaves the wall for the level.
    void enterGameClick();
    /// Asks the pool for the animated finished picture.
    void checkCreateOverSkelASync();
    /// The download event of the data center.
    void onDownloading(engine::EventCustom* event);
    /// Whether the frame is within 2/3 of a screen width beyond either edge of the wall's view.
    bool isNearScreen() const;
    /// Drops the animated picture and shows the static one again.
    void dropAnimatedPicture();

    void onEnter() override;
    void onExit() override;

    int getIndex() const { return _index; }
    QCoreLayer* getFrameLayer() const { return _frameLayer; }
    engine::Node* getStaticPicture() const { return _staticPicture; }
    engine::Node* getAnimatedPicture() const { return _animatedPicture; }
    engine::ProgressTimer* getProgressTimer() const { return _progressTimer; }
    ObButton* getStartButton() const { return _startButton; }
    ObButton* getFinishedButton() const { return _finishedButton; }
    bool isAnimationRequested() const { return _animationRequested; }
    const std::string& lastAnimation() const { return _lastAnimation; }

    void setContentX(float x) { _contentX = x; }
    float getContentX() const { return _contentX; }
    void setTableView(engine::TableView* table) { _tableView = table; }
    void setCell(engine::TableViewCell* cell) { _cell = cell; }

private:
    const jigsawLevelCfg* level() const;
    ObButton* makeButton(const char* member, float pressScale, float moveThreshold);
    void runVideoProgress();
    void onVideoProgressStep(float value);
    void setProgress(float percent);
    void setProgressText(const std::string& text);

    engine::Label* _progressLabel = nullptr;
    ObButton* _startButton = nullptr;
    ObButton* _finishedButton = nullptr;
    bool _downloadShown = false;
    bool _manualDownload = false;
    bool _downloadVideoShown = false;
    engine::Node* _staticPicture = nullptr;
    engine::Node* _animatedPicture = nullptr;
    float _contentX = 0;
    engine::TableView* _tableView = nullptr;
    bool _animationRequested = false;
    bool _replay = false;
    int _index = 0;
    engine::ProgressTimer* _progressTimer = nullptr;
    QCoreLayer* _frameLayer = nullptr;
    CJigsawMapLayer* _wall = nullptr;
    engine::TableViewCell* _cell = nullptr;
    engine::EventListenerCustom* _downloadListener = nullptr;
    std::string _lastAnimation;
    bool _videoProgressStarted = false;
    bool _videoMarked = false;
    bool _videoUnlockShown = false;
    bool _entering = false;
};

/// The sub-wall animations of a wall-building style; the node's tag selects its design.
void createSubWallSkel(engine::Node* subWall, bool finished, const engine::Vec2& position);
void changeSubWall2Finish(engine::Node* subWall);
