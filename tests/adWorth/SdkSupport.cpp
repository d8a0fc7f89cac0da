// The SDK tests' JVM start and Java records, shared with this program.
#include "sdk/SdkTestSupport.cpp"
