// How long a player waits for the start button, and how much memory the game takes to get there, against the
// bare minimum of the platform: a JVM and a GL window started in an empty process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/java/JavaRuntime.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace {

constexpr double kKilobytesPerMegabyte = 1024.0;

struct ChildRun {
    double seconds = -1;
    double peakMegabytes = 0;
};

/// Waits for the child, with its peak resident memory.
double reapPeakMegabytes(pid_t child) {
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss) / kKilobytesPerMegabyte;
}

/// The host, headless, from its start until the loading screen shows its start button.
ChildRun launchToStartButton() {
    int toChild[2];
    int fromChild[2];
    ChildRun run;
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return run;
    const std::string program = tembril::test::buildDir() + "tembril";
    const std::string data = tembril::test::dataDir() + "launch" + std::to_string(getpid());
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDERR_FILENO);
        execl(program.c_str(), program.c_str(), "--headless", "--script", "-", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    const std::string command = "until btnStart\n";
    char answer[64] = {};
    const bool asked = write(toChild[1], command.data(), command.size()) == static_cast<ssize_t>(command.size());
    const bool answered = asked && read(fromChild[0], answer, sizeof answer - 1) > 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    close(toChild[1]);
    char rest[4096];
    while (read(fromChild[0], rest, sizeof rest) > 0) {
    }
    close(fromChild[0]);
    run.peakMegabytes = reapPeakMegabytes(child);
    if (answered && std::string(answer).rfind("ok", 0) == 0) run.seconds = seconds;
    return run;
}

constexpr const char* kBareFlag = "--bare-start";

/// The bare start in a process of its own: a GL window and the JVM with the game's Java layer. Writes the
/// monotonic clock at its end, which the parent compares with the clock before the process was made.
int bareStartChild() {
    tembril::test::GLContext window(640, 1136);
    engine::java::JavaRuntimeOptions options;
    options.jarPath = tembril::test::buildDir() + "tembril.jar";
    options.dataDir = tembril::test::dataDir();
    if (!window.ok() || !engine::java::JavaRuntime::start(options)) return 1;
    const long long end = std::chrono::steady_clock::now().time_since_epoch().count();
    std::printf("%lld\n", end);
    return 0;
}

/// A fresh process of this program, with the same libraries as the game, that does only the bare start.
ChildRun bareJvmAndWindow() {
    int channel[2];
    ChildRun run;
    if (pipe(channel) != 0) return run;
    const std::string self = tembril::test::buildDir() + "bench/bench_LaunchBench";
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        execl(self.c_str(), self.c_str(), kBareFlag, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    char text[64] = {};
    const bool got = read(channel[0], text, sizeof text - 1) > 0;
    close(channel[0]);
    run.peakMegabytes = reapPeakMegabytes(child);
    if (!got) return run;
    const std::chrono::steady_clock::time_point end{std::chrono::steady_clock::duration(std::stoll(text))};
    run.seconds = std::chrono::duration<double>(end - begin).count();
    return run;
}

void report(benchmark::State& state, ChildRun (*start)()) {
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = start();
        if (run.seconds < 0) {
            state.SkipWithError("the process did not get there");
            break;
        }
        peak = std::max(peak, run.peakMegabytes);
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MB"] = peak;
}

void BM_LaunchToStartButton(benchmark::State& state) {
    report(state, launchToStartButton);
}
BENCHMARK(BM_LaunchToStartButton)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareJvmAndGlWindow(benchmark::State& state) {
    report(state, bareJvmAndWindow);
}
BENCHMARK(BM_BareJvmAndGlWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

/// Both starts in turn, so that a change in the machine's load between them falls on each alike: the median
/// of each, and their ratio.
void BM_LaunchAndBareInTurn(benchmark::State& state) {
    std::vector<double> launches, bares;
    for (auto _ : state) {
        const ChildRun launch = launchToStartButton();
        const ChildRun bare = bareJvmAndWindow();
        if (launch.seconds < 0 || bare.seconds < 0) {
            state.SkipWithError("a process did not get there");
            break;
        }
        launches.push_back(launch.seconds * 1e3);
        bares.push_back(bare.seconds * 1e3);
        state.SetIterationTime(launch.seconds + bare.seconds);
    }
    if (launches.empty()) return;
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["launch_ms"] = median(launches);
    state.counters["bare_ms"] = median(bares);
    state.counters["ratio"] = median(launches) / median(bares);
}
BENCHMARK(BM_LaunchAndBareInTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    tembril::test::prepareProcess();
    if (argc > 1 && std::string(argv[1]) == kBareFlag) {
        const int status = bareStartChild();
        tembril::test::cleanUpProcess();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tembril::test::cleanUpProcess();
    return 0;
}
