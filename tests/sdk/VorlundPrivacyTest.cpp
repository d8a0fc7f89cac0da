// The consent prompt: who sees it, its texts, the link, accepting, and that it holds back touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/java/JniHelper.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "sdk/Privacy/VorlundLanguage.h"
#include "sdk/Privacy/VorlundPrivacy.h"
#include "sdk/Privacy/VorlundPrivacyPromptLayer.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "support/Fingers.h"
#include "support/Frames.h"
#include "support/GLContext.h"
#include "support/SdkTestSupport.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

// The address init is given, which the link button must open unchanged.
constexpr const char* kPolicy = "https://policy.example/privacy";

/// Whether the full-screen layers leave the ads' banner visible.
bool bannerAllowed() {
    // Without a banner controller the answer is no, so a check that expects the banner to show
    // also fails when there is no controller.
    ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerController();
    return banner != nullptr && banner->isInnerVisible();
}

// Changes what the test device reports as its country. It does not touch the answer VorlundFile
// may already have saved.
void setCountry(const std::string& code) {
    engine::java::JniHelper::callStaticVoidMethod("tembril/host/Device", "set", std::string("device.country"), code);
}

// One finger's touch sent straight to the dispatcher at a GL point; the same finger for its whole gesture.
void touch(engine::EventTouch::EventCode code, engine::Touch* finger, const engine::Vec2& world) {
    sendTouch(engine::Director::getInstance(), code, finger, world);
}

// A view over the off-screen context. It reports that GL is ready so that drawing goes ahead, and
// it swaps nothing since there is no window.
class ContextView : public engine::GLView {
public:
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

// Builds a small running game for each test: Java first, then a GL context, a view on it, and one
// empty scene. The scene is held here so that tests can count its children, which is how they see
// whether a prompt is up.
class PrivacyTest : public SdkJavaTest {
protected:
    void SetUp() override {
        SdkJavaTest::SetUp();
        context = std::make_unique<GLContext>(360, 640);
        // A fatal failure here keeps the test body from running without a context.
        ASSERT_TRUE(context->ok()) << context->error();
        view = engine::makeRef<ContextView>();
        view->setFrameSize(context->width(), context->height());
        // The design is twice the context in both directions, 720 by 1280 on 360 by 640, so one
        // scale of 0.5 fills it without borders.
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setOpenGLView(view.get());
        engine::FileUtils::getInstance()->addSearchPath(assetsDir() + "res/");
        engine::Application::instance().setLanguageCode("fr");
        // Catches the addresses the prompt opens, so no browser is started. Returning true reports
        // that the address was opened.
        engine::Application::instance().setOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // One frame brings the scene up before the test body begins.
        runFrame();
    }
    // Takes things down against the order of building. The test's hold on the scene goes first,
    // then the director that uses the view, then the view. The pool is drained while the GL
    // context still exists, and Java goes last.
    void TearDown() override {
        scene = nullptr;
        engine::Director::destroyInstance();
        view = nullptr;
        engine::AutoreleasePool::current().drain();
        SdkJavaTest::TearDown();
    }

    // Declared first and so destroyed last, after the view and the scene that may need it.
    std::unique_ptr<GLContext> context;
    engine::RefPtr<ContextView> view;
    engine::RefPtr<engine::Scene> scene;
    std::vector<std::string> opened;
};

TEST_F(PrivacyTest, FirstRunInFranceShowsAFrenchPromptThatLinksAndClosesForGood) {
    VorlundPrivacy* privacy = VorlundPrivacy::getInstance();
    privacy->init(kPolicy);
    EXPECT_EQ(privacy->getPrivacyPromptState(), VorlundPrivacy::kPromptDue);
    // The banner is held back as soon as init finds the prompt due, before anything is on screen.
    EXPECT_FALSE(bannerAllowed());
    ASSERT_TRUE(privacy->showPrivacy());
    // Gives the prompt time to come in before its buttons are looked up and tapped.
    runFrames(30);
    VorlundPrivacyPromptLayer* prompt = VorlundPrivacyPromptLayer::current();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getParent(), scene.get());
    EXPECT_EQ(prompt->getLocalZOrder(), VorlundPrivacyPromptLayer::kZOrder);

    auto* body = prompt->content();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getString(), VorlundLanguage::_privacyDes);
    // Proves that the body text really is the French one, as the comparison before it would hold
    // in any language.
    EXPECT_NE(body->getString().find("Politique de confidentialité"), std::string::npos);
    auto* link = prompt->linkButton();
    auto* accept = prompt->confirmButton();
    ASSERT_NE(link, nullptr);
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->getTitleForState(engine::Control::State::NORMAL), "Acceptez");

    tapMiddleOf(link);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kPolicy);

    // Following the link is no answer: the prompt stays and so does the hold on the banner.
    EXPECT_FALSE(bannerAllowed());

    tapMiddleOf(accept);
    // Acceptance is recorded with the tap itself, before the frames in which the prompt goes away.
    EXPECT_EQ(privacy->getPrivacyPromptState(), VorlundPrivacy::kAccepted);
    runFrames(30);
    EXPECT_EQ(VorlundPrivacyPromptLayer::current(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The banner comes back once the prompt has gone.
    EXPECT_TRUE(bannerAllowed());
}

// A listener on the scene lies beneath the prompt and would count any touch that got through. The
// prompt has to take the touch even in the corner at (5, 5), and not just on its buttons.
TEST_F(PrivacyTest, ThePromptSwallowsTouchesMeantForWhatLiesBeneath) {
    int reached = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    // The comma expression first counts the touch and then returns true to claim it.
    below->onTouchBegan = [&reached](engine::Touch*, engine::Event*) { return ++reached, true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, scene.get());
    VorlundPrivacy::getInstance()->init(kPolicy);
    ASSERT_TRUE(VorlundPrivacy::getInstance()->showPrivacy());
    runFrames(30);
    // Both phases use one Touch object, as a single gesture of a real finger does.
    engine::RefPtr<engine::Touch> finger = engine::makeRef<engine::Touch>();
    touch(engine::EventTouch::EventCode::BEGAN, finger.get(), engine::Vec2(5, 5));
    touch(engine::EventTouch::EventCode::ENDED, finger.get(), engine::Vec2(5, 5));
    EXPECT_EQ(reached, 0);
}

// The second Show replaces the first prompt. The one that leaves must not lift the hold on the
// banner, because its successor is still up.
TEST_F(PrivacyTest, ShowingTwiceLeavesOnePromptAndTheBannerHidden) {
    VorlundPrivacy::getInstance()->init(kPolicy);
    VorlundPrivacyPromptLayer::Show();
    VorlundPrivacyPromptLayer::Show();
    runFrame();
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren().at(0), VorlundPrivacyPromptLayer::current());
    EXPECT_FALSE(bannerAllowed()) << "the prompt that gave way let the banner through";
}

// A prompt that leaves unanswered, with its scene, used to keep the first run's banner hidden for good.
TEST_F(PrivacyTest, APromptThatLeavesWithItsSceneLetsTheBannerShow) {
    VorlundPrivacy::getInstance()->init(kPolicy);
    ASSERT_TRUE(VorlundPrivacy::getInstance()->showPrivacy());
    runFrames(5);
    ASSERT_NE(VorlundPrivacyPromptLayer::current(), nullptr);
    EXPECT_FALSE(bannerAllowed());
    // The prompt leaves along with the old scene without a tap on accept. Its state therefore
    // stays due, but the banner must no longer be held back.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runFrames(2);
    EXPECT_EQ(VorlundPrivacy::getInstance()->getPrivacyPromptState(), VorlundPrivacy::kPromptDue);
    EXPECT_TRUE(bannerAllowed());
}

TEST_F(PrivacyTest, OutsideTheListNoPromptAndTheCountryIsAskedOnce) {
    // "US" is outside the list; the lower-case "de" and an empty code count as outside as well.
    for (const char* code : {"US", "de", ""}) {
        // Resets the remembered answer to unknown. Otherwise the second and third code would never
        // be looked at.
        VorlundFile::getInstance()->setIsEUCountryState(-1);
        setCountry(code);
        VorlundPrivacy::getInstance()->init(kPolicy);
        EXPECT_FALSE(VorlundPrivacy::getInstance()->showPrivacy()) << code;
        // 0 is the saved answer for a country outside the list, as opposed to -1 for not asked
        // yet.
        EXPECT_EQ(VorlundFile::getInstance()->getIsEUCountryState(), 0) << code;
        // Without a prompt the banner may show at once.
        EXPECT_TRUE(bannerAllowed()) << code;
    }
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Once known, the country is not asked again, wherever the device travels.
    setCountry("FR");
    clearJavaCalls();
    // The device now says "FR", but the saved 0 decides and Java is not asked for the country.
    EXPECT_FALSE(VorlundPrivacy::getInstance()->isEUCountry());
    EXPECT_EQ(countJavaCalls("getCountryCode"), 0);
}

TEST_F(PrivacyTest, LaterRunsNeverShowThePromptEvenIfItWasNotAccepted) {
    // An earlier process launched this install and left the prompt due.
    VorlundPlatform::getInstance()->setIntForKey("isNewUser_1", 1);
    // With the first-launch mark already stored, init turns this due state into "no prompt", so
    // the chance to show it is gone after the first process.
    VorlundPrivacy::getInstance()->setPrivacyPromptState(VorlundPrivacy::kPromptDue);
    VorlundPrivacy::getInstance()->init(kPolicy);
    EXPECT_EQ(VorlundPrivacy::getInstance()->getPrivacyPromptState(), VorlundPrivacy::kNoPrompt);
    EXPECT_FALSE(VorlundPrivacy::getInstance()->showPrivacy());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace tembril::test

namespace tembril::test {
namespace {

// One prompt per script, drawn headless and saved for a look: the text must be shaped and fit its box.
class PrivacyScreenshotTest : public PrivacyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrivacyScreenshotTest, PromptTextIsDrawnInsideTheCard) {
    // Replaces the "fr" from SetUp. It has to come before Show, so that the prompt is built with
    // texts in the language under test.
    engine::Application::instance().setLanguageCode(GetParam());
    // Goes straight to the layer, so neither the country nor the first launch plays a part.
    VorlundPrivacyPromptLayer::Show();
    runFrames(40);
    VorlundPrivacyPromptLayer* prompt = VorlundPrivacyPromptLayer::current();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->content(), nullptr);
    EXPECT_EQ(prompt->content()->getString(), VorlundLanguage::_privacyDes);
    // Nonzero means that the text does not start with the English opening, which catches a
    // language that falls back to English unnoticed.
    EXPECT_NE(VorlundLanguage::_privacyDes.rfind("To continue", 0), 0u) << "English texts for " << GetParam();

    // Draws a frame right before the picture is saved, so that it shows the prompt as it stands
    // after the forty frames.
    engine::Director::getInstance()->drawScene();
    const std::string folder = buildDir() + "screenshots/";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(GLContext::savePicture(folder + "privacy_" + GetParam() + ".png", context->width(), context->height()));

    // The body's drawn box stays inside the card: shrinking keeps a long text from spilling over.
    const engine::Rect text = prompt->content()->getBoundingBox();
    // One unit of slack allows for rounding in the scaled box.
    EXPECT_LE(text.size.width, prompt->content()->getDimensions().width + 1);
    EXPECT_LE(text.size.height, prompt->content()->getDimensions().height + 1);
}

// Arabic runs from right to left, Thai and Hindi place marks around their letters, and Japanese is
// written without spaces to break lines at. The code also goes into the picture's name, so each
// run keeps its own file.
INSTANTIATE_TEST_SUITE_P(Scripts, PrivacyScreenshotTest, ::testing::Values("ar", "th", "hi", "ja"));

}  // namespace
}  // namespace tembril::test
