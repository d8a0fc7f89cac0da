/// Store referrers and deferred deep links as the Java layer reports them, turned into a channel label and
/// record fields; and the deep link shortened for analytics.
#include "sdk/AdSource/AdSourceParse.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/BuildSettings.h"
#include "sdk/AdSource/AdSource.h"
#include "util/PzStr.h"

namespace adsource {

namespace {

constexpr const char* kDeepLinkScheme = "kelgame://";
constexpr const char* kAppLinkHostKey = "link.appLinkHost";

// What a deep link is shortened to for analytics.
constexpr size_t kDeepLinkLimit = 100;
constexpr size_t kDeepLinkCut = 99;

// compare clamps the range to the text's length, so a text shorter than the prefix is simply
// unequal.
bool beginsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

/// Referrer rules after the utm_source and deep-link tests, in order: what the referrer holds, the label.
struct ContainsRule {
    const char* part;
    const char* label;
};
// The first matching row wins, so a referrer that holds several of these parts gets the label of
// the topmost one.
constexpr ContainsRule kContainsRules[] = {
    {"mat_click_id", "mat_click_id"},
    {"adsplayload=CAE", "adsplayload"},
    {"campaigntype=a&network=", "campaigntype=a"},
    {"pcampaignid=inline|youtubeads", "youtubeads"},
};

}  // namespace

std::string deepLinkPrefix() {
    return std::string(kDeepLinkScheme) + BuildSettings::current().get(kAppLinkHostKey);
}

// With name "pid", the text "a&pid=7&x=1" gives "7". The value is returned as it stands, escapes
// included.
std::string readUrlParam(const std::string& text, const std::string& name) {
    const std::string key = name + "=";
    const size_t at = text.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    const size_t end = text.find('&', start);
    // Without a further "&" the value runs to the end of the text. If "name=" ends the text, start
    // equals its size, which substr accepts and answers with an empty string.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The order decides the label: "utm_source=x&gclid=1" gives "x". An empty utm_source value does
// not count, and the later rules still get their turn.
std::string parseGoogleReferrerBoradcast(const std::string& referrer) {
    if (referrer.empty()) return "";
    if (std::string source = readUrlParam(referrer, "utm_source"); !source.empty()) return source;
    // This label is the channel that AdSource::getPriority compares with, so a changed spelling
    // would lower the rank of such referrers.
    if (beginsWith(referrer, deepLinkPrefix())) return "facebook";
    for (const ContainsRule& rule : kContainsRules)
        if (contains(referrer, rule.part)) return rule.label;
    // Tested at the beginning only, unlike the rules above, which match anywhere.
    if (beginsWith(referrer, "gclid")) return "gclid";
    return "";
}

std::string parseGoogleReferrerApi(const std::string& referrer) {
    return parseGoogleReferrerBoradcast(referrer);
}

// The test comes after the narrowing because a value such as 1e39 is finite as a double but
// becomes infinity as a float.
float finiteFloat(double value) {
    const float narrowed = static_cast<float>(value);
    return std::isfinite(narrowed) ? narrowed : 0.0f;
}

// Finds the end of the number by hand and gives only that stretch to strtod. " 1.5e+USD" yields
// 1.5, and "0x10" yields 0 because reading stops at the "x".
float leadingFloat(const std::string& text) {
    // Only the decimal form is read: the C library would also take hexadecimal, "inf" and "nan".
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const size_t start = at;
    // Moves the shared position over a run of digits and returns how many there were.
    const auto digits = [&] {
        const size_t from = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        return at - from;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers, while
    // a lone sign or point gives 0.
    if (mantissa == 0) return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const size_t mark = at++;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        // An "e" without digits after it is not an exponent: the position goes back to the mark so
        // that the number ends before it.
        if (digits() == 0) at = mark;
    }
    return finiteFloat(std::strtod(text.substr(start, at - start).c_str(), nullptr));
}

// Once the prefix matches, the first five outputs are overwritten, and a missing parameter becomes
// empty or 0. The prefix followed by "?pid=a&creative_name=b&ecpm=1.2" gives "a", "b" and price
// 1.2, with the whole text as fbDeeplink.
void parseFacebookApiReferrer(const std::string& text, std::string& subChannelFrom, std::string& subChannelCreative,
                              std::string& country, float& price, std::string& campaignId, std::string& fbDeeplink) {
    const std::string prefix = deepLinkPrefix();
    if (text.size() < prefix.size() || !beginsWith(text, prefix)) return;
    // Selects between two sets of parameter names: creative_name with ecpm, or video with price.
    const bool creativeLink = contains(text, "creative_name");
    subChannelFrom = readUrlParam(text, "pid");
    subChannelCreative = readUrlParam(text, creativeLink ? "creative_name" : "video");
    country = readUrlParam(text, "country");
    price = leadingFloat(readUrlParam(text, creativeLink ? "ecpm" : "price"));
    campaignId = readUrlParam(text, "campaign_id");
    // For the other kind of link the caller's value is left as it was.
    if (creativeLink) fbDeeplink = text;
}

std::string cutAtCharacter(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    // The text is longer than the limit here, so text[cut] exists. With "ab" plus a three-byte
    // character and limit 4, the cut moves from 4 to 2 and leaves "ab".
    size_t cut = limit;
    // A continuation byte (10xxxxxx) at the cut means the cut is inside a character: move back to its start.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

// Works on a copy and shortens in steps, each taken only while the link is still over 100 bytes,
// so a short link keeps all its parts. Parts that the record holds in fields of their own go
// before the blunt cut at the end.
std::string AdSource::getProcessedFbDeeplink() const {
    std::string link = fbDeeplink;
    // Looks at the untouched field, so the choice does not depend on what has been removed from
    // the copy.
    const bool creativeLink = contains(fbDeeplink, "creative_name");
    if (link.size() > kDeepLinkLimit) link = deleteSubString(link, deepLinkPrefix());
    if (link.size() > kDeepLinkLimit)
        link =
            deleteSubString(link, format(creativeLink ? "&creative_name=%s" : "&video=%s", subChannelCreative.c_str()));
    if (link.size() > kDeepLinkLimit) link = deleteSubString(link, format("pid=%s", subChannelFrom.c_str()));
    // A link of exactly 100 bytes is kept whole, while a longer one ends at 99 bytes or slightly
    // fewer if a character lies across the cut.
    if (link.size() > kDeepLinkLimit) link = cutAtCharacter(link, kDeepLinkCut);
    return link;
}

}  // namespace adsource
