/// One install-source record: where an install came from as one attribution source reported it, with the
/// priority rule between sources and the JSON form it is stored in.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace adsource {

/// Which kind of source produced a record. The values are stored, so they must stay.
enum AdSourceFromType : int {
    FACEBOOK_API = 0,     ///< the platform's deferred deep link
    S2S = 1,              ///< the maker's server-to-server attribution
    RESERVED_2 = 2,       ///< never produced; its empty record is still read for the log upload
    GOOGLE_REFERRER = 3,  ///< the store install referrer (referrer API or install broadcast)
    GOOGLE_S2S_API = 4,   ///< the app-conversion API's attribution of the first open
    NONE = 99,
};

class AdSource : public engine::Ref {
public:
    /// A fresh record (from type NONE, empty texts, price 0), released at the end of the frame.
    static AdSource* create();

    /// The create step: from type NONE. Always true.
    bool init();
    void init(AdSourceFromType fromType, const std::string& channel, const std::string& subChannelFrom,
              const std::string& subChannelCreative, const std::string& country, float price,
              const std::string& campaignId, const std::string& fbDeeplink);

    /// 3 deep link, 2 server, 1 reserved and referrer, 4 app-conversion API, 0 any other value.
    static int getPriorityByFromType(AdSourceFromType fromType);
    /// A referrer (or reserved) record whose channel is exactly "facebook" ranks with the deep link.
    int getPriority() const;

    /// The eight stored keys.
    pz::Json toJson() const;
    /// Nothing for an empty object. An object that lacks one of the six required keys leaves the record
    /// fresh; "cmpid" and "fbdl" are read only when present.
    void initWithJsonObject(const pz::Json::object& object);

    /// The deep link cut to at most 100 bytes for analytics, never inside a UTF-8 character.
    std::string getProcessedFbDeeplink() const;

    AdSourceFromType fromType = NONE;
    std::string channel;
    std::string subChannelFrom;
    std::string subChannelCreative;
    std::string country;
    std::string campaignId;
    float price = 0;
    std::string fbDeeplink;
};

}  // namespace adsource
