// Touch, key and custom events through the dispatcher, with listeners placed on nodes of a running scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameFixture.h"

using namespace engine;

namespace {

// Listeners write what they hear into one shared log, so a single comparison checks both who was
// called and in which order.
class EventDispatcherTest : public tembril::test::FrameTest {
protected:
    void TearDown() override {
        // Members are destroyed only after the tear-down, so without this the touches would
        // outlive the base's shutdown.
        touches.clear();
        FrameTest::TearDown();
    }

    // A node covering the whole scene, with a one-by-one listener that logs its calls under a name.
    Node* addTouchNode(Node* parent, const std::string& name, int z, bool swallow, bool claim = true) {
        // The parent owns the node, and the listener is tied to the node's place in the tree. The
        // listener does not look at the touch's position, so whether it is called depends on
        // order, visibility and swallowing alone. What it returns from the began call decides
        // whether it hears the later phases.
        Node* node = Node::create();
        node->setContentSize(Size(640, 1136));
        node->setName(name);
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim are copied, since the parameters are gone by the time a touch
        // arrives.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    // One Touch object per finger is made on first use and then updated, so a finger stays the
    // same object from began to ended. The map owns it; the returned pointer is good until the map
    // is cleared.
    Touch* finger(int id, float x, float y) {
        RefPtr<Touch>& touch = touches[id];
        if (!touch) touch = makeRef<Touch>();
        touch->setTouchInfo(id, x, y);
        return touch.get();
    }

    // Carries only the touches that changed in this phase, not every finger that is down.
    void send(EventTouch::EventCode code, const std::vector<Touch*>& changed) {
        auto event = makeRef<EventTouch>();
        event->setEventCode(code);
        event->setTouches(changed);
        dispatcher().dispatchEvent(event.get());
    }

    // Uses no frames: the three phases go out one after another. A test that needs a fresh touch
    // passes another id.
    void tap(int id = 0) {
        send(EventTouch::EventCode::BEGAN, {finger(id, 100, 100)});
        send(EventTouch::EventCode::MOVED, {finger(id, 110, 100)});
        send(EventTouch::EventCode::ENDED, {finger(id, 110, 100)});
    }

    std::vector<std::string> log;
    std::map<int, RefPtr<Touch>> touches;
};

}  // namespace

// The expected order is the drawing order reversed. The front node has z 1; of the two with z 0
// the later added is drawn on top. Within the middle node, its child at z 0 is drawn over it and
// the one at -1 under it, so the parent is heard between them.
TEST_F(EventDispatcherTest, OneByOneListenersHearFrontToBackInDrawingOrder) {
    Node* back = addTouchNode(scene, "back", -1, false);
    Node* middle = addTouchNode(scene, "middle", 0, false);
    addTouchNode(middle, "middle.child", 0, false);
    addTouchNode(middle, "middle.under", -1, false);
    addTouchNode(scene, "front", 1, false);
    addTouchNode(scene, "sameZ.later", 0, false);
    Node* raised = addTouchNode(back, "raised", 0, false);
    // A global z outranks the tree: this node sits in the rearmost branch and is still heard
    // first.
    raised->setGlobalZOrder(10);
    send(EventTouch::EventCode::BEGAN, {finger(0, 10, 10)});
    EXPECT_EQ(log, (std::vector<std::string>{"raised.began", "front.began", "sameZ.later.began", "middle.child.began",
                                             "middle.began", "middle.under.began", "back.began"}));
}

// Negative priorities come before the listeners on nodes and positive ones after. The order of
// adding, 5, -5, 1, plays no part in the result.
TEST_F(EventDispatcherTest, FixedPrioritiesStandAroundTheSceneGraph) {
    addTouchNode(scene, "graph", 0, false);
    for (int priority : {5, -5, 1}) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, priority](Touch*, Event*) {
            log.push_back(std::to_string(priority));
            // Declining the touch lets it go on to the next listener, so the whole order shows.
            return false;
        };
        dispatcher().addEventListenerWithFixedPriority(listener, priority);
    }
    send(EventTouch::EventCode::BEGAN, {finger(0, 10, 10)});
    EXPECT_EQ(log, (std::vector<std::string>{"-5", "graph.began", "1", "5"}));
}

// The node behind would claim the touch if it heard it. The all-at-once listener stands after the
// nodes, and with its only touch swallowed it is not called at all, not even with an empty list.
TEST_F(EventDispatcherTest, SwallowedTouchIsKeptFromTheRestInEveryPhase) {
    addTouchNode(scene, "behind", 0, false);
    addTouchNode(scene, "front", 1, true);
    std::vector<std::string> allAtOnce;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { allAtOnce.push_back("began"); };
    all->onTouchesMoved = [&](const std::vector<Touch*>&, Event*) { allAtOnce.push_back("moved"); };
    all->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { allAtOnce.push_back("ended"); };
    dispatcher().addEventListenerWithFixedPriority(all, 1);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"front.began", "front.moved", "front.ended"}));
    EXPECT_TRUE(allAtOnce.empty());
}

// The front listener is set to swallow but declines, and the touch still reaches the one behind:
// swallowing takes effect only together with a claim.
TEST_F(EventDispatcherTest, OnlyAClaimedTouchReachesMovedAndEnded) {
    addTouchNode(scene, "declines", 1, true, false);
    addTouchNode(scene, "claims", 0, false, true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"declines.began", "claims.began", "claims.moved", "claims.ended"}));
}

TEST_F(EventDispatcherTest, ControlsUnderAHiddenAncestorTakeNothing) {
    Node* panel = Node::create();
    scene->addChild(panel);
    addTouchNode(panel, "button", 0, true);
    addTouchNode(scene, "behind", -1, false);
    // The hidden node is the button's parent and not the button itself, so visibility has to be
    // looked up through the ancestors. The button would otherwise swallow the touch, being in
    // front.
    panel->setVisible(false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"behind.began", "behind.moved", "behind.ended"}));
}

TEST_F(EventDispatcherTest, ATouchClaimedBeforeItsNodeWasHiddenStillHearsItsEndButNoMoves) {
    // Both ways for a touch to finish have to arrive, because a control that has seen the
    // beginning needs one of them to let go of its pressed state.
    for (auto finish : {EventTouch::EventCode::ENDED, EventTouch::EventCode::CANCELLED}) {
        log.clear();
        Node* panel = Node::create();
        scene->addChild(panel);
        addTouchNode(panel, "view", 0, true);
        send(EventTouch::EventCode::BEGAN, {finger(0, 100, 100)});
        // Hiding comes after the claim: the move that follows is dropped, and the end is still
        // delivered.
        panel->setVisible(false);
        send(EventTouch::EventCode::MOVED, {finger(0, 120, 100)});
        send(finish, {finger(0, 120, 100)});
        // The finished touch is forgotten: the hidden view takes no new one.
        tap(1);
        const std::string end = finish == EventTouch::EventCode::ENDED ? "view.ended" : "view.cancelled";
        EXPECT_EQ(log, (std::vector<std::string>{"view.began", end}));
        // Removed so that the next round starts with only its own panel listening.
        panel->removeFromParent();
    }
}

TEST_F(EventDispatcherTest, AllAtOnceListenersGetOnlyTheChangedUnswallowedTouches) {
    // The front listener swallows finger 1 only.
    Node* front = Node::create();
    scene->addChild(front, 1);
    auto* picky = EventListenerTouchOneByOne::create();
    picky->setSwallowTouches(true);
    // Claims, and so swallows, finger 1 alone; the decision is made per touch and not per event.
    picky->onTouchBegan = [](Touch* touch, Event*) { return touch->getId() == 1; };
    dispatcher().addEventListenerWithSceneGraphPriority(picky, front);
    std::vector<std::vector<int>> heard;
    auto* all = EventListenerTouchAllAtOnce::create();
    const auto record = [&](const std::vector<Touch*>& list, Event*) {
        std::vector<int> ids;
        for (Touch* touch : list)
            ids.push_back(touch->getId());
        heard.push_back(ids);
    };
    all->onTouchesBegan = record;
    all->onTouchesMoved = record;
    // The scene lies behind its own child, so this listener is asked after the picky one.
    dispatcher().addEventListenerWithSceneGraphPriority(all, scene);

    send(EventTouch::EventCode::BEGAN, {finger(0, 10, 10), finger(1, 50, 50), finger(2, 90, 90)});
    send(EventTouch::EventCode::MOVED, {finger(2, 95, 95)});
    send(EventTouch::EventCode::MOVED, {finger(1, 55, 55)});
    // Three fingers go down and the list arrives without finger 1, as {0, 2}. The move of finger 2
    // arrives alone, and the move of the swallowed finger leaves nothing to report, so there is no
    // third call.
    EXPECT_EQ(heard, (std::vector<std::vector<int>>{{0, 2}, {2}}));
}

TEST_F(EventDispatcherTest, ListenersAddedDuringADispatchHearTheNextEventAndRemovedOnesNoMore) {
    // Held by a reference because it is not registered until the first listener runs.
    RefPtr<EventListenerTouchOneByOne> late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("late");
        return false;
    };
    RefPtr<EventListenerTouchOneByOne> doomed = EventListenerTouchOneByOne::create();
    doomed->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("doomed");
        return false;
    };
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [this, late, doomed](Touch*, Event*) {
        log.push_back("first");
        // Priority -1 lies after the running listener's -10, so the new entry would still be ahead
        // in this same pass. It has to wait for the next event all the same. The check keeps the
        // second event from registering it twice.
        if (!late->isRegistered()) dispatcher().addEventListenerWithFixedPriority(late.get(), -1);
        // The removed listener's turn at priority 10 has not come yet, and it must be skipped at
        // once. On the second event the same call meets a listener that is no longer registered
        // and has to put up with that.
        dispatcher().removeEventListener(doomed.get());
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(first, -10);
    dispatcher().addEventListenerWithFixedPriority(doomed.get(), 10);
    send(EventTouch::EventCode::BEGAN, {finger(0, 1, 1)});
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    send(EventTouch::EventCode::BEGAN, {finger(1, 1, 1)});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventDispatcherTest, NodeListenersPauseOffTheSceneSurviveCleanupAndEndWithTheNode) {
    // The reference keeps the node alive while it is off the scene, which is what separates
    // pausing from ending below.
    RefPtr<Node> node = addTouchNode(scene, "node", 0, false);
    frames(1);
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
    // Cleanup does not drop the listener, it only falls silent: the tap goes unheard, and after
    // the node returns the next one gives its three calls without any new registration.
    node->removeFromParentAndCleanup(true);
    tap(0);
    EXPECT_TRUE(log.empty());
    scene->addChild(node.get());
    tap(1);
    EXPECT_EQ(log.size(), 3u);
    node->removeFromParent();
    // The last reference goes, and the listener's registration ends with the node. Nobody has to
    // remove it by hand.
    node = nullptr;
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ListenerMayRemoveItsOwnNodeWhileItRuns) {
    Node* node = Node::create();
    node->setName("button");
    scene->addChild(node);
    // Watches the node without owning it, to tell whether it was really destroyed at the end.
    WeakPtr<Node> weak(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, node](Touch*, Event* event) {
        // The scene was the node's only owner, so the dispatcher has to keep the node alive until
        // the listener is done.
        node->removeFromParent();
        // Still usable until the listener returns.
        log.push_back(node->getName() + (event->getCurrentTarget() == node ? " target" : ""));
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    frames(1);
    send(EventTouch::EventCode::BEGAN, {finger(0, 1, 1)});
    // The touch was claimed, but by now its listener and node are gone; the end has to pass
    // without reaching them.
    send(EventTouch::EventCode::ENDED, {finger(0, 1, 1)});
    EXPECT_EQ(log, (std::vector<std::string>{"button target"}));
    EXPECT_FALSE(weak);
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, KeyEventCanBeStopped) {
    std::vector<std::string> heard;
    auto* first = EventListenerKeyboard::create();
    first->onKeyReleased = [&](EventKeyboard::KeyCode key, Event* event) {
        heard.push_back(key == EventKeyboard::KeyCode::KEY_BACK ? "back" : "other");
        // Affects the listeners still to come: the one at priority 1 is never called, while this
        // one finishes normally.
        event->stopPropagation();
    };
    auto* second = EventListenerKeyboard::create();
    second->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { heard.push_back("second"); };
    dispatcher().addEventListenerWithFixedPriority(first, -1);
    dispatcher().addEventListenerWithFixedPriority(second, 1);
    // The false marks a release, matching the callbacks set above.
    auto event = makeRef<EventKeyboard>(EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher().dispatchEvent(event.get());
    EXPECT_EQ(heard, (std::vector<std::string>{"back"}));
}

TEST_F(EventDispatcherTest, CustomEventsAreSynchronousTypedAndWorkWhileTheLoopIsStopped) {
    // No frame runs in this test either, so the results can only come from inside the dispatch
    // calls.
    director->stopAnimation();
    std::vector<int> numbers;
    int wrongKind = 0;
    dispatcher().addCustomEventListener("progress", [&](EventCustom* event) {
        // Asking for a type other than the one sent gives null, so a listener can check the kind
        // before it uses the value. The 42 is taken as a number, and the string is counted as the
        // wrong kind.
        if (const int* value = event->payload<int>())
            numbers.push_back(*value);
        else
            ++wrongKind;
    });
    // Would add -1 to the list if events reached listeners of another name.
    dispatcher().addCustomEventListener("other", [&](EventCustom*) { numbers.push_back(-1); });
    dispatcher().dispatchCustomEvent("progress", 42);
    dispatcher().dispatchCustomEvent("progress", std::string("not a number"));
    EXPECT_EQ(numbers, std::vector<int>{42});
    EXPECT_EQ(wrongKind, 1);
}

TEST_F(EventDispatcherTest, CustomListenerMayRemoveItselfAndOthersDuringDispatch) {
    std::vector<std::string> heard;
    EventListenerCustom* second = nullptr;
    // The function captures both pointers by reference. They are filled in only after the
    // listeners are added, which works because nothing is called before the first dispatch.
    EventListenerCustom* first = dispatcher().addCustomEventListener("ping", [&](EventCustom*) {
        heard.push_back("first");
        // The listener removes itself while its own function is running. The function and what it
        // captured must last until it returns, since the next line still reads from it.
        dispatcher().removeEventListener(first);
        dispatcher().removeEventListener(second);
    });
    second = dispatcher().addCustomEventListener("ping", [&](EventCustom*) { heard.push_back("second"); });
    dispatcher().dispatchCustomEvent("ping");
    // Nobody is left by now, and a dispatch without listeners does nothing.
    dispatcher().dispatchCustomEvent("ping");
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST(NotificationCenterTest, ObserverRemovedByAnEarlierOneIsNotCalled) {
    NotificationCenter& center = NotificationCenter::instance();
    // The addresses of the two numbers only serve as keys that tell the observers apart; their
    // values are never used.
    int a = 0, b = 0;
    std::vector<std::string> heard;
    center.addObserver(&a, "soundRequested", [&](Ref*) {
        heard.push_back("a");
        // The second observer is removed in the middle of the posting that would have reached it
        // next, and must be left out of it.
        center.removeAllObservers(&b);
    });
    center.addObserver(&b, "soundRequested", [&](Ref*) { heard.push_back("b"); });
    center.postNotification("soundRequested");
    center.postNotification("other");
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    // The center is shared by the process, and the remaining observer refers to locals of this
    // test.
    center.removeAllObservers(&a);
}

// If the removed entry stayed in the list until the dispatch ended and the re-added one joined it,
// the listener would stand there twice and the tick would count 2.
TEST_F(EventDispatcherTest, ListenerRemovedAndAddedAgainInOneDispatchIsHeardOnce) {
    int heard = 0;
    // The reference carries the listener over the moment between its removal and its return, when
    // the dispatcher need not hold it.
    RefPtr<EventListenerCustom> again = EventListenerCustom::create("tick", [&](EventCustom*) { ++heard; });
    dispatcher().addEventListenerWithFixedPriority(again.get(), 2);
    dispatcher().addCustomEventListener("swap", [&](EventCustom*) {
        dispatcher().removeEventListener(again.get());
        dispatcher().addEventListenerWithFixedPriority(again.get(), 2);
    });
    dispatcher().dispatchCustomEvent("swap");
    dispatcher().dispatchCustomEvent("tick");
    EXPECT_EQ(heard, 1);
    // The two are the re-added listener and the one for the swap, so no stale entry was left
    // behind.
    EXPECT_EQ(dispatcher().listenerCount(), 2u);
}
