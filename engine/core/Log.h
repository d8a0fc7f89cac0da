/// The engine's log: one line to standard error, printf-style. Never used for secrets.
#pragma once

namespace engine {

/// Writes one line (a newline is added) to standard error.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
