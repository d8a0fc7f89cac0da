/// Keeps standard output for script answers alone. Anything else that writes to standard output in the process
/// (a library, the JVM's System.out) lands on standard error instead, so no stray text can break an answer line.
#pragma once

#include <ostream>
#include <streambuf>

namespace tembril::host {

class AnswerStream {
public:
    /// Takes standard output over; it is given back on destruction.
    AnswerStream();
    ~AnswerStream();
    AnswerStream(const AnswerStream&) = delete;
    AnswerStream& operator=(const AnswerStream&) = delete;

    std::ostream& stream() { return _stream; }

private:
    /// Writes straight to a file descriptor; flushing has nothing to hold back.
    class Buffer : public std::streambuf {
    public:
        int fd = -1;

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* data, std::streamsize size) override;
    };

    int _savedOut = -1;
    Buffer _buffer;
    std::ostream _stream;
};

}  // namespace tembril::host
