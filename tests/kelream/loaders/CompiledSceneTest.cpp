// The bundle's example scene, compiled from YAML by the scene compiler: every kind of node it holds is built by
// its loader, a real tap on its button reaches the handler that the owner resolves for "onPlay", and leaving the
// scene frees the nodes.
#include <gtest/gtest.h>

#include "effects/VexSTParticleSystem.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "kelream/KELFile.h"
#include "kelream/KELReader.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/loaders/KELNodeButton.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "support/Fingers.h"
#include "support/Frames.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

/// The object the scene is loaded for: it resolves the button's selector to its own handler.
class Owner : public engine::Node, public kelream::KELSelectorResolver {
public:
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref*, const char*) override { return {}; }
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref*, const char* selector) override {
        if (std::string(selector) != "onPlay") return {};
        return [this](engine::Ref* sender, engine::Control::EventType event) {
            ++plays;
            lastSender = sender;
            lastEvent = event;
        };
    }
    int plays = 0;
    engine::Ref* lastSender = nullptr;
    engine::Control::EventType lastEvent{};
};

/// Drains the frame's release pool after the test, so that a leak shows.
class CompiledSceneTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(CompiledSceneTest, ARealTapOnTheButtonReachesTheOwnersHandler) {
    GLContext context(64, 64);
    ASSERT_TRUE(context.ok()) << context.error();
    engine::FileUtils::getInstance()->addSearchPath(assetsDir() + "res/");
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runFrame();

    engine::RefPtr<Owner> owner = engine::makeRef<Owner>();
    engine::WeakPtr<engine::Node> button;
    {
        engine::RefPtr<kelream::KELReader> reader = engine::makeRef<kelream::KELReader>(
            kelream::NodeLoaderLibrary::newDefaultNodeLoaderLibrary(), nullptr, nullptr, nullptr);
        engine::RefPtr<engine::Node> root = reader->readNodeGraphFromFile("scenes/example", owner);
        ASSERT_TRUE(root);
        EXPECT_TRUE(dynamic_cast<engine::Sprite*>(root->getChildByName("heroGem")));
        auto* title = dynamic_cast<engine::Label*>(root->getChildByName("title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), "Tembril");
        EXPECT_TRUE(dynamic_cast<VexSTParticleSystemQuad*>(root->getChildByName("sparkles")));
        auto* lantern = dynamic_cast<engine::SkeletonAnimation*>(root->getChildByName("lantern"));
        ASSERT_NE(lantern, nullptr);
        EXPECT_TRUE(lantern->isLoaded());
        engine::Node* badge = root->getChildByName("badge");
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(dynamic_cast<kelream::KELFile*>(badge), nullptr);  // the embedded root took its place
        auto* play = dynamic_cast<kelream::KELNodeButton*>(root->getChildByName("playButton"));
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->getContentSize(), engine::Size(120, 88));
        button = play;

        scene->addChild(root);
        runFrame();
        const engine::Vec2 centre = play->convertToWorldSpaceAR(engine::Vec2());
        tapAt(centre + engine::Vec2(0, 200));  // well away from the button
        EXPECT_EQ(owner->plays, 0);
        tapAt(centre);
        EXPECT_EQ(owner->plays, 1);
        EXPECT_EQ(owner->lastSender, play);
        EXPECT_EQ(owner->lastEvent, engine::Control::EventType::TOUCH_UP_INSIDE);

        root->removeFromParent();
    }
    runFrames(3);
    EXPECT_FALSE(button);
}

}  // namespace
}  // namespace tembril::test
