/// The host's command line: what each option means, how it is read and the help text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tembril::host {

/// The size that a headless run draws at and that a window keeps the shape of.
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 1136;

struct Options {
    std::string dataDir;  ///< Empty: $XDG_DATA_HOME/tembril.
    std::optional<std::pair<int, int>> size;
    std::vector<std::pair<std::string, std::string>> settings;
    bool headless = false;
    std::optional<uint64_t> seed;
    std::optional<int64_t> time;
    std::string script;  ///< Empty: no script; "-": standard input.
    bool help = false;
};

/// Reads the arguments after the program name. Returns false with a one-line `error` for a bad option.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

/// The text of --help.
std::string usage();

}  // namespace tembril::host
