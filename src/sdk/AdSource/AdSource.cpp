/// The install-source record: its priority and its stored JSON form.
#include "sdk/AdSource/AdSource.h"

#include "sdk/AdSource/AdSourceParse.h"

namespace adsource {

namespace {

// Stored keys; the spelling must stay.
constexpr const char* kFromType = "ft";
constexpr const char* kChannel = "ch";
constexpr const char* kSubChannelFrom = "scf";
constexpr const char* kSubChannelCreative = "scc";
constexpr const char* kCountry = "c";
constexpr const char* kPrice = "p";
constexpr const char* kCampaignId = "cmpid";
constexpr const char* kFbDeeplink = "fbdl";

constexpr const char* kFacebookChannel = "facebook";
// The same rank that getPriorityByFromType gives FACEBOOK_API; the two have to change together for
// such a referrer to keep ranking level with the deep link.
constexpr int kFacebookReferrerPriority = 3;

}  // namespace

// The record is already autoreleased on return, so code that needs it beyond the frame has to hold
// a reference of its own.
AdSource* AdSource::create() {
    auto* record = new AdSource;
    record->init();
    return static_cast<AdSource*>(record->autorelease());
}

// Sets only the source kind. The other fields rely on their member initialisers, so calling this
// on a filled record does not clear it.
bool AdSource::init() {
    fromType = NONE;
    return true;
}

void AdSource::init(AdSourceFromType fromType_, const std::string& channel_, const std::string& subChannelFrom_,
                    const std::string& subChannelCreative_, const std::string& country_, float price_,
                    const std::string& campaignId_, const std::string& fbDeeplink_) {
    fromType = fromType_;
    channel = channel_;
    subChannelFrom = subChannelFrom_;
    subChannelCreative = subChannelCreative_;
    country = country_;
    price = price_;
    campaignId = campaignId_;
    fbDeeplink = fbDeeplink_;
}

// The rank does not follow the enum's numeric order: FACEBOOK_API is 0 but ranks 3. NONE and
// values outside the enum fall to 0, below every real source.
int AdSource::getPriorityByFromType(AdSourceFromType fromType) {
    switch (fromType) {
        case FACEBOOK_API: return 3;
        case S2S: return 2;
        case RESERVED_2:
        case GOOGLE_REFERRER: return 1;
        case GOOGLE_S2S_API: return 4;
        default: return 0;
    }
}

// A GOOGLE_REFERRER record ranks 3 with channel "facebook" but 1 with "Facebook", since the
// comparison is case-sensitive.
int AdSource::getPriority() const {
    if (channel == kFacebookChannel && (fromType == RESERVED_2 || fromType == GOOGLE_REFERRER))
        return kFacebookReferrerPriority;
    return getPriorityByFromType(fromType);
}

// Writes every key even when its value is empty, which lets initWithJsonObject take a missing
// required key as a sign of damage.
pz::Json AdSource::toJson() const {
    return pz::Json::object{
        {kFromType, static_cast<int>(fromType)},
        {kChannel, channel},
        {kSubChannelFrom, subChannelFrom},
        {kSubChannelCreative, subChannelCreative},
        {kCountry, country},
        {kPrice, price},
        {kCampaignId, campaignId},
        {kFbDeeplink, fbDeeplink},
    };
}

// All required keys are checked before the first assignment, so a damaged object never leaves a
// half-filled record.
void AdSource::initWithJsonObject(const pz::Json::object& object) {
    if (object.empty()) return;
    // A record that lacks a key every stored record has is damaged: it stays fresh.
    for (const char* required : {kFromType, kChannel, kSubChannelFrom, kSubChannelCreative, kCountry, kPrice})
        if (object.find(required) == object.end()) return;
    const pz::Json record(object);
    // The number is not checked against the enum; an unlisted value such as 7 is kept and gets
    // priority 0.
    fromType = static_cast<AdSourceFromType>(record[kFromType].int_value());
    channel = record[kChannel].string_value();
    subChannelFrom = record[kSubChannelFrom].string_value();
    subChannelCreative = record[kSubChannelCreative].string_value();
    country = record[kCountry].string_value();
    price = finiteFloat(record[kPrice].number_value());
    // Without the key the field keeps its earlier value, which is empty in a fresh record.
    if (object.count(kCampaignId)) campaignId = record[kCampaignId].string_value();
    if (object.count(kFbDeeplink)) fbDeeplink = record[kFbDeeplink].string_value();
}

}  // namespace adsource
