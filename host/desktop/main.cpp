// The desktop host's entry: everything happens in the host's run.
#include "host/desktop/Host.h"

// Read only by AddressSanitizer builds: the JVM inside handles its own SEGV signals.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0";
}

int main(int argc, char** argv) {
    return tembril::host::run(argc, argv);
}
