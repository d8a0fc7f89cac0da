// The game-over screen: the count-up, the best-score panel that slides for a new record, the buttons, and the
// jigsaw variant that leaves for the picture wall.
#include "gemGame/scene/WXGameOver.h"

#include <string>

#include "app/TembrilABTest.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/scene/SceneText.h"
#include "kelream/SceneEntry.h"
#include "sdk/NativeUtilities.h"
#include "util/Json.h"
#include "util/PzCoreAudio.h"
#include "util/PzLabel.h"
#include "util/PzNode.h"

namespace {

// `Layer` picks one of these three: the classic file while the jigsaw switch is off, the rank file
// when it is on and `rankStarsShown` holds, and the plain jigsaw file otherwise.
constexpr const char* kClassicScene = "overLayer0_2";
constexpr const char* kJigsawScene = "overLayer0_3";
constexpr const char* kJigsawRankScene = "overLayer0_4";
constexpr const char* kWallJewel = "gem_jigsawMapLayer.kelream";
constexpr const char* kWallClassic = "jigsawMapLayer.kelream";
constexpr float kCountUpSeconds = 1.0f;
// Times of the classic record sequence, counted from `freshUI1`: the sound at 1.4 s, the cup's
// slide from 2.0 s to 2.5 s, and a count-up held back by 2.2 s instead of starting at once.
constexpr float kRecordCountDelay = 2.2f;
constexpr float kRecordSoundDelay = 1.4f;
constexpr float kCupSlideDelay = 2.0f;
constexpr float kCupSlideSeconds = 0.5f;
// The cup is 81 wide, 20 from the best score; its panel's origin lies 145 right of the cup's centre.
constexpr float kCupWidth = 81;
constexpr float kCupGap = 20;
constexpr float kCupPanelOffset = 145;
constexpr int kShareTexts = 12;

// Decides the scene file, whether the star count is read, and whether a star position goes to the
// wall. The three must agree, so they all ask here.
bool rankStarsShown() {
    return g_TBTest.hasRank() && !g_TBTest.rankForHighScore();
}

// The result is true even when the cast fails: the name counts as handled, the field becomes null
// and the miss is logged. That is why the bound fields are tested before use.
template <class T>
bool bindAs(T*& field, engine::Node* node, const char* name) {
    field = dynamic_cast<T*>(node);
    if (!field) engine::log("WXGameOver: member %s is missing or of another kind", name);
    return true;
}

// A node's position is given in its parent's space, so the conversion goes through the parent. A
// null or detached node gives a default vector instead of failing.
engine::Vec2 worldPosition(const engine::Node* node) {
    if (!node || !node->getParent()) return engine::Vec2();
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

WXGameOver* WXGameOver::Layer() {
    const char* file = kClassicScene;
    if (g_TBTest.hasJigsaw()) file = rankStarsShown() ? kJigsawRankScene : kJigsawScene;
    // The cast gives null both when the file yields no root and when the root is of another class,
    // so callers must be ready for null.
    auto* screen = dynamic_cast<WXGameOver*>(pz::stb::loadFromSTB(file, nullptr));
    if (!screen) engine::log("WXGameOver: scene %s cannot be read", file);
    return screen;
}

WXGameOver::~WXGameOver() = default;

// The base class sees every member first, whoever the target is. Only members meant for this
// object go on to the typed fields, and a name without a field is still reported as handled.
bool WXGameOver::onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) {
    QCoreLayer::onAssignKELMemberVariable(target, memberName, node);
    if (target != this) return false;
    const std::string name = memberName;
    if (name == "lbCurScoreO") return bindAs(lbCurScoreO, node, memberName);
    if (name == "lbHighScoreO") return bindAs(lbHighScoreO, node, memberName);
    if (name == "lbCurScoreOT") return bindAs(lbCurScoreOT, node, memberName);
    if (name == "lbHighScoreOT") return bindAs(lbHighScoreOT, node, memberName);
    if (name == "nd_cupanel") return bindAs(ndCupanel, node, memberName);
    if (name == "lnAll") return bindAs(lnAll, node, memberName);
    if (name == "shuye") return bindAs(shuye, node, memberName);
    if (name == "btn_resume") return bindAs(btnResume, node, memberName);
    if (name == "btn_rank") return bindAs(btnRank, node, memberName);
    if (name == "btn_rate") return bindAs(btnRate, node, memberName);
    if (name == "btn_share") return bindAs(btnShare, node, memberName);
    return true;
}

void WXGameOver::onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) {
    QCoreLayer::onNodeLoaded(node, loader);
    // Everything beneath the screen waits while it is up; its own buttons lie in front and take their touches.
    pz::node::addSwallowTouchToNode(this, nullptr, nullptr, false, nullptr);
}

void WXGameOver::onEnter() {
    QCoreLayer::onEnter();
    if (shuye) shuye->playAnimation("zhendong", nullptr, false);
    if (lbCurScoreOT) lbCurScoreOT->setString(sceneText("oLayer.CurScoreOT") + ":");
    if (lbHighScoreOT) lbHighScoreOT->setString(sceneText("oLayer.HighScoreOT") + ":");
}

void WXGameOver::onExit() {
    QCoreLayer::onExit();
}

// Entry point for both variants. With the jigsaw switch off it passes on to `freshUI1` and the
// piece count is not used; otherwise the numbers appear at once, without a count-up, and a timer
// takes the player to the wall.
void WXGameOver::freshUI(int score, int best, int piecesGot, bool isNewRecord) {
    if (!g_TBTest.hasJigsaw()) {
        freshUI1(score, best, isNewRecord);
        return;
    }
    _score = score;
    _bestScore = best;
    _piecesGot = piecesGot;
    _isNewRecord = isNewRecord;
    if (lbCurScoreO) lbCurScoreO->setString(std::to_string(score));
    if (lbHighScoreO) lbHighScoreO->setString(std::to_string(best));
    setPzLableStr("lbPiecesTip", std::to_string(_piecesGot));
    _starsGot = 0;
    // The stars are copied now because the stored count is cleared later, by the caller and again
    // in `showJigsawPiceAndHide`.
    if (rankStarsShown()) {
        _starsGot = GameData::SharedData()->starCount;
        setPzLableStr("lb5StarTip", std::to_string(_starsGot));
    }
    const char* opening = "openAni";
    // The record variant needs something earned: 0 pieces and 2 stars with a record play
    // "openAni_PiecesRecord", but a record with neither plays plain "openAni".
    if (_piecesGot >= 1 || _starsGot >= 1) opening = _isNewRecord ? "openAni_PiecesRecord" : "openAni_Pieces";
    const float length = getAnimationTime(opening);
    if (length > 0) playAnimation(opening, nullptr, false);
    // The animation's length is also the timer's delay. A file without that animation therefore
    // still leaves for the wall, just with no wait.
    scheduleOnce([this](float) { showJigsawPiceAndHide(); }, length, kWillHideKey);
    reportHighScoreIos(_bestScore, g_cst.leaderboard);
}

// Lays out the cup and the best score as one row centred on `kCupPanelX`. A record shows the panel
// in the centre first and slides it into the row later; otherwise it stands in its final place
// from the start.
void WXGameOver::freshUI1(int score, int best, bool isNewRecord) {
    _score = score;
    _bestScore = best;
    _isNewRecord = isNewRecord;
    if (lbCurScoreO) {
        lbCurScoreO->setString("0");
        pz::label::labelNumPulseAction(lbCurScoreO, score, kCountUpSeconds, "", "", "score.mp3", false,
                                       isNewRecord ? kRecordCountDelay : 0.0f, nullptr);
    }
    // Without a best-score label the target stays the centre, so the record slide ends where it
    // began.
    float target = kCupPanelX;
    if (lbHighScoreO) {
        lbHighScoreO->setString(std::to_string(best));
        // The width is measured after the new text is set, and scaled to the parent's space. For a
        // width of 100 the row is 201 wide and starts at 427 - 100.5 = 326.5; the label's x is
        // then 427.5, the cup's centre 367 and the panel's x 512.
        const float width = lbHighScoreO->getContentSize().width * lbHighScoreO->getScaleX();
        const float left = kCupPanelX - (width + kCupWidth + kCupGap) * 0.5f;
        lbHighScoreO->setPositionX(left + kCupWidth + kCupGap);
        target = left + kCupWidth / 2 + kCupPanelOffset;
    }
    if (ndCupanel) {
        if (isNewRecord) {
            ndCupanel->setPositionX(kCupPanelX);
            playAnimation("newrecord_in3", nullptr, false);
            scheduleOnce([](float) { PzCoreAudio::instance().playEFSound("newRecord.mp3", -1); }, kRecordSoundDelay,
                         kRecordSoundKey);
            scheduleOnce(
                [this, target](float) {
                    // The target is captured by value since the local is gone by then, while the
                    // panel's y is read only when the timer fires.
                    ndCupanel->runAction(
                        engine::MoveTo::create(kCupSlideSeconds, engine::Vec2(target, ndCupanel->getPositionY())));
                },
                kCupSlideDelay, kCupSlideKey);
        } else {
            ndCupanel->setPositionX(target);
            playAnimation("overcome", nullptr, false);
        }
    }
    if (shuye) shuye->playAnimation("zhendong", nullptr, false);
    reportHighScoreIos(best, g_cst.leaderboard);
}

// The game view waits for the returned length before it removes this screen. When the file lacks
// the sequence, 0 is returned and nothing is played.
float WXGameOver::hiddenGameOver() {
    const char* closing = _isNewRecord ? "overback_2" : "overback";
    const float length = getAnimationTime(closing);
    if (length > 0) playAnimation(closing, nullptr, false);
    return length;
}

// Run by the timer set in `freshUI`. The wall gets an empty object when nothing was earned, and an
// "unlock" request with counts and start points otherwise.
void WXGameOver::showJigsawPiceAndHide() {
    PzCoreAudio::instance().stopAllBG();
    pz::Json params = pz::Json::object();
    if (_piecesGot > 0 || _starsGot > 0) {
        // World coordinates are used because the wall is a different scene and cannot read this
        // screen's local spaces. They are taken while this screen's nodes are still in place.
        const engine::Vec2 pieces = worldPosition(getMember("lnJigsawPieces"));
        const engine::Vec2 stars = rankStarsShown() ? worldPosition(getMember("ln5StarRank")) : engine::Vec2();
        params = pz::Json::object({{"type", "unlock"},
                                   {"x", pieces.x},
                                   {"y", pieces.y},
                                   {"pieces", _piecesGot},
                                   {"star", _starsGot},
                                   {"x5", stars.x},
                                   {"y5", stars.y}});
    }
    GameData* data = GameData::SharedData();
    // The stars already travel in `params`, so the stored count can be cleared and saved before
    // the scene changes.
    data->starCount = 0;
    data->saveFile();
    const char* wall = g_TBTest.isOrbelJewelStyle() ? kWallJewel : kWallClassic;
    engine::Scene* scene = createQcoreLayerSceneFromSTb(wall, params);
    // A scene without children counts as a failed load, just like null.
    if (scene && scene->getChildrenCount() > 0) {
        engine::Director::getInstance()->replaceScene(scene);
        return;
    }
    // Without the wall the screen would stay for ever (it has no buttons): the next game starts instead.
    engine::log("WXGameOver: scene %s cannot be read", wall);
    if (_ownerCallback) _ownerCallback(this, 1);
}

std::string WXGameOver::shareText(const std::string& pattern, const std::string& appName, int score, int best) {
    // One pass over the template: a number put in place is never read again as a marker.
    const std::string markers[] = {"111", "222", "333"};
    // The order matches `markers` index by index: name for 111, score for 222, best for 333.
    const std::string values[] = {appName, std::to_string(score), std::to_string(best)};
    std::string out;
    out.reserve(pattern.size());
    size_t at = 0;
    while (at < pattern.size()) {
        bool replaced = false;
        for (int i = 0; i < 3 && !replaced; ++i) {
            // With score 333 and best 500, "222/333" becomes "333/500", because the inserted 333
            // lies in `out` and is not scanned. Near the end `compare` sees fewer characters than
            // the marker has and simply does not match.
            if (pattern.compare(at, markers[i].size(), markers[i]) == 0) {
                out += values[i];
                at += markers[i].size();
                replaced = true;
            }
        }
        if (!replaced) out += pattern[at++];
    }
    return out;
}

void WXGameOver::onShare() {
    // The added 1 turns a zero-based draw into a key number, since the texts are numbered from 1.
    const int n = engine::Seeds::instance().randomInt(0, kShareTexts - 1) + 1;
    ShowShare(shareText(sceneText("share.share" + std::to_string(n)), getAppName(), _score, _bestScore));
}

void WXGameOver::OnClickCoreButton(QCoreLayer* layer, int) {
    // This test also keeps an unbound button field, which is null, from matching in the
    // comparisons below.
    if (!layer) return;
    if (layer == btnResume) {
        // One replay per screen: the button stays disarmed while the screen slides out.
        if (_ownerCallback) _ownerCallback(this, 1);
        return;
    }
    if (layer == btnShare)
        onShare();
    else if (layer == btnRank)
        ShowHighScore(_bestScore, g_cst.leaderboard);
    else if (layer == btnRate)
        goRating();
    // Every click except replay arms its button again, so share, rank and rate can be used
    // repeatedly.
    layer->_clickAllowed = true;
}
