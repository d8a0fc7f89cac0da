/// The user-behaviour counters of the start screen, the current level and each shot, and their three uploads
/// to the maker's gateway: the user, out-of-game and level-play reports. The uploads run only while the SDK's
/// behaviour switch is on and the game level type is 6; the counters change either way.
#pragma once

#include <map>
#include <string>

#include "engine/core/Types.h"

class UserBehaviorData {
public:
    /// The only game level type whose behaviour is reported.
    static constexpr int kReportedLevelType = 6;

    static UserBehaviorData* getInstance();

    // The start screen.
    /// Keeps the first time given.
    void setStartButtonTimeMsec(int ms);
    int getSrartButtonTimeMsec() const { return _startButtonMs; }
    /// Counts only while the start button was not yet pressed.
    void addClickNumBeforeStartButton();
    int getClickNumBeforeStartButton() const { return _clicksBeforeStart; }
    /// Also notes the milliseconds since the toolbox's timer "ClickSkipAnimTime" started.
    void setSkipStartAnimPosition(int position);
    int getSkipStartAnimPosition() const { return _skipPosition; }
    void setSkipStartAnimTimeMsec(int ms) { _skipMs = ms; }
    int getSkipStartAnimTimeMsec() const { return _skipMs; }

    // The level and its shots.
    void resetCurShootStepNum() { _shootStep = 0; }
    void addCurShootStepNum() { ++_shootStep; }
    int getCurShootStepNum() const { return _shootStep; }
    void resetCurClickSwapNum() { _swapClicks = 0; }
    void addCurClickSwapNum() { ++_swapClicks; }
    int getCurClickSwapNum() const { return _swapClicks; }
    void resetCurShootCollisionNum() { _collisions = 0; }
    void setCurShootCollisionNum(int n) { _collisions = n; }
    int getCurShootCollisionNum() const { return _collisions; }
    void resetCurShootExplodeNum() { _explosions = 0; }
    void setCurShootExplodeNum(int n) { _explosions = n; }
    int getCurShootExplodeNum() const { return _explosions; }
    void resetCurShootDropNum() { _drops = 0; }
    void setCurShootDropNum(int n) { _drops = n; }
    int getCurShootDropNum() const { return _drops; }
    void resetCurContinueShootNum() { _continuous = 0; }
    void setCurContinueShootNum(int n) { _continuous = n; }
    int getCurContinueShootNum() const { return _continuous; }
    void resetCurShootScoreNum() { _shotScore = 0; }
    void setCurShootScoreNum(int n) { _shotScore = n; }
    int getCurShootScoreNum() const { return _shotScore; }
    void resetCurGameState() { _gameState = 0; }
    /// 0 playing, 1 won, 2 failed, 3 quit.
    void setCurGameState(int state) { _gameState = state; }
    int getCurGameState() const { return _gameState; }
    void setCurPlayLevelTimeSec(int seconds) { _levelSeconds = seconds; }
    int getCurPlayLevelTimeSec() const { return _levelSeconds; }
    void setCurLevelStar(int stars) { _stars = stars; }
    int getCurLevelStar() const { return _stars; }
    void setCurShootRiruroNum(int n) { _shotItems = n; }
    int getCurShootRiruroNum() const { return _shotItems; }
    void setCurRemainShootRiruroNum(int n) { _remainingItems = n; }
    int getCurRemainShootRiruroNum() const { return _remainingItems; }
    void setGameLevelType(int type) { _gameLevelType = type; }
    int getGameLevelType() const { return _gameLevelType; }
    void addCurMoveTimeMsecString(int ms);
    void resetCurMoveTimeMsecString() { _moveTimes.clear(); }
    std::string getCurMoveTimeMsecString() const { return _moveTimes; }
    /// The touched area: the minimum goes to (10000, 10000), the maximum to (0, 0).
    void resetCurAreaVer2();
    void setCurAreaVec2(const engine::Vec2& point);
    engine::Vec2 getCurAreaMinVec2() const { return _areaMin; }
    engine::Vec2 getCurAreaMaxVec2() const { return _areaMax; }
    /// Appends a shot record to the play's records, kept under level + play x 10000.
    void addLevelInfoForShootStep(int level, int play, const std::string& record);
    /// The play's records followed by "@".
    std::string getLevelInfoForShootStep(int level, int play);

    // The uploads.
    void sendUserInfo();
    /// `atStart` is true at the SDK's start-up and false on the way out.
    void sendGameOutInfo(bool atStart);
    void sendPlayLevelInfo();

private:
    UserBehaviorData() = default;
    bool allowed() const;
    int twoDayFlag();
    static void upload(int act, const std::string& json, bool acknowledgesDeviceInfo);

    bool _gameOutArmed = false;
    int _startButtonMs = -1;
    int _clicksBeforeStart = 0;
    int _skipPosition = 0;
    int _skipMs = 0;
    int _shootStep = 0;
    int _swapClicks = 0;
    int _collisions = 0;
    int _explosions = 0;
    int _drops = 0;
    int _continuous = 0;
    int _shotScore = 0;
    int _gameState = 0;
    int _levelSeconds = 0;
    int _stars = 0;
    int _shotItems = 0;
    int _remainingItems = 0;
    int _gameLevelType = kReportedLevelType;
    std::string _moveTimes;
    engine::Vec2 _areaMin{0, 0};
    engine::Vec2 _areaMax{0, 0};
    std::map<int, std::string> _shotRecords;
};
