/// XML property lists read with pugixml into values, and written back.
#include "engine/core/PropertyList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

namespace engine::plist {
namespace {

// Deeper documents are refused rather than walked: the reader recurses.
constexpr int kMaxDepth = 200;

// Turns property-list XML into nested values and back, with one recursion in each direction.
// Reading goes from parse to readNode, which picks a reader by tag name, and the dictionary and
// array readers call it again for their children, hence this declaration ahead of them. Writing
// mirrors that: write builds the document and writeNode appends elements, passing both kinds of
// map through writeDictEntries. Each level adds one to the depth, and both directions stop at the
// same limit.
Value readNode(const pugi::xml_node& node, int depth);

Value readDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Comments and stray text between elements must not be taken for values.
        if (child.type() != pugi::node_element) continue;
        if (std::string(child.name()) == "key") {
            // Two keys in a row leave only the later one waiting for a value.
            key = child.child_value();
            haveKey = true;
            continue;
        }
        // A value without a key before it is ignored, as is a key without a value.
        if (!haveKey) continue;
        // A repeated key keeps its last value. An unknown tag still uses up the key, storing an
        // empty value.
        map[key] = readNode(child, depth + 1);
        haveKey = false;
    }
    return Value(std::move(map));
}

Value readArray(const pugi::xml_node& node, int depth) {
    ValueVector vector;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) vector.push_back(readNode(child, depth + 1));
    }
    return Value(std::move(vector));
}

Value readInteger(const char* text) {
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    // No digits at all, as in an empty element, counts as 0; text after leading digits is ignored,
    // so "12px" gives 12.
    if (end == text) return Value(0);
    // Values past the range of int keep their size as a double.
    if (parsed > INT32_MAX || parsed < INT32_MIN) return Value(static_cast<double>(parsed));
    // Safe to narrow only after the range test above; 3000000000 has already left as a double.
    return Value(static_cast<int>(parsed));
}

Value readNode(const pugi::xml_node& node, int depth) {
    // The element keeps its place in the parent but holds an empty value, and its children are not
    // visited.
    if (depth > kMaxDepth) return Value();
    const std::string name = node.name();
    if (name == "dict") return readDict(node, depth);
    if (name == "array") return readArray(node, depth);
    if (name == "string" || name == "date" || name == "data") return Value(std::string(node.child_value()));
    if (name == "integer") return readInteger(node.child_value());
    if (name == "real") return Value(std::strtod(node.child_value(), nullptr));
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    // An unknown tag gives an empty value instead of failing the document, so later array items
    // keep their indexes.
    return Value();
}

std::string formatReal(double value) {
    // The shortest of the usual precisions that reads back to the same double.
    char buffer[40];
    // 0.1 is settled at 15 digits, while 0.1 + 0.2 needs 17 to give 0.30000000000000004. Seventeen
    // digits identify every finite double; a NaN equals nothing, so it leaves with the last text
    // tried.
    for (int digits : {15, 16, 17}) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

void writeNode(pugi::xml_node parent, const Value& value, int depth);

// The entries point at values inside the caller's map, which must stay unchanged until this
// returns. Sorting makes the output independent of the map's own order.
void writeDictEntries(pugi::xml_node dict, std::vector<std::pair<std::string, const Value*>> entries, int depth) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, value] : entries) {
        // Key and value are siblings, paired only by order, so the value must be appended straight
        // after its key.
        dict.append_child("key").text().set(key.c_str());
        writeNode(dict, *value, depth + 1);
    }
}

void writeNode(pugi::xml_node parent, const Value& value, int depth) {
    if (depth > kMaxDepth) return;
    switch (value.getType()) {
        case Value::Type::MAP: {
            std::vector<std::pair<std::string, const Value*>> entries;
            for (const auto& [key, item] : value.asValueMap())
                entries.emplace_back(key, &item);
            writeDictEntries(parent.append_child("dict"), std::move(entries), depth);
            break;
        }
        case Value::Type::INT_KEY_MAP: {
            std::vector<std::pair<std::string, const Value*>> entries;
            for (const auto& [key, item] : value.asIntKeyMap())
                entries.emplace_back(std::to_string(key), &item);
            writeDictEntries(parent.append_child("dict"), std::move(entries), depth);
            break;
        }
        case Value::Type::VECTOR: {
            pugi::xml_node array = parent.append_child("array");
            for (const Value& item : value.asValueVector())
                writeNode(array, item, depth + 1);
            break;
        }
        case Value::Type::BYTE:
        case Value::Type::INTEGER:
        case Value::Type::UNSIGNED: parent.append_child("integer").text().set(value.asString().c_str()); break;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE: parent.append_child("real").text().set(formatReal(value.asDouble()).c_str()); break;
        // The tag name itself is the value, so the element has no text.
        case Value::Type::BOOLEAN: parent.append_child(value.asBool() ? "true" : "false"); break;
        case Value::Type::STRING: parent.append_child("string").text().set(value.asString().c_str()); break;
        // Nothing to hold: an empty string keeps a dictionary's key paired with a value.
        case Value::Type::NONE: parent.append_child("string"); break;
    }
}

}  // namespace

bool parse(const std::string& text, Value& result) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) return false;
    const pugi::xml_node root = document.child("plist");
    if (!root) return false;
    // Only the first element under the root counts; any later ones are ignored. With none, the
    // answer is false and the caller's result is left untouched.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        result = readNode(child, 0);
        return true;
    }
    return false;
}

ValueMap parseMap(const std::string& text) {
    Value root;
    // A failure looks the same as a valid empty dictionary here; a caller that must tell them
    // apart needs parse.
    if (!parse(text, root) || root.getType() != Value::Type::MAP) return {};
    return std::move(root.asValueMap());
}

ValueVector parseVector(const std::string& text) {
    Value root;
    if (!parse(text, root) || root.getType() != Value::Type::VECTOR) return {};
    return std::move(root.asValueVector());
}

std::string write(const Value& root) {
    pugi::xml_document document;
    // The declaration is our own node, so the saver must not add a second one.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    // The root value starts at depth 0, as in parse, so both directions count levels alike.
    writeNode(plist, root, 0);
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

std::string writeMap(const ValueMap& root) {
    return write(Value(root));
}

}  // namespace engine::plist
