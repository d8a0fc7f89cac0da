// The Java layer's own persistent key/value store, kept in the data folder. Every change is written through at
// once, to a temporary file that then replaces the old one, so a kill loses nothing already set.
package tembril.host;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Reader;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Properties;

public final class Store {
    private Store() {}

    /** The file's name in the data folder; stored data, so the spelling must stay. */
    static final String FILE_NAME = "java_store.properties";

    private static final Object lock = new Object();
    private static File file;
    private static Properties values;

    /** Chooses the data folder; the host calls it before anything is stored. */
    public static void setFolder(String folder) {
        synchronized (lock) {
            file = new File(folder.isEmpty() ? "." : folder, FILE_NAME);
            values = null;
        }
    }

    public static int getInt(String key, int fallback) {
        String text = get(key);
        if (text == null) return fallback;
        try {
            return Integer.parseInt(text);
        } catch (NumberFormatException wrongKind) {
            return fallback;
        }
    }

    public static long getLong(String key, long fallback) {
        String text = get(key);
        if (text == null) return fallback;
        try {
            return Long.parseLong(text);
        } catch (NumberFormatException wrongKind) {
            return fallback;
        }
    }

    public static float getFloat(String key, float fallback) {
        String text = get(key);
        if (text == null) return fallback;
        try {
            return Float.parseFloat(text);
        } catch (NumberFormatException wrongKind) {
            return fallback;
        }
    }

    public static boolean getBool(String key, boolean fallback) {
        String text = get(key);
        return text == null ? fallback : text.equals("true");
    }

    public static String getString(String key, String fallback) {
        String text = get(key);
        return text == null ? fallback : text;
    }

    public static boolean has(String key) {
        return get(key) != null;
    }

    public static void setInt(String key, int value) {
        put(key, Integer.toString(value));
    }

    public static void setLong(String key, long value) {
        put(key, Long.toString(value));
    }

    public static void setFloat(String key, float value) {
        put(key, Float.toString(value));
    }

    public static void setBool(String key, boolean value) {
        put(key, Boolean.toString(value));
    }

    public static void setString(String key, String value) {
        put(key, value == null ? "" : value);
    }

    public static void remove(String key) {
        synchronized (lock) {
            if (loaded().remove(key) != null) save();
        }
    }

    private static String get(String key) {
        synchronized (lock) {
            return loaded().getProperty(key);
        }
    }

    private static void put(String key, String value) {
        synchronized (lock) {
            if (value.equals(loaded().setProperty(key, value))) return;
            save();
        }
    }

    private static Properties loaded() {
        if (values != null) return values;
        values = new Properties();
        if (file == null) setFolder(System.getProperty("tembril.dataDir", ""));
        if (file.isFile()) {
            // A strict decoder, so that a file with broken text is set aside rather than read with stand-ins.
            try (Reader reader = new BufferedReader(
                         new InputStreamReader(new FileInputStream(file), StandardCharsets.UTF_8.newDecoder()))) {
                values.load(reader);
            } catch (IOException | IllegalArgumentException unreadable) {
                setAside(unreadable);
            }
        }
        return values;
    }

    /** Keeps a damaged file under another name, so that starting empty never overwrites what it held. */
    private static void setAside(Exception reason) {
        values = new Properties();
        File aside = new File(file.getParentFile(), FILE_NAME + ".damaged");
        if (file.renameTo(aside)) {
            System.err.println("java: the store " + file + " is unreadable (" + reason + "); kept as " + aside);
        } else {
            System.err.println("java: the store " + file + " is unreadable and cannot be set aside");
        }
    }

    /** java.io rather than java.nio.file: its classes are in the JVM's start-up archive, the others load here. */
    private static void save() {
        File folder = file.getParentFile();
        File temporary = new File(folder, FILE_NAME + ".tmp");
        try {
            if (!folder.isDirectory() && !folder.mkdirs()) throw new IOException("cannot make the folder " + folder);
            // A strict encoder, so that text which cannot be written fails the save instead of storing stand-ins.
            try (Writer writer = new OutputStreamWriter(
                         new FileOutputStream(temporary), StandardCharsets.UTF_8.newEncoder())) {
                writer.write(text(values));
            }
            // A rename replaces the old file in one step.
            if (!temporary.renameTo(file)) throw new IOException("cannot replace it with " + temporary);
        } catch (IOException failure) {
            System.err.println("java: cannot write the store " + file + ": " + failure);
        }
    }

    /**
     * The file's text: one "key=value" line per entry in key order, escaped so that `Properties.load` reads it
     * back exactly. `Properties.store` would write the same lines after a date comment, and formatting that date
     * costs the first write of every run tens of milliseconds of time-zone loading.
     */
    static String text(Properties entries) {
        List<String> keys = new ArrayList<>(entries.stringPropertyNames());
        Collections.sort(keys);
        StringBuilder text = new StringBuilder();
        for (String key : keys) {
            escape(text, key, true);
            text.append('=');
            escape(text, entries.getProperty(key), false);
            text.append('\n');
        }
        return text.toString();
    }

    /** Spaces are escaped throughout a key, and at its start in a value; other characters pass as they are. */
    private static void escape(StringBuilder out, String text, boolean isKey) {
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case ' ':
                    if (isKey || i == 0) out.append('\\');
                    out.append(' ');
                    break;
                case '\t': out.append("\\t"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\f': out.append("\\f"); break;
                case '\\':
                case '=':
                case ':':
                case '#':
                case '!':
                    out.append('\\').append(c);
                    break;
                default:
                    if (c >= 0x20) {
                        out.append(c);
                        break;
                    }
                    String hex = Integer.toHexString(c);
                    out.append("\\u");
                    for (int digits = hex.length(); digits < 4; ++digits)
                        out.append('0');
                    out.append(hex);
            }
        }
    }
}
