// The desktop host's entry: everything happens in the host's run.
#include "host/desktop/Host.h"

int main(int argc, char** argv) {
    return tembril::host::run(argc, argv);
}
