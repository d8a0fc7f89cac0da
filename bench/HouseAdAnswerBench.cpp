// A house-ad placement taking an answer of many offers, on the main thread and against the Java layer's store:
// every product id joins the advertised package set, and the item list is built and stored. Beside it, the bare
// work of reading the same answer: parsing it, unscrambling its data and parsing that. Each answer starts from
// an empty package set, as on a fresh installation. The offers' paths name no file, so nothing is downloaded.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchMain.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "support/SdkTestSupport.h"
#include "util/Json.h"

namespace {

/// A gateway answer with `count` offers of distinct products.
std::string answerWith(int count) {
    pz::Json::array offers;
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        offers.push_back(pz::Json::object{
            {"productId", "com.example.offer" + number}, {"adsId", number}, {"Path", "http://127.0.0.1/p/"}});
    }
    const std::string data = VorlundTool::getInstance()->encrypt(pz::Json(offers).dump());
    return pz::Json(pz::Json::object{{"status", 1}, {"data", data}}).dump();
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

}  // namespace

int main(int argc, char** argv) {
    return tembril::bench::runInDataFolder(argc, argv);
}
