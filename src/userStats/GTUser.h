/// The owner of the user statistics record and the only way game, ad and SDK code change it: uses, play time,
/// levels, ad placements, custom values, gems, props and purchases are counted on today's day record, and most
/// changes end in an upload attempt to the statistics gateway under the send throttle.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "userStats/GTDataUser.h"
#include "util/Json.h"

namespace gtuser2 {

class GTUser : public engine::Ref {
public:
    /// The single owner; it holds no record until `setup`.
    static GTUser* getInstance();

    // Set-up and life cycle.
    /// Creates the record from the saved one and restores the counters' state.
    void setup(int group);
    void onResume();
    void onPause();

    // Levels.
    void addStartLevel(int level);
    void addWinLevel(int level, int moves);
    void addFailLevel(int level);
    void addReplayLevel(int level);
    void addQuitLevel(int level);
    void setMaxLv(int level);

    // Ad placements; they save but never upload.
    void shouldDisplayPlacement(const std::string& name);
    void cancelDisplayPlacement(const std::string& name);
    void hasDisplayPlacement(const std::string& name, bool isHouseAd, const std::string& adKey);
    void clickPlacement(const std::string& name);
    void vorlundDisplayPlacement(const std::string& name);

    // Custom values.
    /// Custom int 1 to 5; another type changes nothing but still saves and uploads.
    void customInt(int type, int value);
    void setCustomInt3(int value);
    void setCustomInt4(int value);
    void setCustomInt5(int value);
    void customInt3add(int delta);
    void customInt4add(int delta);
    void customInt5add(int delta);
    /// Stores the value under the key in the lifetime record's custom-int table.
    void updateCustomIntDic(int key, int value);
    /// Stores the pairs whose value is not 0; uploads only when there were any.
    void updateCustomIntDic(const std::map<int, int>& values);

    // Gems and debug text.
    void userCostGem(int count);
    void userGotGem(int count);
    void userAlterGem(int delta);
    void dbgInfo(const std::string& text);
    void appendDbgInfo(const std::string& text);

    // Statistics users.
    bool _isGTStatisticsUser();
    /// Only entries added before `setup` take effect.
    void addStatisticsBlacklist(const std::string& deviceId);
    bool isInStatisticsBlacklist() const { return _blacklisted; }
    /// Probes the statistics gateway; the callback hears the reply or "NETWORK_FAIL".
    void neworkIsOk(const std::function<void(const std::string&)>& callback);

    // Props and purchases.
    void purchase(int pltid, int productId, float price, int level, const std::map<int, int>& props, int customInt1,
                  int customInt2);
    void updatePropNum(int pltid, int propId, int count, int level, const std::map<int, int>& related, int customInt1,
                       int customInt2);

    // Getters.
    int getUserTotalUseCount() const;
    int getUserTotalUseDays() const;
    float getUserTotalPaySum() const;
    int getUserTotalPayCount() const;
    int getUserTotalCostGems() const;
    int getUserTotalGotGems() const;
    bool isOneDayUserLoginAndPlay(int index) const;
    int getTodayGameTime();
    int getTotalGameTime();
    int getUserGroup() const;
    /// The lifetime record; null before `setup`.
    GTDataUser* getDataUser() const { return _user.get(); }
    /// The result of the last day lookup, also when out of range.
    int getDayIndex() const { return _dayIndex; }
    int getTodaySendCount() const { return _todaySendCount; }

    // Internal steps, open to tests.
    bool _loadCurrentDayIndex();
    void _checkOnResumeTimeCount();
    void _checkUserTimeAndCount();
    void _addGameTime(int seconds);
    void _addGameCount();
    int _getLevelSeconds();
    void _saveLastLevelInfo();
    void _saveTodaySendCount();
    void _initTodaySendCount();
    void _checkIsUpdatedOldUserSubmitCount();
    void _saveToFile();
    void _sendDataToServer();
    std::vector<int> _takeSendDayIndex() const;
    pz::Json _makeSendDaysData(const std::vector<int>& days) const;
    void _addSubmitCount(int dayIndex, const std::vector<int>& days);

    // Unsent prop and purchase records.
    std::vector<pz::Json> _getUnsendProps();
    std::vector<pz::Json> _getUnsendPurchases();
    void _updateUnsendProps(const std::vector<pz::Json>& records);
    void _updateUnsendPurchases(const std::vector<pz::Json>& records);
    void _clearUnsendProps();
    void _clearUnsendPurchase();
    void _sendProps(const std::vector<pz::Json>& records);

private:
    GTUser() = default;
    void levelEnd(int level, int state, int moves);
    void sendPurchases(const std::vector<pz::Json>& records);
    void onAcknowledged(const std::string& reply, int dayIndex, const std::vector<int>& days);

    engine::RefPtr<GTDataUser> _user;
    int _lastStartLevel = -1;
    int _lastEndState = 0;
    int _lastThirdValue = 0;
    std::string _pendingText;
    std::string _acknowledgedText;
    int _lastAcknowledgedSec = 0;
    int _todaySendCount = 0;
    std::vector<std::string> _blacklist;
    bool _blacklisted = false;
    int _lastPauseSec = 0;
    int _lastTimeCheckSec = 0;
    int64_t _levelStartMs = -1;
    int64_t _pauseStartMs = -1;
    int64_t _pausedInLevelMs = 0;
    GTDataDay* _today = nullptr;  // held by the record's day table
    int _dayIndex = 0;
};

}  // namespace gtuser2

/// The user record, set by the game's start-up before any level runs; null before that.
extern gtuser2::GTUser* g_gt2;
