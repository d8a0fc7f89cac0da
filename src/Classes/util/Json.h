/// One immutable JSON value (null, bool, number, string, array, object) with lenient accessors that never throw,
/// a parser that lets raw bytes through as stored data needs, and the compact dump that stored texts and
/// payloads rely on: no whitespace, members in ascending byte order, integers in plain decimal, other numbers
/// as "%.17g", non-finite numbers as null, whatever the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pz {

class JsonValue;

class Json final {
public:
    // Unscoped, so that both Json::NUMBER and Json::Type::NUMBER read.
    enum Type { NUL, NUMBER, BOOL, STRING, ARRAY, OBJECT };

    using array = std::vector<Json>;
    using object = std::map<std::string, Json>;

    /// Deeper input than this many nested arrays and objects fails to parse.
    static constexpr int kMaxDepth = 200;

    Json() noexcept;
    Json(std::nullptr_t) noexcept;
    Json(double value);
    Json(bool value);
    Json(const std::string& value);
    Json(std::string&& value);
    Json(const char* value);
    Json(const array& values);
    Json(array&& values);
    Json(const object& values);
    Json(object&& values);

    /// Any integer type holds its exact value; one beyond 64-bit signed range becomes a double.
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Json(T value) : Json(fromInteger(value)) {}
    /// Floats widen to double, so 0.1f is dumped as 0.10000000149011612.
    template <class T, std::enable_if_t<std::is_floating_point_v<T> && !std::is_same_v<T, double>, int> = 0>
    Json(T value) : Json(static_cast<double>(value)) {}

    /// Maps whose keys make strings and whose values make Json values.
    template <class M,
              std::enable_if_t<std::is_constructible_v<std::string, decltype(std::declval<M>().begin()->first)> &&
                                   std::is_constructible_v<Json, decltype(std::declval<M>().begin()->second)>,
                               int> = 0>
    Json(const M& map) : Json(object(map.begin(), map.end())) {}
    /// Sequences whose elements make Json values.
    template <class V, std::enable_if_t<!std::is_convertible_v<V, std::string_view> &&
                                            std::is_constructible_v<Json, decltype(*std::declval<V>().begin())>,
                                        int> = 0>
    Json(const V& values) : Json(array(values.begin(), values.end())) {}

    /// Other pointers would silently become bools.
    Json(void*) = delete;

    Type type() const;
    bool is_null() const { return type() == Type::NUL; }
    bool is_number() const { return type() == Type::NUMBER; }
    bool is_bool() const { return type() == Type::BOOL; }
    bool is_string() const { return type() == Type::STRING; }
    bool is_array() const { return type() == Type::ARRAY; }
    bool is_object() const { return type() == Type::OBJECT; }
    /// A number that holds an exact integer (written in plain decimal).
    bool is_integer() const;

    /// 0 for anything that is no number.
    double number_value() const;
    /// The number truncated toward zero and clamped to int's range; 0 for NaN and for anything that is no number.
    int int_value() const;
    /// As `int_value`, for the 64-bit range.
    int64_t int64_value() const;
    /// false for anything that is no bool.
    bool bool_value() const;
    /// Empty for anything that is no string.
    const std::string& string_value() const;
    /// Empty for anything that is no array.
    const array& array_items() const;
    /// Empty for anything that is no object.
    const object& object_items() const;

    /// The element at an index, or null when out of range or no array.
    const Json& operator[](size_t index) const;
    /// The member of that name, or null when absent or no object.
    const Json& operator[](const std::string& key) const;

    /// Appends the compact text of this value.
    void dump(std::string& out) const;
    std::string dump() const;

    /// Parses standard JSON (no comments, no NaN); bytes inside strings are taken as they are. The whole length
    /// given counts: a NUL byte ends nothing, and only white space may follow the value. On failure returns null
    /// and sets `error`.
    static Json parse(const std::string& text, std::string& error);
    static Json parse(const char* text, size_t length, std::string& error);
    /// As above, for callers that only need to know whether it worked.
    static Json parse(const std::string& text);

    /// Equal types and values; numbers compare by value, so 1 equals 1.0.
    bool operator==(const Json& other) const;
    bool operator!=(const Json& other) const { return !(*this == other); }
    /// A strict order: by type first, then by value.
    bool operator<(const Json& other) const;

private:
    explicit Json(std::shared_ptr<const JsonValue> value) : _value(std::move(value)) {}
    template <class T>
    static Json fromInteger(T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
            if (value > static_cast<T>(INT64_MAX)) return Json(static_cast<double>(value));
        }
        return fromInt64(static_cast<int64_t>(value));
    }
    static Json fromInt64(int64_t value);

    std::shared_ptr<const JsonValue> _value;
};

}  // namespace pz
