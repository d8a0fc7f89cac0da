// What the analytics tests share: the analytics events that reached the Java layer, the level gateway's posts
// decoded, and direct access to the level-action table.
#pragma once

#include <string>
#include <vector>

#include "analytics/LevelActionStatistics.h"
#include "support/LoopbackGateway.h"
#include "util/Json.h"

namespace tembril::test {

/// The level gateway's path, for both its level and replay posts.
inline constexpr const char* kLevelGatewayPath = "/appfloor/selfpush/gameframe/www/wwwroot/gateway.php";

/// One analytics event as the Java layer received it.
struct SentEvent {
    std::string name;
    pz::Json params;
    std::string json;
};

/// The analytics events sent since the Java records were last cleared, oldest first.
std::vector<SentEvent> sentEvents();
/// Only those of one name.
std::vector<SentEvent> sentEvents(const std::string& name);

/// The JSON object of a level gateway post ("act=203&data=[...]&test=1"), or null when the body has another form.
pz::Json levelPostObject(const std::string& body, const std::string& start = "act=203&data=[");

/// Every row of level_action, oldest first; by default of this process's history.
std::vector<LevelAction> tableRows(const std::string& databasePath = LevelActionStatistics::databasePath());
/// Runs statements on "database.db" outside the history.
void runSql(const std::string& sql);

}  // namespace tembril::test
