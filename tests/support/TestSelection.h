// Which tests of this program a run selects, as GoogleTest decides it: its filter, its disabled tests and sharding.
#pragma once

#include <string>
#include <vector>

namespace tembril::test {

/// The full names ("Suite.Name") of the tests that GoogleTest's flags and sharding variables select, in the order it
/// runs them. Call after InitGoogleTest.
std::vector<std::string> selectedTests();

/// Whether a name matches a GoogleTest pattern list: patterns split by ':', '?' standing for one character and '*'
/// for any run of them.
bool matchesPatterns(const std::string& patterns, const std::string& name);

}  // namespace tembril::test
