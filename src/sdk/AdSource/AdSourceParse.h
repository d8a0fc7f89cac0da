/// Turns the texts the Java layer reports (store referrers and deferred deep links) into a channel label and
/// the fields of an install-source record. Pure functions; no unescaping is done anywhere.
#pragma once

#include <string>

namespace adsource {

/// "kelgame://" followed by the app-link host of the build settings.
std::string deepLinkPrefix();

/// The value after the first "name=" anywhere in the text, up to the next "&"; empty when there is none.
std::string readUrlParam(const std::string& text, const std::string& name);
/// The channel label of a referrer from the install broadcast; empty when no rule matches.
std::string parseGoogleReferrerBoradcast(const std::string& referrer);
/// The same for a referrer from the referrer API.
std::string parseGoogleReferrerApi(const std::string& referrer);
/// Fills record fields from a deep link in the app's scheme; any other text changes nothing. A price that is
/// not a finite float reads as 0.
void parseFacebookApiReferrer(const std::string& text, std::string& subChannelFrom, std::string& subChannelCreative,
                              std::string& country, float& price, std::string& campaignId, std::string& fbDeeplink);

/// The longest leading decimal number of a text as a float (0 when there is none, or when it is not finite).
float leadingFloat(const std::string& text);
/// The value narrowed to float; 0 when it is not finite as a float.
float finiteFloat(double value);
/// The text cut to at most `limit` bytes, moved back so that no UTF-8 character is split.
std::string cutAtCharacter(const std::string& text, size_t limit);

}  // namespace adsource
