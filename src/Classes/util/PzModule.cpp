/// The module switch.
#include "util/PzModule.h"

bool PzModule::setEnable(bool on) {
    // Stored before the hook runs, so enable() is already true inside enableInit.
    enableFlag = on;
    if (on) enableInit();
    return on;
}

bool PzModule::setEnable(int group) {
    return setEnable(group == groupId);
}
