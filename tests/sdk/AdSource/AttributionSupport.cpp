// The ad value tests' fixture (a loopback gateway behind every host, a fixed clock, frames that let requests
// finish, launches in child processes), shared with the attribution tests.
#include "adWorth/AdWorthFixture.cpp"
