/// Moving the process's standard output aside for answers.
#include "host/desktop/AnswerStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tembril::host {

AnswerStream::AnswerStream() : _stream(&_buffer) {
    // Text already buffered must leave through the real standard output before the descriptor is
    // pointed at standard error.
    std::fflush(stdout);
    _savedOut = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    _buffer.fd = _savedOut >= 0 ? _savedOut : STDOUT_FILENO;
    if (_savedOut >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
}

AnswerStream::~AnswerStream() {
    // Stray text still buffered goes to standard error; flushed after the restore, it would land
    // among the answers.
    std::fflush(stdout);
    if (_savedOut < 0) return;
    dup2(_savedOut, STDOUT_FILENO);
    close(_savedOut);
}

AnswerStream::Buffer::int_type AnswerStream::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

// Carries on after partial writes and interrupted calls. On any other failure it returns the bytes
// written so far, and a short count tells the stream of the error.
std::streamsize AnswerStream::Buffer::xsputn(const char* data, std::streamsize size) {
    std::streamsize done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

}  // namespace tembril::host
