/// Reading the host's command line; both "--name value" and "--name=value" are accepted.
#include "host/desktop/Options.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/BuildSettings.h"

namespace tembril::host {
namespace {

// The upper limit for width and height alike; parseSize checks it before narrowing long to int.
constexpr int kMaxWindowSide = 16384;

// Stores the reason and returns false, so that a reader can refuse its value in a single return
// statement.
bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

bool parseSize(const std::string& text, std::pair<int, int>& out) {
    // The first 'x' divides the text: "640x1136" gives "640" and "1136". In "1x2x3" the height
    // becomes "2x3", which is refused because strtol stops at the second 'x'. The result is
    // written only when both sides pass.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    const std::string width = text.substr(0, x), height = text.substr(x + 1);
    if (width.empty() || height.empty() || width[0] == '-' || height[0] == '-') return false;
    // Cleared once for both conversions: strtol sets errno on overflow but never resets it, so the
    // single test after the height also catches a width that was too large.
    errno = 0;
    const long w = std::strtol(width.c_str(), &end, 10);
    if (*end != '\0') return false;
    const long h = std::strtol(height.c_str(), &end, 10);
    if (*end != '\0' || errno != 0) return false;
    if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// Reads the whole text as one decimal number, leaving the result untouched on failure. The callers
// use 64-bit types, unsigned for the seed and signed for the time, so the casts lose nothing.
template <class T>
bool parseInteger(const std::string& text, bool allowNegative, T& out) {
    // Empty text must be stopped here, since the conversions would read it as a valid 0. The minus
    // is stopped because strtoull accepts one and wraps: "-1" would become the largest unsigned
    // value.
    if (text.empty() || (!allowNegative && text[0] == '-')) return false;
    errno = 0;
    char* end = nullptr;
    if (allowNegative) {
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // Characters left over, as in "12s", or a number out of range refuse the value.
        if (*end != '\0' || errno != 0) return false;
        out = static_cast<T>(value);
    } else {
        // The unsigned conversion has its own branch because seeds above the signed 64-bit maximum
        // would overflow strtoll.
        const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
        if (*end != '\0' || errno != 0) return false;
        out = static_cast<T>(value);
    }
    return true;
}

using ValueReader = std::function<bool(const std::string& value, Options& options, std::string& error)>;

/// The options that take a value.
const std::map<std::string, ValueReader>& valueOptions() {
    // Built on the first call and shared afterwards. Each reader checks its value, stores it in
    // the options, or returns false with the error filled in; parseOptions needs no knowledge of
    // the single options.
    static const std::map<std::string, ValueReader> kReaders = {
        {"--data-dir",
         [](const std::string& value, Options& options, std::string& error) {
             // An empty value can arrive from "--data-dir=". Storing it would silently mean the
             // default folder.
             if (value.empty()) return fail(error, "--data-dir needs a folder");
             options.dataDir = value;
             return true;
         }},
        {"--size",
         [](const std::string& value, Options& options, std::string& error) {
             std::pair<int, int> size;
             if (!parseSize(value, size))
                 return fail(error, "--size needs WIDTHxHEIGHT in pixels, not '" + value + "'");
             options.size = size;
             return true;
         }},
        {"--set",
         [](const std::string& value, Options& options, std::string& error) {
             std::pair<std::string, std::string> setting;
             if (!BuildSettings::splitOverride(value, setting)) return fail(error, "--set needs KEY=VALUE");
             // Repeated settings pile up in the order given, whereas repeating one of the other
             // value options replaces its earlier value.
             options.settings.push_back(setting);
             return true;
         }},
        {"--seed",
         [](const std::string& value, Options& options, std::string& error) {
             uint64_t seed = 0;
             if (!parseInteger(value, false, seed))
                 return fail(error, "--seed needs a whole number, not '" + value + "'");
             options.seed = seed;
             return true;
         }},
        {"--time",
         [](const std::string& value, Options& options, std::string& error) {
             int64_t time = 0;
             // Negative values are allowed and mean moments before 1970.
             if (!parseInteger(value, true, time)) {
                 return fail(error, "--time needs whole seconds since 1970, not '" + value + "'");
             }
             options.time = time;
             return true;
         }},
        {"--script",
         [](const std::string& value, Options& options, std::string& error) {
             // An empty name would otherwise count as no script at all and open a window.
             if (value.empty()) return fail(error, "--script needs a file or -");
             options.script = value;
             return true;
         }},
    };
    return kReaders;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // Kept apart from an empty string: "--seed=" has a value, which is empty, while "--seed"
        // has none yet and takes the next argument.
        std::optional<std::string> value;
        // Only the first '=' splits, so "--set=KEY=VALUE" keeps "KEY=VALUE" whole. Arguments
        // without the two dashes are left uncut.
        if (const size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (name == "--help" || name == "-h") {
            // Reading goes on after this, so a bad option later on the line still ends in an error
            // instead of the help text.
            options.help = true;
            continue;
        }
        if (name == "--headless") {
            // Refused so that "--headless=false" cannot switch the headless mode on.
            if (value) return fail(error, "--headless takes no value");
            options.headless = true;
            continue;
        }
        const auto reader = valueOptions().find(name);
        if (reader == valueOptions().end()) {
            // The message quotes the argument as typed, including any "=value" already cut from
            // the name.
            error =
                (name.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + args[i] + "' (see --help)";
            return false;
        }
        if (!value) {
            // "--script --headless" forgot the value; it did not name a file "--headless".
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                // Only two dashes mark a forgotten value. A single one passes, which "--script -"
                // and "--time -5" rely on. A value that does begin with two dashes has to be
                // joined with '='.
                return fail(error, name + " needs a value (see --help)");
            }
            // Moving the index on keeps the loop from reading the value again as an option.
            value = args[++i];
        }
        // Options read before a failure stay stored, so the caller should not use them after
        // false.
        if (!reader->second(*value, options, error)) return false;
    }
    return true;
}

// This text is kept by hand beside the code: a new option needs an entry here as well as in
// parseOptions or valueOptions, and the sizes repeat kDesignWidth and kDesignHeight as plain
// words.
std::string usage() {
    return "Usage: tembril [OPTION]...\n"
           "Plays Tembril in a window, or headless under a script.\n"
           "\n"
           "  --data-dir DIR        keep the game's data in DIR (default $XDG_DATA_HOME/tembril)\n"
           "  --size WxH            window size in pixels (default: the largest 640:1136 that fits the screen;\n"
           "                        headless: 640x1136)\n"
           "  --set KEY=VALUE       override a build setting from build.ini; may be repeated\n"
           "  --headless            no window: SDL's offscreen driver, drawing only when a command needs it\n"
           "  --seed N              seed every generator from N, so runs repeat\n"
           "  --time UNIX_SECONDS   start the clock at this moment; it then moves only with the game's frames\n"
           "  --script FILE|-       run commands from FILE (or standard input) in virtual time, one answer a line\n"
           "  --help                show this text\n"
           "\n"
           "In a window the mouse is a finger and Escape the back key. The game keeps a phone's shape (9:21 to 3:4,\n"
           "the window's own at start-up, within those), scaled to fit the window between dark bars.\n"
           "\n"
           "Script commands (answers: ok, ok JSON, or error WHY; logs go to standard error):\n"
           "  wait SECONDS                run frames of 1/60 s\n"
           "  until NAME                  run frames until a node of that name is visible (30 s at most)\n"
           "  tap X Y | tap NAME          one finger down and up\n"
           "  drag X1 Y1 X2 Y2            one finger moved over a few frames\n"
           "  down|move|up ID X Y [ID X Y]...   fingers in one event, one frame\n"
           "  background | foreground     send the game to the background and back\n"
           "  screenshot FILE             the picture as PNG\n"
           "  tree                        the visible nodes in drawing order, as JSON\n"
           "  stored KEY                  an entry of the settings store as a JSON string, or null\n"
           "  stats                       {\"objects\",\"drawCalls\"}\n"
           "  opened                      every address the game asked to open, in order, as JSON (a script\n"
           "                              run opens none; a window opens http, https and mailto addresses)\n"
           "  clock SECONDS               set the device's clock forward (or back, with a minus) by SECONDS;\n"
           "                              answers {\"time\"}, the new moment\n"
           "Coordinates are window pixels from the top left. At the end of input the game goes to the background\n"
           "and the host exits, with 1 if a command failed.\n";
}

}  // namespace tembril::host
