// Records the calls the library makes into the Java layer, so that tests can see what was asked and in which
// order. Each record reads like the call: name("text", 3, true).
package tembril.host;

import java.util.ArrayList;
import java.util.List;

public final class CallRecorder {
    private CallRecorder() {}

    private static final List<String> calls = new ArrayList<>();

    public static synchronized void record(String name, Object... args) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            appendArgument(line, args[i]);
        }
        calls.add(line.append(')').toString());
    }

    /** Every record since the last clear, oldest first. */
    public static synchronized String[] calls() {
        return calls.toArray(new String[0]);
    }

    public static synchronized void clear() {
        calls.clear();
    }

    private static void appendArgument(StringBuilder line, Object arg) {
        if (!(arg instanceof String)) {
            line.append(arg);
            return;
        }
        line.append('"');
        for (char c : ((String) arg).toCharArray()) {
            if (c == '"' || c == '\\') line.append('\\');
            line.append(c);
        }
        line.append('"');
    }
}
