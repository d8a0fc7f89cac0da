/// JSON values saved under a key in the settings store or as files in the writable folder.
#include "util/CDataJsonSer.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace {
// The parser reports failure through `error`, so whatever value it returned is dropped in that
// case. A text that holds a plain JSON null gives the same result as one that fails to parse.
pz::Json parseOrNull(const std::string& text) {
    std::string error;
    pz::Json value = pz::Json::parse(text, error);
    return error.empty() ? value : pz::Json();
}
}  // namespace

bool CDataJsonSer::_saveData(const std::string& key, const pz::Json& json, bool toFile) {
    const std::string text = json.dump();
    if (!toFile) {
        // Committed at once, as the store's entries are; no checkpoint on every save.
        engine::UserDefault::getInstance()->setStringForKey(key, text);
        return true;
    }
    auto* files = engine::FileUtils::getInstance();
    if (files->writeStringToFile(text, files->getWritablePath() + key)) return true;
    engine::log("could not save %s; the previous file is kept", key.c_str());
    return false;
}

// `bundleFirst` counts only for files: the bare key is read first, and the writable folder is
// tried only when that gave no text. A file found under the bare key therefore hides a saved one
// of the same name.
pz::Json CDataJsonSer::_loadData(const std::string& key, bool fromFile, bool bundleFirst) {
    if (!fromFile) return parseOrNull(engine::UserDefault::getInstance()->getStringForKey(key, ""));
    auto* files = engine::FileUtils::getInstance();
    std::string text;
    if (bundleFirst) text = files->getStringFromFile(key);
    if (text.empty()) {
        const std::string path = files->getWritablePath() + key;
        if (files->isFileExist(path)) text = files->getStringFromFile(path);
    }
    return parseOrNull(text);
}

void CDataJsonSer::_deleteData(const std::string& key, bool fromFile) {
    if (fromFile) {
        auto* files = engine::FileUtils::getInstance();
        files->removeFile(files->getWritablePath() + key);
    } else {
        // The entry is overwritten, not removed, so the key itself stays in the store.
        engine::UserDefault::getInstance()->setStringForKey(key, "");
    }
}
