/// The send throttle of the statistics uploads.
#include "userStats/ServerSendController.h"

#include "ad/AdUtils.h"
#include "sdk/VorlundFile.h"
#include "util/PzStr.h"

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kFreeDays = 3;         // days 0..2 after the first launch send freely
constexpr int kShortGapLastDay = 5;  // days 3..5 wait kShortGap
constexpr int kShortGap = 300;
constexpr int kLongGap = 600;

}  // namespace

ServerSendController* ServerSendController::getInstance() {
    static ServerSendController* instance = new ServerSendController();
    return instance;
}

ServerSendController::ServerSendController() {
    _lastSendSec[SERVER_TYPE_RETAINED] = 0;
    _lastSendSec[SERVER_TYPE_GT_USER] = 0;
    _firstLaunchSec = VorlundFile::getInstance()->getFirstLaunchSec();
    _firstLaunchDay = _firstLaunchSec / kSecondsPerDay;
}

bool ServerSendController::isSendCheckOk(SERVER_TYPE type) const {
    const auto found = _lastSendSec.find(type);
    const int last = found == _lastSendSec.end() ? 0 : found->second;
    return isSendCheckOk(last, _firstLaunchSec, _firstLaunchDay, getTime());
}

bool ServerSendController::isSendCheckOk(int lastSendSec, int, int firstLaunchDay, int nowSec) const {
    if (lastSendSec == 0) return true;
    const int days = nowSec / kSecondsPerDay - firstLaunchDay;
    // Wide, so that a clock far before the last send cannot wrap round.
    const long long gap = static_cast<long long>(nowSec) - lastSendSec;
    if (days >= kFreeDays && days <= kShortGapLastDay) return gap >= kShortGap;
    if (days > kShortGapLastDay) return gap >= kLongGap;
    return days >= 0;
}

void ServerSendController::onSendSuccess(SERVER_TYPE type) {
    _lastSendSec[type] = getTime();
}

void ServerSendController::resetAllOnPause() {
    if (ad::AdUtils::shared()->getAdShowing()) return;
    _lastSendSec[SERVER_TYPE_RETAINED] = 0;
    _lastSendSec[SERVER_TYPE_GT_USER] = 0;
}
