// The app's activity as the library sees it: a small key/value store, two switches, and the natives through
// which the Java layer hands notices to the game, opens addresses and finds the game's data folder.
package tembril.app;

import tembril.host.CallRecorder;
import tembril.host.Device;
import tembril.host.Store;

public final class GameActivity {
    private GameActivity() {}

    /** Stored keys of the activity's store are "activity/" + the first text + "/" + the second; the spelling must stay. */
    private static final String STORE_PREFIX = "activity/";

    public static boolean beOfferWallPlayer() {
        CallRecorder.record("beOfferWallPlayer");
        return Device.flag("app.offerWallPlayer", false);
    }

    /** The play group chosen by hand, or -1 when none is. */
    public static int getABTestManual() {
        CallRecorder.record("getABTestManual");
        return Device.number("app.abTestManual", -1);
    }

    public static void putIntForKey(String group, String key, int value) {
        CallRecorder.record("putIntForKey", group, key, value);
        Store.setInt(storeKey(group, key), value);
    }

    public static void putStringForKey(String group, String key, String value) {
        CallRecorder.record("putStringForKey", group, key, value);
        Store.setString(storeKey(group, key), value);
    }

    /** The stored int, or -1 when none is stored. */
    public static int getIntForKey(String group, String key) {
        CallRecorder.record("getIntForKey", group, key);
        return Store.getInt(storeKey(group, key), -1);
    }

    /** The stored text, or an empty one. */
    public static String getStringForKey(String group, String key) {
        CallRecorder.record("getStringForKey", group, key);
        return Store.getString(storeKey(group, key), "");
    }

    private static String storeKey(String group, String key) {
        return STORE_PREFIX + (group == null ? "" : group) + "/" + (key == null ? "" : key);
    }

    /** Hands a notice to the game, which dispatches it as an event of that name with the parsed JSON. */
    public static native void CPPNotiFun(String name, String json);

    /** Opens an address through the host's handler; false when nothing could open it. */
    public static native boolean nativeOpenURL(String url);

    /** The game's writable data folder, ending in '/'; empty when the game has none. */
    public static native String nativeDataFolder();
}
