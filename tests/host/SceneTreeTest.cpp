// The `tree` listing: a sprite names the cached frame it shows, a label its text, and hidden nodes are left out.
#include <gtest/gtest.h>

#include "../engine/render/PixelFixture.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Sprite.h"
#include "host/desktop/SceneTree.h"
#include "support/GLContext.h"

namespace {

// Format 2 with a single untrimmed, unrotated 8 by 8 frame, the size of the texture built in the
// test. The frame's key is the name the listing has to give back, so it must match both
// createWithSpriteFrameName calls and the last name compared.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>gem_red.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{8,8}}</string>
<key>sourceSize</key><string>{8,8}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";

TEST(SceneTree, ASpriteNamesItsCachedFrameAndHiddenNodesAreLeftOut) {
    // Made before the texture, which needs a GL context to upload to.
    tembril::test::GLContext context(64, 64);
    ASSERT_TRUE(context.ok()) << context.error();
    auto image = tembril::test::makeImage(8, 8, [](int, int) { return tembril::test::kRed; });
    auto texture = engine::makeRef<engine::Texture2D>();
    ASSERT_TRUE(texture->initWithImage(image.get()));
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(kSheet, texture.get()));

    auto* scene = engine::Scene::create();
    auto* shown = engine::Sprite::createWithSpriteFrameName("gem_red.png");
    shown->setName("shown");
    scene->addChild(shown);
    auto* hidden = engine::Sprite::createWithSpriteFrameName("gem_red.png");
    hidden->setName("hidden");
    // This sprite differs from its sibling in name and visibility alone, so nothing else can
    // account for its absence from the listing.
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto* director = engine::Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60, false);

    const pz::Json tree = tembril::host::visibleTree();
    // The scene and the shown sprite make two; a third entry would be the hidden one. The parent
    // comes before its child, which the indexes below rely on.
    ASSERT_EQ(tree.array_items().size(), 2u) << tree.dump();
    EXPECT_EQ(tree[0]["type"].string_value(), "Scene");
    EXPECT_EQ(tree[1]["name"].string_value(), "shown");
    EXPECT_EQ(tree[1]["frame"].string_value(), "gem_red.png");
    EXPECT_TRUE(tree[0]["frame"].is_null()) << "a key with an empty value is left out";
    // The director goes while the GL context, a local of this test, still exists.
    engine::Director::destroyInstance();
}

}  // namespace
