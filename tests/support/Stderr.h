// What a test's code writes to standard error, caught line by line.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tembril::test {

/// The text cut into lines; a last line without a line end counts too.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

/// What standard error received while `action` ran, one line per entry.
template <typename Action>
std::vector<std::string> stderrOf(const Action& action) {
    ::testing::internal::CaptureStderr();
    action();
    return linesOf(::testing::internal::GetCapturedStderr());
}

/// Catches standard error from its making to its end and can be read meanwhile, so that a test can wait for
/// a line.
class StderrWatch {
public:
    StderrWatch() : _file(std::tmpfile()) {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        if (_file) ::dup2(::fileno(_file), STDERR_FILENO);
    }
    ~StderrWatch() {
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
        if (_file) std::fclose(_file);
    }
    StderrWatch(const StderrWatch&) = delete;
    StderrWatch& operator=(const StderrWatch&) = delete;

    /// Everything written so far, one line per entry.
    std::vector<std::string> lines() const {
        std::fflush(stderr);
        std::string text;
        char block[4096];
        for (ssize_t got; _file && (got = ::pread(::fileno(_file), block, sizeof block, text.size())) > 0;)
            text.append(block, static_cast<size_t>(got));
        return linesOf(text);
    }
    /// Whether a line so far holds `part`.
    bool saw(const std::string& part) const {
        for (const std::string& line : lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    FILE* _file;
    int _saved = -1;
};

}  // namespace tembril::test
