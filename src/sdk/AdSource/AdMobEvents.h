/// The app-conversion events and their entry points: each returns at once and the event goes out once the
/// advertising identifier is known.
#pragma once

#include <string>

#include "sdk/AdSource/AdMobNetWork.h"

/// The kinds of an app-conversion event.
enum S2SEVENT_TYPE : int {
    S2SEVENT_NONE = 0,
    S2SEVENT_FIRST_OPEN = 1,
    S2SEVENT_IN_APP_PURCHASE = 2,
    S2SEVENT_VIEW_ITEM_LIST = 3,
    S2SEVENT_VIEW_ITEM = 4,
    S2SEVENT_ADD_TO_CART = 5,
    S2SEVENT_SESSION_START = 6,
    S2SEVENT_VIEW_SEARCH_RESULTS = 7,
    S2SEVENT_ECOMMERCE_PURCHASE = 8,
    S2SEVENT_CUSTOM = 9,
};

extern "C" {
void SendGoogleEvent(const std::string& developerToken, const std::string& linkId, AdMobEventCallback callback,
                     S2SEVENT_TYPE type);
void SendFirstOpenEvent(const std::string& developerToken, const std::string& linkId, AdMobEventCallback callback);
void SendGoogleEventInAppPurchase(const std::string& developerToken, const std::string& linkId,
                                  AdMobEventCallback callback, float value);
void SendCustomEvent(const std::string& developerToken, const std::string& linkId, const std::string& eventName,
                     AdMobEventCallback callback);
}
