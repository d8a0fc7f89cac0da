// What a test's code writes to standard error, caught line by line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tembril::test {

/// What standard error received while `action` ran, one line per entry.
template <typename Action>
std::vector<std::string> stderrOf(const Action& action) {
    ::testing::internal::CaptureStderr();
    action();
    const std::string text = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace tembril::test
