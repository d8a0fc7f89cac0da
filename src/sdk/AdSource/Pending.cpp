/// Bodies that stand in until install attribution is built: no source is asked, the current install source is
/// whatever record the store holds, and the advertising identifier is whatever the Java side stored.
#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdMobEvents.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/AdSource/IDFATool.h"
#include "util/Json.h"

namespace adsource {

AdSourceUtils* AdSourceUtils::getInstance() {
    static AdSourceUtils* instance = new AdSourceUtils;  // kept for the whole run
    return instance;
}

void AdSourceUtils::requestAllSource() {}

namespace {

/// A member of the stored current install-source record; empty when there is none.
std::string currentSourceText(const char* member) {
    std::string error;
    const pz::Json record =
        pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey("asd213_z1", "{}"), error);
    return error.empty() ? record[member].string_value() : std::string();
}

}  // namespace

std::string AdSourceUtils::getCurrentChannel() {
    return currentSourceText("ch");
}

std::string AdSourceUtils::getCountryCode() {
    return currentSourceText("c");
}
std::string AdSourceUtils::getCurrentSubChannelFrom() {
    return "";
}
std::string AdSourceUtils::getCurrentSubChannelCreative() {
    return "";
}
std::string AdSourceUtils::getCurrentCountry() {
    return "";
}
float AdSourceUtils::getCurrentPrice() {
    return 0;
}

}  // namespace adsource

IDFATool* IDFATool::getInstance() {
    static IDFATool* instance = new IDFATool;  // kept for the whole run
    return instance;
}

std::string IDFATool::getIDFAForUnity() {
    return engine::UserDefault::getInstance()->getStringForKey(kIdentifierKey);
}

// App-conversion entry points: nothing is sent until the conversion client is built.
void SendGoogleEvent(const std::string&, const std::string&, AdMobEventCallback, S2SEVENT_TYPE) {}
void SendFirstOpenEvent(const std::string&, const std::string&, AdMobEventCallback) {}
void SendGoogleEventInAppPurchase(const std::string&, const std::string&, AdMobEventCallback, float) {}
void SendCustomEvent(const std::string&, const std::string&, const std::string&, AdMobEventCallback) {}
