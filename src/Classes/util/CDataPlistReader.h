/// Holds one dictionary read from a property-list file and answers string look-ups in it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Value.h"

/// A shared, read-only dictionary: readers and the localized strings hold references to one.
using PlistDictionary = std::shared_ptr<const engine::ValueMap>;

class CDataPlistReader {
public:
    explicit CDataPlistReader(const std::string& path = "");
    virtual ~CDataPlistReader() = default;

    /// None when the file is missing or its root is no dictionary.
    void loadFromFile(const std::string& path);
    virtual PlistDictionary getDic() const { return _dic; }
    virtual void setDic(PlistDictionary dic);
    /// "" when nothing is held, the key is absent or its value is no string.
    std::string getStringForKey(const std::string& key) const;

    /// The dictionary of a property-list file, none when missing or not a dictionary.
    static PlistDictionary dictionaryFromFile(const std::string& path);
    static void pzTest() {}

private:
    PlistDictionary _dic;
};
