/// Bodies that the platform bridge replaces with its own: until it does, the Java side hears nothing of these.
#include "sdk/NativeUtilities.h"

#include "engine/core/Log.h"

extern "C" void setIntSpareListForIndex(int& /*index*/, int& /*value*/) {}

// Until the SDK's store reaches the Java side, no sampling state has ever been set.
#include "sdk/VorlundFile.h"

VorlundFile::VorlundFile() = default;

VorlundFile* VorlundFile::getInstance() {
    static VorlundFile* const store = new VorlundFile();
    return store;
}

int VorlundFile::getGTStatisticsUserState() {
    if (!_stateRead) _stateRead = true;
    return _state;
}

void goRating() {
    engine::log("goRating");
}

void sendMail(const std::string&, const std::string& subject, const std::string&) {
    engine::log("sendMail: %s", subject.c_str());
}

std::string getAppName() {
    return "Tembril";
}

void onEvent(const std::string& name) {
    engine::log("onEvent %s", name.c_str());
}
