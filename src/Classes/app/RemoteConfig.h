/// The remote configuration as the game reaches it: the Java layer's class, looked up on every call, and the
/// named events that class sends back.
#pragma once

#include <string>

namespace CP {

/// The Java class that holds the remote configuration.
inline constexpr const char* kRemoteConfigClass = "tembril/app/RemoteConfig";

void initFirebaseRemoteConfig();
/// The key's value; 0, 0.0 or an empty text when the Java method cannot be reached.
int remoteConfigGetInt(const std::string& key);
double remoteConfigGetDouble(const std::string& key);
std::string remoteConfigGetString(const std::string& key);

}  // namespace CP

/// Dispatches the engine custom event `name` with the parameter as a `std::string` payload, valid during the
/// dispatch. Listeners that expect another payload type read nothing.
void executeCppFunWithParam(const std::string& name, const std::string& param);
