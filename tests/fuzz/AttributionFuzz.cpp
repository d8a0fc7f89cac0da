// Fuzzes what install attribution reads from outside: store referrers, deferred deep links, the conversion
// endpoint's replies, campaign names and stored records. Nothing may crash, no price may be infinite, a
// shortened deep link must stay within its 100 bytes and never split a character of valid text, and a record
// must come back from its stored form unchanged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Ref.h"
#include "sdk/AdSource/AdMobNetWork.h"
#include "sdk/AdSource/AdSource.h"
#include "sdk/AdSource/AdSourceParse.h"
#include "util/Json.h"

namespace {

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = byte < 0x80         ? 1
                              : (byte >> 5) == 6  ? 2
                              : (byte >> 4) == 14 ? 3
                              : (byte >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

void checkResult(AdMobResponseEvent* result) {
    if (!std::isfinite(result->GetPrice())) fail("infinite conversion price", result->GetSubchannel());
}

void checkRecord(adsource::AdSource* record) {
    if (!std::isfinite(record->price)) fail("infinite record price", record->channel);
    const std::string shortened = record->getProcessedFbDeeplink();
    if (shortened.size() > 100) fail("deep link too long", shortened);
    if (validUtf8(record->fbDeeplink) && !validUtf8(shortened)) fail("deep link cut inside a character", shortened);
    adsource::AdSource* back = adsource::AdSource::create();
    back->initWithJsonObject(record->toJson().object_items());
    if (back->toJson().dump() != record->toJson().dump()) fail("record changed in its stored form", record->channel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Referrers and deep links, with the app's prefix in front too.
    for (const std::string& text : {input, adsource::deepLinkPrefix() + input}) {
        (void)adsource::parseGoogleReferrerBoradcast(text);
        std::string from, creative, country, campaign, deepLink;
        float price = 0;
        adsource::parseFacebookApiReferrer(text, from, creative, country, price, campaign, deepLink);
        adsource::AdSource* record = adsource::AdSource::create();
        record->init(adsource::FACEBOOK_API, "facebook", from, creative, country, price, campaign,
                     deepLink.empty() ? text : deepLink);
        checkRecord(record);
    }
    // Conversion replies, and the input as a campaign name.
    ParseS2SResponseBody(checkResult, true, 200, input);
    ParseS2SResponseBody(
        checkResult, true, 200,
        pz::Json(pz::Json::object{{"ad_events", pz::Json::array{pz::Json::object{{"campaign_name", input},
                                                                                 {"external_customer_id", 1e300}}}}})
            .dump());
    // Stored records.
    std::string error;
    const pz::Json stored = pz::Json::parse(input, error);
    if (error.empty() && stored.is_object()) {
        adsource::AdSource* record = adsource::AdSource::create();
        record->initWithJsonObject(stored.object_items());
        checkRecord(record);
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
