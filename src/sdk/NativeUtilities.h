/// Calls into the app's native-utilities Java class.
#pragma once

extern "C" {
/// Stores the value at that index of the Java side's list of spare ints; nothing happens when the Java method
/// cannot be found.
void setIntSpareListForIndex(int& index, int& value);
}
