// The ad bridge's Java half with simulated ad networks. Every ad key behaves as its script says: whether it
// fills, fails or stays silent, after what delay, its bid, whether the player clicks it, whether a video
// rewards, and how long a full-screen ad stays up. Without a script, the setting "ads.fill" decides what fills:
// "none", only rewarded videos ("video"), or everything ("all"); tests that answer for the networks themselves set
// "silence", so that no key without a script answers. A shown ad is a plain labelled placeholder; a
// video sends its reward before its close, and a full-screen ad always closes. Every answer is queued for the
// host, so it reaches the game in a later frame, and every call is recorded.
package com.facebook.appevents.a;

import java.util.HashMap;
import java.util.Locale;
import java.util.Map;
import tembril.host.CallRecorder;
import tembril.host.Device;
import tembril.host.Host;

public final class AdUtils {
    private AdUtils() {}

    static final String FACT_FILL = "ads.fill";
    /** Scripts of single keys from the settings: "KEY:WORDS;KEY:WORDS". */
    static final String FACT_SCRIPT = "ads.script";
    static final String FILL_NONE = "none";
    static final String FILL_VIDEO = "video";
    static final String FILL_ALL = "all";
    /** For tests that answer for the networks themselves: no key without a script answers anything. */
    static final String FILL_SILENCE = "silence";

    enum Kind { BANNER, INTERSTITIAL, VIDEO, UNKNOWN }

    enum Answer {
        /** Loads follow "ads.fill". */
        DEFAULT,
        FILL,
        NO_FILL,
        ERROR,
        SILENCE
    }

    /** How one key behaves; the defaults are those of a key without a script. */
    static final class Script {
        Answer answer = Answer.DEFAULT;
        double delay = 0.5;
        /** Null: the bid follows the answer (a fixed price when the key fills, an error when not). */
        Float bid = null;
        boolean click = false;
        boolean reward = true;
        double time = 2.0;
    }

    /** What the network knows of one key. */
    static final class Unit {
        final String key;
        final int adType;
        final Kind kind;
        boolean loaded = false;

        Unit(String key, int adType) {
            this.key = key;
            this.adType = adType;
            this.kind = kindOf(adType);
        }

        /** Bidders of this network also deliver an encrypted price. */
        boolean bidsEncrypted() {
            return adType == 109 || adType == 309 || adType == 403;
        }
    }

    static final int UNKNOWN_TYPE = 999;
    static final float DEFAULT_BID = 1.0f;
    static final double PRICE_DELAY = 0.2;
    /** How long a click keeps the app in the background, as a trip to the store would. */
    static final double STORE_TRIP = 1.0;
    static final String FULL_SCREEN_ID = "ad.fullscreen";
    static final String BANNER_ID = "ad.banner";
    static final float BANNER_HEIGHT = 0.08f;

    private static final Map<String, Unit> units = new HashMap<>();
    private static final Map<String, Script> scripts = new HashMap<>();
    private static String bannerOnScreen = null;
    private static boolean bannerVisible = false;
    private static String fullScreenOnScreen = null;
    private static boolean settingsRead = false;

    // Scripts, for tests and the host.

    /**
     * Sets how a key behaves, in words: "fill", "nofill", "error" or "silence"; "delay=S" (seconds to the load
     * answer); "bid=P" or "bid=none"; "click"; "noreward"; "time=S" (seconds a full-screen ad stays up).
     */
    public static synchronized void setScript(String key, String words) {
        Script script = new Script();
        for (String word : words.trim().split("\\s+")) {
            if (word.isEmpty()) continue;
            applyWord(script, word.toLowerCase(Locale.ROOT));
        }
        scripts.put(key, script);
    }

    /** Forgets every script and every unit's state; the settings' scripts are read again on next use. */
    public static synchronized void reset() {
        scripts.clear();
        settingsRead = false;
        units.clear();
        bannerOnScreen = null;
        bannerVisible = false;
        fullScreenOnScreen = null;
    }

    /** Whether a full-screen simulated ad is up. */
    public static synchronized boolean isFullScreenShowing() {
        return fullScreenOnScreen != null;
    }

    /** The key of the banner on screen and visible, or an empty text. */
    public static synchronized String visibleBanner() {
        return bannerOnScreen != null && bannerVisible ? bannerOnScreen : "";
    }

    private static void applyWord(Script script, String word) {
        if (word.equals("fill")) {
            script.answer = Answer.FILL;
        } else if (word.equals("nofill")) {
            script.answer = Answer.NO_FILL;
        } else if (word.equals("error")) {
            script.answer = Answer.ERROR;
        } else if (word.equals("silence")) {
            script.answer = Answer.SILENCE;
        } else if (word.equals("click")) {
            script.click = true;
        } else if (word.equals("noreward")) {
            script.reward = false;
        } else if (word.startsWith("delay=")) {
            script.delay = seconds(word.substring(6), script.delay);
        } else if (word.startsWith("time=")) {
            script.time = seconds(word.substring(5), script.time);
        } else if (word.equals("bid=none")) {
            script.bid = 0f;
        } else if (word.startsWith("bid=")) {
            script.bid = (float) seconds(word.substring(4), DEFAULT_BID);
        } else {
            System.err.println("java: ad script: unknown word '" + word + "'");
        }
    }

    private static double seconds(String text, double fallback) {
        try {
            double value = Double.parseDouble(text);
            return Double.isFinite(value) && value >= 0 ? value : fallback;
        } catch (NumberFormatException notANumber) {
            return fallback;
        }
    }

    private static void readSettingsScripts() {
        if (settingsRead) return;
        settingsRead = true;
        for (String entry : Device.text(FACT_SCRIPT, "").split(";")) {
            int colon = entry.indexOf(':');
            if (colon <= 0) {
                if (!entry.trim().isEmpty()) System.err.println("java: ad script: no key in '" + entry + "'");
                continue;
            }
            String key = entry.substring(0, colon).trim();
            if (!scripts.containsKey(key)) setScript(key, entry.substring(colon + 1));
        }
    }

    private static Script scriptOf(String key) {
        readSettingsScripts();
        Script script = scripts.get(key);
        if (script != null) return script;
        script = new Script();
        if (Device.text(FACT_FILL, FILL_VIDEO).equals(FILL_SILENCE)) script.answer = Answer.SILENCE;
        return script;
    }

    static Kind kindOf(int adType) {
        if (adType == 500) return Kind.INTERSTITIAL;
        switch (adType / 100) {
            case 1:
                return Kind.INTERSTITIAL;
            case 3:
                return Kind.VIDEO;
            case 4:
                return Kind.BANNER;
            default:
                return Kind.UNKNOWN;
        }
    }

    private static Unit unitOf(String key) {
        Unit unit = units.get(key);
        return unit != null ? unit : new Unit(key, UNKNOWN_TYPE);
    }

    /** Whether a load of the key fills now. */
    private static boolean fills(Unit unit, Script script) {
        if (script.answer == Answer.FILL) return true;
        if (script.answer != Answer.DEFAULT) return false;
        String fill = Device.text(FACT_FILL, FILL_VIDEO);
        if (fill.equals(FILL_ALL)) return unit.kind != Kind.UNKNOWN;
        if (fill.equals(FILL_VIDEO)) return unit.kind == Kind.VIDEO;
        return false;
    }

    // Set-up.

    public static synchronized void init(String adId, String adKey, int adType) {
        CallRecorder.record("init", adId, adKey, adType);
        units.put(adKey, new Unit(adKey, adType));
    }

    public static void initPlatformAdpters(int platform, String appId) {
        CallRecorder.record("initPlatformAdpters", platform, appId);
    }

    public static void initPlatformAdpters(int platform, String appId, String extra) {
        CallRecorder.record("initPlatformAdpters", platform, appId, extra);
    }

    public static void preInit_vungle(String first, String second) {
        CallRecorder.record("preInit_vungle", first, second);
    }

    // Loading.

    public static synchronized void preload(String adKey) {
        CallRecorder.record("preload", adKey);
        Unit unit = unitOf(adKey);
        Script script = scriptOf(adKey);
        if (script.answer == Answer.SILENCE) return;
        Host.post(new Runnable() {
            @Override
            public void run() {
                AdJniHelper.nativeOnAdStartLoading(adKey);
            }
        });
        if (script.answer == Answer.ERROR) {
            Host.post(script.delay, new Runnable() {
                @Override
                public void run() {
                    AdJniHelper.nativeOnAdLoadError(adKey, true, "simulated network error");
                }
            });
            return;
        }
        if (!fills(unit, script)) {
            Host.post(script.delay, new Runnable() {
                @Override
                public void run() {
                    AdJniHelper.nativeOnAdLoadError(adKey, false, "No Fill");
                }
            });
            return;
        }
        Host.post(script.delay, new Runnable() {
            @Override
            public void run() {
                synchronized (AdUtils.class) {
                    unit.loaded = true;
                }
                AdJniHelper.nativeOnAdLoaded(adKey);
            }
        });
    }

    public static synchronized boolean isReady(String adKey) {
        CallRecorder.record("isReady", adKey);
        Unit unit = units.get(adKey);
        return unit != null && unit.loaded;
    }

    // Showing.

    /** Shows a loaded ad of any kind. Asked to show what it has not loaded, a full-screen ad still closes. */
    public static synchronized void show(String adKey) {
        CallRecorder.record("show", adKey);
        Unit unit = unitOf(adKey);
        if (unit.kind == Kind.BANNER) {
            showBannerAd(unit);
        } else {
            showFullScreen(unit, scriptOf(adKey));
        }
    }

    public static void showWithAlpha(String adKey, float alpha) {
        CallRecorder.record("showWithAlpha", adKey, alpha);
        show(adKey);
    }

    private static void showBannerAd(Unit unit) {
        if (!unit.loaded) return;
        unit.loaded = false;
        if (bannerOnScreen != null) Host.nativeRemovePlaceholder(BANNER_ID);
        bannerOnScreen = unit.key;
        bannerVisible = true;
        drawBanner();
        Script script = scriptOf(unit.key);
        Host.post(new Runnable() {
            @Override
            public void run() {
                AdJniHelper.nativeOnAdShow(unit.key);
            }
        });
        if (script.click) postClick(unit.key, 0.5);
    }

    private static void drawBanner() {
        Host.nativeShowPlaceholder(BANNER_ID, "Ad · " + bannerOnScreen, 0f, 0f, 1f, BANNER_HEIGHT, false, 0);
    }

    private static void showFullScreen(Unit unit, Script script) {
        String key = unit.key;
        if (!unit.loaded || fullScreenOnScreen != null) {
            // Nothing to show still closes, so that nobody waits for ever; only a silent network says nothing.
            if (script.answer != Answer.SILENCE) Host.post(new Runnable() {
                @Override
                public void run() {
                    AdJniHelper.nativeOnAdClosed(key);
                }
            });
            return;
        }
        unit.loaded = false;
        fullScreenOnScreen = key;
        String label = (unit.kind == Kind.VIDEO ? "Video ad · " : "Ad · ") + key;
        double closeAt = script.time + (script.click ? STORE_TRIP : 0);
        Host.nativeShowPlaceholder(FULL_SCREEN_ID, label, 0f, 0f, 1f, 1f, true, closeAt);
        Host.post(new Runnable() {
            @Override
            public void run() {
                AdJniHelper.nativeOnAdShow(key);
            }
        });
        if (script.click) postClick(key, script.time / 2);
        if (unit.kind == Kind.VIDEO && script.reward) {
            Host.post(closeAt, new Runnable() {
                @Override
                public void run() {
                    AdJniHelper.nativeOnVideoAdRewardGot(key);
                }
            });
        }
        Host.post(closeAt, new Runnable() {
            @Override
            public void run() {
                synchronized (AdUtils.class) {
                    fullScreenOnScreen = null;
                }
                Host.nativeRemovePlaceholder(FULL_SCREEN_ID);
                AdJniHelper.nativeOnAdClosed(key);
            }
        });
    }

    /** A click takes the player to the store: the app goes to the background and comes back. */
    private static void postClick(String key, double after) {
        Host.post(after, new Runnable() {
            @Override
            public void run() {
                AdJniHelper.nativeOnAdClicked(key);
                AdJniHelper.nativeOnPauseGameByAd();
                Host.nativeEnterBackground();
            }
        });
        Host.post(after + STORE_TRIP, new Runnable() {
            @Override
            public void run() {
                Host.nativeEnterForeground();
            }
        });
    }

    /** Makes the banner on screen visible again, when it is this key's. */
    public static synchronized void showBanner(String adKey) {
        CallRecorder.record("showBanner", adKey);
        if (!adKey.equals(bannerOnScreen) || bannerVisible) return;
        bannerVisible = true;
        drawBanner();
    }

    public static synchronized void hideBanner(String adKey) {
        CallRecorder.record("hideBanner", adKey);
        if (!adKey.equals(bannerOnScreen) || !bannerVisible) return;
        bannerVisible = false;
        Host.nativeRemovePlaceholder(BANNER_ID);
    }

    // Native ads report their own views; the desktop has none.

    public static void nativeAdShow(String adKey) {
        CallRecorder.record("nativeAdShow", adKey);
    }

    public static void nativeAdClicked(String adKey) {
        CallRecorder.record("nativeAdClicked", adKey);
    }

    public static void nativeAdClosed(String adKey) {
        CallRecorder.record("nativeAdClosed", adKey);
    }

    public static void nativeAdChoiceClicked(String adKey) {
        CallRecorder.record("nativeAdChoiceClicked", adKey);
    }

    public static String getNativeAdContent(String adKey) {
        CallRecorder.record("getNativeAdContent", adKey);
        return "";
    }

    public static String getFacebookAdCacheDir() {
        CallRecorder.record("getFacebookAdCacheDir");
        return "";
    }

    // Bidding.

    /** Answers with the key's bid; a key that would not fill answers an error, a silent key nothing. */
    public static synchronized void bidQueryPrice(String key) {
        CallRecorder.record("bidQueryPrice", key);
        Script script = scriptOf(key);
        if (script.answer == Answer.SILENCE) return;
        Unit unit = unitOf(key);
        boolean bids = script.bid != null ? script.bid > 0 : fills(unit, script);
        if (script.answer == Answer.ERROR || !bids) {
            Host.post(PRICE_DELAY, new Runnable() {
                @Override
                public void run() {
                    AdJniHelper.nativeCallbackOnPriceError(key, "no bid");
                }
            });
            return;
        }
        float price = script.bid != null ? script.bid : DEFAULT_BID;
        if (unit.bidsEncrypted()) {
            Host.post(PRICE_DELAY, new Runnable() {
                @Override
                public void run() {
                    AdJniHelper.nativeCallbackOnFacebookGotEncryptCPM(key, "enc:" + key);
                }
            });
        }
        Host.post(PRICE_DELAY, new Runnable() {
            @Override
            public void run() {
                AdJniHelper.nativeCallbackOnPriceReady(key, price);
            }
        });
    }

    public static void bidNotifyWin(String key, float price) {
        CallRecorder.record("bidNotifyWin", key, price);
    }

    public static void bidNotifyLoss(String key, float price) {
        CallRecorder.record("bidNotifyLoss", key, price);
    }

    public static void destructCallback(String key) {
        CallRecorder.record("destructCallback", key);
    }
}
