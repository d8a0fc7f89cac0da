// The Java layer's own persistent key/value store, kept in the data folder. Every change is written through at
// once, to a temporary file that then replaces the old one, so a kill loses nothing already set. Damage in the
// file costs the lines it touches: the others are read, and the file as it was is kept aside, beside the copies
// that earlier damage left.
package tembril.host;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.StringReader;
import java.io.Writer;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Properties;

public final class Store {
    private Store() {}

    /** The file's name in the data folder; stored data, so the spelling must stay. */
    static final String FILE_NAME = "java_store.properties";
    /**
     * How many damaged copies are kept: the newest as FILE_NAME + ".damaged", the older ones with ".1", ".2"
     * after that, the oldest dropped when another comes.
     */
    static final int DAMAGED_COPIES = 3;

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
        if (!file.isFile()) return values;
        byte[] contents;
        try (FileInputStream in = new FileInputStream(file)) {
            contents = in.readAllBytes();
        } catch (IOException unreadable) {
            setAside(unreadable);
            return values;
        }
        int lost = read(contents, values);
        if (lost > 0) keepDamaged(contents, lost);
        return values;
    }

    /**
     * Reads the entries of the file's text into `into`, one line at a time, so that damage costs the lines it
     * touches and no more; returns how many lines were left out. Each line is decoded on its own by a strict
     * decoder: a line with broken text, a broken escape or no separator between key and value is left out rather
     * than read with stand-ins. The sound lines are then read together, which costs a fraction of reading each.
     */
    private static int read(byte[] contents, Properties into) {
        CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder();
        StringBuilder sound = new StringBuilder(contents.length);
        int lost = 0;
        for (int start = 0, end; start < contents.length; start = end) {
            end = lineEnd(contents, start);
            // A blank line or a comment holds nothing to read, and nothing to lose.
            int first = firstNonBlank(contents, start);
            if (first == end || isComment(contents, first) || contents[first] == '\n' || contents[first] == '\r')
                continue;
            try {
                int before = sound.length();
                sound.append(decoder.decode(ByteBuffer.wrap(contents, start, end - start)));
                if (!isEntry(sound, before)) {
                    sound.setLength(before);
                    ++lost;
                }
            } catch (CharacterCodingException brokenText) {
                ++lost;
            }
        }
        try {
            into.load(new StringReader(sound.append('\n').toString()));
        } catch (IOException | IllegalArgumentException unexpected) {
            // Every line was checked, so this does not happen; were it to, the store starts empty as it would
            // with no file, and the damaged copy keeps what the file held.
            into.clear();
            ++lost;
        }
        return lost;
    }

    /**
     * Where the line that starts at `start` ends, past its line break: a line whose break follows an odd number
     * of backslashes goes on in the next one, unless it is a comment. Breaks and backslashes are single bytes that
     * never occur inside a longer UTF-8 sequence, so the bytes can be cut into lines before they are decoded.
     */
    private static int lineEnd(byte[] contents, int start) {
        int i = firstNonBlank(contents, start);
        boolean comment = isComment(contents, i);
        while (i < contents.length) {
            byte b = contents[i];
            if (b != '\n' && b != '\r') {
                ++i;
                continue;
            }
            int backslashes = 0;
            for (int before = i - 1; before >= start && contents[before] == '\\'; --before)
                ++backslashes;
            i += b == '\r' && i + 1 < contents.length && contents[i + 1] == '\n' ? 2 : 1;
            if (comment || backslashes % 2 == 0) return i;
        }
        return i;
    }

    private static int firstNonBlank(byte[] contents, int start) {
        int i = start;
        while (i < contents.length && isBlank(contents[i]))
            ++i;
        return i;
    }

    private static boolean isComment(byte[] contents, int at) {
        return at < contents.length && (contents[at] == '#' || contents[at] == '!');
    }

    /**
     * Whether the line from `start` holds an entry as the file format reads it: its key ends at a separator
     * rather than at the end of the line, and every escape of a character by its code has four hex digits.
     */
    private static boolean isEntry(CharSequence text, int start) {
        int i = start;
        while (i < text.length() && isBlank(text.charAt(i)))
            ++i;
        boolean separated = false;
        for (; i < text.length(); ++i) {
            char c = text.charAt(i);
            if (c == '\\') {
                if (++i >= text.length()) break;
                char escaped = text.charAt(i);
                if (escaped == 'u') {
                    if (i + 4 >= text.length()) return false;
                    for (int digit = 1; digit <= 4; ++digit) {
                        if (Character.digit(text.charAt(i + digit), 16) < 0) return false;
                    }
                    i += 4;
                } else if (escaped == '\r' && i + 1 < text.length() && text.charAt(i + 1) == '\n') {
                    ++i;  // the line goes on after a break of two characters
                }
            } else if (c == '=' || c == ':' || isBlank(c)) {
                separated = true;
            } else if (!separated && (c == '\n' || c == '\r')) {
                return false;
            }
        }
        return separated;
    }

    private static boolean isBlank(int c) {
        return c == ' ' || c == '\t' || c == '\f';
    }

    /**
     * Keeps the file as it was under another name, then rewrites it with the entries that were read, so that
     * the lines left out are neither read again at the next start nor lost.
     */
    private static void keepDamaged(byte[] contents, int lost) {
        File aside = damagedCopy(0);
        String found = "java: the store " + file + " has " + lost + " unreadable line" + (lost == 1 ? "" : "s")
                + ", left out; ";
        if (!freeNewestCopy()) {
            System.err.println(found + "the file cannot be kept, as " + aside + " cannot make way");
            return;
        }
        try (FileOutputStream out = new FileOutputStream(aside)) {
            out.write(contents);
        } catch (IOException failure) {
            System.err.println(found + "the file cannot be kept as " + aside + ": " + failure);
            return;
        }
        System.err.println(found + "the file as it was is kept as " + aside);
        save();
    }

    /** Keeps a file that cannot be read at all under another name, so that starting empty never overwrites it. */
    private static void setAside(Exception reason) {
        values = new Properties();
        File aside = damagedCopy(0);
        if (freeNewestCopy() && file.renameTo(aside)) {
            System.err.println("java: the store " + file + " is unreadable (" + reason + "); kept as " + aside);
        } else {
            System.err.println("java: the store " + file + " is unreadable and cannot be set aside");
        }
    }

    /** The damaged copy of that age, 0 being the newest. */
    private static File damagedCopy(int age) {
        String suffix = age == 0 ? ".damaged" : ".damaged." + age;
        return new File(file.getParentFile(), FILE_NAME + suffix);
    }

    /**
     * Moves every kept damaged copy one age on, dropping the oldest, so that the newest name is free and no
     * earlier copy is overwritten. False when the newest name is still taken.
     */
    private static boolean freeNewestCopy() {
        File oldest = damagedCopy(DAMAGED_COPIES - 1);
        if (oldest.exists() && !oldest.delete()) return false;
        for (int age = DAMAGED_COPIES - 2; age >= 0; --age) {
            File copy = damagedCopy(age);
            if (copy.exists() && !copy.renameTo(damagedCopy(age + 1))) return false;
        }
        return !damagedCopy(0).exists();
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
