// Loads the game's library for the Java layer. JNI binds a class's native methods only in libraries that its own
// class loader loaded, so the load must be made from a class of this jar, not from native code.
package tembril.host;

public final class NativeLibrary {
    private NativeLibrary() {}

    public static void load(String path) {
        System.load(path);
    }
}
