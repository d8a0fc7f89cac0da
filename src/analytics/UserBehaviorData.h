/// The user-behaviour counters of the current level and its three uploads: the user, out-of-game and
/// level-play reports. The uploads run only while the SDK's behaviour switch is on.
#pragma once

class UserBehaviorData {
public:
    static UserBehaviorData* getInstance();

    void resetCurShootStepNum();
    void setCurLevelStar(int stars);
    /// 0 playing, 1 won, 2 failed, 3 quit.
    void setCurGameState(int state);
    void resetCurAreaVer2();
    void setCurPlayLevelTimeSec(int seconds);

    void sendUserInfo();
    /// `atStart` is true at the SDK's start-up and false on the way out.
    void sendGameOutInfo(bool atStart);
    void sendPlayLevelInfo();
};
