/// Whether a return from the background deserves the resume ad.
#include "ad/AdConditionGameResume.h"

#include "sdk/Tool/VorlundTool.h"

namespace ad {
namespace {

const char* text(bool value) {
    return value ? "true" : "false";
}

}  // namespace

AdConditionGameResume* AdConditionGameResume::shared() {
    static AdConditionGameResume* instance = new AdConditionGameResume();  // kept for the whole run
    return instance;
}

AdConditionGameResume::AdConditionGameResume() {
    VorlundTool::AdLog("AdConditionGameResume");
}

void AdConditionGameResume::resumeBySdk() {
    VorlundTool::AdLog("SDK导致进入后台，返回时不弹广告");
    _userLeft = false;
}

void AdConditionGameResume::onResume() {
    VorlundTool::AdLog("进入前台，重置状态");
    _userLeft = true;
}

bool AdConditionGameResume::isResumeCanShow() const {
    VorlundTool::AdLog("后台返回广告条件:，本次是否用户进入后台【%s】，没有展示native广告【%s】", text(_userLeft),
                       text(!isNativeAdShowing));
    return _userLeft && !isNativeAdShowing;
}

}  // namespace ad
