/// JSON path operations, conversions and files.
#include "util/PzJson.h"

#include <cctype>
#include <climits>
#include <optional>
#include <regex>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace pz::json {
namespace {

// Looks up, edits and converts JSON trees, and moves them to and from files. Lookups and edits
// share stepInto, which takes one path step down or reports that it cannot. modifyJson walks down
// keeping each node it reaches, lets editNode change the last one, then uses putChild to rebuild
// the parents from the bottom up before it replaces the root. appendJson and deleteJson both go
// through modifyJson, with removal passed along as a marker value.
bool isIndexStep(const std::string& step) {
    static const std::regex kIndexForm("^_[0-9]+_$");
    return std::regex_match(step, kIndexForm);
}

/// Reads leading decimal digits the way atoi does (spaces, then a sign); none when negative or beyond int.
std::optional<size_t> arrayIndex(const std::string& key) {
    // Underscores are dropped wherever they stand, since editNode also passes keys that were never
    // checked by isIndexStep. "_12_" and "12" both give 12, and text without leading digits gives
    // 0.
    std::string digits;
    for (char c : key) {
        if (c != '_') digits += c;
    }
    size_t at = 0;
    while (at < digits.size() && std::isspace(static_cast<unsigned char>(digits[at])))
        ++at;
    bool negative = false;
    if (at < digits.size() && (digits[at] == '+' || digits[at] == '-')) negative = digits[at++] == '-';
    int64_t value = 0;
    for (; at < digits.size() && std::isdigit(static_cast<unsigned char>(digits[at])); ++at) {
        value = value * 10 + (digits[at] - '0');
        // Testing inside the loop also keeps a long digit string from overflowing the 64-bit
        // value. 2147483646 is the largest index accepted.
        if (value >= INT_MAX) return std::nullopt;  // index + 1 elements must stay countable
    }
    // "-0" still counts as index 0, while "-3" is refused.
    if (negative && value != 0) return std::nullopt;
    return static_cast<size_t>(value);
}

/// One step down; none when the step cannot be taken.
std::optional<Json> stepInto(const Json& node, const std::string& step) {
    // The form of the step decides, not the kind of node, so an object member that is itself named
    // "_1_" cannot be walked to.
    if (isIndexStep(step)) {
        const auto index = arrayIndex(step);
        if (!node.is_array() || !index || *index >= node.array_items().size()) return std::nullopt;
        return node.array_items()[*index];
    }
    if (!node.is_object()) return std::nullopt;
    const auto& members = node.object_items();
    const auto found = members.find(step);
    // Only a missing member stops the walk; a member that holds null is found and returned.
    if (found == members.end()) return std::nullopt;
    return found->second;
}

/// The edited copy of the path's last node; none when the edit cannot be made.
std::optional<Json> editNode(const Json& node, const std::string& key, const Json& value, bool remove) {
    // In an object the key is used exactly as given, underscores included, and removing an absent
    // key changes nothing.
    if (node.is_object()) {
        Json::object members = node.object_items();
        if (remove) {
            members.erase(key);
        } else {
            members[key] = value;
        }
        return Json(std::move(members));
    }
    if (node.is_array()) {
        const auto index = arrayIndex(key);
        if (!index) return std::nullopt;
        Json::array items = node.array_items();
        if (remove) {
            // Later elements move down one place, so their indexes change. An index past the end
            // removes nothing.
            if (*index < items.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(*index));
        } else {
            // Setting index 5 in a four-element array grows it to six elements, and index 4 stays
            // null.
            if (*index >= items.size()) items.resize(*index + 1);
            items[*index] = value;
        }
        return Json(std::move(items));
    }
    // A node that is neither object nor array has nowhere to put a key, so it comes back
    // unchanged.
    return node;
}

/// A copy of `parent` with `child` put in at `step`.
Json putChild(const Json& parent, const std::string& step, const Json& child) {
    // Chooses by the step's form just as stepInto did on the way down, so the parent is known to
    // be of the matching kind.
    if (isIndexStep(step)) {
        Json::array items = parent.array_items();
        items[*arrayIndex(step)] = child;  // The walk has checked the index.
        return Json(std::move(items));
    }
    Json::object members = parent.object_items();
    members[step] = child;
    return Json(std::move(members));
}

}  // namespace

Json findJson(const Json& root, const Path& path) {
    if (root.is_null()) return Json();
    Json current = root;
    for (const std::string& step : path) {
        auto next = stepInto(current, step);
        if (!next) return Json();
        current = std::move(*next);
    }
    return current;
}

bool compareJson(const Json& a, const Json& b, const Path& path) {
    // A path that cannot be walked reads as null, so two trees that both lack it compare equal, as
    // does a missing node with one that holds null.
    return findJson(a, path) == findJson(b, path);
}

void modifyJson(Json& root, const Path& path, const std::string& key, const Json& value) {
    // Removal is recognised by the value alone, so the marker string itself can never be stored
    // through this function.
    const bool remove = value.is_string() && value.string_value() == kDeleteMarker;
    Json::object members = root.object_items();
    if (path.empty()) {
        if (remove) {
            members.erase(key);
        } else {
            members[key] = value;
        }
        root = Json(std::move(members));
        return;
    }
    // reached[i] is the node that path[i] leads to. Its parent is therefore reached[i - 1], and
    // the parent of reached[0] is the root.
    std::vector<Json> reached;
    reached.reserve(path.size());
    Json current = root;
    for (const std::string& step : path) {
        auto next = stepInto(current, step);
        // The root is assigned only at the very end, so leaving here or after a refused edit keeps
        // it untouched.
        if (!next) return;
        reached.push_back(*next);
        current = std::move(*next);
    }
    auto edited = editNode(reached.back(), key, value, remove);
    if (!edited) return;
    Json child = std::move(*edited);
    // For the path {"a", "_2_"} the loop runs once, putting the edited element into a copy of a's
    // array; the root then takes that array under "a". A one-step path skips the loop.
    for (size_t i = reached.size() - 1; i > 0; --i)
        child = putChild(reached[i - 1], path[i], child);
    members[path.front()] = child;
    root = Json(std::move(members));
}

void appendJson(Json& root, const Path& path, const std::string& key, const Json& value) {
    // Sets the given key exactly as modifyJson does; it does not look for the end of an array
    // itself.
    modifyJson(root, path, key, value);
}

void deleteJson(Json& root, const Path& path, const std::string& key) {
    modifyJson(root, path, key, Json(kDeleteMarker));
}

std::vector<int> json2VecInt(const Json& value) {
    std::vector<int> out;
    // An item that is not a number becomes 0 instead of being skipped, so positions in the result
    // match those in the array.
    for (const Json& item : value.array_items())
        out.push_back(item.is_number() ? item.int_value() : 0);
    return out;
}

std::vector<std::string> json2VecString(const Json& value) {
    std::vector<std::string> out;
    for (const Json& item : value.array_items())
        out.push_back(item.string_value());
    return out;
}

std::map<std::string, int> json2MapInt(const Json& value) {
    std::map<std::string, int> out;
    for (const auto& [name, item] : value.object_items())
        out[name] = item.is_number() ? item.int_value() : 0;
    return out;
}

bool readJsonFromFile(Json& out, const std::string& path) {
    std::string error;
    out = Json::parse(engine::FileUtils::getInstance()->getStringFromFile(path), error);
    // The caller's earlier value is replaced even on failure. A file holding just null parses
    // without error but still returns false.
    if (!error.empty()) out = Json();
    return error.empty() && !out.is_null();
}

bool writeJsonToFile(const Json& value, const std::string& path) {
    if (engine::FileUtils::getInstance()->writeStringToFile(value.dump(), path)) return true;
    engine::log("could not write %s; the previous file is kept", path.c_str());
    return false;
}

void pzTest() {
    // B goes from [0,1,2,3] to [0,10,2,3], then [0,10,2,3,null,5], then [10,2,3,null,5], so the
    // last lookup finds the padding null.
    Json root = Json(Json::object{{"A", 1}, {"B", Json::array{0, 1, 2, 3}}});
    modifyJson(root, {}, "C", "c");
    modifyJson(root, {"B"}, "_1_", 10);
    appendJson(root, {"B"}, "_5_", 5);
    deleteJson(root, {"B"}, "_0_");
    findJson(root, {"B", "_3_"});
}

}  // namespace pz::json
