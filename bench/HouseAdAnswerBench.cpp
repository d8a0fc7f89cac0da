// A house-ad placement taking an answer of many offers, on the main thread and against the Java layer's store:
// every product id joins the advertised package set, and the item list is built and stored. Beside it, the bare
// work of reading the same answer: parsing it, unscrambling its data and parsing that. Each answer starts from
// an empty package set, as on a fresh installation. The offers' paths name no file, so nothing is downloaded.
//
// Then offers whose paths name packages on a loopback server. All naming one package: the first launch takes
// the answer, downloads and unpacks the package and builds the icon list; the relaunch finds the folder and a
// stored list that still names the package, as after a failed request. Each naming a package of its own: the
// answer is taken and every package downloaded, and the most requests the server saw at once and the writes of
// the list into the store are counted; results that arrive within one wait share a write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchMain.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"
#include "support/SdkTestSupport.h"
#include "support/ZipWriter.h"
#include "util/Json.h"

namespace {

/// A gateway answer with `count` offers of distinct products whose paths `pathOf` gives.
template <typename PathOf>
std::string answerWith(int count, PathOf pathOf) {
    pz::Json::array offers;
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        offers.push_back(
            pz::Json::object{{"productId", "com.example.offer" + number}, {"adsId", number}, {"Path", pathOf(i)}});
    }
    const std::string data = VorlundTool::getInstance()->encrypt(pz::Json(offers).dump());
    return pz::Json(pz::Json::object{{"status", 1}, {"data", data}}).dump();
}

std::string answerWith(int count) {
    return answerWith(count, [](int) { return std::string("http://127.0.0.1/p/"); });
}

/// A complete package for the folder `name`.
std::string packageFor(const std::string& name) {
    tembril::test::ZipWriter zip;
    zip.add(name + "/", "");
    zip.add(name + "/" + VorlundAd::kFullScreenLayout, "layout");
    zip.add(name + "/" + name + "_adIcon.stbi", "icon");
    zip.add(name + "/" + name + "_adIcon.plist", "sheet");
    return zip.finishText();
}

/// Serves "/pkg/<name>.zip" as the package of <name>, counting the requests in flight at once.
class PackageServer {
public:
    PackageServer() {
        _server.http().Get(R"(/pkg/([a-z0-9]+)\.zip)",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               const int now = ++_inFlight;
                               int seen = _peak.load();
                               while (now > seen && !_peak.compare_exchange_weak(seen, now)) {
                               }
                               std::this_thread::sleep_for(std::chrono::milliseconds(2));
                               response.set_content(packageFor(request.matches[1]), "application/zip");
                               --_inFlight;
                           });
        _server.start();
    }
    std::string url(const std::string& name) const { return _server.url("/pkg/" + name + ".zip"); }
    int peak() const { return _peak; }
    void resetPeak() { _peak = 0; }
    size_t requests() const { return _server.requestCount(); }

private:
    std::atomic<int> _inFlight{0};
    std::atomic<int> _peak{0};
    tembril::test::LoopbackServer _server;  // last, so that it stops before the counts go
};

bool adopted(const VorlundAd& ad, int index, const std::string& folder) {
    return pz::Json::parse(VorlundFile::getInstance()->getAdDataArrayString(ad.getAdPlacementId()))[index][2] == folder;
}

void HouseAdSharedPackageFirstLaunch(benchmark::State& state) {
    if (!tembril::test::startSdkJvm()) return state.SkipWithError("the JVM did not start");
    PackageServer server;
    const std::string answer = answerWith(static_cast<int>(state.range(0)), [&](int) { return server.url("shared"); });
    const std::string folder = VorlundAd::rootPath() + "shared";
    const std::string layout = folder + "/" + VorlundAd::kFullScreenLayout;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        VorlundFile::getInstance()->setAdDataArrayString("901", "[]");
        VorlundAd placement("901");
        state.ResumeTiming();
        placement.onRequestAnswer(answer);
        if (!tembril::test::runFramesUntil([&] { return std::filesystem::exists(layout); }, 600))
            return state.SkipWithError("the package did not arrive");
        placement.updateIconStbiPathArray();
        if (placement.getIconStbiPathArray().size() != 1) return state.SkipWithError("no icon");
    }
    state.counters["requests"] = static_cast<double>(server.requests()) / static_cast<double>(state.iterations());
}

void HouseAdSharedPackageRelaunch(benchmark::State& state) {
    if (!tembril::test::startSdkJvm()) return state.SkipWithError("the JVM did not start");
    PackageServer server;
    const std::string url = server.url("shared");
    pz::Json::array stored;
    for (int i = 0; i < 2 * state.range(0); ++i)
        stored.push_back(pz::Json::array{"com.example.offer" + std::to_string(i / 2), std::to_string(i / 2), url});
    const std::string storedText = pz::Json(stored).dump();
    std::filesystem::create_directories(VorlundAd::rootPath() + "shared");
    for (auto _ : state) {
        state.PauseTiming();
        VorlundFile::getInstance()->setAdDataArrayString("902", storedText);
        VorlundAd placement("902");
        state.ResumeTiming();
        placement.startDownloadTask();
        if (!adopted(placement, 2 * static_cast<int>(state.range(0)) - 1, "shared"))
            return state.SkipWithError("the folder was not adopted");
    }
}

void HouseAdDistinctPackages(benchmark::State& state) {
    if (!tembril::test::startSdkJvm()) return state.SkipWithError("the JVM did not start");
    PackageServer server;
    const int count = static_cast<int>(state.range(0));
    const std::string answer = answerWith(count, [&](int i) { return server.url("d" + std::to_string(i)); });
    int peak = 0;
    int writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(VorlundAd::rootPath());
        VorlundFile::getInstance()->setAdDataArrayString("903", "[]");
        VorlundAd placement("903");
        server.resetPeak();
        tembril::test::clearJavaCalls();
        state.ResumeTiming();
        placement.onRequestAnswer(answer);
        const auto allUnpacked = [&] {
            for (int i = 0; i < count; ++i)
                if (!std::filesystem::exists(VorlundAd::rootPath() + "d" + std::to_string(i))) return false;
            return true;
        };
        // Unpacked first, which is cheap to ask; then stored, which the last write may follow by one wait.
        const auto allStored = [&] {
            const pz::Json stored = pz::Json::parse(VorlundFile::getInstance()->getAdDataArrayString("903"));
            for (int i = 0; i < 2 * count; ++i)
                if (stored[i][2] != "d" + std::to_string(i / 2)) return false;
            return true;
        };
        if (!tembril::test::runFramesUntil([&] { return allUnpacked() && allStored(); }, 600))
            return state.SkipWithError("the packages did not all arrive");
        peak = std::max(peak, server.peak());
        writes += tembril::test::countJavaCalls("setStringForKey(\"903VorlundAdDataArrayString\"");
    }
    state.counters["peakInFlight"] = peak;
    state.counters["writes"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
}

void HouseAdAnswer(benchmark::State& state) {
    if (!tembril::test::startSdkJvm()) {
        state.SkipWithError("the JVM did not start");
        return;
    }
    const std::string answer = answerWith(static_cast<int>(state.range(0)));
    VorlundAd placement("900");
    for (auto _ : state) {
        state.PauseTiming();
        VorlundFile::getInstance()->setAdPackageSet("");
        state.ResumeTiming();
        placement.onRequestAnswer(answer);
    }
    if (placement.getAdMaxNum() != 2 * state.range(0)) state.SkipWithError("the answer was not taken");
    state.counters["offers"] = static_cast<double>(state.range(0));
}

void BareAnswerRead(benchmark::State& state) {
    const std::string answer = answerWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const pz::Json body = pz::Json::parse(answer);
        const pz::Json offers = pz::Json::parse(VorlundTool::getInstance()->decrypt(body["data"].string_value()));
        benchmark::DoNotOptimize(offers.array_items().size());
    }
}

BENCHMARK(BareAnswerRead)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(HouseAdAnswer)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(HouseAdSharedPackageFirstLaunch)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HouseAdSharedPackageRelaunch)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HouseAdDistinctPackages)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return tembril::bench::runInDataFolder(argc, argv);
}
