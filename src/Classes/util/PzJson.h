/// Path-based reading and editing of JSON trees, conversions into plain containers, and JSON files.
/// A path step "_<digits>_" selects an array element, any other step an object member. Values are immutable,
/// so an edit rebuilds the tree from the edited node up and replaces the caller's root.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/Json.h"

namespace pz::json {

using Path = std::vector<std::string>;

/// An edit whose value is exactly this string removes the target.
inline constexpr const char* kDeleteMarker = "_SYSTEM_DELETE_CONST_VALUE_";

/// Null when the path cannot be walked.
Json findJson(const Json& root, const Path& path);
bool compareJson(const Json& a, const Json& b, const Path& path);
/// Sets or removes `key` in the node at the path; the node must exist. In an array the key, underscores
/// removed, is the index; setting past the end pads with nulls. A negative or unrepresentable index leaves
/// the root unchanged.
void modifyJson(Json& root, const Path& path, const std::string& key, const Json& value);
void appendJson(Json& root, const Path& path, const std::string& key, const Json& value);
void deleteJson(Json& root, const Path& path, const std::string& key);

std::vector<int> json2VecInt(const Json& value);
std::vector<std::string> json2VecString(const Json& value);
std::map<std::string, int> json2MapInt(const Json& value);

/// True when the file parsed to something other than null; `out` is null otherwise.
bool readJsonFromFile(Json& out, const std::string& path);
/// A whole-file write (temporary file and rename); false, and a log line, on failure.
bool writeJsonToFile(const Json& value, const std::string& path);

void pzTest();

}  // namespace pz::json
