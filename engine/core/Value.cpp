/// The variant value. Conversions never throw: text that is not a number reads as 0, a container as 0 or empty.
#include "engine/core/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// The const accessors return references, so a mismatch needs an object that outlives the call;
// these are shared by all values.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Containers handed out for a value of another kind; writes to them are dropped on the next call.
ValueVector g_scratchVector;
ValueMap g_scratchMap;
ValueMapIntKey g_scratchIntKeyMap;

// Reads the leading number and ignores what follows: "12px" gives 12, while "abc" consumes nothing
// and gives 0. Infinity and NaN, whether spelled out or reached by overflow as in "1e999", also
// give 0.
double parseNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(parsed)) return 0;
    return parsed;
}

// Saturates instead of overflowing, which would be undefined.
template <class T>
T clampToRange(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
    if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

std::string formatFloating(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(unsigned char v) : _type(Type::BYTE) {
    _field.byteVal = v;
}
Value::Value(int v) : _type(Type::INTEGER) {
    _field.intVal = v;
}
Value::Value(unsigned v) : _type(Type::UNSIGNED) {
    _field.unsignedVal = v;
}
Value::Value(float v) : _type(Type::FLOAT) {
    _field.floatVal = v;
}
Value::Value(double v) : _type(Type::DOUBLE) {
    _field.doubleVal = v;
}
Value::Value(bool v) : _type(Type::BOOLEAN) {
    _field.boolVal = v;
}
// A null pointer becomes an empty string, still of type STRING. Without this overload a string
// literal would pick the bool constructor, since pointer to bool is a built-in conversion and
// outranks the one to std::string.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
Value::Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}
// A container type implies that its pointer is set; asBool, the accessors and operator==
// dereference it on the strength of the type alone.
Value::Value(ValueVector v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueMapIntKey v) : _type(Type::INT_KEY_MAP), _intKeyMap(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) {
    copyFrom(other);
}

Value::Value(Value&& other) noexcept
    : _type(other._type),
      _field(other._field),
      _string(std::move(other._string)),
      _vector(std::move(other._vector)),
      _map(std::move(other._map)),
      _intKeyMap(std::move(other._intKeyMap)) {
    // The container pointers have just been moved out, so the source must stop claiming a
    // container type, or its next access would dereference null.
    other._type = Type::NONE;
}

// All allocation happens while making the copy, and the move that follows cannot throw, so a
// failed copy leaves this value as it was.
Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: `other` may live inside this value's own container.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // Take the parts before dropping ours: `other` may live inside this value's container.
        Type type = other._type;
        auto field = other._field;
        std::string text = std::move(other._string);
        auto vector = std::move(other._vector);
        auto map = std::move(other._map);
        auto intKeyMap = std::move(other._intKeyMap);
        // This must be the last use of `other`: replacing the containers below may destroy the one
        // it lives in.
        other._type = Type::NONE;
        _type = type;
        _field = field;
        _string = std::move(text);
        _vector = std::move(vector);
        _map = std::move(map);
        _intKeyMap = std::move(intKeyMap);
    }
    return *this;
}

Value::~Value() = default;

void Value::clear() {
    _type = Type::NONE;
    _field = {};
    _string.clear();
    _vector.reset();
    _map.reset();
    _intKeyMap.reset();
}

// Clears first, so `other` must be neither this value nor something inside its containers. The
// copy constructor calls it on a fresh object, and copy assignment goes through that constructor.
// Containers are duplicated, not shared.
void Value::copyFrom(const Value& other) {
    clear();
    _type = other._type;
    _field = other._field;
    _string = other._string;
    if (other._vector) _vector = std::make_unique<ValueVector>(*other._vector);
    if (other._map) _map = std::make_unique<ValueMap>(*other._map);
    if (other._intKeyMap) _intKeyMap = std::make_unique<ValueMapIntKey>(*other._intKeyMap);
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal;
        case Type::INTEGER: return _field.intVal;
        case Type::UNSIGNED: return _field.unsignedVal;
        case Type::FLOAT: return _field.floatVal;
        case Type::DOUBLE: return _field.doubleVal;
        case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
        case Type::STRING: return parseNumber(_string);
        // Containers and the empty value have no numeric reading.
        default: return 0;
    }
}

unsigned char Value::asByte() const {
    if (_type == Type::BYTE) return _field.byteVal;
    // Out-of-range numbers saturate and fractions are cut off: 300 gives 255, -5 gives 0 and 7.9
    // gives 7.
    return clampToRange<unsigned char>(asDouble());
}

int Value::asInt() const {
    if (_type == Type::INTEGER) return _field.intVal;
    if (_type == Type::STRING) {
        // Whole numbers in text keep every digit; others go through the floating form.
        const char* begin = _string.c_str();
        char* end = nullptr;
        errno = 0;
        const long long parsed = std::strtoll(begin, &end, 10);
        // Text stopping at a point or exponent is left to the floating form, so "1.5e3" gives 1500
        // rather than 1. Digits too long for long long set errno and go the same way. "12px" is
        // taken here as 12, and "3000000000" saturates to 2147483647.
        if (end != begin && errno == 0 && (*end == '\0' || (*end != '.' && *end != 'e' && *end != 'E')))
            return clampToRange<int>(static_cast<double>(parsed));
    }
    return clampToRange<int>(asDouble());
}

unsigned Value::asUnsignedInt() const {
    if (_type == Type::UNSIGNED) return _field.unsignedVal;
    // A negative int wraps instead of saturating: an INTEGER of -1 gives 4294967295, whereas a
    // DOUBLE or STRING of -1 goes through the clamp below and gives 0.
    if (_type == Type::INTEGER) return static_cast<unsigned>(_field.intVal);
    return clampToRange<unsigned>(asDouble());
}

float Value::asFloat() const {
    if (_type == Type::FLOAT) return _field.floatVal;
    const double value = asDouble();
    // Casting a double beyond float's range is undefined, so it saturates: 1e300 becomes the
    // largest float. NaN passes both tests and stays NaN.
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
    if (value < std::numeric_limits<float>::lowest()) return std::numeric_limits<float>::lowest();
    return static_cast<float>(value);
}

bool Value::asBool() const {
    switch (_type) {
        case Type::BOOLEAN: return _field.boolVal;
        // Only these three texts are false. The match is exact, so "0.0", "False" and "no" are all
        // true, even where asDouble reads 0.
        case Type::STRING: return !(_string.empty() || _string == "0" || _string == "false");
        case Type::VECTOR: return !_vector->empty();
        case Type::MAP: return !_map->empty();
        case Type::INT_KEY_MAP: return !_intKeyMap->empty();
        default: return asDouble() != 0;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::BYTE: return std::to_string(_field.byteVal);
        case Type::INTEGER: return std::to_string(_field.intVal);
        case Type::UNSIGNED: return std::to_string(_field.unsignedVal);
        // Seven digits hide the float's rounding error: 0.1f prints as "0.1", where 15 digits
        // would show 0.100000001490116.
        case Type::FLOAT: return formatFloating(_field.floatVal, 7);
        case Type::DOUBLE: return formatFloating(_field.doubleVal, 15);
        case Type::BOOLEAN: return _field.boolVal ? "true" : "false";
        case Type::STRING: return _string;
        default: return {};
    }
}

const ValueVector& Value::asValueVector() const {
    return _type == Type::VECTOR ? *_vector : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return _type == Type::MAP ? *_map : kEmptyMap;
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_intKeyMap : kEmptyIntKeyMap;
}

// For another type the value itself is not converted. The caller gets a shared scratch vector,
// emptied at each such call, so a reference from an earlier mismatch sees its contents vanish.
ValueVector& Value::asValueVector() {
    if (_type == Type::VECTOR) return *_vector;
    g_scratchVector.clear();
    return g_scratchVector;
}

ValueMap& Value::asValueMap() {
    if (_type == Type::MAP) return *_map;
    g_scratchMap.clear();
    return g_scratchMap;
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (_type == Type::INT_KEY_MAP) return *_intKeyMap;
    g_scratchIntKeyMap.clear();
    return g_scratchIntKeyMap;
}

bool Value::operator==(const Value& other) const {
    if (this == &other) return true;
    // No conversion takes place between types: an INTEGER 1 and a DOUBLE 1.0 are unequal. Past
    // this check both sides hold the same kind, so both container pointers below are set.
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE: return true;
        case Type::BYTE: return _field.byteVal == other._field.byteVal;
        case Type::INTEGER: return _field.intVal == other._field.intVal;
        case Type::UNSIGNED: return _field.unsignedVal == other._field.unsignedVal;
        case Type::FLOAT: return _field.floatVal == other._field.floatVal;
        case Type::DOUBLE: return _field.doubleVal == other._field.doubleVal;
        case Type::BOOLEAN: return _field.boolVal == other._field.boolVal;
        case Type::STRING: return _string == other._string;
        case Type::VECTOR: return *_vector == *other._vector;
        case Type::MAP: return *_map == *other._map;
        case Type::INT_KEY_MAP: return *_intKeyMap == *other._intKeyMap;
    }
    return false;
}

}  // namespace engine
