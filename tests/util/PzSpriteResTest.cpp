// Frame lookup by frame name or picture, the button helpers, and the resource caching: the background request
// (one completion, an empty list, no callback, the loader's release), sheets and numbered animations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/VexParticleSystem.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "support/Frames.h"
#include "util/PzOther.h"
#include "util/PzRes.h"
#include "util/PzSprite.h"
#include "util/UtilStage.h"

namespace {

using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::StrataConfig;
using engine::TextureCache;
using tembril::test::UtilStage;

/// A sheet of four 2 x 2 frames "f0.png" .. "f3.png" side by side on "sheet.png".
std::string sheetText() {
    std::string frames;
    for (int i = 0; i < 4; ++i) {
        // Frame i starts at x = 2i, so the four cells cover x from 0 to 8 and exactly fill the 8 x
        // 2 sheet.png that SetUp writes; frame 3 spans 6 to 8. A change of count or cell size here
        // needs the matching picture size there.
        const std::string x = std::to_string(i * 2);
        frames += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + x +
                  ",0},{2,2}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{2,2}</string></dict>";
    }
    // The first raw string leaves the frames dictionary open and the second closes it, so the
    // entries built above must sit between the two.
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" + frames +
           R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>)"
           R"(<string>sheet.png</string></dict></dict></plist>)";
}

// Each test begins with its pictures and sheet only on disk. Nothing reaches the frame or texture
// cache until the test loads it, which lets a test tell a cached frame from one made out of a
// picture.
class PzSpriteResTest : public UtilStage {
protected:
    // The base part runs first because it makes the GL context and points the file search at
    // dataDir(), where the files below are written.
    void SetUp() override {
        UtilStage::SetUp();
        writePicture("sheet.png", 8, 2);
        writePicture("single.png", 6, 3);
        writePicture("000.png", 1, 1);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(sheetText(),
                                                                        tembril::test::dataDir() + "pieces.plist"));
    }
    // The default picture is a static setting and would carry over into the next test. Cached
    // animations refer to sprite frames, so they go before the base part destroys the frame cache,
    // the texture cache and the GL context.
    void TearDown() override {
        StrataConfig::setDefaultEmptyPic("");
        engine::AnimationCache::destroyInstance();
        UtilStage::TearDown();
    }
    /// The frame names of a cached animation, in order.
    static std::vector<std::string> frameNames(const std::string& animation) {
        std::vector<std::string> names;
        // The animation must already be cached, since the lookup result is dereferenced unchecked.
        // Names come from a reverse lookup in the frame cache, so the sheet has to be loaded as
        // well.
        for (const auto& frame : engine::AnimationCache::getInstance()->getAnimation(animation)->getFrames())
            names.push_back(SpriteFrameCache::getInstance()->getSpriteFrameName(frame->getSpriteFrame()));
        return names;
    }
};

TEST_F(PzSpriteResTest, FramesComeFromTheCacheThenFromAPictureWithoutCachingIt) {
    // The sheet is named without its extension here and with it in the unCachePlists call at the
    // end; both forms reach pieces.plist.
    pz::res::cachePlists({"pieces"}, false, "test");
    SpriteFrame* cached = pz::sprite::getSpriteFrameU("f1.png");
    // Comparing pointers shows that the helper hands out the cached frame itself, not a copy.
    EXPECT_EQ(cached, SpriteFrameCache::getInstance()->getSpriteFrameByName("f1.png"));
    SpriteFrame* whole = pz::sprite::getSpriteFrameU("single.png");
    ASSERT_NE(whole, nullptr);
    // No sheet holds single.png, so the frame is made from the picture and covers all of its 6 x 3
    // pixels.
    EXPECT_EQ(whole->getRect().size, Size(6, 3));
    // The fallback frame must stay out of the frame cache; stored under that name, it would hide a
    // frame of the same name from a sheet loaded later.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("single.png"), nullptr);
    // A miss is no longer silent: the picture and the frame are both reported.
    testing::internal::CaptureStderr();
    EXPECT_EQ(pz::sprite::getSpriteFrameU("missing.png"), nullptr);
    EXPECT_EQ(pz::sprite::getSpriteU("absent.png"), nullptr);
    // Fetching the text also ends the capture, so both failing lookups have to come before this
    // line.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("picture missing.png is missing"), std::string::npos) << log;
    EXPECT_NE(log.find("sprite frame missing.png is missing"), std::string::npos) << log;
    EXPECT_NE(log.find("sprite frame absent.png is missing"), std::string::npos) << log;

    engine::Sprite* sprite = pz::sprite::getSpriteU("f2.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    EXPECT_EQ(pz::sprite::getSpriteU("single.png")->getContentSize(), Size(6, 3));
    // A failed change returns false and leaves the sprite with the frame it had, hence the
    // unchanged 2 x 2 size below.
    EXPECT_FALSE(pz::sprite::setSpriteU(sprite, "missing.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    EXPECT_TRUE(pz::sprite::setSpriteU(sprite, "single.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(6, 3));
    // The four-part colour is split: 1, 2, 3 become the sprite's colour and the alpha of 4 becomes
    // its opacity.
    pz::sprite::spSetColor4b(sprite, engine::Color4B(1, 2, 3, 4));
    EXPECT_EQ(sprite->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(sprite->getOpacity(), 4);

    pz::res::unCachePlists({"pieces.plist"}, true, "test");
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("f1.png"), nullptr);
}

TEST_F(PzSpriteResTest, WithTheEmptyPictureSetAMissingNameShowsItAndASheetLaterWins) {
    StrataConfig::setDefaultEmptyPic("000.png");
    testing::internal::CaptureStderr();
    // No sheet is loaded yet and no file has this name, so both lookups fail and the 1 x 1 default
    // picture is used.
    SpriteFrame* stand = pz::sprite::getSpriteFrameU("f0.png");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(stand, nullptr);
    EXPECT_NE(log.find("picture f0.png is missing; the empty picture stands in"), std::string::npos) << log;
    // addImage gives back the texture already cached for this file, so equality proves which
    // picture the frame shows.
    EXPECT_EQ(stand->getTexture(), TextureCache::getInstance()->addImage("000.png"));
    pz::res::cachePlists({"pieces"}, false, "");
    SpriteFrame* real = pz::sprite::getSpriteFrameU("f0.png");
    // The size tells the two apart: 2 x 2 is the sheet's frame, 1 x 1 would be the default picture
    // kept under the name f0.png.
    EXPECT_EQ(real->getRect().size, Size(2, 2));
    EXPECT_NE(real->getTexture(), stand->getTexture());
}

TEST_F(PzSpriteResTest, ButtonsTakeFramesByNameAndOneTitleForEveryState) {
    using State = engine::Control::State;
    engine::ControlButton* button = engine::ControlButton::create();
    pz::button::setControlButtonImgName(button, "single.png");
    // One picture name has to fill the background of these three states; SELECTED is checked only
    // for its title further down.
    for (State state : {State::NORMAL, State::HIGHLIGHTED, State::DISABLED})
        EXPECT_NE(button->getBackgroundSpriteForState(state), nullptr);
    pz::button::unifyTitle(button, "Play", true);
    for (State state : {State::NORMAL, State::HIGHLIGHTED, State::DISABLED, State::SELECTED})
        EXPECT_EQ(button->getTitleForState(state), "Play");
    const Size title = button->getTitleLabel()->getContentSize();
    // With the last argument true, the preferred width follows the title: a title 50 points wide
    // would give a button of 60.
    EXPECT_FLOAT_EQ(button->getPreferredSize().width, title.width * 1.2f);
    // Nothing is asserted about these two calls; they only have to return.
    pz::button::pzTest();
    pz::sprite::pzTest();
}

TEST_F(PzSpriteResTest, ABackgroundRequestCompletesOnceAfterItsLastArrivalEvenWithAMissingFile) {
    TextureCache::getInstance();  // the cache itself is counted once it exists
    const size_t before = engine::Ref::liveObjectCount();
    int completions = 0;
    // The suffix is added to each name, so the cache keys checked below are sheet.png and
    // single.png. No file exists for the third name, yet it must count as arrived or the
    // completion would never come.
    pz::res::preloadMultiTexturesAsync(
        {"sheet", "single", "absent"}, [&] { ++completions; }, ".png");
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return completions > 0; }));
    // The extra frames give a wrong second completion the time to show up, and let the loader be
    // released before objects are counted.
    frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("sheet.png"), nullptr);
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("single.png"), nullptr);
    // The loader went at the end of its frame; only the two new textures stay.
    EXPECT_EQ(engine::Ref::liveObjectCount(), before + 2);
}

TEST_F(PzSpriteResTest, AnEmptyRequestCompletesInALaterFrameAndARequestWithoutCallbackIsSafe) {
    TextureCache::getInstance();  // the cache itself is counted once it exists
    const size_t before = engine::Ref::liveObjectCount();
    int completions = 0;
    pz::res::preloadMultiTexturesAsync(
        {}, [&] { ++completions; }, ".png");
    // The callback must not run inside the request itself, even with nothing to load, so callers
    // see the same order of events in both cases.
    EXPECT_EQ(completions, 0);
    frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);

    pz::res::preloadMultiTexturesAsync({"sheet.png"}, nullptr, "");
    pz::res::preloadMultiTexturesAsync({}, nullptr, "");
    // Without a callback there is no completion to wait for, so the texture's arrival in the cache
    // is polled instead.
    EXPECT_TRUE(tembril::test::runFramesUntil(
        [] { return TextureCache::getInstance()->getTextureForKey("sheet.png") != nullptr; }));
    frames(3);
    // The one extra object is the sheet's texture; a loader left over from any of the three
    // requests would raise the count.
    EXPECT_EQ(engine::Ref::liveObjectCount(), before + 1);
}

TEST_F(PzSpriteResTest, AnimationsStartAtAnyFrameAndLeaveOutFramesThatDoNotResolve) {
    pz::res::cachePlists({"pieces"}, false, "");
    // Four frames starting at number 2 wrap around at the count: 2, 3, then 0, 1.
    pz::res::cacheAnimationAni("f%d.png", 4, 2, 0.1f, "spin", 3);
    EXPECT_EQ(frameNames("spin"), (std::vector<std::string>{"f2.png", "f3.png", "f0.png", "f1.png"}));
    engine::Animation* spin = engine::AnimationCache::getInstance()->getAnimation("spin");
    EXPECT_FLOAT_EQ(spin->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(spin->getLoops(), 3u);

    // Caching under a name already in use replaces the earlier animation, which is why spin is
    // read before this call.
    pz::res::cacheAnimationAni("f%d.png", 6, 0, 0.1f, "spin", 1);  // f4 and f5 do not exist
    EXPECT_EQ(frameNames("spin"), (std::vector<std::string>{"f0.png", "f1.png", "f2.png", "f3.png"}));
    // A count of zero still stores an animation, one with an empty frame list; the check below
    // dereferences it.
    pz::res::cacheAnimationAni("f%d.png", 0, 0, 0.1f, "none", 1);
    EXPECT_TRUE(engine::AnimationCache::getInstance()->getAnimation("none")->getFrames().empty());
}

TEST_F(PzSpriteResTest, PurgingDropsOnlyUnusedTextures) {
    // The sprite held here keeps its texture in use, while the sheet loaded next is referenced by
    // the cache alone. That difference decides which one the purge drops.
    engine::RefPtr<engine::Sprite> kept = engine::Sprite::create("single.png");
    TextureCache::getInstance()->addImage("sheet.png");
    // With false the call only reports, so both textures remain; with true it also removes the
    // unused one.
    pz::res::dumpTextureInfo(false);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 2u);
    pz::res::dumpTextureInfo(true);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 1u);
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("single.png"), nullptr);
    pz::res::PzTest();
}

TEST_F(PzSpriteResTest, AJsonParticleFileGetsItsNumberedFramesOrItsPicture) {
    auto* files = engine::FileUtils::getInstance();
    const std::string dir = tembril::test::dataDir();
    engine::Texture2D* texture = TextureCache::getInstance()->addImage("single.png");
    for (int i = 1; i <= 3; ++i) {
        // The frames are registered by hand as spark_1.png to spark_3.png, all showing the same 2
        // x 2 corner, because only their names and number matter here.
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 2, 2)), "spark_" + std::to_string(i) + ".png");
    }
    // The extra text is spliced in after the last fixed member, so it must begin with a comma to
    // keep the JSON valid.
    const auto write = [&](const std::string& name, const std::string& extra) {
        ASSERT_TRUE(files->writeStringToFile(R"({"maxParticles":10,"particleLifespan":1)" + extra + "}", dir + name));
    };
    write("frames.json", R"(,"bb_spriteFrameName":"spark_1","bb_minIndex":1,"bb_maxIndex":3)");
    // Same index range, but the frame name carries no number, and the load is expected to give
    // null.
    write("plain.json", R"(,"bb_spriteFrameName":"spark","bb_minIndex":1,"bb_maxIndex":3)");
    write("picture.json", R"(,"bb_imagePath":"sheet.png")");

    VexParticleSystemQuad* framed = pz::other::createVexParticle("frames.json");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getFrameCount(), 3);
    EXPECT_EQ(pz::other::createVexParticle("plain.json"), nullptr);
    VexParticleSystemQuad* pictured = pz::other::createVexParticle("picture.json");
    ASSERT_NE(pictured, nullptr);
    EXPECT_EQ(pictured->getTexture(), TextureCache::getInstance()->getTextureForKey("sheet.png"));
    EXPECT_EQ(pz::other::createVexParticle("absent.json"), nullptr);
    EXPECT_EQ(pz::other::createVexParticle(""), nullptr);
}

// Records the text of the box that reported a return, so the test can check that the delegate was
// reached.
class Returns : public pz::other::EditBoxDelegate {
public:
    void editBoxReturn(engine::EditBox* box) override { returned = box->getText(); }
    std::string returned;
};

TEST_F(PzSpriteResTest, AnEditBoxTakesThePlaceholdersPlaceOnlyWhenThereIsOne) {
    engine::Node* form = engine::Node::create();
    scene->addChild(form);
    engine::Node* placeholder = engine::Node::create();
    placeholder->setContentSize(Size(200, 40));
    placeholder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    placeholder->setPosition(120, 80);
    Returns delegate;
    // The placeholder has no parent yet, so there is no place to take over and no box is made.
    EXPECT_EQ(pz::other::createEditBox(placeholder, "single.png", &delegate, "x"), nullptr);
    form->addChild(placeholder);
    engine::EditBox* box = pz::other::createEditBox(placeholder, "single.png", &delegate, "hello");
    ASSERT_NE(box, nullptr);
    // The box takes over the placeholder's parent, size, position and anchor, and the placeholder
    // is detached from the form.
    EXPECT_EQ(box->getParent(), form);
    EXPECT_EQ(placeholder->getParent(), nullptr);
    EXPECT_EQ(box->getContentSize(), Size(200, 40));
    EXPECT_EQ(box->getPosition(), engine::Vec2(120, 80));
    EXPECT_EQ(box->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(box->getText(), "hello");
    // handleReturn is static and names no box, so the box has to be attached first to be the one
    // that receives the return.
    box->attachWithIME();
    engine::EditBox::handleReturn();
    EXPECT_EQ(delegate.returned, "hello");
}

}  // namespace
