/*
 * Runs the selected tests as child processes of this same program, several at a time, and reports
 * on them as GoogleTest would. run repeats runOnce, which starts children up to the job limit,
 * waits for one to end, turns its exit status and captured output into a TestOutcome and fills the
 * free place. A child gets the original command line with a filter for its one test, and a marker
 * variable that makes wanted return false there, so that it does not start children of its own.
 */
#include "support/TestRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "TestBuild.h"
#include "support/TestSelection.h"

extern char** environ;

namespace tembril::test {
namespace {

constexpr const char* kSelf = "/proc/self/exe";
// finish looks for this text in a child's output, because a skipped test exits with 0 just as a
// passed one does.
constexpr const char* kSkippedMark = "[  SKIPPED ]";
constexpr const char* kXmlFormat = "xml";
constexpr const char* kDefaultReport = "test_detail.xml";
// The sharding variables are the runner's to honour: each process it starts runs its one test whole.
constexpr const char* kShardVariables[] = {"GTEST_TOTAL_SHARDS=", "GTEST_SHARD_INDEX="};
constexpr const char* kHelpFlags[] = {"--help", "-h", "-?", "/?", "--gtest_help"};

// Counts the cores this process may run on, not those of the machine, so a run pinned to two cores
// starts two tests at a time. The count sets the job limit and is at least 1.
size_t coreCount() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
    return std::max(1, CPU_COUNT(&cores));
}

std::string testsText(size_t count) {
    return std::to_string(count) + (count == 1 ? " test" : " tests");
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string readAll(int fd) {
    std::string text;
    char buffer[65536];
    // The child wrote through a duplicate of this descriptor, and duplicates share one file
    // offset, which now stands at the end of the output.
    lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

std::string howItEnded(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    // SIGALRM comes from the alarm that start sets before the test program is loaded, so it is
    // reported as a time-out.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "timed out after " + std::to_string(kTestTimeoutSeconds) + " s";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "ended with status " + std::to_string(status);
}

/// The report file that --gtest_output names, as GoogleTest reads it: "xml" alone, a file, or a folder ending in '/'.
std::string reportPath(const std::string& output, const std::string& program) {
    const size_t colon = output.find(':');
    if (colon == std::string::npos) return kDefaultReport;
    std::string path = output.substr(colon + 1);
    if (path.empty()) return kDefaultReport;
    if (path.back() == '/') path += program + "." + kXmlFormat;
    return path;
}

bool writeReport(const std::string& program, const std::vector<TestOutcome>& outcomes, double seconds) {
    const std::string path = reportPath(GTEST_FLAG_GET(output), program);
    // A folder that cannot be made is not reported here; writing the file then fails and gives the
    // message.
    std::error_code ignored;
    if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ignored);
    if (writeXmlReport(path, outcomes, seconds)) return true;
    std::fprintf(stderr, "cannot write the report %s\n", path.c_str());
    return false;
}

}  // namespace

// The test list is read from GoogleTest's flags and registry, so both must be ready. The
// environment for the children is copied once, here.
TestRunner::TestRunner(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)), tests_(selectedTests()), jobs_(coreCount()) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const bool shard = std::any_of(std::begin(kShardVariables), std::end(kShardVariables),
                                       [&](const char* prefix) { return text.rfind(prefix, 0) == 0; });
        // With the sharding variables left in, a child would apply them to its single test and
        // might run nothing.
        if (!shard) environment_.push_back(text);
    }
    environment_.push_back(std::string(kRunnerChildVariable) + "=1");
}

// Listing is read from GoogleTest's flag, while help is looked for in the command line as it was
// first given.
bool TestRunner::listsOrHelps() const {
    if (GTEST_FLAG_GET(list_tests)) return true;
    return std::any_of(arguments_.begin(), arguments_.end(), [](const std::string& argument) {
        return std::find(std::begin(kHelpFlags), std::end(kHelpFlags), argument) != std::end(kHelpFlags);
    });
}

bool TestRunner::wanted() const {
    if (listsOrHelps() || std::getenv(kRunnerChildVariable) != nullptr) return false;
    const int repeat = GTEST_FLAG_GET(repeat);
    // A single test still needs the runner when it is repeated, and a negative repeat count means
    // without end.
    return !tests_.empty() && (tests_.size() > 1 || repeat < 0 || repeat > 1);
}

bool TestRunner::selectsNothing() const {
    return tests_.empty() && !listsOrHelps();
}

int TestRunner::run() {
    const std::string output = GTEST_FLAG_GET(output);
    // Checked before any test starts, so that a long run does not end without the report that was
    // asked for.
    if (!output.empty() && output.substr(0, output.find(':')) != kXmlFormat) {
        std::fprintf(stderr, "Tests run in processes of their own write an xml report only, not \"%s\".\n",
                     output.c_str());
        return 1;
    }
    const int repeat = GTEST_FLAG_GET(repeat);
    const auto began = std::chrono::steady_clock::now();
    bool failed = false;
    std::vector<TestOutcome> outcomes;
    for (int iteration = 1; repeat < 0 || iteration <= repeat; ++iteration) {
        if (repeat != 1) std::printf("\nRepeating all tests (iteration %d) . . .\n\n", iteration);
        // A repeat replaces the outcomes of the one before, so the report describes the last
        // repeat, while a failure in any repeat still decides the exit status.
        outcomes = runOnce();
        failed = failed || std::any_of(outcomes.begin(), outcomes.end(), [](const TestOutcome& outcome) {
                     return outcome.result == TestOutcome::Result::Failed;
                 });
        if (failed && GTEST_FLAG_GET(fail_fast)) break;
    }
    if (!output.empty() && !writeReport(std::filesystem::path(arguments_[0]).filename(), outcomes, secondsSince(began)))
        return 1;
    return failed ? 1 : 0;
}

std::vector<TestOutcome> TestRunner::runOnce() {
    const size_t jobs = std::min(jobs_, tests_.size());
    std::printf("[==========] Running %s, each in a process of its own, %zu at a time.\n",
                testsText(tests_.size()).c_str(), jobs);
    std::fflush(stdout);
    const auto began = std::chrono::steady_clock::now();
    // Outcomes arrive in the order the tests end, so each keeps its index in tests_ for the sort
    // below.
    std::vector<std::pair<size_t, TestOutcome>> finished;
    std::map<pid_t, Running> running;
    size_t next = 0;
    bool stop = false;
    const auto record = [&](size_t index, TestOutcome outcome) {
        show(outcome);
        // --gtest_fail_fast: no test starts after a failure.
        stop = stop || (outcome.result == TestOutcome::Result::Failed && GTEST_FLAG_GET(fail_fast));
        finished.emplace_back(index, std::move(outcome));
    };
    // After a stop no new test starts, but the loop goes on until the children still running have
    // ended and been recorded.
    while ((next < tests_.size() && !stop) || !running.empty()) {
        while (running.size() < jobs && next < tests_.size() && !stop) {
            const size_t index = next++;
            // The output goes to a file in memory, which cannot fill up and block the child as an
            // unread pipe would. Close-on-exec keeps other tests' output files out of the new
            // program; the copies that dup2 makes in start do not carry that flag.
            const int output = memfd_create("test output", MFD_CLOEXEC);
            const pid_t pid = output < 0 ? -1 : start(tests_[index], output);
            if (pid > 0) {
                running.emplace(pid, Running{index, output, std::chrono::steady_clock::now()});
                continue;
            }
            // The reason is read before close, which may change errno. A test that cannot start is
            // recorded as failed, and the loop goes on to the next.
            const std::string why = std::string("cannot start: ") + std::strerror(errno);
            if (output >= 0) close(output);
            record(index, TestOutcome{tests_[index], TestOutcome::Result::Failed, why, "", 0});
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0 && errno == EINTR) continue;
        // Reached with no children left, for example when the last tests could not be started.
        if (pid < 0) break;
        const auto it = running.find(pid);
        // A child that this loop did not start is passed over.
        if (it == running.end()) continue;
        record(it->second.index, finish(it->second, status));
        running.erase(it);
    }
    // In the program's own order, as its report lists them.
    std::sort(finished.begin(), finished.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TestOutcome> outcomes;
    for (auto& [index, outcome] : finished)
        outcomes.push_back(std::move(outcome));
    summarise(outcomes, secondsSince(began));
    return outcomes;
}

// The pointers lead into childArgumentTexts_, a member so that the texts outlive this call; they
// hold until the next call refills it. All texts are added before any pointer is taken, since a
// growing vector moves its strings.
std::vector<char*> TestRunner::childArguments(const std::string& test) {
    // Later flags win: the test alone, once, with no report of its own.
    childArgumentTexts_ = arguments_;
    childArgumentTexts_.push_back("--gtest_filter=" + test);
    childArgumentTexts_.push_back("--gtest_repeat=1");
    childArgumentTexts_.push_back("--gtest_output=");
    std::vector<char*> pointers;
    for (std::string& text : childArgumentTexts_)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

pid_t TestRunner::start(const std::string& test, int output) {
    // The argument and environment arrays are built before the fork, which leaves the child only a
    // few system calls to make before the new program takes over.
    std::vector<char*> argv = childArguments(test);
    std::vector<char*> envp;
    for (std::string& entry : environment_)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    std::fflush(nullptr);
    const pid_t pid = fork();
    // The runner returns here with the child's id, or with -1 and errno set when the fork failed.
    // What follows runs in the child alone.
    if (pid != 0) return pid;
    // The test ends with the runner, and after ctest's time limit.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the runner ended between the fork and the prctl call, no signal would ever come; a
    // changed parent id shows that, and the child leaves.
    if (getppid() != parent) _exit(127);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    // A test that reads standard input meets its end at once instead of waiting for the terminal.
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    // A pending alarm survives execve, so the limit covers the test program itself.
    alarm(kTestTimeoutSeconds);
    execve(kSelf, argv.data(), envp.data());
    // Reached only when execve fails. _exit skips the exit handlers and buffers copied from the
    // runner, and finish reports the test as failed with exit code 127.
    _exit(127);
}

// Called once the child has been reaped, so its own output is complete. The output file is closed
// here, which ends the use of the Running entry.
TestOutcome TestRunner::finish(const Running& running, int status) const {
    TestOutcome outcome;
    outcome.name = tests_[running.index];
    outcome.seconds = secondsSince(running.start);
    outcome.output = readAll(running.output);
    close(running.output);
    // The exit status comes first: a test that prints the skip mark but exits with another code
    // counts as failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        const bool skipped = outcome.output.find(kSkippedMark) != std::string::npos;
        outcome.result = skipped ? TestOutcome::Result::Skipped : TestOutcome::Result::Passed;
    } else {
        outcome.result = TestOutcome::Result::Failed;
        outcome.how = howItEnded(status);
    }
    return outcome;
}

void TestRunner::show(const TestOutcome& outcome) const {
    const long milliseconds = static_cast<long>(outcome.seconds * 1000);
    switch (outcome.result) {
        case TestOutcome::Result::Passed:
            // --gtest_brief hides the passed tests only; skipped and failed ones are still shown.
            if (!GTEST_FLAG_GET(brief)) std::printf("[       OK ] %s (%ld ms)\n", outcome.name.c_str(), milliseconds);
            break;
        case TestOutcome::Result::Skipped: std::printf("[  SKIPPED ] %s\n", outcome.name.c_str()); break;
        case TestOutcome::Result::Failed:
            std::printf("[  FAILED  ] %s (%s, %ld ms)\n%s\n", outcome.name.c_str(), outcome.how.c_str(), milliseconds,
                        outcome.output.c_str());
            break;
    }
    std::fflush(stdout);
}

void TestRunner::summarise(const std::vector<TestOutcome>& outcomes, double seconds) const {
    // Indexed by the value of Result: 0 passed, 1 skipped, 2 failed. A new result needs a place
    // here and in the closing line.
    size_t counts[3] = {};
    for (const TestOutcome& outcome : outcomes)
        ++counts[static_cast<int>(outcome.result)];
    for (const TestOutcome& outcome : outcomes)
        if (outcome.result == TestOutcome::Result::Failed)
            std::printf("[  FAILED  ] %s (%s)\n", outcome.name.c_str(), outcome.how.c_str());
    // Tests left out after a stop have no outcome: with 10 selected and 4 outcomes, 6 were not
    // run.
    const size_t notRun = tests_.size() - outcomes.size();
    std::printf("[==========] %s, each in a process of its own, %.1f s: %zu passed, %zu skipped, %zu failed",
                testsText(tests_.size()).c_str(), seconds, counts[0], counts[1], counts[2]);
    if (notRun > 0) std::printf(", %zu not run", notRun);
    std::printf(".\n");
    std::fflush(stdout);
}

}  // namespace tembril::test
