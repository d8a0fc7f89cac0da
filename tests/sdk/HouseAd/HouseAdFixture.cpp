// The house-ad tests' fixture.
#include "HouseAdFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/BuildSettings.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "sdk/Tool/VorlundTool.h"
#include "support/Fingers.h"
#include "support/Frames.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

// Stands in for a window: the GL context belongs to GLContext, so this view only has to report
// itself ready, and swapping has nothing to present.
class ContextView : public engine::GLView {
public:
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

// Reads in binary mode so that zip bytes arrive unchanged. A path that cannot be opened gives an
// empty string instead of an error, so a mistyped package name surfaces only later, as an archive
// with no content.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// A failed ASSERT ends this method early; gtest then skips the test body but still runs TearDown.
void HouseAdTest::SetUp() {
    SdkJavaTest::SetUp();
    BuildSettings settings;
    std::string error;
    ASSERT_TRUE(settings.set("host.default", gateway.host(), error)) << error;
    // Installed before any test creates an ad unit, so that its first request already goes to the
    // loopback gateway.
    BuildSettings::install(settings);
    // Reports are taken at once, so that none is still on the wire or waiting to be resent at the end.
    gateway.script(kRecordAct, {LoopbackGateway::ok(R"({"status":1})")});
    gateway.script(kTracking, {LoopbackGateway::ok(R"({"status":1})")});
    context = std::make_unique<GLContext>(320, 568);
    ASSERT_TRUE(context->ok()) << context->error();
    // The temporary from makeRef lives until the end of the full expression, so the object still
    // exists when `view` takes hold of it.
    view = engine::RefPtr<engine::GLView>(engine::makeRef<ContextView>().get());
    view->setFrameSize(context->width(), context->height());
    // The design size is exactly twice the 320x568 context, so SHOW_ALL scales by 0.5 both ways
    // and leaves no borders.
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director::getInstance()->setOpenGLView(view.get());
    engine::FileUtils::getInstance()->addSearchPath(assetsDir() + "res/");
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runFrame();
}

// The wait's condition is constantly false, so it runs its full 0.3 seconds. The gateway must
// still be up during that time, and is stopped only afterwards.
void HouseAdTest::TearDown() {
    // Lets the answers of requests still in flight arrive before the director goes.
    runFramesUntil([] { return false; }, 0.3);
    gateway.stop();
    scene = nullptr;
    engine::Director::destroyInstance();
    view = nullptr;
    // Autoreleased engine objects go here, while the Java layer is still up.
    engine::AutoreleasePool::current().drain();
    SdkJavaTest::TearDown();
}

// Each inner list becomes one answer: {{a}, {a, b}} offers only a to the first request, and both
// to the second and later ones.
void HouseAdTest::serveOffers(const std::vector<std::vector<Offer>>& answers) {
    std::vector<LoopbackGateway::Answer> scripted;
    for (const std::vector<Offer>& offers : answers) {
        pz::Json::array list;
        for (const Offer& offer : offers)
            list.push_back(
                pz::Json::object{{"productId", offer.productId}, {"adsId", offer.adsId}, {"Path", offer.path}});
        const std::string data = VorlundTool::getInstance()->encrypt(pz::Json(list).dump());
        scripted.push_back(LoopbackGateway::ok(pz::Json(pz::Json::object{{"status", 1}, {"data", data}}).dump()));
    }
    gateway.script(kPlacementAct, scripted);
}

// Has a side effect: asking for the URL is what puts the archive on the gateway. For
// "lumenfall.zip" it scripts "/pkg/lumenfall.zip" and returns that path behind the gateway's host.
std::string HouseAdTest::packageUrl(const std::string& name) {
    gateway.script("/pkg/" + name, {LoopbackGateway::ok(readFile(assetsDir() + "housead/" + name), "application/zip")});
    return gateway.host() + "/pkg/" + name;
}

std::string HouseAdTest::writable() {
    return engine::FileUtils::getInstance()->getWritablePath();
}

// Takes the folder's name without ".zip". An empty name gives the common "houseads/" prefix, which
// tests use to recognise a path of any package.
std::string HouseAdTest::folderOf(const std::string& name) {
    return writable() + "houseads/" + name;
}

bool HouseAdTest::settle(const std::function<bool()>& done, double seconds) {
    return runFramesUntil(done, seconds);
}

// Requests without "data=" are skipped, so positions here need not match those in requestsTo().
std::vector<std::string> HouseAdTest::payloads(const std::string& key) const {
    std::vector<std::string> texts;
    for (const LoopbackGateway::Request& request : gateway.requestsTo(key)) {
        const size_t data = request.target.find("data=");
        // Takes everything after the five characters of "data=" up to the end of the target, so
        // this parameter has to be the last one.
        if (data != std::string::npos)
            texts.push_back(VorlundTool::getInstance()->decrypt(request.target.substr(data + 5)));
    }
    return texts;
}

void HouseAdTest::tap(engine::Node* node) {
    tapMiddleOf(node);
}

// A picture that cannot be saved fails the test without stopping it.
void HouseAdTest::screenshot(const std::string& name) {
    engine::Director::getInstance()->drawScene();
    const std::string folder = buildDir() + "screenshots/";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(GLContext::savePicture(folder + name, context->width(), context->height()));
}

}  // namespace tembril::test
