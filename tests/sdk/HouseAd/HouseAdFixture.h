// What the house-ad tests share: the Java layer, a loopback gateway behind every host that serves the made-up
// packages of the asset build, a headless GL view with a running scene, and taps and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ad/AdListeners.h"
#include "engine/core/Ref.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"
#include "support/GLContext.h"
#include "support/LoopbackGateway.h"
#include "support/SdkTestSupport.h"

namespace tembril::test {

/// One advertised app of a scripted answer.
struct Offer {
    std::string productId;
    std::string adsId;
    std::string path;
};

/// Counts what a mediation unit tells its show listener.
struct ShowCounter : ad::AdIntersitialShowListener {
    int shown = 0, failed = 0, closed = 0, clicked = 0;
    void onIntersitialAdShown(ad::AdAdapter*) override { ++shown; }
    void onIntersitialAdShowFailed(std::string) override { ++failed; }
    void onIntersitialAdClosed(ad::AdAdapter*) override { ++closed; }
    void onIntersitialAdClicked(ad::AdAdapter*) override { ++clicked; }
};

class HouseAdTest : public SdkJavaTest {
protected:
    static constexpr const char* kPlacementAct = "/newPush/www/wwwroot/gateway.php?act=106";
    static constexpr const char* kRecordAct = "/newPush/www/wwwroot/gateway.php?act=105";
    static constexpr const char* kTracking = "/adtrack/www/wwwroot/push/tracking.php?";

    void SetUp() override;
    void TearDown() override;

    /// The gateway answers every placement request with these offers (one answer per list, the last repeating).
    void serveOffers(const std::vector<std::vector<Offer>>& answers);
    /// A package of the asset build, served under "/pkg/<name>".
    std::string packageUrl(const std::string& name);
    /// The writable path, with its trailing separator.
    static std::string writable();
    /// The house-ad folder of an unpacked package.
    static std::string folderOf(const std::string& name);
    /// Runs frames until `done`, for at most a few seconds of wall time.
    static bool settle(const std::function<bool()>& done, double seconds = 15);
    /// The scrambled "data" of each request to `key`, unscrambled.
    std::vector<std::string> payloads(const std::string& key) const;

    /// Touches the middle of a node, down and up.
    static void tap(engine::Node* node);
    /// Draws the running scene and saves it under the build's screenshots folder.
    void screenshot(const std::string& name);

    LoopbackGateway gateway;
    std::unique_ptr<GLContext> context;
    engine::RefPtr<engine::GLView> view;
    engine::RefPtr<engine::Scene> scene;
};

}  // namespace tembril::test
