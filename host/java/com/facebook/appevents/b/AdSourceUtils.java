// The attribution half of the Java layer. On a phone it asks the platform for the deferred deep link, the store
// for the install referrer and the advertising identifier; here each answer is a device fact of the host, queued
// for a later frame. The identifier is written into the engine's settings store under both of its keys, once
// per run, the first time the class is used and after the delay the settings give, and then the server-to-
// server attribution is started. Every call is recorded.
package com.facebook.appevents.b;

import tembril.host.CallRecorder;
import tembril.host.Device;
import tembril.host.Host;

public final class AdSourceUtils {
    private AdSourceUtils() {}

    /** The deferred deep link; "null" means the install has none. */
    static final String FACT_DEEP_LINK = "attribution.deepLink";
    /** The referrer the store's referrer API answers; empty when the install has none. */
    static final String FACT_REFERRER = "attribution.referrer";
    /** The referrer of the install broadcast; without this fact no broadcast arrives. */
    static final String FACT_BROADCAST = "attribution.broadcast";
    /** The advertising identifier; without it none is ever written. */
    static final String FACT_ADVERTISING_ID = "attribution.advertisingId";
    /** Seconds of game time before the identifier is known. */
    static final String FACT_ADVERTISING_DELAY = "attribution.advertisingIdDelay";

    // The engine's settings keys of the identifier; the spelling must stay.
    static final String KEY_ADVERTISING_ID = "adsource_idfa";
    static final String KEY_ADVERTISING_ID_REAL = "adsource_idfa_real";

    static {
        String id = Device.text(FACT_ADVERTISING_ID, "");
        if (!id.isEmpty()) {
            Host.post(Device.number(FACT_ADVERTISING_DELAY, 0), new Runnable() {
                @Override
                public void run() {
                    Host.nativeWriteString(KEY_ADVERTISING_ID, id);
                    Host.nativeWriteString(KEY_ADVERTISING_ID_REAL, id);
                    // With the identifier known the server can be asked, as a phone's layer does.
                    nativeCallS2S();
                }
            });
        }
    }

    public static void callFacebookApi_strata() {
        CallRecorder.record("callFacebookApi_strata");
        String link = Device.text(FACT_DEEP_LINK, "null");
        Host.post(new Runnable() {
            @Override
            public void run() {
                receiveFacebookApi(link);
            }
        });
    }

    public static void callGoogleReferrerApi() {
        CallRecorder.record("callGoogleReferrerApi");
        String referrer = Device.text(FACT_REFERRER, "");
        Host.post(new Runnable() {
            @Override
            public void run() {
                receiveGoogleReferrerApi(referrer);
            }
        });
    }

    public static void requestGoogleReferrerBroadcast() {
        CallRecorder.record("requestGoogleReferrerBroadcast");
        String referrer = Device.text(FACT_BROADCAST, null);
        if (referrer == null) return;
        Host.post(new Runnable() {
            @Override
            public void run() {
                receiveGoogleReferrerBroadcast(referrer);
            }
        });
    }

    public static void sendUserRetain() {
        CallRecorder.record("sendUserRetain");
    }

    public static void requestServerDate() {
        CallRecorder.record("requestServerDate");
    }

    public static native void nativeCallS2S();

    public static native void nativeSendLog();

    public static native void receiveGoogleReferrerApi(String referrer);

    public static native void receiveGoogleReferrerBroadcast(String referrer);

    public static native void receiveFacebookApi(String deepLink);
}
