/*
 * Works out which registered tests this process should run, from GoogleTest's filter, its disabled
 * names and the sharding variables. selectedTests walks the suites in registration order and puts
 * each test through those checks, using matchesPatterns for both the filter and the disabled
 * names. GoogleTest must have been initialised first, or its flags still hold their defaults.
 */
#include "support/TestSelection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace tembril::test {
namespace {

// A suite or a test whose name matches these is disabled.
constexpr const char* kDisabledPatterns = "DISABLED_*:*/DISABLED_*";

// Matches the whole name, with '?' for one character and '*' for any number. Only the latest '*'
// is remembered. With "*ab" and "aab", the first 'a' matches but 'b' then meets 'a', so the star
// takes one character and "ab" matches the rest.
bool globMatches(std::string_view pattern, std::string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (star != std::string_view::npos) {
            // The last '*' takes one more character and the rest is tried again.
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "Clock*" accepts "Clock".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

/// The filter's positive patterns and negative ones (after the first '-'); with a negative part, an empty positive
/// one selects everything.
bool filterSelects(const std::string& filter, const std::string& name) {
    const size_t minus = filter.find('-');
    if (minus == std::string::npos) return matchesPatterns(filter, name);
    // "-Clock.Slow" selects everything except that test, and "Clock.*-Clock.Slow" the rest of its
    // suite.
    const std::string positive = minus == 0 ? "*" : filter.substr(0, minus);
    return matchesPatterns(positive, name) && !matchesPatterns(filter.substr(minus + 1), name);
}

int envInt(const char* name) {
    const char* value = std::getenv(name);
    // An unset or empty variable gives -1, which the range check in selectedTests turns into no
    // sharding.
    return value && *value ? std::atoi(value) : -1;
}

}  // namespace

// Patterns are separated by ':' and one match is enough. An empty pattern matches only an empty
// name.
bool matchesPatterns(const std::string& patterns, const std::string& name) {
    size_t start = 0;
    while (true) {
        const size_t end = patterns.find(':', start);
        const std::string_view pattern(patterns.data() + start,
                                       (end == std::string::npos ? patterns.size() : end) - start);
        if (globMatches(pattern, name)) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

std::vector<std::string> selectedTests() {
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool withDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
    const int shards = envInt("GTEST_TOTAL_SHARDS");
    const int shard = envInt("GTEST_SHARD_INDEX");
    const bool sharded = shards > 0 && shard >= 0 && shard < shards;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    std::vector<std::string> selected;
    int runnable = 0;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        const bool suiteDisabled = matchesPatterns(kDisabledPatterns, suite.name());
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const std::string test = suite.GetTestInfo(j)->name();
            const std::string name = std::string(suite.name()) + "." + test;
            const bool disabled = suiteDisabled || matchesPatterns(kDisabledPatterns, test);
            if ((disabled && !withDisabled) || !filterSelects(filter, name)) continue;
            // Shards take the runnable tests in turn.
            if (!sharded || runnable % shards == shard) selected.push_back(name);
            // Counts the tests of other shards too, so that all shards number the tests alike: of
            // five tests in two shards, shard 0 takes numbers 0, 2 and 4, and shard 1 takes 1 and
            // 3.
            ++runnable;
        }
    }
    return selected;
}

}  // namespace tembril::test
