/// Bodies that the platform bridge replaces with its own: until it does, the Java side hears nothing of these.
#include "sdk/NativeUtilities.h"

#include "engine/core/Log.h"

extern "C" void setIntSpareListForIndex(int& /*index*/, int& /*value*/) {}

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
