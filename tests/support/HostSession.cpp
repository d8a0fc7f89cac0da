// The host session: a child process with two pipes, read line by line.
#include "support/HostSession.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/TestEnvironment.h"

namespace tembril::test {

HostSession::HostSession(const std::string& dataFolder, const std::vector<std::string>& extra,
                         const std::string& display, const std::vector<std::string>& environment) {
    int toChild[2];
    int fromChild[2];
    // After a failure here `_pid` and `_in` keep their -1, so `send` returns false, `ask` returns
    // an empty string and `finish` returns -1.
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    const std::string program = buildDir() + "tembril";
    std::vector<std::string> arguments{program, "--script", "-", "--data-dir", dataFolder};
    if (display.empty()) arguments.insert(arguments.begin() + 1, "--headless");
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    _pid = fork();
    if (_pid == 0) {
        for (const std::string& entry : environment) {
            // Splits at the first equals sign, so a value may contain more of them: "A=b=c" sets A
            // to "b=c". Entries without one are skipped.
            const size_t equals = entry.find('=');
            if (equals != std::string::npos)
                setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        if (!display.empty()) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // The host's log goes beside the device's data, for a look when a test fails.
        const std::string log = dataFolder + ".log";
        if (FILE* file = std::fopen(log.c_str(), "a")) dup2(fileno(file), STDERR_FILENO);
        // The child must drop its copy of the script's write end too, or it would never see the
        // end of the script when the parent closes its own.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // `_exit` skips the exit handlers and stdio buffers copied from the test process. `finish`
        // reports the 127 when the program could not be started.
        _exit(127);
    }
    // Once the parent's copy of the output's write end is closed, `read` returns 0 when the host
    // dies instead of blocking.
    close(toChild[0]);
    close(fromChild[1]);
    _in = toChild[1];
    _out = fromChild[0];
    // Writing to a host that has gone then fails in `send` instead of ending the test process. The
    // setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
}

HostSession::~HostSession() {
    if (_pid > 0) kill9();
}

bool HostSession::send(const std::string& command) {
    if (_in < 0) return false;
    const std::string line = command + "\n";
    return write(_in, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

std::string HostSession::ask(const std::string& command) {
    if (!send(command)) return {};
    for (;;) {
        // A read may bring part of a line or several lines, so the rest stays in `_buffer` for the
        // next call. Answers are matched to commands by order alone.
        const size_t end = _buffer.find('\n');
        if (end != std::string::npos) {
            std::string answer = _buffer.substr(0, end);
            _buffer.erase(0, end + 1);
            return answer;
        }
        char chunk[65536];
        const ssize_t n = read(_out, chunk, sizeof chunk);
        if (n <= 0) return {};
        _buffer.append(chunk, static_cast<size_t>(n));
    }
}

pz::Json HostSession::askJson(const std::string& command) {
    const std::string answer = ask(command);
    if (answer.rfind("ok ", 0) != 0) return nullptr;
    return pz::Json::parse(answer.substr(3));
}

pz::Json HostSession::savedGame() {
    // The answer is a JSON string whose text is itself JSON, hence the second parse.
    const pz::Json text = askJson("stored tbril_v1");
    return text.is_string() ? pz::Json::parse(text.string_value()) : pz::Json(nullptr);
}

void HostSession::kill9() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    // Waiting reaps the process and makes sure it is gone before a test starts another host on the
    // same data folder.
    waitpid(_pid, nullptr, 0);
    _pid = -1;
    for (int* fd : {&_in, &_out}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

int HostSession::finish() {
    if (_pid <= 0) return -1;
    // The host ends when its script does, so the pipe must close before the wait, or both sides
    // would wait for each other.
    close(_in);
    _in = -1;
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    close(_out);
    _out = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tembril::test
