// The example scene of the bundle (a sprite, a label, a button, an emitter, a skeleton and a sub-file), compiled
// from YAML at build time and loaded through the game's entry: its named nodes, its embedded badge with a timeline
// of its own and an overridden opacity, and its chained entrance.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "kelream/KELFile.h"
#include "kelream/SceneEntry.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "support/Frames.h"
#include "support/GLContext.h"

namespace tembril::test {
namespace {

using kelream::KELAnimationManager;

TEST(ShowcaseSceneTest, TheExampleSceneLoadsItsMembersAndItsBadge) {
    GLContext context(64, 64);
    ASSERT_TRUE(context.ok()) << context.error();
    engine::FileUtils::getInstance()->addSearchPath("res/");

    engine::RefPtr<engine::Node> root = pz::stb::loadFromSTB("scenes/example", nullptr);
    ASSERT_TRUE(root);
    for (const char* name : {"heroGem", "title", "playButton", "sparkles", "lantern", "badge"})
        EXPECT_NE(root->getChildByName(name), nullptr) << name;

    engine::Node* badge = root->getChildByName("badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(dynamic_cast<kelream::KELFile*>(badge), nullptr);
    EXPECT_EQ(badge->getOpacity(), 200);
    KELAnimationManager* badgeTimeline = KELAnimationManager::fromNode(badge);
    KELAnimationManager* timeline = KELAnimationManager::fromNode(root);
    ASSERT_TRUE(badgeTimeline && timeline);
    EXPECT_NE(badgeTimeline, timeline);
    EXPECT_EQ(badgeTimeline->getKELFileName(), "scenes/example_badge.kelream");
    ASSERT_NE(timeline->getRunningSequenceName(), nullptr);
    EXPECT_STREQ(timeline->getRunningSequenceName(), "enter");

    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    scene->addChild(root);
    EXPECT_TRUE(runFramesUntil([&] { return timeline->getLastCompletedSequenceName() == "enter"; }));
    ASSERT_NE(timeline->getRunningSequenceName(), nullptr);
    EXPECT_STREQ(timeline->getRunningSequenceName(), "idle");

    // Leaving frees the scene's objects while the GL context is still there for their textures.
    scene->removeAllChildren();
    root = nullptr;
    engine::AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace tembril::test
