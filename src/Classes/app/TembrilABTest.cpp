/// The A/B record: the start-up steps and the remote refresh of the play group.
#include "app/TembrilABTest.h"

#include "app/BuildSettings.h"
#include "app/RemoteConfig.h"
#include "engine/core/Clock.h"
#include "gemGame/rules/GameData.h"
#include "sdk/VorlundFile.h"

namespace {

// The mask keeps values 0 to 3, and 3 is drawn again so that 0, 1 and 2 stay equally likely. A raw
// 14 gives 2 and so group 3, while a raw 7 gives 3 and is redrawn.
constexpr unsigned kGroupBits = 3;
constexpr unsigned kRedraw = 3;
constexpr const char* kRemoteGroupKey = "userGroup";

/// 1, 2 or 3 with equal chances from the shared generator's two lowest bits.
int drawGroup() {
    unsigned value;
    do {
        value = engine::Seeds::instance().sharedEngine()() & kGroupBits;
    } while (value == kRedraw);
    return static_cast<int>(value) + 1;
}

}  // namespace

TembrilABTest g_TBTest;
SConst g_cst;

void TembrilABTest::initABTest() {
    GameData* data = GameData::SharedData();
    const int firstVersion = VorlundFile::getInstance()->getFirstVersionCode();
    // The flag limits the reset to one time, so a score earned after the check is not wiped by a
    // later start.
    if (data->bestScoreChecked == 0) {
        if (firstVersion < kBestScoreResetBelowVersion) data->bestScore = 0;
        data->bestScoreChecked = 1;
    }
    const BuildSettings& settings = BuildSettings::current();
    showScore2 = true;
    playGroup = settings.abGroup();
    jigsaw = settings.abJigsaw() != 0;
    rank = settings.abRank() != 0;
    rankHighScore = rank;
    g_cst.leaderboard = settings.get("ids.leaderboard");
    // A stored 0 means that no group has been drawn yet. Any other value is kept, so an install
    // draws once.
    if (data->playGroup != 0) return;
    data->playGroup = drawGroup();
    data->saveFile();
}

// Changes the running group and the stored one together. At the next start `initABTest` takes the
// running group from the build settings again.
void TembrilABTest::refreshUserGroupByFBRemoteConfig() {
    const int group = CP::remoteConfigGetInt(kRemoteGroupKey);
    if (group <= 0) return;
    GameData* data = GameData::SharedData();
    data->playGroup = group;
    playGroup = group;
    data->saveFile();
}

int TembrilABTest::unlockJigsaw() const {
    return GameData::SharedData()->jigsawUnlock;
}
