// The outcome of each test run in a process of its own, and the XML report GoogleTest would write of a run.
#pragma once

#include <string>
#include <vector>

namespace tembril::test {

struct TestOutcome {
    enum class Result { Passed, Skipped, Failed };

    std::string name;  ///< "Suite.Name"
    Result result = Result::Passed;
    std::string how;     ///< For a failure: its exit code, its signal or its time-out.
    std::string output;  ///< What the test's process printed, standard error included.
    double seconds = 0;
};

/// Writes the outcomes, in their order, as GoogleTest's XML report: one element per suite, a failure with the
/// test's output. Returns false when the file cannot be written.
bool writeXmlReport(const std::string& path, const std::vector<TestOutcome>& outcomes, double seconds);

}  // namespace tembril::test
