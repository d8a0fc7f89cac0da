// The Java layer's link to the host: the callback queue that the host drains once a frame, the game's clock as
// the Java side sees it, and the natives the host provides.
package tembril.host;

import java.util.ArrayList;
import java.util.List;
import java.util.PriorityQueue;

public final class Host {
    private Host() {}

    /** One queued callback; earlier due times first, then the order of queueing. */
    private static final class Entry implements Comparable<Entry> {
        final double due;
        final long order;
        final Runnable callback;

        Entry(double due, long order, Runnable callback) {
            this.due = due;
            this.order = order;
            this.callback = callback;
        }

        @Override
        public int compareTo(Entry other) {
            if (due != other.due) return Double.compare(due, other.due);
            return Long.compare(order, other.order);
        }
    }

    private static final Object lock = new Object();
    private static final PriorityQueue<Entry> queue = new PriorityQueue<>();
    private static long nextOrder = 0;
    private static double now = 0;

    /** Queues a callback for the host's next delivery; it never runs inside the call that queued it. */
    public static void post(Runnable callback) {
        post(0, callback);
    }

    /** Queues a callback to run once the game's clock has advanced by at least `delaySeconds`. */
    public static void post(double delaySeconds, Runnable callback) {
        synchronized (lock) {
            queue.add(new Entry(now + Math.max(0, delaySeconds), nextOrder++, callback));
        }
    }

    /** The game's clock: the seconds of frames delivered so far. */
    public static double now() {
        synchronized (lock) {
            return now;
        }
    }

    /** How many callbacks wait. */
    public static int pending() {
        synchronized (lock) {
            return queue.size();
        }
    }

    /**
     * Called by the host once a frame, on the main thread: advances the clock and runs the callbacks that are due.
     * Those queued meanwhile wait for the next frame. A failing callback is reported and the rest still run.
     */
    public static int deliver(double elapsedSeconds) {
        List<Entry> due = new ArrayList<>();
        synchronized (lock) {
            if (elapsedSeconds > 0) now += elapsedSeconds; // a negative or NaN span never moves the clock
            while (!queue.isEmpty() && queue.peek().due <= now) due.add(queue.poll());
        }
        for (Entry entry : due) {
            try {
                entry.callback.run();
            } catch (RuntimeException | Error error) {
                System.err.println("java: a queued callback failed: " + error);
            }
        }
        return due.size();
    }

    // The host's natives. Placeholder areas are fractions of the visible area from its bottom left; a
    // full-screen placeholder takes every touch until it is removed. `closesIn`: the seconds of game time until
    // the caller removes it, which the host counts down on screen; 0 when it stays until removed.
    public static native void nativeShowPlaceholder(String id, String label, float left, float bottom, float width,
            float height, boolean fullScreen, double closesIn);

    public static native void nativeRemovePlaceholder(String id);

    public static native void nativeEnterBackground();

    public static native void nativeEnterForeground();

    // Writes to the engine's settings store.
    public static native void nativeWriteString(String key, String value);

    public static native void nativeWriteInt(String key, int value);

    public static native void nativeWriteBool(String key, boolean value);

    public static native void nativeWriteFloat(String key, float value);

    public static native void nativeWriteDouble(String key, double value);
}
