/// String utilities on bytes.
#include "util/PzStr.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "util/RadixCodec.h"

namespace {
// Byte-wise text helpers that keep no state between calls. The namespaced functions cover paths,
// case, trimming, splitting and regular expressions, and hand the radix-64 calls on to the codec.
// The global functions at the end are mostly thin wrappers: the splitters share one routine that
// keeps empty pieces, and the integer-to-text pair goes through the printf-style formatter, whose
// buffer has the size set here.
constexpr size_t kFormatBufferSize = 102400;
}  // namespace

namespace pz::str {

std::string lastPathComponent(const std::string& path) {
    // Without a slash the whole text is the last component; "a/b.png" gives "b.png" and "a/" gives
    // an empty string.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void toUpper(std::string& text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void toLower(std::string& text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string lTrim(const std::string& text) {
    // A text of spaces alone has no first other character, and the result is then empty.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

std::string rTrim(const std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? "" : text.substr(0, last + 1);
}

std::string trim(const std::string& text) {
    return lTrim(rTrim(text));
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare cuts the range to the text's length, so a text shorter than the prefix is unequal
    // instead of an error. An empty prefix matches any text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string& string_replace_all(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop below would never end.
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // Stepping over the inserted text keeps the loop finite when `to` contains `from`:
        // replacing "a" by "aa" in "aba" gives "aabaa".
        at += to.size();
    }
    return text;
}

std::vector<std::string> strSplit(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    // getline reports no piece after a trailing separator, so "a,,b," split at ',' gives "a", ""
    // and "b", and an empty text gives no pieces.
    for (std::string piece; std::getline(stream, piece, separator);)
        pieces.push_back(piece);
    return pieces;
}

std::string to_string(int value) {
    return std::to_string(value);
}
std::string to_string_int(int value) {
    return std::to_string(value);
}

std::string str_regex_replace(const std::string& text, const std::vector<std::pair<std::string, std::string>>& rules) {
    std::string out = text;
    // Each rule works on the output of the one before, so their order matters. With the three
    // rules of the self test, "Ab23c54##" becomes "Abbcb##", then "ABBcB##", then "abcB##".
    for (const auto& [pattern, replacement] : rules) {
        try {
            // A bad pattern throws before the assignment, so `out` keeps the result of the earlier
            // rules.
            out = std::regex_replace(out, std::regex(pattern), replacement);
        } catch (const std::regex_error& error) {
            engine::log("skipping the replacement of a bad pattern %s: %s", pattern.c_str(), error.what());
        }
    }
    return out;
}

char to64Char(int n) {
    return radix64::to64Char(n);
}
int to64Int(char c) {
    return radix64::to64Int(c);
}
int to64Int(const std::string& text) {
    return radix64::to64Int(text);
}
std::string to64Str(int value, int width) {
    return radix64::to64Str(value, width);
}

namespace {
/// The bits of a value, most significant first, with a space after every `group` digits.
std::string bitPattern(uint64_t value, int digits, int group) {
    std::string out;
    for (int i = digits - 1; i >= 0; --i) {
        out += ((value >> i) & 1) ? '1' : '0';
        // Groups are counted from the low end and the last digit gets no space: 0x12 with 8 digits
        // in groups of 4 gives "0001 0010".
        if (i > 0 && i % group == 0) out += ' ';
    }
    return out;
}
}  // namespace

void pzTest() {
    bitPattern(0x12345678u, 32, 8);
    bitPattern(0x0123456789ABCDEFull, 64, 4);
    str_regex_replace("Ab23c54##", {{"[0-9]{2}", "b"}});
    str_regex_replace("Ab23c54##", {{"[0-9]{2}", "b"}, {"b", "B"}, {"ABB", "ab"}});
}

}  // namespace pz::str

namespace PzFun {

std::string num2str(int value, int width) {
    std::string text = std::to_string(value);
    // The sign of `width` is tested before the cast, since a negative width would turn into a huge
    // unsigned one. 7 at width 3 gives "007", and a number already wide enough is not cut.
    if (width > 0 && text.size() < static_cast<size_t>(width)) text.insert(0, width - text.size(), '0');
    return text;
}

void split(const std::string& text, const std::string& separators, std::vector<std::string>& out) {
    if (separators.empty()) {
        out.push_back(text);
        return;
    }
    size_t start = 0;
    // Each search resumes just behind the last separator, so neighbouring separators yield an
    // empty piece. "a,b;" split at ",;" gives "a", "b" and "", and an empty text gives one empty
    // piece.
    for (size_t at = text.find_first_of(separators); at != std::string::npos;
         at = text.find_first_of(separators, start)) {
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(text.substr(start));
}

}  // namespace PzFun

int string2Int(const std::string& text) {
    // atoi reads the leading number and ignores the rest: "12ab" gives 12, and a text without a
    // leading number gives 0.
    return std::atoi(text.c_str());
}
float string2Float(const std::string& text) {
    return static_cast<float>(std::atof(text.c_str()));
}
std::string int2String(int value) {
    return format("%d", value);
}
std::string long2String(long value) {
    return format("%ld", value);
}
int getTime() {
    return static_cast<int>(engine::Clock::instance().now());
}

std::string format(const char* pattern, ...) {
    // The string is allocated at full size because vsnprintf writes straight into it; one byte
    // goes to the terminating zero.
    std::string buffer(kFormatBufferSize, '\0');
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
    va_end(args);
    // Cuts the buffer back to the text before the first zero byte; without this the result would
    // keep its full size, padded with zeros.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

void rt_split(const std::string& text, const std::string& separators, std::vector<std::string>& out) {
    PzFun::split(text, separators, out);
}

std::vector<std::string> split1(const std::string& text, const std::string& separators) {
    std::vector<std::string> out;
    PzFun::split(text, separators, out);
    return out;
}

std::string replace(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string out;
    size_t start = 0;
    // The search runs over the untouched source while the result grows separately, so inserted
    // text is never matched again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

std::string replaceString(const std::string& text, const std::string& from, const std::string& to) {
    return replace(text, from, to);
}

std::string deleteSubString(const std::string& text, const std::string& part) {
    std::string out = text;
    if (part.empty()) return out;
    // Searching from the start after each removal catches matches that the removal creates: taking
    // "ab" out of "aabb" leaves "ab" and then nothing.
    for (size_t at = out.find(part); at != std::string::npos; at = out.find(part))
        out.erase(at, part.size());
    return out;
}

void write_string_to_file_append(const std::string& path, const std::string& text) {
    // Append mode creates a missing file, and binary mode keeps the line end a single '\n' on
    // every platform. If the file can't be opened, nothing is written and the caller isn't told.
    std::ofstream file(path, std::ios::app | std::ios::binary);
    if (file) file << text << '\n';
}

std::string readFileWithPath(const std::string& path) {
    std::ifstream file(path);
    std::string out;
    // getline strips the line ends and they are not put back, so a file with the lines "a" and "b"
    // reads as "ab". A file that can't be opened gives an empty string.
    for (std::string line; std::getline(file, line);)
        out += line;
    return out;
}
