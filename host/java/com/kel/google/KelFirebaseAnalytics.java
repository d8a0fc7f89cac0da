// The analytics class that the ad-value tracking reports an ad's show to. A desktop sends nothing on; the
// event is recorded for tests.
package com.kel.google;

import tembril.host.CallRecorder;

public final class KelFirebaseAnalytics {
    private KelFirebaseAnalytics() {}

    public static void sendOnAdShowEvent(String first, String second, String third, float value) {
        CallRecorder.record("sendOnAdShowEvent", first, second, third, value);
    }
}
