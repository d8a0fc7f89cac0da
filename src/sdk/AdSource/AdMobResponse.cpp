/// The conversion endpoint's answer turned into one attribution result, with the campaign names whose shape
/// carries a country and a price.
#include <cinttypes>

#include "engine/net/HttpResponse.h"
#include "sdk/AdSource/AdMobNetWork.h"
#include "sdk/AdSource/AdSourceParse.h"
#include "util/Json.h"
#include "util/PzStr.h"

namespace {

// Every attributed result below carries this channel, whether or not its campaign name is a priced
// one.
constexpr const char* kAttributedChannel = "GoogleS2S";
constexpr long kHttpOk = 200;

// The pieces of a priced campaign name: 8 on "_", 3 on "@", 3 on "&".
constexpr size_t kUnderscorePieces = 8;
// Empty pieces are not counted, so leading, trailing or doubled separators do not change these
// totals.
constexpr size_t kAtPieces = 3;
constexpr size_t kAmpersandPieces = 3;

// One row of the lookup table. The name is the search key and the code is the answer, the reverse
// of the column order.
struct CountryName {
    const char* code;
    const char* name;
};
// The table is searched from the top and the first equal name wins, so the order matters where a
// name occurs twice: 捷克 stands under CS and CZ and gives "CS". The names are compared with text
// from the server byte for byte, so changing a spelling here stops the matching campaigns from
// getting their country.
constexpr CountryName kCountries[] = {
    {"AD", "安道尔共和国"},
    {"AE", "阿拉伯联合酋长国"},
    {"AF", "阿富汗"},
    {"AG", "安提瓜和巴布达"},
    {"AI", "安圭拉岛"},
    {"AL", "阿尔巴尼亚"},
    {"AM", "亚美尼亚"},
    {"AO", "安哥拉"},
    {"AR", "阿根廷"},
    {"AT", "奥地利"},
    {"AU", "澳大利亚"},
    {"AZ", "阿塞拜疆"},
    {"BB", "巴巴多斯"},
    {"BD", "孟加拉国"},
    {"BE", "比利时"},
    {"BF", "布基纳法索"},
    {"BG", "保加利亚"},
    {"BH", "巴林"},
    {"BI", "布隆迪"},
    {"BJ", "贝宁"},
    {"BL", "巴勒斯坦"},
    {"BM", "百慕大群岛"},
    {"BN", "文莱"},
    {"BO", "玻利维亚"},
    {"BR", "巴西"},
    {"BS", "巴哈马"},
    {"BW", "博茨瓦纳"},
    {"BY", "白俄罗斯"},
    {"BZ", "伯利兹"},
    {"CA", "加拿大"},
    {"CF", "中非共和国"},
    {"CG", "刚果"},
    {"CH", "瑞士"},
    {"CK", "库克群岛"},
    {"CL", "智利"},
    {"CM", "喀麦隆"},
    {"CN", "中国"},
    {"CO", "哥伦比亚"},
    {"CR", "哥斯达黎加"},
    {"CS", "捷克"},
    {"CU", "古巴"},
    {"CY", "塞浦路斯"},
    {"CZ", "捷克"},
    {"DE", "德国"},
    {"DJ", "吉布提"},
    {"DK", "丹麦"},
    {"DO", "多米尼加共和国"},
    {"DZ", "阿尔及利亚"},
    {"EC", "厄瓜多尔"},
    {"EE", "爱沙尼亚"},
    {"EG", "埃及"},
    {"ES", "西班牙"},
    {"ET", "埃塞俄比亚"},
    {"FI", "芬兰"},
    {"FJ", "斐济"},
    {"FR", "法国"},
    {"GA", "加蓬"},
    {"GB", "英国"},
    {"GD", "格林纳达"},
    {"GE", "格鲁吉亚"},
    {"GF", "法属圭亚那"},
    {"GH", "加纳"},
    {"GI", "直布罗陀"},
    {"GM", "冈比亚"},
    {"GN", "几内亚"},
    {"GR", "希腊"},
    {"GT", "危地马拉"},
    {"GU", "关岛"},
    {"GY", "圭亚那"},
    {"HK", "香港特别行政区"},
    {"HN", "洪都拉斯"},
    {"HT", "海地"},
    {"HU", "匈牙利"},
    {"ID", "印度尼西亚"},
    {"IE", "爱尔兰"},
    {"IL", "以色列"},
    {"IN", "印度"},
    {"IQ", "伊拉克"},
    {"IR", "伊朗"},
    {"IS", "冰岛"},
    {"IT", "意大利"},
    {"JM", "牙买加"},
    {"JO", "约旦"},
    {"JP", "日本"},
    {"KE", "肯尼亚"},
    {"KG", "吉尔吉斯坦"},
    {"KH", "柬埔寨"},
    {"KP", "朝鲜"},
    {"KR", "韩国"},
    {"KT", "科特迪瓦共和国"},
    {"KW", "科威特"},
    {"KZ", "哈萨克斯坦"},
    {"LA", "老挝"},
    {"LB", "黎巴嫩"},
    {"LC", "圣卢西亚"},
    {"LI", "列支敦士登"},
    {"LK", "斯里兰卡"},
    {"LR", "利比里亚"},
    {"LS", "莱索托"},
    {"LT", "立陶宛"},
    {"LU", "卢森堡"},
    {"LV", "拉脱维亚"},
    {"LY", "利比亚"},
    {"MA", "摩洛哥"},
    {"MC", "摩纳哥"},
    {"MD", "摩尔多瓦"},
    {"MG", "马达加斯加"},
    {"ML", "马里"},
    {"MM", "缅甸"},
    {"MN", "蒙古"},
    {"MO", "澳门"},
    {"MS", "蒙特塞拉特岛"},
    {"MT", "马耳他"},
    {"MU", "毛里求斯"},
    {"MV", "马尔代夫"},
    {"MW", "马拉维"},
    {"MX", "墨西哥"},
    {"MY", "马来西亚"},
    {"MZ", "莫桑比克"},
    {"NA", "纳米比亚"},
    {"NE", "尼日尔"},
    {"NG", "尼日利亚"},
    {"NI", "尼加拉瓜"},
    {"NL", "荷兰"},
    {"NO", "挪威"},
    {"NP", "尼泊尔"},
    {"NR", "瑙鲁"},
    {"NZ", "新西兰"},
    {"OM", "阿曼"},
    {"PA", "巴拿马"},
    {"PE", "秘鲁"},
    {"PG", "巴布亚新几内亚"},
    {"PH", "菲律宾"},
    {"PK", "巴基斯坦"},
    {"PL", "波兰"},
    {"PR", "波多黎各"},
    {"PT", "葡萄牙"},
    {"PY", "巴拉圭"},
    {"QA", "卡塔尔"},
    {"RO", "罗马尼亚"},
    {"RU", "俄罗斯"},
    {"SA", "沙特阿拉伯"},
    {"SB", "所罗门群岛"},
    {"SC", "塞舌尔"},
    {"SD", "苏丹"},
    {"SE", "瑞典"},
    {"SG", "新加坡"},
    {"SI", "斯洛文尼亚"},
    {"SK", "斯洛伐克"},
    {"SL", "塞拉利昂"},
    {"SM", "圣马力诺"},
    {"SN", "塞内加尔"},
    {"SO", "索马里"},
    {"SR", "苏里南"},
    {"ST", "圣多美和普林西比"},
    {"SV", "萨尔瓦多"},
    {"SY", "叙利亚"},
    {"SZ", "斯威士兰"},
    {"TD", "乍得"},
    {"TG", "多哥"},
    {"TH", "泰国"},
    {"TJ", "塔吉克斯坦"},
    {"TM", "土库曼斯坦"},
    {"TN", "突尼斯"},
    {"TO", "汤加"},
    {"TR", "土耳其"},
    {"TT", "特立尼达和多巴哥"},
    {"TW", "台湾"},
    {"TZ", "坦桑尼亚"},
    {"UA", "乌克兰"},
    {"UG", "乌干达"},
    {"US", "美国"},
    {"UY", "乌拉圭"},
    {"UZ", "乌兹别克斯坦"},
    {"VC", "圣文森特岛"},
    {"VE", "委内瑞拉"},
    {"VN", "越南"},
    {"YE", "也门"},
    {"YU", "南斯拉夫"},
    {"ZA", "南非"},
    {"ZM", "赞比亚"},
    {"ZR", "扎伊尔"},
    {"ZW", "津巴布韦"},
};

/// The pieces between the separators, empty ones dropped.
std::vector<std::string> nonEmptyPieces(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // An empty text or a separator at the very end gives one last pass with end equal to start,
    // which adds nothing.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        // Steps over the separator. After the last piece end is text.size(), so start becomes size
        // + 1 and the loop ends.
        start = end + 1;
    }
    return pieces;
}

// Exact match only. An unknown name gives an empty code, which the caller does not treat as a
// failure.
std::string countryOfName(const std::string& name) {
    for (const CountryName& country : kCountries)
        if (name == country.name) return country.code;
    return "";
}

// The callback gets the address of an event on the caller's stack, so the pointer and the texts
// behind it are good only until the callback returns. A null callback drops the result.
void deliver(AdMobEventCallback callback, AdMobResponseEvent& result) {
    if (callback) callback(&result);
}

// An error event carries no channel, campaign, material or country and a price of 0; the message
// is set after construction because the constructor takes none.
void deliverError(AdMobEventCallback callback, const std::string& message) {
    AdMobResponseEvent result(nullptr, nullptr, nullptr, nullptr, 0, S2SRESULT_ERROR);
    result.SetErrorMsg(message);
    deliver(callback, result);
}

}  // namespace

bool parsePricedCampaignName(const std::string& name, std::string& country, float& price) {
    const std::vector<std::string> underscored = nonEmptyPieces(name, '_');
    const std::vector<std::string> atPieces = nonEmptyPieces(name, '@');
    const std::vector<std::string> ampersandPieces = nonEmptyPieces(name, '&');
    if (underscored.size() != kUnderscorePieces || atPieces.size() != kAtPieces ||
        ampersandPieces.size() != kAmpersandPieces)
        return false;
    // The first piece begins with one byte of its own before the country's name.
    country = countryOfName(underscored[0].substr(1));
    // The middle pieces are the two factors, and text after their leading number is ignored.
    // Multiplying in double keeps an oversized product finite until finiteFloat narrows it: 1e30 *
    // 1e30 is 1e60, which does not fit a float and becomes 0.
    price = adsource::finiteFloat(static_cast<double>(adsource::leadingFloat(atPieces[1])) *
                                  adsource::leadingFloat(ampersandPieces[1]));
    // True speaks only for the shape: the country may still be empty and the price 0.
    return true;
}

// Runs the checks from the outside in: transport, JSON, event list, first event, campaign name.
// Each path ends in exactly one deliver call, so a callback that is set hears once per answer. The
// bracketed number in the message tells which check stopped it.
void ParseS2SResponseBody(AdMobEventCallback callback, bool replied, long status, const std::string& body) {
    if (!replied || status != kHttpOk) return deliverError(callback, "[err 4]:" + body);
    std::string error;
    const pz::Json reply = pz::Json::parse(body, error);
    if (!error.empty()) return deliverError(callback, "[err 3]: no Response data");
    const pz::Json& events = reply["ad_events"];
    if (!events.is_array()) return deliverError(callback, "[err 7]:" + body);
    // An empty list counts as "not attributed" only if the server reports no errors and
    // "attributed" is a real boolean false. If it is true, missing or of another type, the answer
    // is contradictory or incomplete and goes out as err 6.
    if (events.array_items().empty()) {
        const pz::Json& attributed = reply["attributed"];
        if (reply["errors"].array_items().empty() && attributed.is_bool() && !attributed.bool_value()) {
            AdMobResponseEvent result(nullptr, nullptr, nullptr, nullptr, 0, S2SRESULT_NOT_ATTRIBUTED);
            return deliver(callback, result);
        }
        return deliverError(callback, "[err 6]:" + body);
    }
    // Only the first event is used; later ones are ignored. The index is typed as size_t because a
    // plain 0 is also a null pointer constant and could be taken for a text key.
    const pz::Json& first = events[size_t{0}];
    if (!first.is_object()) return deliverError(callback, "[err 1]:" + body);
    // Kept as a local string because the event below is built from its c_str(), which has to stay
    // valid until the callback has returned.
    const std::string campaign = first["campaign_name"].string_value();
    if (campaign.empty()) return deliverError(callback, "[err 2]:");
    std::string country;
    float price = 0;
    if (parsePricedCampaignName(campaign, country, price)) {
        // The id is cut to 64 bits with saturation; a price that is not finite reads as 0.
        const std::string material = format("%" PRId64, first["external_customer_id"].int64_value());
        AdMobResponseEvent result(kAttributedChannel, campaign.c_str(), material.c_str(), country.c_str(), price,
                                  S2SRESULT_ATTRIBUTED);
        return deliver(callback, result);
    }
    // A campaign name of any other shape is still an attribution; it only lacks material, country
    // and price.
    AdMobResponseEvent result(kAttributedChannel, campaign.c_str(), nullptr, nullptr, 0, S2SRESULT_ATTRIBUTED);
    deliver(callback, result);
}

// A missing response takes the same path as a failed request, so the callback receives "[err 4]:"
// with an empty body.
void ParseS2SResponse(AdMobEventCallback callback, engine::net::HttpResponse* response) {
    if (!response) return ParseS2SResponseBody(callback, false, 0, "");
    ParseS2SResponseBody(callback, response->isSucceed(), response->getResponseCode(),
                         response->getResponseDataString());
}
