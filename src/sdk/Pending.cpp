/// Bodies that the platform bridge replaces with its own: until it does, the Java side hears nothing of these.
#include "sdk/NativeUtilities.h"

extern "C" void setIntSpareListForIndex(int& /*index*/, int& /*value*/) {}
