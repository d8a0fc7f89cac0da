/// The JSON key/value store: typed access to an in-memory map, written as one compact JSON object under the
/// store's entry of the settings store.
#include "util/GB_UserDefault.h"

#include <climits>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "util/RadixCodec.h"

using pz::Json;

namespace {

// Heard after every other listener of the event, so the owner's own handlers have run.
constexpr int kLifecyclePriority = INT_MAX;

/// A string value whose text parses as JSON reads as that value; the stored value is unchanged.
Json convert(const Json& value) {
    // Text "12" reads as the number 12 and "true" as a bool, while "hello" does not parse and
    // stays a string. Only the outermost value is treated this way; strings inside an array or
    // object are left alone.
    if (!value.is_string()) return value;
    std::string error;
    Json parsed = Json::parse(value.string_value(), error);
    return error.empty() ? parsed : value;
}

// Takes 64 bits so that the caller can add two ints without overflow before the range is cut.
int saturate(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Anything but a number counts as 0, also a string such as "12". In a list the element thus keeps
// its position instead of being dropped.
int numberAsInt(const Json& value) {
    return value.is_number() ? value.int_value() : 0;
}

std::vector<int> intsOf(const Json& array) {
    std::vector<int> out;
    out.reserve(array.array_items().size());
    for (const Json& item : array.array_items())
        out.push_back(numberAsInt(item));
    return out;
}

// The caller owns one reference to the returned listener and has to give it back through unlisten.
// The callback is copied into the listener, so whatever it captures must outlive the registration.
engine::EventListenerCustom* listen(const std::string& name, const std::function<void()>& callback) {
    auto* listener = engine::EventListenerCustom::create(name, [callback](engine::EventCustom*) { callback(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                             kLifecyclePriority);
    listener->retain();  // Kept until removed, so the handle stays valid if the dispatcher goes first.
    return listener;
}

// Takes the pointer by reference and clears it, so a second call does nothing. The release
// balances the retain in listen and is due even when the dispatcher has already dropped the
// listener.
void unlisten(engine::EventListenerCustom*& listener) {
    if (!listener) return;
    if (listener->isRegistered()) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}

}  // namespace

GB_UserDefault::GB_UserDefault() = default;

// Unsaved changes are written first. Both listeners must then go, because their callbacks hold
// `this` and a later event would call into a destroyed store.
GB_UserDefault::~GB_UserDefault() {
    flush();
    removeListener(true);
    removeListener(false);
}

// Life cycle.

void GB_UserDefault::setMainDataKey(const std::string& key, bool encrypt) {
    // Pending changes have to reach the old entry before `_mainDataKey` changes, or they would be
    // written under the new key. A call with the current key still applies the flag and flushes,
    // but does not read the entry again.
    setDataEncrypt(encrypt);
    if (key == _mainDataKey) return;
    flush();
    _mainDataKey = key;
    readJsonData();
}

void GB_UserDefault::toBackground() {
    flush();
}

void GB_UserDefault::toForeground() {}

// The flush stands outside the condition, so a call that leaves the flag as it was still writes
// earlier pending changes.
void GB_UserDefault::setDataEncrypt(bool encrypt) {
    if (encrypt != _dataEncrypt) {
        _dataEncrypt = encrypt;
        _dirty = true;
    }
    flush();
}

// A text that parses replaces the whole map, including changes not yet flushed, so flush before
// calling this directly. `_isNew` tells only whether the entry was without text. Reading never
// sets `_dirty`: data kept across a switch to an empty entry is written there only after a further
// change.
void GB_UserDefault::readJsonData() {
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(_mainDataKey, "");
    if (text.empty()) {
        _isNew = true;
        return;
    }
    std::string error;
    const Json parsed = Json::parse(text, error);
    if (error.empty()) _data = parsed.object_items();
    _isNew = false;
}

void GB_UserDefault::flush() {
    // This check also protects the entry: a store that was created and never changed must not
    // write its empty map over existing data when it is destroyed.
    if (!_dirty) return;
    // The settings store commits every set at once, which already survives a kill; its own flush would add a
    // checkpoint with a disk sync (milliseconds) to every saved turn, so it is left to the store's own schedule.
    engine::UserDefault::getInstance()->setStringForKey(_mainDataKey, Json(_data).dump());
    _dirty = false;
}

// The previous listener is removed first, since the member holds just one and overwriting it would
// lose the handle. The callback makes a virtual call, so an override of toBackground in a derived
// class is the one that runs.
void GB_UserDefault::setBackEvent(const std::string& eventName) {
    removeListener(false);
    _backListener = listen(eventName, [this] { toBackground(); });
}

void GB_UserDefault::setForeEvent(const std::string& eventName) {
    removeListener(true);
    _foreListener = listen(eventName, [this] { toForeground(); });
}

void GB_UserDefault::removeListener(bool foreground) {
    unlisten(foreground ? _foreListener : _backListener);
}

// Look-ups.

const Json& GB_UserDefault::insertingLookup(const std::string& key) {
    // operator[] adds a null for an absent key but leaves `_dirty` alone, so reading by itself
    // causes no write. The null reaches the settings store along with the next real change. The
    // reference stays valid until the key is erased or the map is replaced.
    return _data[key];
}

// The setters end here. Storing a value equal to the old one still marks the store dirty.
void GB_UserDefault::store(const std::string& key, Json value) {
    _data[key] = std::move(value);
    _dirty = true;
}

// The default is returned for an absent key and equally for a value of another type: a stored
// number 1 is not taken as true.
bool GB_UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Json value = convert(insertingLookup(key));
    return value.is_bool() ? value.bool_value() : defaultValue;
}

int GB_UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Json value = convert(insertingLookup(key));
    return value.is_number() ? value.int_value() : defaultValue;
}

// Unlike the bool and int getters, this one does not look inside strings: a stored text "1.5"
// gives the default. The double getter does the same.
float GB_UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const Json& value = insertingLookup(key);
    return value.is_number() ? static_cast<float>(value.number_value()) : defaultValue;
}

double GB_UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const Json& value = insertingLookup(key);
    return value.is_number() ? value.number_value() : defaultValue;
}

std::string GB_UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Json& value = insertingLookup(key);
    return value.is_string() ? value.string_value() : defaultValue;
}

// When the value is no array, `out` keeps what it held, so a caller can fill in defaults
// beforehand. The overload that returns a vector starts from an empty one.
void GB_UserDefault::getIntArrayForKey(const std::string& key, std::vector<int>& out) {
    const Json& value = insertingLookup(key);
    if (value.is_array()) out = intsOf(value);
}

std::vector<int> GB_UserDefault::getIntArrayForKey(const std::string& key) {
    std::vector<int> out;
    getIntArrayForKey(key, out);
    return out;
}

void GB_UserDefault::getStringArrayForKey(const std::string& key, std::vector<std::string>& out) {
    const Json& value = insertingLookup(key);
    if (!value.is_array()) return;
    out.clear();
    for (const Json& item : value.array_items())
        out.push_back(item.string_value());
}

std::vector<std::string> GB_UserDefault::getStringArrayForKey(const std::string& key) {
    std::vector<std::string> out;
    getStringArrayForKey(key, out);
    return out;
}

// Each row passes through intsOf, so non-numbers in it become 0.
void GB_UserDefault::getMultIntArrayForKey(const std::string& key, std::vector<std::vector<int>>& out) {
    const Json& value = insertingLookup(key);
    for (const Json& row : value.array_items())
        out.push_back(intsOf(row));
}

void GB_UserDefault::getInt64ListForKey(const std::string& key, std::vector<int>& out, int width) {
    const Json& value = insertingLookup(key);
    if (!value.is_string()) return;
    const std::string& text = value.string_value();
    if (width <= 0) return;  // Only the empty text qualifies, and it yields nothing.
    // It is all or nothing: with a width of 3, six digits give two ints, while seven give none.
    // The width has to be the one used when the list was stored, as the text does not record it.
    if (text.size() % static_cast<size_t>(width) != 0) return;
    for (size_t at = 0; at < text.size(); at += width)
        out.push_back(to64Int(text.substr(at, width)));
}

// [1, 2, 3, 4] gives the points (1, 2) and (3, 4); [1, 2, 3] has an odd length and adds nothing.
void GB_UserDefault::getVec2ListForKey(const std::string& key, std::vector<engine::Vec2>& out) {
    const Json& value = insertingLookup(key);
    const auto& items = value.array_items();
    if (!value.is_array() || items.size() % 2 != 0) return;
    for (size_t i = 0; i < items.size(); i += 2) {
        out.emplace_back(static_cast<float>(items[i].number_value()), static_cast<float>(items[i + 1].number_value()));
    }
}

void GB_UserDefault::getMapForKey(const std::string& key, std::map<std::string, Json>& out) {
    const Json& value = insertingLookup(key);
    if (value.is_object()) out = value.object_items();
}

void GB_UserDefault::getMap_IntIntForKey(const std::string& key, std::map<int, int>& out) {
    // The local map is needed because getMapForKey replaces its target, while this method only
    // adds to `out`. Names go through atoi, so "-3" becomes -3 and a name without leading digits
    // becomes 0. An int key already in `out` is overwritten.
    std::map<std::string, Json> members;
    getMapForKey(key, members);
    for (const auto& [name, value] : members)
        out[std::atoi(name.c_str())] = numberAsInt(value);
}

// The default stands in only for an absent key. A key holding null, be it set so or added by an
// inserting getter, gives null.
void GB_UserDefault::getJson(const std::string& key, Json& out, const Json& defaultValue) {
    const auto found = _data.find(key);
    out = found == _data.end() ? defaultValue : found->second;
}

// Absent keys and values that are no array both end at the default, while a stored empty array
// gives an empty set. A text such as "[1,2]" is accepted as the array it spells. Pass a default
// separate from `out`, which is cleared before the default is read.
void GB_UserDefault::getIntSet(const std::string& key, std::set<int>& out, const std::set<int>& defaultValue) {
    out.clear();
    const auto found = _data.find(key);
    const Json value = found == _data.end() ? Json() : convert(found->second);
    if (!value.is_array()) {
        out = defaultValue;
        return;
    }
    for (const Json& item : value.array_items())
        out.insert(numberAsInt(item));
}

void GB_UserDefault::getStrStrMap(const std::string& key, std::map<std::string, std::string>& out,
                                  const std::map<std::string, std::string>& defaultValue) {
    out.clear();
    const auto found = _data.find(key);
    const Json value = found == _data.end() ? Json() : convert(found->second);
    if (!value.is_object()) {
        out = defaultValue;
        return;
    }
    for (const auto& [name, item] : value.object_items())
        out[name] = item.string_value();
}

// Members that are no number become 0; they do not bring in the default, which replaces the map
// only as a whole.
void GB_UserDefault::getStrIntMap(const std::string& key, std::map<std::string, int>& out,
                                  const std::map<std::string, int>& defaultValue) {
    out.clear();
    const auto found = _data.find(key);
    const Json value = found == _data.end() ? Json() : convert(found->second);
    if (!value.is_object()) {
        out = defaultValue;
        return;
    }
    for (const auto& [name, item] : value.object_items())
        out[name] = numberAsInt(item);
}

// Setters.

void GB_UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, Json(value));
}
void GB_UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, Json(value));
}
void GB_UserDefault::setFloatForKey(const std::string& key, float value) {
    store(key, Json(value));
}
void GB_UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, Json(value));
}
void GB_UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Json(value));
}

void GB_UserDefault::setIntArrayForKey(const std::string& key, const std::vector<int>& values) {
    store(key, Json(values));
}

void GB_UserDefault::setStringArrayForKey(const std::string& key, const std::vector<std::string>& values) {
    store(key, Json(values));
}

void GB_UserDefault::setMultIntArrayForKey(const std::string& key, const std::vector<std::vector<int>>& values) {
    Json::array rows;
    for (const auto& row : values)
        rows.emplace_back(row);
    store(key, Json(std::move(rows)));
}

// Kept as a JSON array in ascending order; getIntSet turns it back into a set.
void GB_UserDefault::setIntSet(const std::string& key, const std::set<int>& values) {
    store(key, Json(values));
}

void GB_UserDefault::setMapForKey(const std::string& key, const std::map<std::string, Json>& values) {
    store(key, Json(values));
}

// JSON member names are strings, so the key 3 with value 7 is kept as "3": 7, and
// getMap_IntIntForKey turns the name back into an int.
void GB_UserDefault::setMap_IntIntForKey(const std::string& key, const std::map<int, int>& values) {
    std::map<std::string, Json> members;
    for (const auto& [name, value] : values)
        members[std::to_string(name)] = Json(value);
    setMapForKey(key, members);
}

void GB_UserDefault::setStrStrMap(const std::string& key, const std::map<std::string, std::string>& values) {
    store(key, Json(values));
}

void GB_UserDefault::setStrIntMap(const std::string& key, const std::map<std::string, int>& values) {
    store(key, Json(values));
}

// Points are laid out flat as x, y, x, y, the form getVec2ListForKey expects. With `asInt`, (-1.7,
// 2.9) is stored as -1, 2, and the coordinates must fit an int.
void GB_UserDefault::setVec2ListForKey(const std::string& key, const std::vector<engine::Vec2>& points, bool asInt) {
    Json::array flat;
    flat.reserve(points.size() * 2);
    for (const auto& point : points) {
        if (asInt) {
            flat.emplace_back(static_cast<int>(point.x));
            flat.emplace_back(static_cast<int>(point.y));
        } else {
            flat.emplace_back(point.x);
            flat.emplace_back(point.y);
        }
    }
    store(key, Json(std::move(flat)));
}

// The groups are joined without a separator, so only the fixed width lets getInt64ListForKey split
// them again.
void GB_UserDefault::setInt64ListForKey(const std::string& key, const std::vector<int>& values, int width) {
    std::string text;
    for (int value : values)
        text += to64Str(value, width);
    store(key, Json(text));
}

void GB_UserDefault::setJson(const std::string& key, const Json& value) {
    store(key, value);
}

// With 2147483647 stored and n = 1, the 64-bit sum 2147483648 is cut back to 2147483647. A missing
// or non-numeric value counts as 0, and a numeric text is replaced by a real number: "7" with n =
// 2 is stored as 9.
int GB_UserDefault::trigger(const std::string& key, int n) {
    const int sum = saturate(static_cast<int64_t>(getIntegerForKey(key, 0)) + n);
    setIntegerForKey(key, sum);
    return sum;
}

// Removal and copying.

void GB_UserDefault::erase(const std::string& key) {
    _data.erase(key);
    _dirty = true;
    flush();
}

void GB_UserDefault::eraseAll() {
    _data.clear();
    _dirty = true;
    flush();
}

// The main data key, the flag and the listeners of this store stay its own. The copy is only
// marked dirty, so it is written under this store's key at the next flush.
bool GB_UserDefault::clone(const GB_UserDefault& other) {
    _data = other._data;
    _dirty = true;
    return true;
}

// The codec.

char GB_UserDefault::to64Char(int n) const {
    return pz::radix64::to64Char(n);
}
int GB_UserDefault::to64Int(char c) const {
    return pz::radix64::to64Int(c);
}
int GB_UserDefault::to64Int(const std::string& text) const {
    return pz::radix64::to64Int(text);
}
std::string GB_UserDefault::to64Str(int value, int width) const {
    return pz::radix64::to64Str(value, width);
}

// Uses find, so looking at a key does not add it. A key that holds null prints null, not the whole
// store.
std::string GB_UserDefault::log(const std::string& key) const {
    const auto found = _data.find(key);
    return found == _data.end() ? Json(_data).dump() : found->second.dump();
}

void GB_UserDefault::pzTest() {
    GB_UserDefault first;
    GB_UserDefault second;
    first.setMainDataKey("2021_07_27_03_27_Pvm_GTData", false);
    first.setBackEvent("appEnterBackground");
    // Starting without a value, the two calls bring the count to 0 + 1 = 1 and then 1 + 5 = 6.
    first.trigger("count", 1);
    first.trigger("count", 5);
    first.setJson("nothing", Json());
    first.setIntSet("set", {1, 2, 3});
    std::set<int> set;
    first.getIntSet("set", set);
    first.getIntegerForKey("count", 0);
    first.erase("count");
    first.eraseAll();
    first.flush();
    second.clone(first);
}
