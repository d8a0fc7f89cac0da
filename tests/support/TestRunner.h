// Runs the selected tests of a program each in a process of its own, as ctest does, so that a test program run by
// hand whole, or with a filter naming several tests, passes as each of its tests does alone.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "support/TestReport.h"

namespace tembril::test {

/// Set in each test process the runner starts: that process runs its one test itself.
inline constexpr const char* kRunnerChildVariable = "TEMBRIL_TEST_RUNNER_CHILD";

class TestRunner {
public:
    /// `arguments` is the command line as it came, before GoogleTest took its flags out; call after InitGoogleTest.
    explicit TestRunner(std::vector<std::string> arguments);

    /// Whether this run is one for the runner: more than one test to run (repeats count), and neither a listing, nor
    /// help, nor a process the runner started. Otherwise GoogleTest runs the tests in this process, as under ctest.
    bool wanted() const;

    /// Whether the filter leaves no test to run, where GoogleTest would pass on nothing; a listing and help need none.
    bool selectsNothing() const;

    /// Runs every repeat of the selected tests, a few at a time, shows each failure's output and a closing summary,
    /// and writes the XML report when one is asked for. Returns the program's exit status.
    int run();

private:
    struct Running {
        size_t index;
        int output;
        std::chrono::steady_clock::time_point start;
    };

    std::vector<TestOutcome> runOnce();
    pid_t start(const std::string& test, int output);
    TestOutcome finish(const Running& running, int status) const;
    void show(const TestOutcome& outcome) const;
    void summarise(const std::vector<TestOutcome>& outcomes, double seconds) const;
    std::vector<char*> childArguments(const std::string& test);
    bool listsOrHelps() const;

    std::vector<std::string> arguments_;
    std::vector<std::string> tests_;
    std::vector<std::string> environment_;
    std::vector<std::string> childArgumentTexts_;
    size_t jobs_ = 1;
};

}  // namespace tembril::test
