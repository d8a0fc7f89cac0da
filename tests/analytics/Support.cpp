// The SDK tests' JVM start and Java records, and the user statistics tests' gateway fixture, shared with this
// program.
#include "sdk/SdkTestSupport.cpp"
#include "userStats/StatsFixture.cpp"
