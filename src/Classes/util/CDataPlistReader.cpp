/// One dictionary read from a property list, shared by reference.
#include "util/CDataPlistReader.h"

#include "engine/core/PropertyList.h"
#include "engine/io/FileUtils.h"

CDataPlistReader::CDataPlistReader(const std::string& path) {
    // During construction the virtual setDic reached through loadFromFile is this class's own, not
    // a derived override.
    if (!path.empty()) loadFromFile(path);
}

PlistDictionary CDataPlistReader::dictionaryFromFile(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    engine::Value root;
    if (!engine::plist::parse(files->getStringFromFile(fullPath), root)) return nullptr;
    if (root.getType() != engine::Value::Type::MAP) return nullptr;
    // The map is copied because the local `root` ends with this call.
    return std::make_shared<const engine::ValueMap>(root.asValueMap());
}

// A failed load also goes through setDic, so it drops the dictionary held before.
void CDataPlistReader::loadFromFile(const std::string& path) {
    setDic(dictionaryFromFile(path));
}

void CDataPlistReader::setDic(PlistDictionary dic) {
    // Compares pointers, not contents: loading the same file twice gives two dictionaries, and the
    // second replaces the first.
    if (dic == _dic) return;
    _dic = std::move(dic);
}

std::string CDataPlistReader::getStringForKey(const std::string& key) const {
    if (!_dic) return "";
    const auto found = _dic->find(key);
    if (found == _dic->end() || found->second.getType() != engine::Value::Type::STRING) return "";
    return found->second.asString();
}
