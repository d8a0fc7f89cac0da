/// The picture wall's layer: the load, the table of wall designs, frame placement, the near-screen rule for
/// animated pictures, centring on a frame, the clocks, the privacy status and the Wi-Fi tip.
#include "jigsaw/scenes/CJigsawMapLayer.h"

#include <algorithm>
#include <ctime>
#include <unordered_map>

#include "app/BuildSettings.h"
#include "app/StartGame.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/rules/GameData.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/scenes/CJigsawFrame.h"
#include "kelream/SceneEntry.h"
#include "ui/TovTableView.h"
#include "util/PzNode.h"
#include "util/PzRes.h"
#include "util/PzSprite.h"
#include "util/PzTime.h"
#include "util/SafeFormat.h"

// True from the moment a wall has loaded with its set-up until the last living wall is destroyed.
bool g_b_inMapLayer = false;

namespace {

/// Walls alive: the next wall is made before the one it replaces is destroyed.
int s_liveWalls = 0;

constexpr int kDesignTag = 5;
constexpr size_t kNameLength = 256;
constexpr float kFloorBlankDrop = 45;
constexpr const char* kClockKey = "clockUpdate";
constexpr const char* kHintKey = "dlyTeach";
constexpr const char* kPrivacyLinkSetting = "link.privacy";
constexpr int kFloorBlankGameType = 14;
constexpr int kLastBuildingGameType = 15;

using Handler = void (CJigsawMapLayer::*)(engine::Ref*, engine::Control::EventType);

// The keys are the selector names written in the scene files, so renaming one here breaks its
// button without a compile error.
const std::unordered_map<std::string, Handler>& handlerTable() {
    static const std::unordered_map<std::string, Handler> table = {
        {"onPlayBlock", &CJigsawMapLayer::onPlayBlock},
        {"onWiFiTipClose", &CJigsawMapLayer::onWiFiTipClose},
        {"onStarGotTest", &CJigsawMapLayer::onStarGotTest},
        {"onClickPrivacyPolicy", &CJigsawMapLayer::onClickPrivacyPolicy},
        {"onClickPPStatus", &CJigsawMapLayer::onClickPPStatus},
    };
    return table;
}

// Designs are counted from 0 in the code and from 1 in the file names: design 0 loads file number
// 1.
std::string designFile(int design) {
    return pz::fmt::formatChecked(g_bCfg->wallSceneFmt, {design + 1}, kNameLength);
}

std::string slotName(const char* pattern, int slot) {
    return pz::fmt::formatChecked(pattern, {slot}, kNameLength);
}

/// The named node of a scene tree, searched depth first; scene files without an owner keep their members only
/// in their node names.
engine::Node* findByName(engine::Node* root, const std::string& name) {
    // The root itself is tested before its children, and a null root gives null, so a failed load
    // can be passed straight in.
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findByName(child, name)) return found;
    return nullptr;
}

// Takes a level, which is a frame index plus 1. A level without an entry counts as unfinished.
bool everFinished(int level) {
    const auto found = g_data->_everFinishedJigsawDic.find(std::to_string(level));
    return found != g_data->_everFinishedJigsawDic.end() && found->second != 0;
}

}  // namespace

CJigsawMapLayer* CJigsawMapLayer::create() {
    return newSceneLayer<CJigsawMapLayer>();
}

CJigsawMapLayer::CJigsawMapLayer() {
    ++s_liveWalls;
    _efxBtnImg = "btnEffect.png";
    _efxOffBtnImg = "btnEffectOff.png";
    _musicBtnImg = "btnMusic.png";
    _musicOffBtnImg = "btnMusicOff.png";
}

bool CJigsawMapLayer::init() {
    if (!QGameLayer::init()) return false;
    pz::res::cachePlists({kWallSheet}, false, kWallSheet);
    return true;
}

CJigsawMapLayer::~CJigsawMapLayer() {
    // Counts down before the test. With two walls alive, the old one leaves a count of 1 and the
    // flag stays true for the new wall; setting it to false here would switch it off under that
    // wall.
    g_b_inMapLayer = --s_liveWalls > 0;
    _cells.clear();
    _frames.clear();
    _subWalls.clear();
}

kelream::ControlHandler CJigsawMapLayer::onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) {
    // Selectors meant for another target, or missing from the table, go on to the base class.
    if (target == this && selectorName) {
        if (const auto found = handlerTable().find(selectorName); found != handlerTable().end()) {
            engine::WeakPtr<CJigsawMapLayer> self(this);
            const Handler handler = found->second;
            return [self, handler](engine::Ref* sender, engine::Control::EventType event) {
                // The layer is held for the whole call, because a handler may change the scene and
                // so release the layer it runs in.
                if (engine::RefPtr<CJigsawMapLayer> layer = self.lock()) (layer.get()->*handler)(sender, event);
            };
        }
    }
    return QGameLayer::onResolveKELSTControlSelector(target, selectorName);
}

// The order matters: the counts and widths come first because the table asks for them while it
// loads, then the frame is chosen and scrolled to, and the entry animation comes last.
void CJigsawMapLayer::onLayerDidLoad() {
    QGameLayer::onLayerDidLoad();
    bindPlayButton();
    CbCfg* cfg = g_bCfg;
    if (!cfg || !g_data) {
        // Without the jigsaw set-up there is no wall to show; the way back to the line game still works.
        engine::log("CJigsawMapLayer: the jigsaw set-up has not run; the wall stays empty");
        return;
    }
    // Shows the opened pictures and a few beyond them, up to the number of levels. With 100
    // levels, 6 ahead and 10 opened the wall has 16 frames.
    _frameCount = std::min(cfg->lvlsCnt, cfg->wallAheadCnt + g_data->_openedJigsawCnt);
    _frameCount = std::max(_frameCount, 0);
    // Used as a divisor for cells and slots, so it must not be 0; the same holds for
    // _subWallKindCnt below.
    _framesPerWall = std::max(cfg->wallFramesPerSection, 1);
    _wallWidths = cfg->wallSectionWidths;
    // Widths are looked up by remainder, so the list must never be empty. The fallback is one wall
    // as wide as the layer.
    if (_wallWidths.empty()) _wallWidths = {static_cast<int>(getContentSize().width)};
    _wallClockFlags = cfg->wallClockSections;
    _subWallKindCnt = std::max(cfg->wallTagModulo, 1);
    _clickSound = cfg->btnSound;
    g_b_inMapLayer = true;

    if (engine::Node* holder = getMember("lnWallTableView")) {
        _tableView = TovTableView::create(this, holder->getContentSize());
        _tableView->setAnchorPoint(engine::Vec2());
        _tableView->setPosition(engine::Vec2());
        _tableView->setDelegate(this);
        _tableView->setBounceable(false);
        _tableView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        holder->addChild(_tableView);
        _tableView->reloadData();
    }

    // A default only: readParameters may replace it with the frame the player came back from or
    // the one being unlocked.
    _frameShown = chooseFrame();
    readParameters();
    // Must come before frameAt, because a frame is known only after the table has asked for the
    // cell that holds it.
    scrollToFrame(_frameShown, false);

    const char* entry = "in";
    if (_flyPending) {
        _curFrame = frameAt(_frameShown);
        // Touches are off before the pieces start to fly, so the player cannot open a picture or
        // scroll away during the flight.
        setWallTouchEnabled(false);
        playPieceFlyAni();
        entry = "puzzle_in";
    } else if (_backFinished) {
        _curFrame = frameAt(_frameShown);
        const int level = _frameShown + 1;
        bool build = false;
        // Only the first finish of a level changes the data and builds the wall; a replay just
        // refreshes the frame.
        if (!everFinished(level)) {
            g_data->setJigsawState(level, 1, true);
            // The cell was built while this level still counted as unfinished, so its part of the
            // wall has to be switched to the finished look here.
            if (shouldBuildWall()) {
                if (const auto sub = _subWalls.find(_frameShown); sub != _subWalls.end())
                    changeSubWall2Finish(sub->second);
            }
            build = true;
        }
        // The frame can be null when its cell has not been built or its design could not be read.
        if (_curFrame) _curFrame->updateUI(true, build);
        if (g_data->_openedJigsawCnt == 1 && GameData::SharedData()->finishedGames <= 4) scheduleHint();
    } else if (GameData::SharedData()->finishedGames < 5) {
        scheduleHint();
    }
    playAnimation(entry, nullptr, false);

    if (auto* status = getMember<engine::Sprite>("sp_ppStatus")) {
        pz::sprite::setSpriteU(status, GameData::SharedData()->privacyTicked ? "pp_select.png" : "pp_unselect.png");
    }
}

void CJigsawMapLayer::bindPlayButton() {
    if (auto* play = getMember<QCoreLayer>("cl_play7070")) {
        // The callback captures nothing, so it does not depend on this layer or on the jigsaw
        // set-up.
        play->_ownerCallback = [](QCoreLayer*, int) { GoToTembrilGameScene(0); };
    }
}

// Picks the first opened picture not yet finished, else the next one to open, else the first. With
// 5 opened and levels 1, 2 and 4 finished it returns 2, which is level 3; with all 5 finished and
// more to come it returns 5.
int CJigsawMapLayer::chooseFrame() const {
    const int opened = g_data->_openedJigsawCnt;
    for (int i = 0; i < opened; ++i)
        if (!everFinished(i + 1)) return i;
    return opened < g_bCfg->lvlsCnt ? opened : 0;
}

// Reads how the scene was entered. Any type other than "back" and "unlock" leaves the frame and
// the flags as they were.
void CJigsawMapLayer::readParameters() {
    const std::string type = _params["type"].string_value();
    if (type == "back") {
        const int index = _params["curPlayIdx"].int_value();
        // A frame that is not on the wall keeps the choice made above, without a celebration.
        if (_params["curPlayIdx"].is_number() && index >= 0 && index < _frameCount) {
            _frameShown = index;
            _backFinished = _params["finish"].int_value() != 0;
        }
    } else if (type == "unlock") {
        _piecesToAdd = _params["pieces"].int_value();
        if (g_data->_openedJigsawCnt < g_bCfg->lvlsCnt) {
            _flyPending = true;
            // The opened count is also the index of the next closed frame, since frames count from
            // 0: with 7 opened the pieces fly to frame 7, which is level 8.
            _frameShown = g_data->_openedJigsawCnt;
            _piecesOrigin = engine::Vec2(static_cast<float>(_params["x"].number_value()),
                                         static_cast<float>(_params["y"].number_value()));
            if (engine::Node* start = getMember("lnJigsawPieces")) {
                // The start point is given in world coordinates, so it is converted to the space
                // of the node's parent before it is set.
                start->setPosition(start->getParent() ? start->getParent()->convertToNodeSpace(_piecesOrigin)
                                                      : _piecesOrigin);
            }
            setPzLableStr("lbPiecesTip", std::to_string(_piecesToAdd));
        } else {
            _flyPending = false;
            // Nothing is left to unlock, so the pieces are added to the stock and saved at once
            // without a flight. A negative number adds nothing. With 12 of 12 opened, the wall
            // shows frame 11.
            g_data->_jigsawPiecesLeft += std::max(_piecesToAdd, 0);
            _frameShown = std::max(g_data->_openedJigsawCnt - 1, 0);
            g_data->saveData();
        }
    }
}

void CJigsawMapLayer::scheduleHint() {
    scheduleOnce([this](float) { playAnimation("teach", nullptr, false); }, kHintDelay, kHintKey);
}

int CJigsawMapLayer::cellCount() const {
    // Rounds up, so a partly filled wall still gets a cell: 16 frames at 3 per wall give (16 + 2)
    // / 3 = 6. An empty wall still has one cell.
    return std::max(1, (_frameCount + _framesPerWall - 1) / _framesPerWall);
}

// Adds the widths of the cells to the left, repeating the list as needed. With widths 1000 and
// 800, cell 3 starts at 1000 + 800 + 1000 = 2800.
float CJigsawMapLayer::cellsWidthBefore(int cell) const {
    float sum = 0;
    const int n = static_cast<int>(_wallWidths.size());
    for (int i = 0; i < cell; ++i)
        sum += static_cast<float>(_wallWidths[static_cast<size_t>(i % n)]);
    return sum;
}

float CJigsawMapLayer::totalWidth() const {
    return cellsWidthBefore(cellCount());
}

ssize_t CJigsawMapLayer::numberOfCellsInTableView(engine::TableView*) {
    return cellCount();
}

engine::Size CJigsawMapLayer::tableCellSizeForIndex(engine::TableView*, ssize_t index) {
    const size_t n = _wallWidths.size();
    // Must wrap the list in the same way as cellsWidthBefore, or frame positions and scroll
    // targets would not match the cells on screen.
    return {static_cast<float>(_wallWidths[static_cast<size_t>(index) % n]), kCellHeight};
}

engine::Size CJigsawMapLayer::cellSizeForTable(engine::TableView*) {
    return {};
}

// Builds each cell once and keeps it for the life of the layer instead of reusing it for other
// indices. _frames and _subWalls point into these cells, so a cell dropped from _cells would have
// to take its entries there with it.
engine::TableViewCell* CJigsawMapLayer::tableCellAtIndex(engine::TableView* table, ssize_t index) {
    const int cellIndex = static_cast<int>(index);
    if (const auto found = _cells.find(cellIndex); found != _cells.end()) return found->second.get();
    engine::TableViewCell* cell = engine::TableViewCell::create();
    // Stored before the design is loaded, so an unreadable design gives one empty cell and is not
    // read again at each request.
    _cells[cellIndex] = cell;

    const int n = static_cast<int>(_wallWidths.size());
    const int design = cellIndex % n;
    engine::Node* wall = pz::stb::loadFromSTB(designFile(design), nullptr);
    if (!wall) {
        engine::log("CJigsawMapLayer: wall design %s cannot be read", designFile(design).c_str());
        cell->setLocalZOrder(cellIndex);
        return cell;
    }
    wall->setTag(kDesignTag);
    cell->addChild(wall);
    const bool building = g_gameType <= kLastBuildingGameType;
    bool cloudAdded = false;
    for (int slot = 1; slot <= _framesPerWall; ++slot) {
        // Slots count from 1 and frames from 0: at 3 frames per wall, slot 1 of cell 2 is frame 2
        // * 3 + 1 - 1 = 6.
        const int k = cellIndex * _framesPerWall + slot - 1;
        engine::Node* holder = findByName(wall, slotName("lnFrame%d", slot));
        // A design may have fewer slots than the set-up asks for; a missing slot also skips its
        // part of the wall below.
        if (!holder) continue;
        holder->removeAllChildren();
        // Lowers the holder relative to where it stands, which is right only because each cell
        // loads its own copy of the design and passes here once per slot.
        if (g_gameType == kFloorBlankGameType) holder->setPositionY(holder->getPositionY() - kFloorBlankDrop);
        if (k < _frameCount) {
            CJigsawFrame* frame = CJigsawFrame::create(k, this);
            if (frame) {
                holder->addChild(frame);
                frame->setCell(cell);
                // Measured from the left end of the whole row, the scale isNearScreen of the layer
                // compares in. It is set together with the table before the near-screen test that
                // follows.
                frame->setContentX(holder->getPositionX() + cellsWidthBefore(cellIndex));
                frame->setTableView(table);
                _frames[k] = frame;
                if (frame->isNearScreen()) frame->checkCreateOverSkelASync();
            }
        }
        if (building) {
            if (engine::Node* back = findByName(wall, "spBk")) back->setGlobalZOrder(-1);
            if (engine::Node* sub = findByName(wall, slotName("lnWall%d", slot))) {
                // Tags run from 1 to the number of kinds and then repeat: with 4 kinds, frame 5
                // gets 5 % 4 + 1 = 2.
                sub->setTag(k % _subWallKindCnt + 1);
                _subWalls[k] = sub;
                // When walls are not being built, all their parts are shown as finished, whatever
                // the level's state.
                const bool finished = !shouldBuildWall() || everFinished(k + 1);
                createSubWallSkel(sub, finished, holder->getPosition());
            }
            // Centres the wall on a window higher or lower than the cell. The value is set, not
            // added, so doing it again for each slot changes nothing.
            if (engine::Node* all = findByName(wall, "lnAll"))
                all->setPositionY((engine::Director::getInstance()->getWinSize().height - kCellHeight) / 2);
        }
        // The cloud marks the end of the wall while more levels remain, so it goes on the cell
        // with the last frame, at the middle of its right edge. Once the frames cover all levels
        // there is none.
        if (_frameCount != g_bCfg->lvlsCnt && k == _frameCount - 1 && !cloudAdded) {
            if (engine::Sprite* cloud = pz::sprite::getSpriteU("lock_cloud.png")) {
                cloud->setAnchorPoint(engine::Vec2(1, 0.5f));
                const engine::Size size = wall->getContentSize();
                cloud->setPosition(engine::Vec2(size.width, size.height / 2));
                wall->addChild(cloud);
                cloudAdded = true;
            }
        }
    }
    if (design < static_cast<int>(_wallClockFlags.size()) && _wallClockFlags[static_cast<size_t>(design)] != 0) {
        // Set once right away, or the hands would stand as drawn in the design until the first
        // tick a second later.
        updateClock(wall);
        // The timer belongs to the wall node itself, so it ends with that node and the plain
        // pointer in it does not outlive it.
        wall->schedule([wall](float) { updateClock(wall); }, 1.0f, kClockKey);
    }
    cell->setLocalZOrder(cellIndex);
    return cell;
}

// The offset is negative when scrolled, so -offset is the left edge of the screen. With a width of
// 900 and an offset of -1800 the screen covers 1800 to 2700, and positions between 1200 and 3000
// count as near: two thirds of a screen to the left and one third to the right.
bool CJigsawMapLayer::isNearScreen(float contentX) const {
    if (!_tableView) return false;
    const float width = engine::Director::getInstance()->getWinSize().width;
    const float offset = _tableView->getContentOffset().x;
    return -offset - 2 * width / 3 < contentX && contentX < -offset + 4 * width / 3;
}

void CJigsawMapLayer::scrollViewDidScroll(engine::ScrollView*) {
    // Near frames are collected first and started after the loop, so the pictures gone out of
    // range are released before new ones are asked for.
    std::vector<CJigsawFrame*> nearFrames;
    for (const auto& [index, frame] : _frames) {
        if (frame->isNearScreen()) {
            nearFrames.push_back(frame);
        } else if (frame->getAnimatedPicture()) {
            frame->dropAnimatedPicture();
        }
    }
    for (CJigsawFrame* frame : nearFrames)
        frame->checkCreateOverSkelASync();
}

void CJigsawMapLayer::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

// Places the frame's slot in the middle of the layer as far as the ends of the wall allow. A
// negative index or a missing table does nothing.
void CJigsawMapLayer::scrollToFrame(int index, bool animated) {
    if (!_tableView || index < 0) return;
    const int perWall = _framesPerWall;
    const int cell = index / perWall;
    const int n = static_cast<int>(_wallWidths.size());
    float slotX = 0;
    // The design is loaded only to read where the slot stands, because the cell itself may not
    // have been built yet. If it cannot be read, the start of the cell is centred.
    if (engine::Node* design = pz::stb::loadFromSTB(designFile(cell % n), nullptr)) {
        if (engine::Node* slot = findByName(design, slotName("lnFrame%d", index % perWall + 1)))
            slotX = slot->getPositionX();
    }
    const float width = getContentSize().width;
    // With a width of 900, a slot at 300 and 2000 of cells before it, x is 450 - 300 - 2000 =
    // -1850.
    float x = width / 2 - slotX - cellsWidthBefore(cell);
    const float total = totalWidth();
    // With a total of 5000 and a width of 900 the range is -4100 to 0. A wall of 600 gives 0 to
    // 300, so the lower bound stays below the upper one, as std::clamp requires.
    const float lower = std::min(0.0f, width - total);
    const float upper = std::max(0.0f, width - total);
    x = std::clamp(x, lower, upper);
    if (animated) {
        _tableView->setContentOffsetInDuration(engine::Vec2(x, 0), kScrollSeconds);
    } else {
        _tableView->setContentOffset(engine::Vec2(x, 0), false);
    }
}

void CJigsawMapLayer::updateClock(engine::Node* design) {
    const auto now = pz::ptime::getCurrentDateTime();
    // Hour, minute and second are read from places 3 to 5, so a shorter list leaves the hands
    // where they are.
    if (now.size() < 6) return;
    const float hour = static_cast<float>(now[3] % 12);
    const float minute = static_cast<float>(now[4]);
    const float second = static_cast<float>(now[5]);
    // The hour hand moves on with the minutes: at 15:30 it is (3 + 30 / 60) / 12 * 360 = 105
    // degrees.
    if (engine::Node* hand = findByName(design, "spClockHour")) hand->setRotation((hour + minute / 60) / 12 * 360);
    if (engine::Node* hand = findByName(design, "spClockMinute")) hand->setRotation(minute / 60 * 360);
    if (engine::Node* hand = findByName(design, "spClockSecond")) hand->setRotation(second / 60 * 360);
}

// Null for a frame whose cell has not been built, so callers have to check the result.
CJigsawFrame* CJigsawMapLayer::frameAt(int index) const {
    const auto found = _frames.find(index);
    return found == _frames.end() ? nullptr : found->second;
}

// Changes the nodes' touch state and the click flag together, so code that looks at either one
// sees the same answer.
void CJigsawMapLayer::setWallTouchEnabled(bool enabled) {
    pz::node::setNodeUserEnable(this, enabled);
    _clickAllowed = enabled;
}

void CJigsawMapLayer::showWifiLayer() {
    // One tip at a time: a second failure while it is open would leave the first unclosable.
    if (_wifiTip) return;
    // The tip is loaded with this layer as owner, so its close button reaches onWiFiTipClose
    // through the handler table.
    auto* tip = dynamic_cast<QCoreLayer*>(pz::stb::loadFromSTB(kWifiTipScene, this));
    if (!tip) return;
    _wifiTip = tip;
    _wifiTipClosing = false;
    presentModalViewDirectO(tip, true, engine::Vec2(), nullptr, nullptr);
    playAnimationOther(tip, "inAni", nullptr, false);
}

void CJigsawMapLayer::onWiFiTipClose(engine::Ref*, engine::Control::EventType) {
    // A second tap during the closing animation is ignored, or the tip would be dismissed twice.
    if (!_wifiTip || _wifiTipClosing) return;
    _wifiTipClosing = true;
    engine::WeakPtr<CJigsawMapLayer> self(this);
    // The tip is held until its animation has ended. _wifiTip stays set for the same time, so
    // showWifiLayer opens no new tip before the old one is gone.
    engine::RefPtr<QCoreLayer> tip(_wifiTip);
    playAnimationOther(
        tip.get(), "closeAni",
        [self, tip] {
            engine::RefPtr<CJigsawMapLayer> wall = self.lock();
            if (!wall) return;
            wall->dismissModalViewDirectO(tip.get(), nullptr);
            // The members are cleared only if they still belong to this tip, so the end of its
            // animation cannot clear a later one.
            if (wall->_wifiTip == tip.get()) {
                wall->_wifiTip = nullptr;
                wall->_wifiTipClosing = false;
            }
        },
        false);
}

void CJigsawMapLayer::onPlayBlock(engine::Ref*, engine::Control::EventType) {
    GoToTembrilGameScene(0);
}

void CJigsawMapLayer::onClickPrivacyPolicy(engine::Ref*, engine::Control::EventType) {
    engine::Application::instance().openURL(BuildSettings::current().get(kPrivacyLinkSetting));
}

void CJigsawMapLayer::onClickPPStatus(engine::Ref*, engine::Control::EventType) {
    GameData* data = GameData::SharedData();
    const int old = data->privacyTicked;
    // Switches between 0 and 1 and is saved at once. The picture below is chosen by the old value:
    // an old 1 becomes 0 and shows the unselected one.
    data->privacyTicked = 1 - old;
    data->saveFile();
    if (auto* status = getMember<engine::Sprite>("sp_ppStatus"))
        pz::sprite::setSpriteU(status, old == 1 ? "pp_unselect.png" : "pp_select.png");
}
