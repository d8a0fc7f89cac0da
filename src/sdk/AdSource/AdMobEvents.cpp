/// The conversion-event entry points: they note the versions at the call, wait for the advertising identifier
/// and then hand the event to the conversion client.
#include "sdk/AdSource/AdMobEvents.h"

#include "sdk/AdSource/IDFATool.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundUserData.h"

namespace {

/// Waits for the identifier, then sends the event with the versions of the moment of the call.
void sendWhenIdentified(const std::string& developerToken, const std::string& linkId, const AdMobRequestEvent& event,
                        AdMobEventCallback callback) {
    const std::string appVersion = std::to_string(VorlundUserData::getInstance()->getFirstAppVersion());
    const std::string osVersion = std::to_string(VorlundPlatform::getInstance()->getAndroidAPIVersion());
    IDFATool::getInstance()->getIdfa(
        [developerToken, linkId, event, callback, appVersion, osVersion](const std::string& identifier) {
            if (identifier.empty()) return;
            AdMobNetWork::getInstance(developerToken, linkId)
                ->SendAdMobEvent(event, appVersion, osVersion, identifier, callback);
        });
}

}  // namespace

void SendGoogleEvent(const std::string& developerToken, const std::string& linkId, AdMobEventCallback callback,
                     S2SEVENT_TYPE type) {
    sendWhenIdentified(developerToken, linkId, AdMobRequestEvent(type, nullptr), callback);
}

void SendFirstOpenEvent(const std::string& developerToken, const std::string& linkId, AdMobEventCallback callback) {
    sendWhenIdentified(developerToken, linkId, AdMobRequestEvent(S2SEVENT_FIRST_OPEN, nullptr), callback);
}

void SendGoogleEventInAppPurchase(const std::string& developerToken, const std::string& linkId,
                                  AdMobEventCallback callback, float value) {
    AdMobRequestEvent event(S2SEVENT_IN_APP_PURCHASE, nullptr);
    event.SetEventParam1Float(value);
    sendWhenIdentified(developerToken, linkId, event, callback);
}

void SendCustomEvent(const std::string& developerToken, const std::string& linkId, const std::string& eventName,
                     AdMobEventCallback callback) {
    sendWhenIdentified(developerToken, linkId, AdMobRequestEvent(S2SEVENT_CUSTOM, eventName.c_str()), callback);
}
