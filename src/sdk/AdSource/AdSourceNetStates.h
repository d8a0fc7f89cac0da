/// The request slots of install attribution: one state per kind of request, so that none is sent twice at
/// once. They live only for the run; what survives a restart are the store's finished flags.
#pragma once

#include <map>

#include "engine/core/Ref.h"

namespace adsource {

enum ADSOURCE_NET_TYPE : int {
    NET_GOOGLE_REFERRER_API = 0,
    NET_FACEBOOK_API = 1,
    NET_S2S = 2,
    NET_IGNORE_S2S = 3,
    NET_LOGS = 4,
    NET_GOOGLE_S2S_API = 5,
};

enum ADSOURCE_NET_STATE : int {
    NET_STATE_IDLE = 0,     ///< not sent in this run
    NET_STATE_DONE = 1,     ///< answered
    NET_STATE_SENDING = 2,  ///< in flight: a new send is refused
    NET_STATE_FAILED = 3,   ///< failed; may be sent again
};

class AdSourceNetStates : public engine::Ref {
public:
    static AdSourceNetStates* getInstance();

    /// True unless a request of the type is in flight.
    bool isNetNeedSend(ADSOURCE_NET_TYPE type) const;
    void onNetStateChanged(ADSOURCE_NET_TYPE type, ADSOURCE_NET_STATE state);
    ADSOURCE_NET_STATE getState(ADSOURCE_NET_TYPE type) const;

private:
    AdSourceNetStates();
    std::map<ADSOURCE_NET_TYPE, ADSOURCE_NET_STATE> _states;
};

}  // namespace adsource
