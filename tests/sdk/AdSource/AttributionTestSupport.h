// What the attribution controller's tests share: device facts for the Java attribution class, frames until a
// condition holds, the app configuration with the conversion API on, and the JSON a gateway request carries.
#pragma once

#include <functional>
#include <string>

#include "support/LoopbackGateway.h"
#include "util/Json.h"

namespace tembril::test {

// Paths of the attribution requests.
inline constexpr const char* kServerPath = "/adtrack/www/wwwroot/gateway.php?act=114";
inline constexpr const char* kIgnorePath = "/adtrack/www/wwwroot/gateway.php?act=112";
inline constexpr const char* kSnapshotPath = "/remain/www/wwwroot/gateway.php?act=307";
inline constexpr const char* kTimePath = "/api/ip";
inline constexpr const char* kConversionPath = "/pagead/conversion/app/1.0";

/// Lets the Java layer write texts into the engine's settings store, as the host does.
void connectSettingsStore();
/// Sets a device fact of the Java layer.
void setFact(const std::string& name, const std::string& value);
/// Runs frames of no length until `done`, for at most a few seconds; whether it came true.
bool framesUntil(const std::function<bool()>& done);
/// Makes "app.txt" switch the conversion API on, with token "tok" and link id "lnk".
void useConversionApi();
/// What the server reads from a request's "&data=[...]" part: percent-decoded and parsed.
pz::Json payloadOf(const LoopbackGateway::Request& request);

}  // namespace tembril::test
