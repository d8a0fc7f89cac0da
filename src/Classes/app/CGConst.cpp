/// The shared constants record, made on first use.
#include "app/CGConst.h"

CGConst* g_const = nullptr;

CGConst* CGConst::instance() {
    static CGConst constants;
    return &constants;
}
