// The body of a bench program's main function when its benchmarks need the test data folder: the folder is made
// before the first benchmark and removed after the last.
#pragma once

#include <benchmark/benchmark.h>

#include "support/TestEnvironment.h"

namespace tembril::bench {

inline int runInDataFolder(int argc, char** argv) {
    tembril::test::prepareProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tembril::test::cleanUpProcess();
    return 0;
}

}  // namespace tembril::bench
