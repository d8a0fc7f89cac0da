/// The picture wall, hub of the jigsaw mode: every level of the level list as a frame on a long, horizontally
/// scrolling wall. It receives the pieces the line game awards and flies them to the next locked frame,
/// celebrates a level just completed, and leads back to the line game. Opened with JSON parameters:
/// {"type": "unlock", "pieces", "x", "y"} after a line game, {"type": "back", "curPlayIdx", "finish"} from a
/// level, anything else for a plain visit.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/widgets/TableView.h"
#include "ui/QGameLayer.h"

class CJigsawFrame;
class TovTableView;

/// True while a wall exists.
extern bool g_b_inMapLayer;

class CJigsawMapLayer : public QGameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr const char* kSceneFile = "gem_jigsawMapLayer.kelream";
    static constexpr const char* kWifiTipScene = "jigsawNoWiFi.kelream";
    static constexpr const char* kWallSheet = "pJigsawWall";
    static constexpr float kCellHeight = 1388;
    /// Seconds of an animated `scrollToFrame`.
    static constexpr float kScrollSeconds = 0.05f;
    static constexpr float kHintDelay = 0.5f;
    static constexpr float kPieceStagger = 0.1f;
    static constexpr float kPieceFlightSeconds = 1.0f / 3;
    static constexpr float kPieceArrivalScale = 0.35f;
    static constexpr float kProgressSeconds = 0.5f;

    static CJigsawMapLayer* create();
    CJigsawMapLayer();
    ~CJigsawMapLayer() override;

    /// Caches the wall's sheet, whose frames its scene files name by their bare names.
    bool init() override;

    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) override;
    void onLayerDidLoad() override;

    // Table data source and delegate.
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t index) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override { (void)view; }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    /// Puts frame `index` at the centre of the screen as far as the content allows.
    void scrollToFrame(int index, bool animated);
    /// Sets the clock hands of a wall design from the local time.
    static void updateClock(engine::Node* design);
    /// Opens the tip of a failed download; nothing while one is open.
    void showWifiLayer();
    void onWiFiTipClose(engine::Ref* sender, engine::Control::EventType event);
    /// Flies the awarded pieces to the current frame and opens frames by their quotas.
    void playPieceFlyAni();
    void onPlayBlock(engine::Ref* sender, engine::Control::EventType event);
    void onStarGotTest(engine::Ref* sender, engine::Control::EventType event);
    void onClickPrivacyPolicy(engine::Ref* sender, engine::Control::EventType event);
    void onClickPPStatus(engine::Ref* sender, engine::Control::EventType event);

    /// Turns the wall's touches off (shield, click latch) or on again.
    void setWallTouchEnabled(bool enabled);
    /// The near-screen rule for a frame at content x.
    bool isNearScreen(float contentX) const;

    CJigsawFrame* frameAt(int index) const;
    const std::map<int, CJigsawFrame*>& frames() const { return _frames; }
    TovTableView* getTableView() const { return _tableView; }
    CJigsawFrame* currentFrame() const { return _curFrame; }
    int frameCount() const { return _frameCount; }
    int frameShown() const { return _frameShown; }
    QCoreLayer* wifiTip() const { return _wifiTip; }
    bool isFlyPending() const { return _flyPending; }

private:
    void bindPlayButton();
    void readParameters();
    int chooseFrame() const;
    void scheduleHint();
    /// The end of the last flying piece.
    void finishAward(int banked, int flown, int quota);
    void enableAfterAward();
    float cellsWidthBefore(int cell) const;
    float totalWidth() const;
    int cellCount() const;

    bool _backFinished = false;
    bool _flyPending = false;
    CJigsawFrame* _curFrame = nullptr;
    int _piecesToAdd = 0;
    engine::Vec2 _piecesOrigin;
    int _frameCount = 0;
    int _framesPerWall = 0;
    std::vector<int> _wallWidths;
    std::vector<int> _wallClockFlags;
    int _subWallKindCnt = 0;
    TovTableView* _tableView = nullptr;
    std::map<int, engine::RefPtr<engine::TableViewCell>> _cells;
    std::map<int, CJigsawFrame*> _frames;
    std::map<int, engine::Node*> _subWalls;
    QCoreLayer* _wifiTip = nullptr;
    bool _wifiTipClosing = false;
    int _frameShown = 0;
};
