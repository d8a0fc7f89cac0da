/// Bodies that stand in until install attribution is built: no source is asked, and the advertising identifier
/// is whatever the Java side stored.
#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/AdSource/IDFATool.h"

namespace adsource {

AdSourceUtils* AdSourceUtils::getInstance() {
    static AdSourceUtils* instance = new AdSourceUtils;  // kept for the whole run
    return instance;
}

void AdSourceUtils::requestAllSource() {}

}  // namespace adsource

IDFATool* IDFATool::getInstance() {
    static IDFATool* instance = new IDFATool;  // kept for the whole run
    return instance;
}

std::string IDFATool::getIDFAForUnity() {
    return engine::UserDefault::getInstance()->getStringForKey(kIdentifierKey);
}
