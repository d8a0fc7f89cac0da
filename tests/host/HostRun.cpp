// Starting the host binary with pipes for its three standard streams.
#include "host/HostRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "support/TestEnvironment.h"

// Runs the host program as a child and gathers its output and exit code. runScript turns commands
// into input text and hands it to runHost, which builds the argument and environment lists, forks,
// and lets exchange move the data until both outputs have ended. The child is waited for after
// that, because one whose output nobody reads could block on a full pipe and never exit.
extern char** environ;

namespace tembril::test {
namespace {

/// Feeds `input` and drains both outputs together, so that neither side blocks on a full pipe.
void exchange(int in, int out, int err, const std::string& input, HostRun& run) {
    size_t written = 0;
    // With nothing to send, closing at once lets the child see the end of its input.
    if (input.empty()) {
        close(in);
        in = -1;
    }
    char buffer[65536];
    while (out >= 0 || err >= 0) {
        // Built anew on each pass from the current descriptors; poll skips negative ones, so a
        // closed stream drops out by being -1.
        pollfd fds[3] = {{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (in >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(in, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            if (n < 0 || written == input.size()) {
                close(in);
                in = -1;
            }
        }
        for (int i : {1, 2}) {
            int& fd = i == 1 ? out : err;
            // A pipe whose writer has gone may report POLLHUP without POLLIN; the read must still
            // happen, since its 0 is what closes the descriptor and ends the loop.
            if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fd);
                fd = -1;
            } else {
                (i == 1 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
            }
        }
    }
    if (in >= 0) close(in);
}

}  // namespace

std::vector<std::string> HostRun::lines() const {
    std::vector<std::string> result;
    std::istringstream stream(out);
    // A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a",
    // "" and "b".
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

HostRun runHost(const std::vector<std::string>& arguments, const std::string& input,
                const std::vector<std::string>& environment) {
    const std::string program = buildDir() + "tembril";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The given entries replace the inherited ones of the same names.
    auto overridden = [&](const char* entry) {
        for (const std::string& given : environment) {
            // The '=' is part of the comparison, so "HOME=/x" replaces HOME but leaves a variable
            // such as HOMEPAGE alone.
            const size_t length = given.find('=') + 1;
            if (std::strncmp(entry, given.c_str(), length) == 0) return true;
        }
        return false;
    };
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry) {
        if (!overridden(*entry)) envp.push_back(*entry);
    }
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    int in[2], out[2], err[2];
    HostRun run;
    // The copies made by dup2 do not inherit O_CLOEXEC, so the child keeps its three streams while
    // the original pipe ends close on execve.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached when execve fails; _exit leaves without running the test process's exit handlers
        // or flushing its copied buffers.
        _exit(127);
    }
    // The parent must drop its copies of the child's ends: while it held a write end, reading that
    // output would never come to an end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    exchange(in[1], out[0], err[0], input, run);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gets 128 plus the signal's number, so signal 9 reads as 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

HostRun runScript(const std::vector<std::string>& commands, const std::vector<std::string>& extra) {
    std::string input;
    for (const std::string& command : commands)
        input += command + "\n";
    std::vector<std::string> arguments{"--headless", "--script", "-", "--data-dir", dataDir() + "game"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runHost(arguments, input);
}

}  // namespace tembril::test
