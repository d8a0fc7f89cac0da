/// Prop and purchase reports of the user statistics: each event is one record, and the records the server has
/// not accepted wait in a stored list per kind and go out again with the next record of that kind.
#include <set>

#include "adWorth/AdWorthEventDataUtils.h"
#include "engine/io/UserDefault.h"
#include "sdk/GameToolNet.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundUserData.h"
#include "userStats/GTDataProp.h"
#include "userStats/GTUser.h"

namespace gtuser2 {

namespace {

// Stored keys; the spellings must stay.
constexpr const char* kUnsentPropsKey = "user_data_gt_unsendList_prop_202";
constexpr const char* kUnsentPurchasesKey = "user_data_gt_unsendList_purchase_203";
constexpr int kRetries = 3;
constexpr int kDelaySeconds = 5;

std::vector<pz::Json> readList(const char* key) {
    return pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey(key)).array_items();
}

// An empty list is written as an empty text here, while _updateUnsendProps and
// _updateUnsendPurchases write whatever the dump of an empty list gives.
void writeList(const char* key, const std::vector<pz::Json>& records) {
    engine::UserDefault::getInstance()->setStringForKey(key, records.empty() ? "" : pz::Json(records).dump());
}

/// The server took the records: a JSON status of the number 1 without a time-out.
bool recordsAccepted(const std::string& reply) {
    // Both tests must pass. A status that is not a number counts as a refusal, and so does a
    // status of 1 whose data info reads "timeout"; settle then keeps the records for another send.
    const pz::Json json = pz::Json::parse(reply);
    const pz::Json& status = json["status"];
    if (!status.is_number() || status.number_value() != 1) return false;
    return json["data"]["info"].string_value() != "timeout";
}

/// Settles one reply against the stored list, record by record, so that replies of two sends in flight do not
/// undo each other: an accepted send removes the records it carried, a failed one puts back those missing.
void settle(const char* key, const std::vector<pz::Json>& sent, bool accepted) {
    // The list is read when the reply arrives, not when the send began, because another reply may
    // have changed it meanwhile. With 1 and 2 stored and 2 and 3 sent, acceptance leaves 1, and
    // failure leaves 1, 2 and 3.
    std::vector<pz::Json> stored = readList(key);
    // Records are matched by "ai" alone, so that number has to be unique among the records of one
    // kind.
    std::set<int> sentIndexes;
    for (const pz::Json& record : sent)
        sentIndexes.insert(record["ai"].int_value());
    if (accepted) {
        std::vector<pz::Json> kept;
        for (const pz::Json& record : stored)
            if (sentIndexes.count(record["ai"].int_value()) == 0) kept.push_back(record);
        writeList(key, kept);
        return;
    }
    std::set<int> storedIndexes;
    for (const pz::Json& record : stored)
        storedIndexes.insert(record["ai"].int_value());
    // The insert reports whether the index is new, so a record that is already stored is not added
    // twice. Those put back go to the end of the list.
    for (const pz::Json& record : sent)
        if (storedIndexes.insert(record["ai"].int_value()).second) stored.push_back(record);
    writeList(key, stored);
}

void sendRecords(int act, const std::string& packageName, const std::vector<pz::Json>& records, const char* key,
                 const char* sendLog, const char* replyLog) {
    const std::string text = pz::Json(pz::Json::object{{"pck", packageName}, {"props", pz::Json(records)}}).dump();
    VorlundTool::AdLog(sendLog, text.c_str());
    GameToolNet* net = GameToolNet::getInstance();
    // The callback holds its own copy of the records, since the caller's list is gone when the
    // reply comes. The key and the log text are captured as bare pointers, so callers must pass
    // string literals or other text that outlives the request.
    net->sendHttp(
        act, net->encrypt(text),
        [records, key, replyLog](const std::string& reply) {
            VorlundTool::AdLog(replyLog, reply.c_str());
            settle(key, records, recordsAccepted(reply));
        },
        kRetries, kDelaySeconds);
}

}  // namespace

std::vector<pz::Json> GTUser::_getUnsendProps() {
    return readList(kUnsentPropsKey);
}

std::vector<pz::Json> GTUser::_getUnsendPurchases() {
    return readList(kUnsentPurchasesKey);
}

// Replaces the whole stored list without merging; a caller that wants to keep waiting records has
// to read them first and pass them along.
void GTUser::_updateUnsendProps(const std::vector<pz::Json>& records) {
    engine::UserDefault::getInstance()->setStringForKey(kUnsentPropsKey, pz::Json(records).dump());
}

void GTUser::_updateUnsendPurchases(const std::vector<pz::Json>& records) {
    engine::UserDefault::getInstance()->setStringForKey(kUnsentPurchasesKey, pz::Json(records).dump());
}

void GTUser::_clearUnsendProps() {
    engine::UserDefault::getInstance()->setStringForKey(kUnsentPropsKey, "");
}

void GTUser::_clearUnsendPurchase() {
    engine::UserDefault::getInstance()->setStringForKey(kUnsentPurchasesKey, "");
}

// For a user outside the statistics the records are neither sent nor stored, because storing
// happens only in settle once a reply arrives. The record must exist, as its package name goes
// into the request.
void GTUser::_sendProps(const std::vector<pz::Json>& records) {
    if (!_isGTStatisticsUser()) return;
    sendRecords(NET_ACT_ITEM_COUNT, _user->packageName, records, kUnsentPropsKey, "GT2_更新道具数量: %s",
                "GT2_Response_更新道具数量: %s");
}

// Makes no check for a statistics user itself; purchase does that before calling.
void GTUser::sendPurchases(const std::vector<pz::Json>& records) {
    sendRecords(NET_ACT_PURCHASE, _user->packageName, records, kUnsentPurchasesKey, "GT2_内购: %s",
                "GT2_Response_内购: %s");
}

void GTUser::purchase(int pltid, int productId, float price, int level, const std::map<int, int>& props, int customInt1,
                      int customInt2) {
    // Logged ahead of the day lookup, so the platform hears of the purchase even when the lookup
    // fails and nothing is counted here.
    VorlundPlatform::getInstance()->logPurchaseEvent(price, "USD");
    if (!_loadCurrentDayIndex()) return;
    ad::AdWorthEventDataUtils::getInstance()->updatePurchaseIncreaseValue(price);
    GTDataUser& user = *_user;
    // Starting from the waiting records sends them again together with the new ones, older ones
    // first.
    std::vector<pz::Json> list = _getUnsendProps();
    std::vector<int> indexes;
    // Each prop of the purchase becomes a record of its own. Their indexes are collected so that
    // the purchase record created further down can refer to them.
    for (const auto& [propId, count] : props) {
        GTDataProp* record = GTDataProp::create(pltid, propId, count, {}, customInt1, customInt2, level, _dayIndex,
                                                user.totalPlaySeconds, user.firstLoginTime);
        list.emplace_back(record->toJson());
        indexes.push_back(record->autoIndex);
        user.props[propId] += count;
    }
    _today->loginGame();
    // Zero means that no paying level is known yet. The current level is taken, or the highest one
    // when the current is 0: with current 0 and highest 12 it becomes 12. If both are 0 it stays
    // unset and the next purchase tries again.
    if (user.firstPayLevel == 0) {
        VorlundUserData* userData = VorlundUserData::getInstance();
        const int current = userData->getCurLevel();
        user.firstPayLevel = current != 0 ? current : userData->getMaxLevel();
    }
    user.paySum += price;
    user.payCount += 1;
    _today->paySum += price;
    _today->payCount += 1;
    // Comes after the lifetime and day totals are raised, so that the saved record and the payload
    // include this purchase. It also runs for users outside the statistics, who leave at the next
    // check.
    _sendDataToServer();
    if (!_isGTStatisticsUser()) return;
    _sendProps(list);
    // Purchases wait in a list separate from the props, so each kind is settled by its own reply.
    std::vector<pz::Json> purchases = _getUnsendPurchases();
    GTDataPurchase* record = GTDataPurchase::create(pltid, productId, price, indexes, customInt1, customInt2, level,
                                                    _dayIndex, user.totalPlaySeconds, user.firstLoginTime);
    purchases.emplace_back(record->toJson());
    sendPurchases(purchases);
}

void GTUser::updatePropNum(int pltid, int propId, int count, int level, const std::map<int, int>& related,
                           int customInt1, int customInt2) {
    if (!_loadCurrentDayIndex()) return;
    GTDataUser& user = *_user;
    std::vector<pz::Json> list = _getUnsendProps();
    std::vector<int> indexes;
    // The related props come first because the main record needs their indexes. With related {3:
    // 2, 4: 1} the list gains three records, and the last one holds the indexes of the first two.
    for (const auto& [id, n] : related) {
        GTDataProp* record = GTDataProp::create(pltid, id, n, {}, customInt1, customInt2, level, _dayIndex,
                                                user.totalPlaySeconds, user.firstLoginTime);
        list.emplace_back(record->toJson());
        indexes.push_back(record->autoIndex);
    }
    GTDataProp* record = GTDataProp::create(pltid, propId, count, indexes, customInt1, customInt2, level, _dayIndex,
                                            user.totalPlaySeconds, user.firstLoginTime);
    list.emplace_back(record->toJson());
    _sendProps(list);
    _today->loginGame();
    // The totals are raised whether or not _sendProps sent anything, and before the upload, whose
    // payload carries the prop totals.
    user.props[propId] += count;
    for (const auto& [id, n] : related)
        user.props[id] += n;
    _sendDataToServer();
}

}  // namespace gtuser2
