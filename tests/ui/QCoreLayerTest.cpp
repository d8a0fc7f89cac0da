// The scene-backed layer: what reading its file binds, its sequences with completion callbacks and touch locks
// (shown by real taps on a compiled screen), and the click protocol of its animated buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Sprite.h"
#include "kelream/SceneEntry.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "support/Frames.h"
#include "ui/GameNodeLoaders.h"
#include "ui/PzCoreButton.h"
#include "ui/QCTableViewCell.h"
#include "util/PzNode.h"

namespace tembril::test {
namespace {

// Each case runs on a freshly loaded fixture screen inside a running scene. The cases call layer
// methods or tap nodes, step frames with play(), then read the layer's state directly. A click on
// plain raises plainClicks, so a count that stays put after a tap shows that the touch was
// blocked. Completion callbacks capture locals of the case by reference, so a case must play out
// what it expects to hear before it returns.
class QCoreLayerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = loadScreen();
        ASSERT_NE(screen, nullptr);
        plain = screen->getMember<engine::ControlButton>("btnPlain");
        ASSERT_NE(plain, nullptr);
        screen->_clickTagCallback = [this](int) { ++plainClicks; };
    }
    // The lock is a child node with a known tag. This looks only at the screen's own children, so
    // a shield on another layer does not count.
    bool locked() const { return screen->getChildByTag(pz::node::kTouchShieldTag) != nullptr; }

    // Both pointers are plain observers: the scene owns the screen, so a case that takes the
    // screen out of the scene has to hold its own reference.
    UiTestScreen* screen = nullptr;
    engine::ControlButton* plain = nullptr;
    int plainClicks = 0;
};

TEST_F(QCoreLayerTest, ReadingBindsMembersAndGivesEveryFileRootItsTimeline) {
    ASSERT_NE(screen->_animationManager, nullptr);
    EXPECT_EQ(screen->_animationManager, kelream::KELAnimationManager::fromNode(screen));
    auto* button = screen->getMember<PzCoreButton>("btnPlay");
    ASSERT_NE(button, nullptr);
    // The embedded button is its own file's root: it has a timeline of its own and binds its own members.
    ASSERT_NE(button->_animationManager, nullptr);
    EXPECT_NE(button->_animationManager, screen->_animationManager);
    EXPECT_NE(button->getMember("control"), nullptr);
    EXPECT_EQ(screen->getMember("control"), nullptr);
    EXPECT_EQ(screen->getMember(""), nullptr);
    // Entering the scene made the layers their timelines' delegates.
    EXPECT_EQ(screen->_animationManager->getDelegate(), screen);
    // Removing the screen drops the scene's reference; hold keeps it alive so that its animation
    // manager can still be read and the screen added again.
    engine::RefPtr<QCoreLayer> hold(screen);
    screen->removeFromParent();
    EXPECT_EQ(screen->_animationManager->getDelegate(), nullptr);
    scene->addChild(screen);
    EXPECT_EQ(screen->_animationManager->getDelegate(), screen);
}

// The first argument is the target the member is meant for. The three refusals cover one condition
// each: the node is the root itself, the name is empty, or the target is not this layer.
TEST_F(QCoreLayerTest, BindingRefusesTheRootAndEmptyNamesAndKeepsTheLaterNode) {
    engine::Node* first = engine::Node::create();
    engine::Node* second = engine::Node::create();
    EXPECT_FALSE(screen->onAssignKELMemberVariable(screen, "self", screen));
    EXPECT_FALSE(screen->onAssignKELMemberVariable(screen, "", first));
    EXPECT_FALSE(screen->onAssignKELMemberVariable(plain, "other", first));
    EXPECT_TRUE(screen->onAssignKELMemberVariable(screen, "twice", first));
    // A duplicate name is accepted and the newer node replaces the older one, while a refused name
    // leaves no entry behind.
    EXPECT_TRUE(screen->onAssignKELMemberVariable(screen, "twice", second));
    EXPECT_EQ(screen->getMember("twice"), second);
    EXPECT_EQ(screen->getMember("self"), nullptr);
}

TEST_F(QCoreLayerTest, NameBoundSettersChangeOnlyMembersOfTheirKind) {
    auto* icon = screen->getMember<engine::Sprite>("icon");
    ASSERT_NE(icon, nullptr);
    // The lookup is by name and kind, so a name bound to another kind of node must be passed over
    // without touching it.
    screen->setPzLableStr("icon", "text");  // a sprite, not a label
    screen->setPzNodeVisible("icon", false);
    EXPECT_FALSE(icon->isVisible());
    // An unknown name is ignored; the icon hidden above proves that the call did not fall through
    // to another member.
    screen->setPzNodeVisible("nobody", true);
    EXPECT_FALSE(icon->isVisible());
}

// A tap runs two frames, so the checks at done == 0 come 2 + 12 + 2 = 16 frames after the start.
// The last play adds 18, and by frame 34 the sequence must have ended, called back and released
// the lock.
TEST_F(QCoreLayerTest, ALockedSequenceBlocksTapsUntilItEnds) {
    int done = 0;
    tap(plain);
    EXPECT_EQ(plainClicks, 1);
    screen->playAnimation(
        "busy", [&] { ++done; }, true);
    EXPECT_FALSE(screen->_touchEnabled);
    tap(plain);
    play(0.2f);
    tap(plain);
    EXPECT_EQ(plainClicks, 1);
    EXPECT_EQ(done, 0);
    play(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(screen->_touchEnabled);
    tap(plain);
    EXPECT_EQ(plainClicks, 2);
}

// Both calls use one name, so the second callback replaces the first. The second asks for no lock,
// yet the shield put up by the first is still there, and the surviving entry must take it down or
// the screen would stay blocked.
TEST_F(QCoreLayerTest, AReplacingEntryInheritsTheDutyToUnlock) {
    int first = 0, second = 0;
    screen->playAnimation(
        "busy", [&] { ++first; }, true);
    screen->playAnimation(
        "busy", [&] { ++second; }, false);
    play(0.6f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(locked());
    tap(plain);
    EXPECT_EQ(plainClicks, 1);
}

// A lock is released by the end of a sequence, so taking one for a sequence that cannot start
// would block the screen for good. The cases differ in their callback: it stays pending, is never
// called, or runs at once.
TEST_F(QCoreLayerTest, NoLockIsTakenWhenNothingWillPlay) {
    int called = 0;
    // An unknown sequence keeps its callback pending but locks nothing, and it is reported.
    testing::internal::CaptureStderr();
    screen->playAnimation(
        "missing", [&] { ++called; }, true);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(screen->_touchEnabled);
    // Another layer without a timeline plays nothing and never calls back.
    engine::RefPtr<QCoreLayer> bare = QCoreLayer::create();
    screen->playAnimationOther(
        bare, "busy", [&] { ++called; }, true);
    EXPECT_FALSE(locked());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("animation missing cannot play: the layer's timeline has no such sequence"), std::string::npos)
        << log;
    EXPECT_NE(log.find("animation busy cannot play: the layer has no timeline"), std::string::npos) << log;
    // No other layer at all: the callback runs at once.
    screen->playAnimationOther(
        nullptr, "busy", [&] { ++called; }, true);
    // The single call comes from the null layer, before any frame has run. The frames played below
    // show that neither of the two earlier callbacks arrives late.
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(locked());
    play(0.6f);
    EXPECT_EQ(called, 1);
}

// The sequence "up" lasts 0.6 s. The tap falls after 18 frames, about 0.3 s, and is blocked; with
// its two frames and the 24 that follow, 44 frames or 0.73 s have passed, so the sequence is over.
TEST_F(QCoreLayerTest, PlayingAnotherLayersSequenceLocksThisLayerUntilItEnds) {
    auto* button = screen->getMember<QCoreLayer>("btnPlay");
    int done = 0;
    screen->playAnimationOther(
        button, "up", [&] { ++done; }, true);
    EXPECT_TRUE(locked());
    // The shield belongs to the layer that asked for the lock, not to the one whose sequence
    // plays.
    EXPECT_EQ(button->getChildByTag(pz::node::kTouchShieldTag), nullptr);
    play(0.3f);
    tap(plain);
    EXPECT_EQ(plainClicks, 0);
    play(0.4f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(locked());
}

// Callbacks are kept by sequence name and fire when that sequence reaches its end. Starting
// "again" after 0.1 s cuts "busy" short, so its callback neither fires nor is dropped.
TEST_F(QCoreLayerTest, AnInterruptedSequenceKeepsItsCallbackForItsNextEnd) {
    int busy = 0, again = 0;
    screen->playAnimation(
        "busy", [&] { ++busy; }, false);
    play(0.1f);
    screen->playAnimation(
        "again", [&] { ++again; }, false);
    play(0.6f);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(busy, 0);
    // Started through the manager, this run registers no callback of its own, so the count can
    // only come from the one left over from the first call.
    screen->_animationManager->runAnimationsForSequenceNamed("busy");
    play(0.6f);
    EXPECT_EQ(busy, 1);
}

// The entry has to leave the map before its callback runs. Were it erased afterwards, the
// registration made inside the callback under the same name would be erased too, and runs would
// stop at 1.
TEST_F(QCoreLayerTest, ACallbackThatReplaysItsSequenceKeepsTheNewRegistration) {
    int runs = 0;
    // The function refers to itself by reference, so it must stay in scope until the last replay
    // has ended. The third run registers nothing, which is why the map ends up empty.
    std::function<void()> replay = [&] {
        if (++runs < 3) screen->playAnimation("again", replay, false);
    };
    screen->playAnimation("again", replay, false);
    play(1.0f);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(screen->_completionCallbacks.empty());
}

// A reported click disarms the button: the second tap adds nothing until the owner sets
// _clickAllowed again. Each tap is followed by 0.1 s of frames, longer than the delay before the
// report.
TEST_F(QCoreLayerTest, AnAnimatedButtonClicksOnceUntilItsOwnerReArmsIt) {
    auto* button = screen->getMember<PzCoreButton>("btnPlay");
    ASSERT_NE(button, nullptr);
    engine::Node* control = button->getMember("control");
    tap(control);
    EXPECT_STREQ(button->_animationManager->getRunningSequenceName(), "up");
    EXPECT_TRUE(screen->coreClicks.empty());  // reported 0.05 s after the touch ends
    play(0.1f);
    ASSERT_EQ(screen->coreClicks, std::vector<int>{7});
    EXPECT_EQ(screen->lastButton, button);
    tap(control);
    play(0.1f);
    EXPECT_EQ(screen->coreClicks.size(), 1u);
    button->_clickAllowed = true;
    tap(control);
    play(0.1f);
    EXPECT_EQ(screen->coreClicks.size(), 2u);
}

TEST_F(QCoreLayerTest, TheButtonProtocolFollowsEventKinds) {
    using Event = engine::Control::EventType;
    auto* button = screen->getMember<PzCoreButton>("btnPlay");
    struct Step {
        Event event;
        int state;
        bool pressed;
    };
    // Down, out, up outside: "up" once, no click; an up inside with no down does nothing.
    const Step steps[] = {{Event::TOUCH_DOWN, 1, true},          {Event::DRAG_OUTSIDE, 128, false},
                          {Event::TOUCH_UP_OUTSIDE, 128, false}, {Event::TOUCH_UP_INSIDE, 128, false},
                          {Event::TOUCH_DOWN, 1, true},          {Event::TOUCH_DOWN, 128, false}};
    // One button goes through all the steps without a reset, so each row starts from what the
    // previous one left. The last row shows it: a down on a button already pressed ends at 128 and
    // not pressed, while the same event one row earlier gave 1 and pressed.
    for (const Step& step : steps) {
        button->OnClickSTBButton(nullptr, step.event);
        EXPECT_EQ(button->_buttonState, step.state) << static_cast<int>(step.event);
        EXPECT_EQ(button->_pressed, step.pressed) << static_cast<int>(step.event);
    }
    // Six frames outlast the 0.05 s report delay, so a click wrongly queued by a step would show
    // up here.
    play(0.1f);
    EXPECT_TRUE(screen->coreClicks.empty());
    EXPECT_TRUE(button->_clickAllowed);
}

TEST_F(QCoreLayerTest, ALayerPassesItsMembersClicksOneLevelOutAndTimesItsSequences) {
    auto* button = screen->getMember<PzCoreButton>("btnPlay");
    std::vector<std::pair<QCoreLayer*, int>> heard;
    button->_ownerCallback = [&](QCoreLayer* layer, int value) { heard.emplace_back(layer, value); };
    // The qualified name bypasses virtual dispatch and runs the base class's handler. The value
    // passes through unchanged, but the owner hears the button as the sender instead of the null
    // given here.
    button->QCoreLayer::OnClickCoreButton(nullptr, 5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(static_cast<QCoreLayer*>(button), 5));
    EXPECT_FLOAT_EQ(button->getAnimationTime("up"), 0.6f);
    // An unknown sequence and a layer without a timeline both answer 0, so callers need no check
    // of their own.
    EXPECT_EQ(button->getAnimationTime("missing"), 0);
    engine::RefPtr<QCoreLayer> bare = QCoreLayer::create();
    EXPECT_EQ(bare->getAnimationTime("up"), 0);
}

TEST_F(QCoreLayerTest, SetBtnIconShowsTheFrameInEachIconTheFileHas) {
    auto* button = screen->getMember<PzCoreButton>("btnPlay");
    auto* icon1 = button->getMember<engine::Sprite>("icon1");
    ASSERT_NE(icon1, nullptr);
    // This file has no icon2, so setBtnIcon must cope with an absent icon.
    EXPECT_EQ(button->getMember("icon2"), nullptr);
    engine::Texture2D* before = icon1->getTexture();
    // An unknown frame name leaves the current texture in place instead of clearing the icon.
    button->setBtnIcon("no_such_frame.png");
    EXPECT_EQ(icon1->getTexture(), before);
    EXPECT_EQ(icon1->getContentSize(), button->getMember<engine::Sprite>("icon3")->getContentSize());
}

TEST_F(QCoreLayerTest, LayerKeywordsBuildTheirClassesAndCellsStartWithoutARow) {
    EXPECT_NE(dynamic_cast<QCoreLayer*>(screen), nullptr);
    QCTableViewCell* cell = QCTableViewCell::create();
    EXPECT_EQ(cell->getIdx(), -1);
    // A row is set first so that reset() has something to undo; -1 marks a cell that belongs to no
    // row.
    cell->setIdx(4);
    cell->reset();
    EXPECT_EQ(cell->getIdx(), -1);
    // A second registration under a known keyword leaves the first loader in place.
    kelream::NodeLoaderLibrary* library = pz::stb::sharedNodeLoaderLibrary();
    kelream::NodeLoader* first = library->getNodeLoader("PzCoreButton");
    pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
    EXPECT_EQ(library->getNodeLoader("PzCoreButton"), first);
    EXPECT_NE(library->getNodeLoader("QCoreLayer"), library->getNodeLoader("PzCoreLayer"));
}

// The whole list is compared at once, so an added, missing or moved keyword fails the case.
TEST_F(QCoreLayerTest, StartUpRegistersTheGamesKeywordsInItsOrder) {
    std::vector<std::string> keywords;
    for (const auto& [keyword, loader] : gameNodeLoaders()) {
        keywords.emplace_back(keyword);
        EXPECT_NE(loader, nullptr) << keyword;
    }
    EXPECT_EQ(keywords, (std::vector<std::string>{"VorlundAdGameOverLayer", "PzCoreLayer", "PzCoreButton",
                                                  "QCTableViewCell", "WXLoadingView", "WXGameView", "WXGameBoard",
                                                  "WXGameOver", "QCoreLayer", "CJigsawGameLayer", "CJigsawMapLayer"}));
}

TEST_F(QCoreLayerTest, ALayerMadeFromAFileGetsItsParametersBeforeItsHook) {
    QCoreLayer* layer = createQcoreLayerFromSTb("ui_button", pz::Json(pz::Json::object{{"type", "unlock"}}));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->_params["type"].string_value(), "unlock");
    // A missing scene gives a null layer, but the scene-making variant still returns a scene, only
    // without children, so its callers must not take a non-null result for success.
    EXPECT_EQ(createQcoreLayerFromSTb("no_such_scene", pz::Json()), nullptr);
    engine::Scene* empty = createQcoreLayerSceneFromSTb("no_such_scene", pz::Json());
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace tembril::test
