// What the Java bridge's tests call on the Java side: texts checked against Java's own literals, values sent
// back, a throwing method, and callbacks queued through the host into a native the test registers.
package tembril.test;

import tembril.host.CallRecorder;
import tembril.host.Host;

public final class JavaProbe {
    private JavaProbe() {}

    public static final String GREETING = "Gr\u00fc\u00dfe \u4f60\u597d \ud83d\udc4b";

    public static boolean isGreeting(String text) {
        return GREETING.equals(text);
    }

    public static String greeting() {
        return GREETING;
    }

    /** The text's UTF-16 code units in hex, space-separated. */
    public static String units(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (out.length() > 0) out.append(' ');
            out.append(String.format("%04X", (int) c));
        }
        return out.toString();
    }

    /** A string made of the given code units, unpaired surrogates allowed. */
    public static String fromUnits(String hexUnits) {
        StringBuilder out = new StringBuilder();
        for (String unit : hexUnits.trim().split(" +")) out.append((char) Integer.parseInt(unit, 16));
        return out.toString();
    }

    public static String nullText() {
        return null;
    }

    public static long sum(int a, long b, boolean negate) {
        return negate ? -(a + b) : a + b;
    }

    public static double scale(float value, double factor) {
        return value * factor;
    }

    public static String[] reversed(String[] texts) {
        String[] out = new String[texts.length];
        for (int i = 0; i < texts.length; ++i) out[i] = texts[texts.length - 1 - i];
        return out;
    }

    public static byte[] incremented(byte[] bytes) {
        byte[] out = bytes.clone();
        for (int i = 0; i < out.length; ++i) ++out[i];
        return out;
    }

    public static int fail(String message) {
        throw new IllegalStateException(message);
    }

    public static void recordSample(String key) {
        CallRecorder.record("setIntForKey", key, 3, true, 1.5f);
    }

    public static native void nativeReceive(String text);

    /** Queues a delivery of `text` to the test's native after `delaySeconds` of game time. */
    public static void postReceive(double delaySeconds, String text) {
        Host.post(delaySeconds, () -> nativeReceive(text));
    }

    /** Queues a delivery of `text` that, when it runs, queues a delivery of `text` + " again". */
    public static void postChain(String text) {
        Host.post(() -> {
            nativeReceive(text);
            Host.post(() -> nativeReceive(text + " again"));
        });
    }

    /** Queues a callback that throws, to show the ones after it still run. */
    public static void postFailure() {
        Host.post(() -> { throw new IllegalStateException("a callback that fails"); });
    }
}
