/// The wall's piece award: pieces fly from where the line game showed them to the frame collecting them, the
/// frame's progress fills, and frames whose quota is covered open. Also the development award that fakes a
/// line game's end.
#include <algorithm>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/scenes/CJigsawFrame.h"
#include "jigsaw/scenes/CJigsawMapLayer.h"
#include "kelream/SceneEntry.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"

namespace {

constexpr const char* kPieceImage = "puzzle_2.png";
constexpr const char* kTestOverlay = "overLayer3.kelream";
constexpr int kTestAwardBase = 10;
constexpr int kTestAwardSpread = 40;

// Frames past the end of the list share its last entry: with three quotas, frame 7 reads entry 2.
// A negative frame or an empty list gives 0, which playPieceFlyAni takes as a quota already
// covered.
int quotaOf(int frame) {
    const std::vector<int>& quotas = g_bCfg->lvlOpenPieces;
    if (frame < 0 || quotas.empty()) return 0;
    return quotas[static_cast<size_t>(std::min<int>(frame, static_cast<int>(quotas.size()) - 1))];
}

void setLabel(QCoreLayer* layer, const char* member, const std::string& text) {
    if (layer) layer->setPzLableStr(member, text);
}

}  // namespace

// Settles the award in the profile first and only then plays it. The flight works with the figures
// copied into locals here, because the profile already holds the outcome by the time a piece
// lands.
void CJigsawMapLayer::playPieceFlyAni() {
    const int p = _piecesToAdd;
    const int opened = g_data->_openedJigsawCnt;
    const int quota = quotaOf(opened);
    const int banked = g_data->_jigsawPiecesLeft;
    const int remaining = quota - banked;
    int flying = 0;
    // Too few pieces for the quota all go to the bank, and a negative count adds nothing.
    // Otherwise the frame opens, only the missing pieces fly and the rest becomes the new bank.
    // With quota 30 and 25 banked, an award of 3 flies 3 and banks 28; an award of 12 flies 5,
    // opens the frame and banks 7.
    if (p < remaining) {
        g_data->_jigsawPiecesLeft = banked + std::max(p, 0);
        flying = std::max(p, 0);
    } else {
        g_data->setOpenedJigsawCnt(opened + 1);
        g_data->_jigsawPiecesLeft = p - remaining;
        flying = remaining;
    }
    // Written before anything flies: leaving the wall mid-flight loses nothing.
    g_data->saveData();

    // A bank above the quota makes `remaining` negative: quota 30, 34 banked and an award of 2
    // give -4, so the frame opens, 6 pieces stay banked and this branch runs.
    if (flying <= 0 || !_curFrame) {
        // Nothing flies (no pieces, or a bank that already covers the quota): the frame may just have opened, and
        // the bank may open more; the wall must take touches again.
        if (_curFrame) _curFrame->updateUI(false, false);
        std::vector<int> chain;
        g_data->dealPieceLeftAutoMultiOpenJigsaws(chain);
        for (int index : chain)
            if (CJigsawFrame* frame = frameAt(index)) frame->updateUI(false, false);
        if (engine::Node* tip = getMember("lnPiecesTip")) tip->setVisible(false);
        if (engine::Node* waiting = getMember("spJigsawPiece")) waiting->setVisible(false);
        enableAfterAward();
        return;
    }

    engine::Node* target = _curFrame->getFrameLayer() ? _curFrame->getFrameLayer()->getMember("spPieces") : nullptr;
    engine::Node* container = getMember("lnJigsawPiecesContainer");
    // Without both ends of the path no piece can fly, but the award must still finish: finishAward
    // plays the unlock and gives the touches back.
    if (!target || !container) {
        finishAward(banked, flying, quota);
        return;
    }
    // Pieces start at the container's own origin, so `_piecesOrigin` has to be that point in world
    // space. The world difference serves as a local move, which fits only while the container is
    // neither scaled nor rotated against the world.
    const engine::Vec2 displacement = pz::node::nodePos2WorldPos(target) - _piecesOrigin;
    const engine::Node* waiting = getMember("spJigsawPiece");
    const float pieceScale = waiting ? waiting->getScale() : 1.0f;
    // The wall or the frame can go away while actions are pending, so the callbacks lock weak
    // pointers at each use.
    engine::WeakPtr<CJigsawMapLayer> self(this);
    engine::WeakPtr<CJigsawFrame> frame(_curFrame);
    for (int i = 1; i <= flying; ++i) {
        engine::Sprite* piece = pz::sprite::getSpriteU(kPieceImage);
        if (!piece) continue;
        piece->setScale(pieceScale);
        // All pieces are added now at the same spot, so each stays transparent until its own delay
        // has passed.
        piece->setOpacity(0);
        container->addChild(piece);
        auto started = [self, piece, i, p, flying] {
            engine::RefPtr<CJigsawMapLayer> wall = self.lock();
            if (!wall) return;
            // Counts down from the whole award, not from the flying part: with 12 awarded and 5
            // flying it goes from 11 to 7, the number left for the bank.
            wall->setPzLableStr("lbPiecesTip", std::to_string(p - i));
            piece->setOpacity(255);
            if (i == flying) {
                wall->setPzNodeVisible("lnPiecesTip", false);
                wall->setPzNodeVisible("spJigsawPiece", false);
            }
        };
        auto arrived = [self, frame, i, banked, quota, flying] {
            engine::RefPtr<CJigsawFrame> target = frame.lock();
            if (!target) return;
            target->playAnimation("shouji", nullptr);
            // Built from the bank before the award, since the profile's bank has already changed.
            // With 25 banked and quota 30, the third piece shows "28/30" and sends the bar to 93.3
            // percent.
            setLabel(target->getFrameLayer(), "lbProgress", std::to_string(banked + i) + "/" + std::to_string(quota));
            // Pieces land 0.1 s apart and each starts its own fill of 0.5 s, so the fills overlap.
            // The last piece's fill also ends last, and it alone finishes the award, which would
            // otherwise end once per piece.
            auto ended = [self, i, banked, quota, flying] {
                if (i != flying) return;
                if (engine::RefPtr<CJigsawMapLayer> wall = self.lock()) wall->finishAward(banked, flying, quota);
            };
            const float percent = quota > 0 ? (banked + i) * 100.0f / quota : 100.0f;
            if (engine::ProgressTimer* timer = target->getProgressTimer()) {
                timer->runAction(engine::Sequence::create(
                    {engine::ProgressTo::create(kProgressSeconds, percent), engine::CallFunc::create(ended)}));
            } else {
                // With no progress timer the frame waits just as long, so the award ends at the
                // same moment.
                target->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(kProgressSeconds), engine::CallFunc::create(ended)}));
            }
        };
        const float arrivalScale = g_bCfg->wallPicScale * kPieceArrivalScale;
        // Piece i leaves after i * 0.1 s and lands a third of a second later: the fifth leaves at
        // 0.5 s, lands at about 0.83 s, and its fill ends at about 1.33 s.
        piece->runAction(engine::Sequence::create(
            {engine::DelayTime::create(i * kPieceStagger), engine::CallFunc::create(started),
             engine::Spawn::create({engine::MoveBy::create(kPieceFlightSeconds, displacement),
                                    engine::ScaleTo::create(kPieceFlightSeconds, arrivalScale)}),
             engine::CallFunc::create(arrived), engine::RemoveSelf::create()}));
    }
}

void CJigsawMapLayer::finishAward(int banked, int flown, int quota) {
    CJigsawFrame* frame = _curFrame;
    // A flight carries at most the missing pieces, so the sum meets the quota exactly when the
    // award opened this frame: 25 + 5 of 30 does, 25 + 3 does not.
    if (banked + flown == quota && frame) {
        frame->updateShowVideoLogo();
        engine::WeakPtr<CJigsawMapLayer> self(this);
        engine::WeakPtr<CJigsawFrame> weakFrame(frame);
        // Touches return only when the unlock animation has ended, while frames opened by the
        // leftover pieces are refreshed at once, without waiting for it.
        frame->playAnimation("jiesuodonghua", [self, weakFrame] {
            if (engine::RefPtr<CJigsawFrame> opened = weakFrame.lock()) {
                opened->updateUI(true, false, false, false);
                opened->playAnimation("unlock_tech", nullptr);
            }
            if (engine::RefPtr<CJigsawMapLayer> wall = self.lock()) wall->enableAfterAward();
        });
        std::vector<int> chain;
        g_data->dealPieceLeftAutoMultiOpenJigsaws(chain);
        for (int index : chain)
            if (CJigsawFrame* next = frameAt(index)) next->updateUI(false, false);
        return;
    }
    if (g_data->_openedJigsawCnt == 1) playAnimation("teach", nullptr, false);
    enableAfterAward();
}

void CJigsawMapLayer::enableAfterAward() {
    setWallTouchEnabled(true);
}

// Shows the overlay in a scene of its own, then opens the wall with the same kind of parameters as
// after a line game.
void CJigsawMapLayer::onStarGotTest(engine::Ref*, engine::Control::EventType) {
    auto* overlay = dynamic_cast<QCoreLayer*>(pz::stb::loadFromSTB(kTestOverlay, nullptr));
    if (!overlay) return;
    overlay->onLayerDidLoad();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(overlay);
    // Six random bits per draw, draws above the spread rejected: uniform over 0..40.
    std::mt19937& random = engine::Seeds::instance().sharedEngine();
    int drawn = 0;
    // A plain remainder by 41 would favour 0 to 22, which two of the 64 values reach. With the
    // base added, the award is 10 to 50 pieces.
    do {
        drawn = static_cast<int>(random() & 0x3f);
    } while (drawn > kTestAwardSpread);
    const int pieces = drawn + kTestAwardBase;
    overlay->setPzLableStr("lbPiecesTip", std::to_string(pieces));
    engine::RefPtr<QCoreLayer> held(overlay);
    overlay->playAnimation(
        "openAni_PiecesRecord",
        [held, pieces] {
            // Read when the animation has ended, so the flight on the wall starts where the pieces
            // came to rest; `held` keeps the overlay alive until then.
            engine::Node* start = held->getMember("lnJigsawPieces");
            const engine::Vec2 at = start ? pz::node::nodePos2WorldPos(start) : engine::Vec2();
            engine::Scene* wall = createQcoreLayerSceneFromSTb(
                kSceneFile, pz::Json::object({{"type", "unlock"}, {"x", at.x}, {"y", at.y}, {"pieces", pieces}}));
            if (wall) engine::Director::getInstance()->replaceScene(wall);
        },
        true);
    engine::Director::getInstance()->replaceScene(scene);
}
