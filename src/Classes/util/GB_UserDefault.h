/// A JSON key/value store kept as one compact JSON object under one entry of the engine's settings store.
/// Setters only change memory; the owner flushes after a batch of changes. The store also writes itself on an
/// erase, on a change of its main data key, when destroyed and, when the owner asks, on a background event.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "util/Json.h"

namespace engine {
class EventListenerCustom;
}

class GB_UserDefault {
public:
    /// The entry every store starts under, before its owner switches it.
    static constexpr const char* kDefaultKey = "dat";

    GB_UserDefault();
    virtual ~GB_UserDefault();
    GB_UserDefault(const GB_UserDefault&) = delete;
    GB_UserDefault& operator=(const GB_UserDefault&) = delete;

    // Life cycle; the three virtual operations keep this order.
    /// Applies the flag (which flushes), then switches to `key` and reads its entry. The map is not emptied, so a
    /// switch to an empty entry keeps the current data.
    virtual void setMainDataKey(const std::string& key, bool encrypt = false);
    virtual void toBackground();
    virtual void toForeground();

    void setDataEncrypt(bool encrypt);
    void readJsonData();
    /// Writes the whole map when something changed.
    void flush();
    void setBackEvent(const std::string& eventName);
    void setForeEvent(const std::string& eventName);
    void removeListener(bool foreground);

    const std::string& getMainDataKey() const { return _mainDataKey; }
    bool isNewData() const { return _isNew; }
    bool isDirty() const { return _dirty; }
    const pz::Json::object& getData() const { return _data; }

    // Getters. The inserting ones add an absent key as null (written with the next flush); see each comment.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    /// Saturates a stored number outside int's range.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void getIntArrayForKey(const std::string& key, std::vector<int>& out);
    std::vector<int> getIntArrayForKey(const std::string& key);
    void getStringArrayForKey(const std::string& key, std::vector<std::string>& out);
    std::vector<std::string> getStringArrayForKey(const std::string& key);
    /// Appends; `out` is not cleared.
    void getMultIntArrayForKey(const std::string& key, std::vector<std::vector<int>>& out);
    /// Appends the radix-64 groups of `width` digits; `out` is not cleared.
    void getInt64ListForKey(const std::string& key, std::vector<int>& out, int width);
    /// Appends one point per pair of an even-length array; `out` is not cleared.
    void getVec2ListForKey(const std::string& key, std::vector<engine::Vec2>& out);
    void getMapForKey(const std::string& key, std::map<std::string, pz::Json>& out);
    /// Adds to `out`; not cleared.
    void getMap_IntIntForKey(const std::string& key, std::map<int, int>& out);
    // Plain look-ups: nothing is added.
    void getJson(const std::string& key, pz::Json& out, const pz::Json& defaultValue = pz::Json());
    void getIntSet(const std::string& key, std::set<int>& out, const std::set<int>& defaultValue = {});
    void getStrStrMap(const std::string& key, std::map<std::string, std::string>& out,
                      const std::map<std::string, std::string>& defaultValue = {});
    void getStrIntMap(const std::string& key, std::map<std::string, int>& out,
                      const std::map<std::string, int>& defaultValue = {});

    // Setters: replace the value, mark the store dirty, write nothing.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void setIntArrayForKey(const std::string& key, const std::vector<int>& values);
    void setStringArrayForKey(const std::string& key, const std::vector<std::string>& values);
    void setMultIntArrayForKey(const std::string& key, const std::vector<std::vector<int>>& values);
    void setIntSet(const std::string& key, const std::set<int>& values);
    void setMapForKey(const std::string& key, const std::map<std::string, pz::Json>& values);
    void setMap_IntIntForKey(const std::string& key, const std::map<int, int>& values);
    void setStrStrMap(const std::string& key, const std::map<std::string, std::string>& values);
    void setStrIntMap(const std::string& key, const std::map<std::string, int>& values);
    /// Integers truncated toward zero when `asInt`, else the floats widened to double.
    void setVec2ListForKey(const std::string& key, const std::vector<engine::Vec2>& points, bool asInt);
    void setInt64ListForKey(const std::string& key, const std::vector<int>& values, int width);
    void setJson(const std::string& key, const pz::Json& value);

    /// Adds n to the stored int and returns the sum, saturated to int's range.
    int trigger(const std::string& key, int n);

    /// Both write at once, also when nothing was removed.
    void erase(const std::string& key);
    void eraseAll();
    /// Copies the other store's values only.
    bool clone(const GB_UserDefault& other);

    // The radix-64 codec.
    char to64Char(int n) const;
    int to64Int(char c) const;
    int to64Int(const std::string& text) const;
    std::string to64Str(int value, int width) const;

    /// The key's value as JSON text, or the whole store when the key is absent; for a debugger.
    std::string log(const std::string& key) const;

    /// Self test on two scratch stores; not called by the game.
    static void pzTest();

private:
    const pz::Json& insertingLookup(const std::string& key);
    void store(const std::string& key, pz::Json value);

    bool _isNew = true;
    std::string _mainDataKey = kDefaultKey;
    bool _dataEncrypt = true;
    pz::Json::object _data;
    bool _dirty = false;
    engine::EventListenerCustom* _backListener = nullptr;
    engine::EventListenerCustom* _foreListener = nullptr;
};
