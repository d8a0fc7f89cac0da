/// String utilities on bytes (a character is a byte): paths, case, trimming, splitting, replacing, numbers,
/// regular expressions and the radix-64 codec, plus the older global helpers that other modules still call.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pz::str {

std::string lastPathComponent(const std::string& path);
void toUpper(std::string& text);
void toLower(std::string& text);
/// Only the space counts, not tabs or line ends.
std::string trim(const std::string& text);
std::string lTrim(const std::string& text);
std::string rTrim(const std::string& text);
bool startsWith(const std::string& text, const std::string& prefix);
/// In place; the inserted text is not searched again. An empty `from` changes nothing.
std::string& string_replace_all(std::string& text, const std::string& from, const std::string& to);
/// Pieces up to each separator; a final empty piece is dropped.
std::vector<std::string> strSplit(const std::string& text, char separator);
std::string to_string(int value);
std::string to_string_int(int value);
/// Applies each (ECMAScript pattern, replacement) in order; a rule whose pattern does not compile is skipped.
std::string str_regex_replace(const std::string& text, const std::vector<std::pair<std::string, std::string>>& rules);

char to64Char(int n);
int to64Int(char c);
int to64Int(const std::string& text);
std::string to64Str(int value, int width);

void pzTest();

}  // namespace pz::str

namespace PzFun {
/// Zeros in front until `width` characters (before a minus sign too).
std::string num2str(int value, int width);
/// Every character of `separators` splits; empty pieces are kept. Appends to `out`.
void split(const std::string& text, const std::string& separators, std::vector<std::string>& out);
}  // namespace PzFun

int string2Int(const std::string& text);
float string2Float(const std::string& text);
std::string int2String(int value);
std::string long2String(long value);
/// The engine clock's wall time in whole seconds.
int getTime();
/// printf-style, at most 102399 bytes.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
void rt_split(const std::string& text, const std::string& separators, std::vector<std::string>& out);
std::vector<std::string> split1(const std::string& text, const std::string& separators);
/// A copy with every occurrence replaced; an empty `from` gives the text unchanged.
std::string replace(const std::string& text, const std::string& from, const std::string& to);
std::string replaceString(const std::string& text, const std::string& from, const std::string& to);
/// Removes occurrences until none is left, also those that a removal creates.
std::string deleteSubString(const std::string& text, const std::string& part);
void write_string_to_file_append(const std::string& path, const std::string& text);
std::string readFileWithPath(const std::string& path);
