// The SDK's Java half: static methods that the library calls for its key/value store, device and app facts,
// store pages and dialogs, SDK switches and analytics events. On the desktop the values live in the Java
// layer's own store, device facts come from the host's settings, every call is recorded, and whatever the
// phone would answer later (the device id) is queued for the host to deliver in a later frame.
package a.a.a;

import tembril.host.CallRecorder;
import tembril.host.Device;
import tembril.host.Host;
import tembril.host.Store;

public final class platform {
    private platform() {}

    // Device facts by their settings' names, with what a desktop answers when a setting is absent.
    static final String FACT_PACKAGE = "app.package";
    static final String FACT_VERSION = "app.version";
    static final String FACT_COUNTRY = "device.country";
    static final String FACT_DEVICE_ID = "device.id";
    static final String FACT_NETWORK = "device.network";
    /** The message name the library's retention record listens for. */
    static final String MESSAGE_NETWORK_CHANGE = "NetworkOnChange";
    static final String DEFAULT_PACKAGE = "com.tembril.game";
    static final int DEFAULT_VERSION = 8;

    /** Stored key of the desktop's device id; stored data, so the spelling must stay. */
    static final String DEVICE_ID_KEY = "platform.deviceId";

    private static boolean logMode = false;

    // Natives the library exports for this class.
    public static native boolean nativeIsVorlundHasDeviceId();

    public static native void nativeVorlundRequesInterstitialAdMapCallback(String deviceId);

    public static native void nativeSendMessage2Cpp(String name, String data);

    public static native void nativeVorlundInterstitialAdCallback(String message);

    public static native boolean nativeIsHasVorlundInterstitialAd(String key);

    // Key/value store.

    public static int getIntForKey(String key, int defaultValue) {
        CallRecorder.record("getIntForKey", key, defaultValue);
        return Store.getInt(key, defaultValue);
    }

    public static void setIntForKey(String key, int value) {
        CallRecorder.record("setIntForKey", key, value);
        Store.setInt(key, value);
    }

    public static String getStringForKey(String key) {
        CallRecorder.record("getStringForKey", key);
        return Store.getString(key, "");
    }

    public static void setStringForKey(String key, String value) {
        CallRecorder.record("setStringForKey", key, value);
        Store.setString(key, value);
    }

    public static boolean getBoolForKey(String key) {
        CallRecorder.record("getBoolForKey", key);
        return Store.getBool(key, false);
    }

    public static void setBoolForKey(String key, boolean value) {
        CallRecorder.record("setBoolForKey", key, value);
        Store.setBool(key, value);
    }

    public static int getLongForKey(String key, int defaultValue) {
        CallRecorder.record("getLongForKey", key, defaultValue);
        long value = Store.getLong(key, defaultValue);
        return (int) value;
    }

    public static void setLongForKey(String key, int value) {
        CallRecorder.record("setLongForKey", key, value);
        Store.setLong(key, value);
    }

    public static long getLongForKey(String key) {
        CallRecorder.record("getLongForKey", key);
        return Store.getLong(key, 0L);
    }

    // Device and app facts.

    public static String getAndroidVersion() {
        return fact("getAndroidVersion", "device.osVersion", "13");
    }

    public static int getAndroidAPIVersion() {
        CallRecorder.record("getAndroidAPIVersion");
        return Device.number("device.apiLevel", 33);
    }

    public static String getDeviceResolution() {
        return fact("getDeviceResolution", "device.resolution", "640*1136");
    }

    public static String getDeviceName() {
        return fact("getDeviceName", "device.name", "desktop");
    }

    public static String getCountryCode() {
        return fact("getCountryCode", FACT_COUNTRY, "");
    }

    public static String getDeviceCountryCode() {
        return fact("getDeviceCountryCode", FACT_COUNTRY, "");
    }

    public static String getScreenOrientation() {
        return fact("getScreenOrientation", "device.orientation", "portrait");
    }

    public static String getPackageName() {
        return fact("getPackageName", FACT_PACKAGE, DEFAULT_PACKAGE);
    }

    public static int getAppVersion() {
        CallRecorder.record("getAppVersion");
        return Device.number(FACT_VERSION, DEFAULT_VERSION);
    }

    public static int getTotalMemory() {
        CallRecorder.record("getTotalMemory");
        return Device.number("device.totalMemory", 4096);
    }

    public static int getLocalTimeZoneHour() {
        CallRecorder.record("getLocalTimeZoneHour");
        return Device.number("device.timeZoneHour", 0);
    }

    public static String getLocalSharedDeviceId() {
        CallRecorder.record("getLocalSharedDeviceId");
        return deviceId();
    }

    public static boolean isNetworkAvailable() {
        CallRecorder.record("isNetworkAvailable");
        return Device.flag(FACT_NETWORK, true);
    }

    /**
     * The connection came or went, as a phone's connectivity listener reports it: the fact changes at once and
     * the library hears "NetworkOnChange" with "1" or "0" in a later frame.
     */
    public static void setNetworkAvailable(boolean available) {
        Device.set(FACT_NETWORK, available ? "1" : "0");
        final String data = available ? "1" : "0";
        Host.post(new Runnable() {
            @Override
            public void run() {
                nativeSendMessage2Cpp(MESSAGE_NETWORK_CHANGE, data);
            }
        });
    }

    public static boolean isInstalledApp(String packageName) {
        CallRecorder.record("isInstalledApp", packageName);
        return packageName != null && packageName.equals(Device.text(FACT_PACKAGE, DEFAULT_PACKAGE));
    }

    public static String getGoogleS2SAgent() {
        return fact("getGoogleS2SAgent", "device.s2sAgent", "");
    }

    public static String getUserChannel() {
        return fact("getUserChannel", "device.channel", "");
    }

    public static String getUserSubChannel() {
        return fact("getUserSubChannel", "device.userSubChannel", "");
    }

    public static String getSubChannel() {
        return fact("getSubChannel", "device.subChannel", "");
    }

    // Store pages, mail and dialogs: a desktop has none, so they are only recorded.

    public static void showMarketForVorlund(String packageName) {
        CallRecorder.record("showMarketForVorlund", packageName);
    }

    public static void showMarket(String packageName) {
        CallRecorder.record("showMarket", packageName);
    }

    public static void showSelfMarket() {
        CallRecorder.record("showSelfMarket");
    }

    public static void sendMail(String address, String subject, String body) {
        CallRecorder.record("sendMail", address, subject, body);
    }

    public static void showUpdateGameDialog(String packageName) {
        CallRecorder.record("showUpdateGameDialog", packageName);
    }

    public static void forceUpdateGame(String packageName) {
        CallRecorder.record("forceUpdateGame", packageName);
    }

    // SDK state.

    public static void setGameLaunchFinished() {
        CallRecorder.record("setGameLaunchFinished");
    }

    /** Answers with the device id in a later frame, as a phone's advertising service would. */
    public static void requestDeviceId() {
        CallRecorder.record("requestDeviceId");
        final String id = deviceId();
        Host.post(new Runnable() {
            @Override
            public void run() {
                nativeVorlundRequesInterstitialAdMapCallback(id);
            }
        });
    }

    public static void setLogMode(boolean on) {
        CallRecorder.record("setLogMode", on);
        logMode = on;
    }

    public static boolean isLogMode() {
        return logMode;
    }

    public static void setCanShowAdXall() {
        CallRecorder.record("setCanShowAdXall");
    }

    public static void SetGoogleAnalyticsUserID(String id) {
        CallRecorder.record("SetGoogleAnalyticsUserID", id);
    }

    public static void setLoadingFinished() {
        CallRecorder.record("setLoadingFinished");
    }

    public static void setMultipleTouchEnabled(boolean on) {
        CallRecorder.record("setMultipleTouchEnabled", on);
    }

    public static void setReturnUserGroup(int group) {
        CallRecorder.record("setReturnUserGroup", group);
    }

    // Analytics and value events: recorded, and logged while the SDK log is on.

    public static void EventUserAdWorthEventAllIn1(int eventKind, float value) {
        event("EventUserAdWorthEventAllIn1", eventKind, value);
    }

    public static void EventUserLogCustomerEvent(String name, String paramsJson) {
        event("EventUserLogCustomerEvent", name, paramsJson);
    }

    public static void SendGoogleAnalyticsEventLog(String name, String paramsJson) {
        event("SendGoogleAnalyticsEventLog", name, paramsJson);
    }

    public static void EventUserAdWorthLogCustomerEvent(String name, String params) {
        event("EventUserAdWorthLogCustomerEvent", name, params);
    }

    public static void EventUserAdWorthChanged(float value) {
        event("EventUserAdWorthChanged", value);
    }

    public static void EventUserDay1Login() {
        event("EventUserDay1Login");
    }

    public static void EventUserDay0Mins20() {
        event("EventUserDay0Mins20");
    }

    public static void EventUserDay0Mins40() {
        event("EventUserDay0Mins40");
    }

    public static void EventUserDay0Mins60() {
        event("EventUserDay0Mins60");
    }

    public static void EventUserEvery10Mins() {
        event("EventUserEvery10Mins");
    }

    public static void EventUserDay1Mins120() {
        event("EventUserDay1Mins120");
    }

    public static void EventUserAdWorthGet0005() {
        event("EventUserAdWorthGet0005");
    }

    public static void sendEventUserAdWorthTest11111() {
        event("sendEventUserAdWorthTest11111");
    }

    public static void sendEventUserAdWorthTest22222() {
        event("sendEventUserAdWorthTest22222");
    }

    public static void sendEventUserAdWorthTest33333() {
        event("sendEventUserAdWorthTest33333");
    }

    public static void sendEventUserAdWorthTest44444() {
        event("sendEventUserAdWorthTest44444");
    }

    public static void sendEventUserAdWorthTest55555() {
        event("sendEventUserAdWorthTest55555");
    }

    // Helpers.

    private static String fact(String method, String name, String fallback) {
        CallRecorder.record(method);
        return Device.text(name, fallback);
    }

    /** The settings' device id, else one made once for this data folder and kept. */
    private static String deviceId() {
        String given = Device.text(FACT_DEVICE_ID, "");
        if (!given.isEmpty()) return given;
        String kept = Store.getString(DEVICE_ID_KEY, "");
        if (kept.isEmpty()) {
            kept = java.util.UUID.randomUUID().toString();
            Store.setString(DEVICE_ID_KEY, kept);
        }
        return kept;
    }

    static void event(String name, Object... args) {
        CallRecorder.record(name, args);
        if (logMode) System.err.println("java: event " + name);
    }
}
