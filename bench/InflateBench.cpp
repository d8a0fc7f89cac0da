// The inflater beside bare zlib. A gzip answer of exactly the answer limit (1 MiB of answer-like JSON) goes
// through the engine's growing, limited buffer and, as the baseline, through zlib's one-shot inflate into a buffer
// of the size known beforehand. Streams of zeros that would inflate to 2 MiB and to 64 MiB are refused at the same
// limit: the refusal costs what inflating up to the limit costs, however far the stream would go.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "engine/io/Inflater.h"
#include "engine/net/HttpClient.h"

namespace {

using engine::Bytes;

constexpr size_t kLimit = engine::net::HttpClient::kMaxAnswerBytes;
constexpr int kGzipOrZlibWindow = 15 + 32;

/// Records shaped like the servers' answers, `size` bytes in all.
Bytes answerText(size_t size) {
    std::string text = "[";
    for (int i = 0; text.size() < size; ++i) {
        text += "{\"id\":" + std::to_string(i * 7919 % 100003) + ",\"name\":\"level-" + std::to_string(i) +
                "\",\"stars\":" + std::to_string(i % 4) + ",\"time\":" + std::to_string(1700000000 + i * 61) + "},";
    }
    text.resize(size);
    return engine::toBytes(text);
}

const Bytes& packedAnswer() {
    static const Bytes packed = engine::inflater::gzip(answerText(kLimit));
    return packed;
}

/// Inflates `packed` within the answer limit in every iteration, which must give `expected`.
void inflateEach(benchmark::State& state, const Bytes& packed, engine::inflater::Result expected) {
    for (auto _ : state) {
        Bytes out;
        if (engine::inflater::inflateWithin(packed.data(), packed.size(), out, kLimit) != expected) {
            state.SkipWithError("an unexpected result");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["packedKB"] = static_cast<double>(packed.size()) / 1024;
}

void EngineInflate(benchmark::State& state) {
    inflateEach(state, packedAnswer(), engine::inflater::Result::Inflated);
}

void BareZlibInflate(benchmark::State& state) {
    const Bytes& packed = packedAnswer();
    for (auto _ : state) {
        Bytes out(kLimit);
        z_stream stream{};
        inflateInit2(&stream, kGzipOrZlibWindow);
        stream.next_in = const_cast<Bytef*>(packed.data());
        stream.avail_in = static_cast<uInt>(packed.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        if (result != Z_STREAM_END) {
            state.SkipWithError("the answer did not inflate");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

/// The argument is the size, in MiB, that the stream would inflate to.
void RefuseAStreamPastTheLimit(benchmark::State& state) {
    const Bytes bomb = engine::inflater::deflate(Bytes(static_cast<size_t>(state.range(0)) << 20, 0), 9);
    inflateEach(state, bomb, engine::inflater::Result::TooLarge);
}

BENCHMARK(EngineInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BareZlibInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(RefuseAStreamPastTheLimit)->Arg(2)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Each refusal writes its log line; a line per iteration would be timed along and fill the log.
    if (!std::freopen("/dev/null", "w", stderr)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
