// Runs the real desktop host as a child process, as a person or a test script would, and collects what it says.
#pragma once

#include <string>
#include <vector>

namespace tembril::test {

struct HostRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    /// Standard output split into lines, without their ends.
    std::vector<std::string> lines() const;
};

/// Runs build/<preset>/tembril with `arguments` (each passed as one word) and `input` on standard input.
/// `environment` entries ("NAME=VALUE") are added for the child alone.
HostRun runHost(const std::vector<std::string>& arguments, const std::string& input = "",
                const std::vector<std::string>& environment = {});

/// Runs a headless script: --headless --script - with the lines joined, plus any `extra` arguments.
HostRun runScript(const std::vector<std::string>& commands, const std::vector<std::string>& extra = {});

}  // namespace tembril::test
