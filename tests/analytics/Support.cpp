// The SDK tests' JVM start and Java records, the user statistics tests' gateway fixture and the whole game's host
// session, shared with this program.
#include "sdk/SdkTestSupport.cpp"
#include "userStats/StatsFixture.cpp"
