/// The script commands. Each handler checks its words, drives the stage, and answers.
#include "host/desktop/Script.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/render/TextureCache.h"
#include "host/desktop/SceneTree.h"
#include "host/desktop/Screenshot.h"
#include "host/desktop/Stage.h"
#include "util/Json.h"

namespace tembril::host {
namespace {

using Code = engine::EventTouch::EventCode;

// The phases travel to fingers() as plain ints and are cast back to Code there, so they must stay
// the enum's own values.
constexpr int kFingerPhaseDown = static_cast<int>(Code::BEGAN);
constexpr int kFingerPhaseMove = static_cast<int>(Code::MOVED);
constexpr int kFingerPhaseUp = static_cast<int>(Code::ENDED);
// A longer wait than this is surely a mistake in the script.
constexpr double kMaxWaitSeconds = 24 * 3600;
// A clock set more than this far either way is surely a mistake too.
constexpr double kMaxClockJumpSeconds = 400.0 * 24 * 3600;

// The whole word must be a number: "12px" stops short of the end and fails. from_chars also
// accepts "inf" and "nan", which isfinite turns away, and it takes no leading '+'. Use `out` only
// after true, because "12px" has already stored 12 in it.
bool parseNumber(const std::string& text, double& out) {
    // from_chars ignores the locale, unlike strtod.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// Digits with an optional minus: "1.5" stops at the point and fails, and a value too large for an
// int is reported as out of range.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Also drops the '\r' that getline leaves on lines ending in CR LF. A text of blanks alone gives
// "", and after that check the search for the last character is sure to find one.
std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// Reads numbers from words[first...]; false when any is no finite number.
bool numbers(const std::vector<std::string>& words, size_t first, std::vector<double>& out) {
    // On false, `out` holds the numbers read before the bad word, so callers look at it only on
    // true.
    out.clear();
    for (size_t i = first; i < words.size(); ++i) {
        double value = 0;
        if (!parseNumber(words[i], value)) return false;
        out.push_back(value);
    }
    return true;
}

}  // namespace

Script::Script(Stage& stage, bool drawFrames) : _stage(stage), _drawFrames(drawFrames) {}

// Built once, at the first call. Every handler has the same signature, so one that uses only the
// words or only the rest leaves the other parameter unnamed. A new command needs an entry here to
// be found.
const std::map<std::string, Script::Handler>& Script::handlers() {
    static const std::map<std::string, Handler> kHandlers = {
        {"wait", &Script::wait},
        {"until", &Script::until},
        {"tap", &Script::tap},
        {"drag", &Script::drag},
        {"down", &Script::down},
        {"move", &Script::move},
        {"up", &Script::up},
        {"background", &Script::background},
        {"foreground", &Script::foreground},
        {"screenshot", &Script::screenshot},
        {"tree", &Script::tree},
        {"stored", &Script::stored},
        {"opened", &Script::opened},
        {"stats", &Script::stats},
        {"clock", &Script::clock},
    };
    return kHandlers;
}

// Runs commands until the input ends or the window is closed, with one answer line for each. A
// failed command does not stop the script; it only makes the result false.
bool Script::run(std::istream& input, std::ostream& output) {
    bool allOk = true;
    std::string line;
    // A closed window ends the script as the end of its input would.
    while (!_stage.isCloseRequested() && std::getline(input, line)) {
        const std::string command = trim(line);
        // Blank lines and comments get no answer.
        if (command.empty() || command[0] == '#') continue;
        const Answer answer = execute(command);
        allOk = allOk && answer.ok;
        if (answer.ok) {
            // endl flushes, so a program driving the host through a pipe gets this answer before
            // it has to send its next command.
            output << (answer.text.empty() ? "ok" : "ok " + answer.text) << std::endl;
        } else {
            output << "error " << answer.text << std::endl;
        }
    }
    // Reached however the loop ended, so the game goes to the background before the host goes on
    // to quit or do anything else.
    _stage.toBackground();
    return allOk;
}

Answer Script::execute(const std::string& line) {
    std::istringstream stream(line);
    Words words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    if (words.empty()) return Answer::failure("empty command");
    const auto handler = handlers().find(words[0]);
    if (handler == handlers().end()) return Answer::failure("unknown command '" + words[0] + "'");
    // The rest keeps its inner spacing, which the split words lose: "tap Big  Button" passes "Big
    // Button" with both spaces. That is what lets names, keys and file paths contain blanks.
    const std::string rest = trim(trim(line).substr(words[0].size()));
    return (this->*handler->second)(words, rest);
}

// The one place where commands make game time pass. Each round handles window events, then
// finishes loads, then steps a frame of fixed length, so the same script gives the same frames
// however fast the machine is. A count of 0 does nothing.
void Script::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        _stage.pumpWindowEvents();
        // Virtual time: a picture that loads in the background arrives in the next frame, in every run.
        engine::TextureCache::getInstance()->finishBackgroundLoads();
        _stage.frame(kFrameSeconds, _drawFrames);
    }
}

Answer Script::wait(const Words& words, const std::string&) {
    double seconds = 0;
    if (words.size() != 2 || !parseNumber(words[1], seconds) || seconds < 0 || seconds > kMaxWaitSeconds) {
        return Answer::failure("wait needs SECONDS, a number from 0 to a day");
    }
    // Rounded to the nearest whole frame, so a wait below half a frame runs none. The upper limit
    // checked above also keeps the count from growing without bound before the cast to int.
    runFrames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
    return Answer::success();
}

Answer Script::until(const Words&, const std::string& name) {
    if (name.empty()) return Answer::failure("until needs a NAME");
    const int limit = static_cast<int>(std::lround(kUntilLimitSeconds / kFrameSeconds));
    // One more look than there are frames: the first comes before any frame, so a node already
    // visible costs no game time, and the last comes after the final frame. While the game is in
    // the background frames are still requested, but no node counts as visible.
    for (int frame = 0; frame <= limit; ++frame) {
        if (!_stage.isInBackground() && findVisibleNode(name)) return Answer::success();
        if (frame < limit) runFrames(1);
    }
    return Answer::failure("no visible node '" + name + "' after 30 s");
}

// One finger's press, path and release, each phase followed by its own frame so that the game can
// react between them. It takes steps + 2 frames. A refused press returns before any frame runs.
Answer Script::stroke(float fromX, float fromY, float toX, float toY, int steps) {
    constexpr int kFinger = 0;
    std::string error;
    if (!_stage.touch(Code::BEGAN, {{kFinger, fromX, fromY}}, error)) return Answer::failure(error);
    runFrames(1);
    for (int step = 1; step <= steps; ++step) {
        // From x 100 to 200 in 4 steps the finger moves to 125, 150, 175 and 200; the last step
        // has t = 1, so the release happens where the finger already is. With 0 steps, as for a
        // tap, the loop and its division are skipped.
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        _stage.touch(Code::MOVED, {{kFinger, fromX + (toX - fromX) * t, fromY + (toY - fromY) * t}}, error);
        runFrames(1);
    }
    _stage.touch(Code::ENDED, {{kFinger, toX, toY}}, error);
    runFrames(1);
    return Answer::success();
}

Answer Script::tap(const Words& words, const std::string& rest) {
    std::vector<double> xy;
    // Two numbers are taken as a point; everything else falls through to a name. "tap 10 20"
    // therefore presses at (10, 20) even if a node is called "10 20", while "tap Level 2" looks
    // for a node.
    if (words.size() == 3 && numbers(words, 1, xy)) {
        return stroke(static_cast<float>(xy[0]), static_cast<float>(xy[1]), static_cast<float>(xy[0]),
                      static_cast<float>(xy[1]), 0);
    }
    if (rest.empty()) return Answer::failure("tap needs X Y or a NAME");
    const engine::Node* node = _stage.isInBackground() ? nullptr : findVisibleNode(rest);
    if (!node) return Answer::failure("no visible node '" + rest + "'");
    // The box is measured now, before the press, so the tap lands where the node stood when the
    // command was read.
    const engine::Vec2 centre = windowBox(*node).centre();
    return stroke(centre.x, centre.y, centre.x, centre.y, 0);
}

Answer Script::drag(const Words& words, const std::string&) {
    std::vector<double> v;
    if (words.size() != 5 || !numbers(words, 1, v)) return Answer::failure("drag needs X1 Y1 X2 Y2");
    return stroke(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                  static_cast<float>(v[3]), kDragSteps);
}

// Shared by down, move and up. Fingers come in groups of three words: "down 0 10 20 1 30 40" has
// six after the command, so two fingers.
Answer Script::fingers(int phase, const Words& words) {
    if (words.size() < 4 || (words.size() - 1) % 3 != 0) {
        return Answer::failure(words[0] + " needs ID X Y, and more ID X Y for more fingers");
    }
    // All groups are read before the stage is touched, so a mistake in the second finger does not
    // leave the first one pressed.
    std::vector<FingerPoint> points;
    for (size_t i = 1; i < words.size(); i += 3) {
        FingerPoint point{};
        double x = 0, y = 0;
        if (!parseInt(words[i], point.id) || point.id < 0 || !parseNumber(words[i + 1], x) ||
            !parseNumber(words[i + 2], y)) {
            return Answer::failure(words[0] + " needs a finger id from 0 and two coordinates, not '" + words[i] + " " +
                                   words[i + 1] + " " + words[i + 2] + "'");
        }
        point.x = static_cast<float>(x);
        point.y = static_cast<float>(y);
        points.push_back(point);
    }
    std::string error;
    // All points go in a single call, so fingers named on one line act together in the same frame.
    // Unlike stroke(), nothing is released here: a finger put down needs its own "up" command.
    if (!_stage.touch(static_cast<Code>(phase), points, error)) return Answer::failure(error);
    runFrames(1);
    return Answer::success();
}

Answer Script::down(const Words& words, const std::string&) {
    return fingers(kFingerPhaseDown, words);
}
Answer Script::move(const Words& words, const std::string&) {
    return fingers(kFingerPhaseMove, words);
}
Answer Script::up(const Words& words, const std::string&) {
    return fingers(kFingerPhaseUp, words);
}

Answer Script::background(const Words& words, const std::string&) {
    if (words.size() != 1) return Answer::failure("background takes nothing more");
    _stage.toBackground();
    return Answer::success();
}

Answer Script::foreground(const Words& words, const std::string&) {
    if (words.size() != 1) return Answer::failure("foreground takes nothing more");
    _stage.toForeground();
    return Answer::success();
}

Answer Script::screenshot(const Words&, const std::string& path) {
    if (path.empty()) return Answer::failure("screenshot needs a FILE");
    // Frames may have run without drawing, depending on _drawFrames, so the picture is drawn
    // afresh before it is read back.
    _stage.drawNow();
    std::string error;
    if (!saveScreenshot(*_stage.view(), path, error)) return Answer::failure(error);
    return Answer::success();
}

Answer Script::tree(const Words& words, const std::string&) {
    if (words.size() != 1) return Answer::failure("tree takes nothing more");
    return Answer::success(_stage.tree().dump());
}

Answer Script::stored(const Words&, const std::string& key) {
    if (key.empty()) return Answer::failure("stored needs a KEY");
    if (!_stored) return Answer::failure("no settings store");
    std::string value;
    // A missing key answers a bare null, while a stored text is quoted as JSON, so a stored word
    // null can still be told apart.
    return Answer::success(_stored(key, value) ? pz::Json(value).dump() : "null");
}

Answer Script::opened(const Words& words, const std::string&) {
    if (words.size() != 1) return Answer::failure("opened takes nothing more");
    // _opened is a callback that may be unset, which is an error; a callback with nothing to
    // report gives an empty list instead.
    if (!_opened) return Answer::failure("no address handler");
    pz::Json::array addresses;
    for (const std::string& address : _opened())
        addresses.emplace_back(address);
    return Answer::success(pz::Json(std::move(addresses)).dump());
}

Answer Script::clock(const Words& words, const std::string&) {
    double seconds = 0;
    // "+3600" reads as a jump forward, as "-3600" does as one back.
    const bool plus = words.size() == 2 && words[1].size() > 1 && words[1][0] == '+';
    // The '+' is cut off because parseNumber refuses it; a lone "+" is kept whole and fails there.
    if (words.size() != 2 || !parseNumber(plus ? words[1].substr(1) : words[1], seconds) ||
        std::fabs(seconds) > kMaxClockJumpSeconds) {
        return Answer::failure("clock needs SECONDS to move the clock by, at most 400 days either way");
    }
    // As a player setting the device's clock: the game reads the new time from now on, and frames run on from it.
    engine::Clock::instance().jump(seconds);
    // The answer carries the time after the jump. No frame runs here, so the game first meets the
    // new time in a later command's frame.
    return Answer::success(pz::Json(pz::Json::object{{"time", engine::Clock::instance().nowSeconds()}}).dump());
}

Answer Script::stats(const Words& words, const std::string&) {
    if (words.size() != 1) return Answer::failure("stats takes nothing more");
    // Draws now, so that there is a count to report even when the script's frames are not drawn.
    const unsigned drawCalls = _stage.drawNow();
    return Answer::success(
        pz::Json(pz::Json::object{{"objects", engine::Ref::liveObjectCount()}, {"drawCalls", drawCalls}}).dump());
}

}  // namespace tembril::host
