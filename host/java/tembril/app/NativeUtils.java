// The app's native utilities: app events, rating, mail, sharing, picture and video export, and app facts. On the
// desktop an address opens through the host's URL handler when its setting is given, and is only logged when it
// is not; exported pictures are copied into the game's data folder, and a video's frames become an animated GIF
// there. Every call is recorded, and everything that reaches back into the game is queued for a later frame.
package tembril.app;

import java.io.IOException;
import java.io.UnsupportedEncodingException;
import java.net.URLEncoder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.UUID;
import java.util.function.IntConsumer;

import tembril.host.CallRecorder;
import tembril.host.Device;
import tembril.host.Host;
import tembril.host.Store;

public final class NativeUtils {
    private NativeUtils() {}

    // Settings the host hands over as device facts.
    static final String FACT_APP_NAME = "app.name";
    static final String FACT_VERSION_NAME = "app.versionName";
    static final String FACT_PACKAGE = "app.package";
    static final String FACT_RATING = "link.rating";
    static final String FACT_STORE = "link.store";
    static final String FACT_MORE_APPS = "link.moreApps";
    static final String DEFAULT_APP_NAME = "Tembril";
    static final String DEFAULT_VERSION_NAME = "1.0.8";
    static final String DEFAULT_PACKAGE = "com.tembril.game";

    /** The installation's id in the Java layer's store; the spelling must stay. */
    static final String INSTALLATION_KEY = "app.installationUUID";
    /** Folders in the data folder that receive exported pictures and video frames. */
    static final String PICTURE_FOLDER = "Pictures";
    static final String VIDEO_FOLDER = "Videos";
    /** The notice of a video export's progress: -1 failed, 100 done, anything else the percentage so far. */
    static final String VIDEO_NOTICE = "VMPercent";
    static final String VIDEO_EXTENSION = ".gif";

    // App and level events.

    public static void onEvent_startLevel(int type, int level, String text) {
        CallRecorder.record("onEvent_startLevel", type, level, text);
    }

    public static void onEvent_failLevel(int type, int level, String text, String info) {
        CallRecorder.record("onEvent_failLevel", type, level, text, info);
    }

    public static void onEvent_finishLevel(int type, int level, String text) {
        CallRecorder.record("onEvent_finishLevel", type, level, text);
    }

    public static void onEvent(String name) {
        CallRecorder.record("onEvent", name);
    }

    public static void return_setIntSpareListForIndex(int index, int value) {
        CallRecorder.record("return_setIntSpareListForIndex", index, value);
    }

    public static void return_setGroup1_10(int group) {
        CallRecorder.record("return_setGroup1_10", group);
    }

    public static void sendGpCustomEvent(String name, int value) {
        CallRecorder.record("sendGpCustomEvent", name, value);
    }

    public static void setScreenKeepOn() {
        CallRecorder.record("setScreenKeepOn");
    }

    // Leaderboard and sharing: the desktop has neither, so they are logged.

    public static void showHighScore(int score, String leaderboard) {
        CallRecorder.record("showHighScore", score, leaderboard);
        log("no leaderboard on this device; score " + score);
    }

    public static void ShowShare(String text) {
        CallRecorder.record("ShowShare", text);
        log("no share sheet on this device; text of " + (text == null ? 0 : text.length()) + " characters");
    }

    // Rating, mail and store pages.

    public static void showEvaluateDialogForDefault() {
        CallRecorder.record("showEvaluateDialogForDefault");
        open("rating", Device.text(FACT_RATING, ""));
    }

    public static void goRating() {
        CallRecorder.record("goRating");
        open("rating", Device.text(FACT_RATING, ""));
    }

    public static void goMoreApp(String developer) {
        CallRecorder.record("goMoreApp", developer);
        open("more apps", withArgument(Device.text(FACT_MORE_APPS, ""), developer));
    }

    public static void goToAppStore(String packageName) {
        CallRecorder.record("goToAppStore", packageName);
        open("store page", withArgument(Device.text(FACT_STORE, ""), packageName));
    }

    public static void sendMail(String to, String subject, String body) {
        CallRecorder.record("sendMail", to, subject, body);
        if (to == null || to.isEmpty()) {
            open("mail", "");
            return;
        }
        open("mail", "mailto:" + encodeRecipient(to) + "?subject=" + encode(subject) + "&body=" + encode(body));
    }

    // App facts.

    public static boolean isAppInstalled(String packageName) {
        CallRecorder.record("isAppInstalled", packageName);
        return packageName != null && packageName.equals(Device.text(FACT_PACKAGE, DEFAULT_PACKAGE));
    }

    public static String getAppName() {
        CallRecorder.record("getAppName");
        return Device.text(FACT_APP_NAME, DEFAULT_APP_NAME);
    }

    public static String getCurVersion() {
        CallRecorder.record("getCurVersion");
        return Device.text(FACT_VERSION_NAME, DEFAULT_VERSION_NAME);
    }

    public static String getPackNameStr() {
        CallRecorder.record("getPackNameStr");
        return Device.text(FACT_PACKAGE, DEFAULT_PACKAGE);
    }

    /** Made once for this installation and kept. */
    public static String getInstallationUUID() {
        CallRecorder.record("getInstallationUUID");
        String kept = Store.getString(INSTALLATION_KEY, "");
        if (kept.isEmpty()) {
            kept = UUID.randomUUID().toString();
            Store.setString(INSTALLATION_KEY, kept);
        }
        return kept;
    }

    public static String getDeviceInfo() {
        CallRecorder.record("getDeviceInfo");
        return Device.text("deviceName", "desktop");
    }

    public static String getUmAppKey() {
        CallRecorder.record("getUmAppKey");
        return Device.text("app.umAppKey", "");
    }

    public static String getCrashKey() {
        CallRecorder.record("getCrashKey");
        return Device.text("app.crashKey", "");
    }

    public static String getSdkChannel() {
        CallRecorder.record("getSdkChannel");
        return Device.text("app.channel", "desktop");
    }

    /** The desktop keeps no preference files, so there is nothing to size. */
    public static String getPrefXmlSizeInfo() {
        CallRecorder.record("getPrefXmlSizeInfo");
        return "";
    }

    /** In megabytes: what the JVM may use, as the device's memory stands in for the phone's. */
    public static int getDeviceMemory() {
        CallRecorder.record("getDeviceMemory");
        return Device.number("device.memory", (int) (Runtime.getRuntime().maxMemory() / (1024 * 1024)));
    }

    /** A remote configuration value; the desktop takes it from the settings, empty when unset. */
    public static String GetUMConfig(String key) {
        CallRecorder.record("GetUMConfig", key);
        return Device.text("config." + key, "");
    }

    // Picture and video export.

    public static void createSaveImg(String folder, String fileName) {
        CallRecorder.record("createSaveImg", folder, fileName);
        copyPicture(folder, fileName, "saved-");
    }

    public static void createShareImg(String folder, String fileName) {
        CallRecorder.record("createShareImg", folder, fileName);
        copyPicture(folder, fileName, "shared-");
    }

    public static void createSaveMp4(String folder, String prefix, int lastFrame) {
        CallRecorder.record("createSaveMp4", folder, prefix, lastFrame);
        startVideo(folder, prefix, lastFrame, "saved-");
    }

    public static void createShareMp4(String folder, String prefix, int lastFrame) {
        CallRecorder.record("createShareMp4", folder, prefix, lastFrame);
        startVideo(folder, prefix, lastFrame, "shared-");
    }

    // Helpers.

    private static void log(String line) {
        System.err.println("java: " + line);
    }

    /** Opens the address in a later frame, or logs that there is none to open. */
    private static void open(String what, String address) {
        if (address.isEmpty()) {
            log("no address for " + what + " is set; nothing opened");
            return;
        }
        Host.post(new Runnable() {
            @Override
            public void run() {
                if (!GameActivity.nativeOpenURL(address)) log("the " + what + " address could not be opened");
            }
        });
    }

    /** The address with the argument appended, encoded; empty when the address is not set. */
    private static String withArgument(String address, String argument) {
        if (address.isEmpty()) return "";
        return address + encode(argument);
    }

    /** A mail address as a mailto address holds it: encoded, but with its '@' as it is (RFC 6068). */
    private static String encodeRecipient(String address) {
        return encode(address).replace("%40", "@");
    }

    private static String encode(String text) {
        if (text == null) return "";
        try {
            return URLEncoder.encode(text, "UTF-8").replace("+", "%20");
        } catch (UnsupportedEncodingException impossible) {
            return "";
        }
    }

    private static Path dataFolder(String fallback) {
        String folder = GameActivity.nativeDataFolder();
        return Paths.get(folder == null || folder.isEmpty() ? (fallback == null ? "." : fallback) : folder);
    }

    /** Only the last part of a name, so that the copy stays in its folder. */
    private static String baseName(String name) {
        if (name == null) return "";
        Path last = Paths.get(name).getFileName();
        return last == null ? "" : last.toString();
    }

    private static void copyPicture(String folder, String fileName, String namePrefix) {
        String name = baseName(fileName);
        Path source = Paths.get(folder == null ? "" : folder).resolve(fileName == null ? "" : fileName);
        Path target = dataFolder(folder).resolve(PICTURE_FOLDER).resolve(namePrefix + name);
        if (name.isEmpty() || !copy(source, target)) log("the picture " + source + " could not be copied");
    }

    /** Copies through a temporary file, so that a failed copy leaves no half a file. */
    private static boolean copy(Path source, Path target) {
        if (!Files.isRegularFile(source)) return false;
        Path temporary = target.resolveSibling(target.getFileName() + ".tmp");
        try {
            Files.createDirectories(target.getParent());
            Files.copy(source, temporary, StandardCopyOption.REPLACE_EXISTING);
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            return true;
        } catch (IOException failure) {
            log("copy failed: " + failure);
            try {
                Files.deleteIfExists(temporary);
            } catch (IOException ignored) {
                // Nothing more to clean.
            }
            return false;
        }
    }

    /** The desktop's video is an animated GIF of the frames, "Videos/" + the prefix + ".gif" in the data folder. */
    private static void startVideo(String folder, String prefix, int lastFrame, String namePrefix) {
        String name = baseName(prefix);
        Path source = Paths.get(folder == null ? "" : folder);
        Path target = dataFolder(folder).resolve(VIDEO_FOLDER).resolve(namePrefix + name + VIDEO_EXTENSION);
        ShareVideoWriter.start(source, name, lastFrame, target, new IntConsumer() {
            @Override
            public void accept(int percent) {
                notice(percent);
            }
        });
    }

    private static void notice(int percent) {
        GameActivity.CPPNotiFun(VIDEO_NOTICE, "{\"percent\":" + percent + "}");
    }
}
