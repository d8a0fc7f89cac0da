// The engine's native-view class: where a native ad's media view would sit. The desktop draws none, so the frame
// is only recorded.
package tembril.host;

public final class NativeView {
    private NativeView() {}

    public static void setNativeMediaViewFrame(int a, int b, int c, int d) {
        CallRecorder.record("setNativeMediaViewFrame", a, b, c, d);
    }
}
