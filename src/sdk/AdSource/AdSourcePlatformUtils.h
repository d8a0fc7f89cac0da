/// The native side's calls into the Java attribution class. None returns anything; the answers come back
/// through that class's native exports in a later frame.
#pragma once

namespace adsource {

class AdSourcePlatformUtils {
public:
    /// The Java class; its name is fixed by the Java layer.
    static constexpr const char* kClassName = "com/facebook/appevents/b/AdSourceUtils";

    static void callFacebookApi();
    static void callGoogleReferrerApi();
    static void requestGoogleReferrerBroadcast();
    static void sendUserRetain();
    static void requestServerDate();
};

}  // namespace adsource
