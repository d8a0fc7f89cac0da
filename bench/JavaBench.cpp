// The JVM inside the host: how long it takes to start, and what one static call with a text costs.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "BenchMain.h"
#include "engine/java/JavaRuntime.h"
#include "engine/java/JniHelper.h"
#include "support/TestEnvironment.h"

namespace {

engine::java::JavaRuntimeOptions hostOptions() {
    engine::java::JavaRuntimeOptions options;
    options.jarPath = tembril::test::buildDir() + "tembril.jar";
    options.dataDir = tembril::test::dataDir();
    return options;
}

/// A JVM starts once per process, so each start runs in a fresh child that reports its own time.
void BM_JvmStart(benchmark::State& state) {
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) state.SkipWithError("no pipe");
        // The child inherits only the thread that calls fork, so this process must not have a JVM
        // of its own yet. BM_JvmStart is registered ahead of BM_StaticCallWithText, which starts
        // one here.
        const pid_t child = fork();
        if (child == 0) {
            const auto begin = std::chrono::steady_clock::now();
            const bool started = engine::java::JavaRuntime::start(hostOptions());
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            // No real duration is negative, so -1 can stand for a failed start in the same eight
            // bytes.
            const double report = started ? seconds : -1;
            // _exit skips the exit handlers and the flushing of stdio buffers copied from the
            // parent, which would otherwise print their text twice.
            _exit(write(channel[1], &report, sizeof report) == sizeof report ? 0 : 1);
        }
        double seconds = -1;
        const bool read = ::read(channel[0], &seconds, sizeof seconds) == sizeof seconds;
        waitpid(child, nullptr, 0);
        close(channel[0]);
        close(channel[1]);
        if (!read || seconds < 0) {
            state.SkipWithError("the JVM did not start");
            break;
        }
        // The child's own measurement counts, which leaves out the fork, the pipe and the child's
        // exit.
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_JvmStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StaticCallWithText(benchmark::State& state) {
    // The library may enter this function several times while it settles the iteration count, so
    // this can run with the JVM already up.
    if (!engine::java::JavaRuntime::start(hostOptions())) {
        state.SkipWithError("the JVM did not start");
        return;
    }
    // The literal is split because \x9F followed by "e" would be read as one longer hex escape.
    // Its 12 UTF-8 bytes make 8 UTF-16 units, the last character taking two.
    const std::string key =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9F\x91\x8B";
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine::java::JniHelper::callStaticStringMethod("tembril/host/Device", "text", key, key));
    }
}
BENCHMARK(BM_StaticCallWithText)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tembril::bench::runInDataFolder(argc, argv);
}
