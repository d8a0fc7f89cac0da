// The real host as a player's device: started headless (or in a window on an X display) on a script read from a
// pipe, asked one command at a time, and killed without warning when a test wants a crash.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "util/Json.h"

namespace tembril::test {

class HostSession {
public:
    /// Starts `tembril --headless --script - --data-dir <dataFolder>` with the extra arguments; with an X display
    /// (":101"), in a real window on it instead of headless. `environment` entries ("NAME=VALUE") are set for
    /// the child alone.
    HostSession(const std::string& dataFolder, const std::vector<std::string>& extra = {},
                const std::string& display = "", const std::vector<std::string>& environment = {});
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    /// Sends one command and returns its answer line ("" when the host has gone).
    std::string ask(const std::string& command);
    /// Sends one command without waiting for its answer, for a kill while it runs; false when the host has gone.
    bool send(const std::string& command);
    /// The JSON of an "ok <JSON>" answer; null for any other answer.
    pz::Json askJson(const std::string& command);
    /// The settings store's line-game record, parsed; null when missing.
    pz::Json savedGame();
    /// The host's process id; -1 once it has ended.
    pid_t pid() const { return _pid; }
    /// SIGKILL, then waits for the process.
    void kill9();
    /// Closes the script, so the host goes to the background and exits; its exit code.
    int finish();

private:
    pid_t _pid = -1;
    int _in = -1;
    int _out = -1;
    std::string _buffer;
};

}  // namespace tembril::test
