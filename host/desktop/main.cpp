// The desktop host's entry: everything happens in the host's run.
#include "host/desktop/Host.h"

// Read only by AddressSanitizer builds. The JVM inside handles its own SEGV signals, and leak reports need the
// slow unwinder to name the modules that the JVM's suppressions match.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:fast_unwind_on_malloc=0";
}

int main(int argc, char** argv) {
    return tembril::host::run(argc, argv);
}
