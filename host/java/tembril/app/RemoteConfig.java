// The remote configuration. On the desktop its values are the host's device facts named "remote.<key>"; a key
// without one reads as 0, 0.0 or an empty text. Starting it records the call and, once the values are in, posts
// the callback "remoteConfigReady" for a later frame, as a phone's fetch would.
package tembril.app;

import tembril.host.CallRecorder;
import tembril.host.Device;
import tembril.host.Host;

public final class RemoteConfig {
    private RemoteConfig() {}

    static final String FACT_PREFIX = "remote.";
    static final String READY = "remoteConfigReady";

    public static void initFirebaseRemoteConfig() {
        CallRecorder.record("initFirebaseRemoteConfig");
        Host.post(new Runnable() {
            @Override
            public void run() {
                nativeFirebaseCallBack(READY, "");
            }
        });
    }

    public static int remoteConfigGetInt(String key) {
        return Device.number(FACT_PREFIX + key, 0);
    }

    public static double remoteConfigGetDouble(String key) {
        String text = Device.text(FACT_PREFIX + key, "");
        try {
            return text.isEmpty() ? 0.0 : Double.parseDouble(text.trim());
        } catch (NumberFormatException e) {
            return 0.0;
        }
    }

    public static String remoteConfigGetString(String key) {
        return Device.text(FACT_PREFIX + key, "");
    }

    /** A named event into the game, on the main thread. */
    public static native void nativeFirebaseCallBack(String name, String param);
}
