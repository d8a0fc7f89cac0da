/// Prompt state and country test of the consent prompt.
#include "sdk/Privacy/VorlundPrivacy.h"

#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "sdk/Privacy/VorlundPrivacyPromptLayer.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"

namespace {

// The member states of the European Union and Great Britain, upper case, compared exactly.
constexpr const char* kListedCountries[] = {"GB", "FR", "DE", "IT", "NL", "BE", "LU", "DK", "IE", "GR",
                                            "PT", "ES", "AT", "SE", "FI", "MT", "CY", "PL", "HU", "CZ",
                                            "SK", "SI", "EE", "LV", "LT", "RO", "BG", "HR"};
// These numbers go into the store as they are, so giving one a new meaning would misread what
// earlier runs saved.
constexpr int kCountryUnknown = -1;
constexpr int kCountryListed = 1;
constexpr int kCountryNotListed = 0;

constexpr float kGameScreenDelay = 2.0f;
constexpr const char* kGameScreenTimer = "GdprPrivacy";

bool isListed(const std::string& code) {
    for (const char* listed : kListedCountries)
        if (code == listed) return true;
    return false;
}

}  // namespace

// Nothing is remembered here: a call made while there is no controller is lost, not replayed once
// one appears.
void VorlundPrivacy::setBannerShown(bool shown) {
    ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerController();
    if (banner == nullptr) return;
    if (shown) {
        banner->_setShow();
    } else {
        banner->_setHide();
    }
}

VorlundPrivacy* VorlundPrivacy::getInstance() {
    // Never deleted, so the raw pointer that checkShowGDPRPrivacy hands to its timer stays valid.
    static VorlundPrivacy* const instance = new VorlundPrivacy();
    return instance;
}

void VorlundPrivacy::init(const std::string& privacyURL) {
    _privacyURL = privacyURL;
    // In the first run the banner waits until the prompt has been answered or was not needed.
    const bool firstRun = VorlundFile::getInstance()->isFirstLaunchGame();
    // Written in every run, not just the first: a stored kAccepted or an unanswered kPromptDue
    // goes back to kNoPrompt in the next one. showPrivacy reads this state, so init must come
    // before it.
    setPrivacyPromptState(firstRun ? kPromptDue : kNoPrompt);
    if (firstRun) setBannerShown(false);
}

bool VorlundPrivacy::showPrivacy() {
    // The country is looked up only when the prompt is due. In a first run the code "FR" shows the
    // prompt and returns true; "US" falls through, shows the banner that init hid and returns
    // false.
    if (getPrivacyPromptState() == kPromptDue && isEUCountry()) {
        VorlundPrivacyPromptLayer::Show();
        return true;
    }
    setBannerShown(true);
    return false;
}

bool VorlundPrivacy::isEUCountry() {
    VorlundFile* store = VorlundFile::getInstance();
    const int state = store->getIsEUCountryState();
    if (state != kCountryUnknown) return state == kCountryListed;
    const bool listed = isListed(VorlundPlatform::getInstance()->getCountryCode());
    // From here on the stored answer wins, even if the device's country changes later.
    store->setIsEUCountryState(listed ? kCountryListed : kCountryNotListed);
    return listed;
}

void VorlundPrivacy::setPrivacyPromptState(int state) {
    VorlundFile::getInstance()->setPrivacyPromptState(state);
}

int VorlundPrivacy::getPrivacyPromptState() {
    return VorlundFile::getInstance()->getPrivacyPromptState();
}

void checkShowGDPRPrivacy(const std::string& /*unused*/, const std::string& privacyURL) {
    VorlundPrivacy* privacy = VorlundPrivacy::getInstance();
    // Runs at once, so in a first run the banner is already hidden during the two seconds before
    // showPrivacy decides.
    privacy->init(privacyURL);
    engine::Director::getInstance()->getScheduler()->scheduleOnce([privacy](float) { privacy->showPrivacy(); }, privacy,
                                                                  kGameScreenDelay, kGameScreenTimer);
}
