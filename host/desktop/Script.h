/// Scripted runs: commands read a line at a time, each answered by one flushed line on standard output — `ok`,
/// `ok JSON` or `error WHY`. Time is virtual: frames of exactly 1/60 s run only when a command asks for them.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace tembril::host {

class Stage;

/// A command's answer.
struct Answer {
    bool ok = true;
    std::string text;  ///< JSON after `ok`, or why after `error`.

    static Answer success(std::string json = {}) { return {true, std::move(json)}; }
    static Answer failure(std::string why) { return {false, std::move(why)}; }
};

class Script {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    /// How much game time `until` waits for its node.
    static constexpr double kUntilLimitSeconds = 30;
    /// The moves a `drag` is spread over.
    static constexpr int kDragSteps = 8;

    /// `drawFrames`: whether every frame is drawn (a window) or only when a command needs the picture.
    Script(Stage& stage, bool drawFrames);

    /// Runs every command of `input`, answering on `output`; at the end of input the game goes to the
    /// background. Returns whether every command succeeded.
    bool run(std::istream& input, std::ostream& output);

    /// One command line, without its answer being written.
    Answer execute(const std::string& line);

    /// Entries of the settings store, for `stored`; the host supplies the store.
    using StoredReader = std::function<bool(const std::string& key, std::string& value)>;
    void setStoredReader(StoredReader reader) { _stored = std::move(reader); }
    /// Every address the game asked to open and the host accepted, for `opened`; the host supplies them.
    using OpenedReader = std::function<std::vector<std::string>()>;
    void setOpenedReader(OpenedReader reader) { _opened = std::move(reader); }

private:
    using Words = std::vector<std::string>;
    using Handler = Answer (Script::*)(const Words& words, const std::string& rest);

    void runFrames(int count);
    Answer wait(const Words& words, const std::string& rest);
    Answer until(const Words& words, const std::string& rest);
    Answer tap(const Words& words, const std::string& rest);
    Answer drag(const Words& words, const std::string& rest);
    Answer down(const Words& words, const std::string& rest);
    Answer move(const Words& words, const std::string& rest);
    Answer up(const Words& words, const std::string& rest);
    Answer background(const Words& words, const std::string& rest);
    Answer foreground(const Words& words, const std::string& rest);
    Answer screenshot(const Words& words, const std::string& rest);
    Answer tree(const Words& words, const std::string& rest);
    Answer stored(const Words& words, const std::string& rest);
    Answer opened(const Words& words, const std::string& rest);
    Answer stats(const Words& words, const std::string& rest);
    Answer clock(const Words& words, const std::string& rest);
    Answer fingers(int phase, const Words& words);
    /// One finger down at `from`, moved in `steps` frames to `to`, and up.
    Answer stroke(float fromX, float fromY, float toX, float toY, int steps);

    static const std::map<std::string, Handler>& handlers();

    Stage& _stage;
    bool _drawFrames;
    StoredReader _stored;
    OpenedReader _opened;
};

}  // namespace tembril::host
