// Device facts as the Java layer answers them: the host hands them over from its settings at start-up, so
// every run answers the same way on every machine.
package tembril.host;

import java.util.HashMap;
import java.util.Map;

public final class Device {
    private Device() {}

    private static final Map<String, String> facts = new HashMap<>();

    /** Sets one fact; the host calls it at start-up. */
    public static synchronized void set(String name, String value) {
        facts.put(name, value);
    }

    public static synchronized String text(String name, String fallback) {
        return facts.getOrDefault(name, fallback);
    }

    public static synchronized int number(String name, int fallback) {
        String value = facts.get(name);
        if (value == null) return fallback;
        try {
            return Integer.parseInt(value.trim());
        } catch (NumberFormatException notANumber) {
            return fallback;
        }
    }

    public static synchronized boolean flag(String name, boolean fallback) {
        String value = facts.get(name);
        if (value == null) return fallback;
        return value.equals("1") || value.equalsIgnoreCase("true");
    }
}
