/// The JSON value: storage, lenient access, the compact dump and a parser on RapidJSON's SAX reader.
#include "util/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace pz {

/// What a Json value holds: one kind and the field of that kind. Integers and doubles are both numbers.
class JsonValue {
public:
    enum class Kind { NUL, INTEGER, DOUBLE, BOOL, STRING, ARRAY, OBJECT };
    Kind kind = Kind::NUL;
    int64_t integer = 0;
    double number = 0;
    bool flag = false;
    std::string text;
    Json::array items;
    Json::object members;
};

namespace {

using Kind = JsonValue::Kind;

const std::string& emptyString() {
    static const std::string value;
    return value;
}
const Json::array& emptyArray() {
    static const Json::array value;
    return value;
}
const Json::object& emptyObject() {
    static const Json::object value;
    return value;
}
const Json& nullJson() {
    static const Json value;
    return value;
}

template <class Fill>
std::shared_ptr<const JsonValue> make(Kind kind, Fill fill) {
    auto value = std::make_shared<JsonValue>();
    value->kind = kind;
    fill(*value);
    return value;
}

/// Truncates toward zero into [low, high]; NaN gives 0. A plain cast would be undefined outside the range.
template <class T>
T clampedTruncation(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
    // 2^63 (or 2^31): the first double past the top of the range.
    constexpr double kHigh = -kLow;
    if (value <= kLow) return std::numeric_limits<T>::min();
    if (value >= kHigh) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// ---- The compact dump.

void dumpNumber(double value, std::string& out) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // to_chars with a precision is printf's "%.*g" in the C locale, whatever the process's locale is.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
}

void dumpInteger(int64_t value, std::string& out) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void dumpString(const std::string& value, std::string& out) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        switch (byte) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else if (byte == 0xE2 && i + 2 < value.size() && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(value[i + 2]) & 0xFE) == 0xA8) {
                    // U+2028 and U+2029 end lines in JavaScript, so they are escaped.
                    out += static_cast<unsigned char>(value[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += static_cast<char>(byte);
                }
        }
    }
    out += '"';
}

// ---- Parsing.

/// A number the reader has checked against the grammar, from its text: whole numbers that fit 64 bits stay whole,
/// the rest become the nearest double. The reader's own conversion is not used: with all digits kept it turns a
/// zero with an exponent, such as 0e55, into a huge number.
Json number(const char* text, const char* end) {
    if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
        if (*text == '-') {
            int64_t whole = 0;
            if (std::from_chars(text, end, whole).ec == std::errc()) return Json(whole);
        } else {
            uint64_t whole = 0;
            if (std::from_chars(text, end, whole).ec == std::errc()) return Json(whole);
        }
    }
    double value = 0;
    if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
        // Beyond a double's range: infinity or zero with the right sign, as the C library rounds it.
        static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t{});
        value = strtod_l(std::string(text, end).c_str(), nullptr, plain);
    }
    return Json(value);
}

/// Builds values from the reader's events on a stack of open containers.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    bool Null() { return add(Json()); }
    bool Bool(bool value) { return add(Json(value)); }
    bool Int(int value) { return add(Json(value)); }
    bool Uint(unsigned value) { return add(Json(value)); }
    bool Int64(int64_t value) { return add(Json(value)); }
    bool Uint64(uint64_t value) { return add(Json(value)); }
    bool Double(double value) { return add(Json(value)); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) { return add(number(text, text + length)); }
    bool String(const char* text, rapidjson::SizeType length, bool) { return add(Json(std::string(text, length))); }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        _open.back().key.assign(text, length);
        return true;
    }
    bool StartObject() { return open(true); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(false); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    bool tooDeep() const { return _tooDeep; }
    Json result() { return std::move(_result); }

private:
    struct Open {
        bool isObject;
        std::string key;
        Json::array items;
        Json::object members;
    };

    bool open(bool isObject) {
        if (_open.size() >= static_cast<size_t>(Json::kMaxDepth)) {
            _tooDeep = true;
            return false;
        }
        _open.push_back(Open{isObject, {}, {}, {}});
        return true;
    }

    bool close() {
        Open done = std::move(_open.back());
        _open.pop_back();
        return add(done.isObject ? Json(std::move(done.members)) : Json(std::move(done.items)));
    }

    bool add(Json value) {
        if (_open.empty()) {
            _result = std::move(value);
        } else if (Open& parent = _open.back(); parent.isObject) {
            // A repeated name keeps the last value.
            parent.members.insert_or_assign(std::move(parent.key), std::move(value));
            parent.key.clear();
        } else {
            parent.items.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Open> _open;
    Json _result;
    bool _tooDeep = false;
};

// No encoding check, so stored bytes come back as they went in; numbers come as text and are converted exactly
// (see `number`), so dumps read back as they were.
constexpr unsigned kParseFlags = rapidjson::kParseNumbersAsStringsFlag;

}  // namespace

// ---- Construction.

Json::Json() noexcept : Json(nullptr) {}
Json::Json(std::nullptr_t) noexcept {
    static const std::shared_ptr<const JsonValue> kNullValue = std::make_shared<const JsonValue>();
    _value = kNullValue;
}
Json::Json(double value) : _value(make(Kind::DOUBLE, [&](JsonValue& v) { v.number = value; })) {}
Json::Json(bool value) : _value(make(Kind::BOOL, [&](JsonValue& v) { v.flag = value; })) {}
Json::Json(const std::string& value) : _value(make(Kind::STRING, [&](JsonValue& v) { v.text = value; })) {}
Json::Json(std::string&& value) : _value(make(Kind::STRING, [&](JsonValue& v) { v.text = std::move(value); })) {}
Json::Json(const char* value) : Json(std::string(value ? value : "")) {}
Json::Json(const array& values) : _value(make(Kind::ARRAY, [&](JsonValue& v) { v.items = values; })) {}
Json::Json(array&& values) : _value(make(Kind::ARRAY, [&](JsonValue& v) { v.items = std::move(values); })) {}
Json::Json(const object& values) : _value(make(Kind::OBJECT, [&](JsonValue& v) { v.members = values; })) {}
Json::Json(object&& values) : _value(make(Kind::OBJECT, [&](JsonValue& v) { v.members = std::move(values); })) {}
Json Json::fromInt64(int64_t value) {
    return Json(make(Kind::INTEGER, [&](JsonValue& v) { v.integer = value; }));
}

// ---- Access.

Json::Type Json::type() const {
    switch (_value->kind) {
        case Kind::INTEGER:
        case Kind::DOUBLE: return Type::NUMBER;
        case Kind::BOOL: return Type::BOOL;
        case Kind::STRING: return Type::STRING;
        case Kind::ARRAY: return Type::ARRAY;
        case Kind::OBJECT: return Type::OBJECT;
        default: return Type::NUL;
    }
}

bool Json::is_integer() const {
    return _value->kind == Kind::INTEGER;
}

double Json::number_value() const {
    if (_value->kind == Kind::INTEGER) return static_cast<double>(_value->integer);
    return _value->kind == Kind::DOUBLE ? _value->number : 0;
}

int64_t Json::int64_value() const {
    if (_value->kind == Kind::INTEGER) return _value->integer;
    return _value->kind == Kind::DOUBLE ? clampedTruncation<int64_t>(_value->number) : 0;
}

int Json::int_value() const {
    if (_value->kind == Kind::INTEGER) {
        constexpr int64_t kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
        return static_cast<int>(std::clamp(_value->integer, kLow, kHigh));
    }
    return _value->kind == Kind::DOUBLE ? clampedTruncation<int>(_value->number) : 0;
}

bool Json::bool_value() const {
    return _value->kind == Kind::BOOL && _value->flag;
}

const std::string& Json::string_value() const {
    return _value->kind == Kind::STRING ? _value->text : emptyString();
}

const Json::array& Json::array_items() const {
    return _value->kind == Kind::ARRAY ? _value->items : emptyArray();
}

const Json::object& Json::object_items() const {
    return _value->kind == Kind::OBJECT ? _value->members : emptyObject();
}

const Json& Json::operator[](size_t index) const {
    const array& items = array_items();
    return index < items.size() ? items[index] : nullJson();
}

const Json& Json::operator[](const std::string& key) const {
    const object& members = object_items();
    const auto found = members.find(key);
    return found == members.end() ? nullJson() : found->second;
}

// ---- Dump.

void Json::dump(std::string& out) const {
    switch (_value->kind) {
        case Kind::INTEGER: dumpInteger(_value->integer, out); break;
        case Kind::DOUBLE: dumpNumber(_value->number, out); break;
        case Kind::BOOL: out += _value->flag ? "true" : "false"; break;
        case Kind::STRING: dumpString(_value->text, out); break;
        case Kind::ARRAY: {
            out += '[';
            for (size_t i = 0; i < _value->items.size(); ++i) {
                if (i > 0) out += ',';
                _value->items[i].dump(out);
            }
            out += ']';
            break;
        }
        case Kind::OBJECT: {
            out += '{';
            bool first = true;
            // std::map orders names by char_traits, which compares bytes as unsigned: ascending byte order.
            for (const auto& [key, item] : _value->members) {
                if (!first) out += ',';
                first = false;
                dumpString(key, out);
                out += ':';
                item.dump(out);
            }
            out += '}';
            break;
        }
        default: out += "null";
    }
}

std::string Json::dump() const {
    std::string out;
    dump(out);
    return out;
}

// ---- Parse.

Json Json::parse(const char* text, size_t length, std::string& error) {
    error.clear();
    rapidjson::MemoryStream stream(text ? text : "", text ? length : 0);
    Builder builder;
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, builder);
    if (!result) {
        error = builder.tooDeep() ? "nesting deeper than " + std::to_string(kMaxDepth)
                                  : std::string(rapidjson::GetParseError_En(result.Code()));
        error += " at offset " + std::to_string(result.Offset());
        return Json();
    }
    // The reader takes a NUL byte for the end of its input, so a value followed by one and then by anything at all
    // would pass: the whole length given counts, and only white space may follow the value.
    if (stream.Tell() != stream.size_) {
        error = std::string(rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentRootNotSingular)) +
                " at offset " + std::to_string(stream.Tell());
        return Json();
    }
    return builder.result();
}

Json Json::parse(const std::string& text, std::string& error) {
    return parse(text.data(), text.size(), error);
}

Json Json::parse(const std::string& text) {
    std::string ignored;
    return parse(text, ignored);
}

// ---- Comparison.

bool Json::operator==(const Json& other) const {
    if (_value == other._value) return true;
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::NUMBER:
            if (is_integer() && other.is_integer()) return _value->integer == other._value->integer;
            return number_value() == other.number_value();
        case Type::BOOL: return _value->flag == other._value->flag;
        case Type::STRING: return _value->text == other._value->text;
        case Type::ARRAY: return _value->items == other._value->items;
        case Type::OBJECT: return _value->members == other._value->members;
        default: return true;
    }
}

bool Json::operator<(const Json& other) const {
    if (_value == other._value) return false;
    if (type() != other.type()) return type() < other.type();
    switch (type()) {
        case Type::NUMBER:
            if (is_integer() && other.is_integer()) return _value->integer < other._value->integer;
            return number_value() < other.number_value();
        case Type::BOOL: return _value->flag < other._value->flag;
        case Type::STRING: return _value->text < other._value->text;
        case Type::ARRAY: return _value->items < other._value->items;
        case Type::OBJECT: return _value->members < other._value->members;
        default: return false;
    }
}

}  // namespace pz
