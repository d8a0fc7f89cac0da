/// The in-memory request slots of install attribution.
#include "sdk/AdSource/AdSourceNetStates.h"

namespace adsource {

AdSourceNetStates* AdSourceNetStates::getInstance() {
    static AdSourceNetStates* instance = new AdSourceNetStates;  // kept for the whole run
    return instance;
}

AdSourceNetStates::AdSourceNetStates() {
    for (ADSOURCE_NET_TYPE type :
         {NET_GOOGLE_REFERRER_API, NET_FACEBOOK_API, NET_S2S, NET_IGNORE_S2S, NET_LOGS, NET_GOOGLE_S2S_API})
        _states[type] = NET_STATE_IDLE;
}

// Only a request in flight blocks. A type already answered passes too, so this is no test for
// finished work.
bool AdSourceNetStates::isNetNeedSend(ADSOURCE_NET_TYPE type) const {
    return getState(type) != NET_STATE_SENDING;
}

// Accepts any transition. A type set to SENDING stays blocked until the caller reports another
// state.
void AdSourceNetStates::onNetStateChanged(ADSOURCE_NET_TYPE type, ADSOURCE_NET_STATE state) {
    _states[type] = state;
}

// Uses find because operator[] would insert and is not available in a const method.
ADSOURCE_NET_STATE AdSourceNetStates::getState(ADSOURCE_NET_TYPE type) const {
    const auto found = _states.find(type);
    return found == _states.end() ? NET_STATE_IDLE : found->second;
}

}  // namespace adsource
