/// Saves one JSON value under a key, loads it back and deletes it, either as an entry of the engine's settings
/// store or as a file in the writable folder. Derived records call these with their own keys.
#pragma once

#include <string>

#include "util/Json.h"

class CDataJsonSer {
public:
    /// With `toFile` the compact text goes to writable path + key through a whole-file write (temporary file
    /// and rename), so a failed write keeps the last good file; a failure is logged and returned.
    static bool _saveData(const std::string& key, const pz::Json& json, bool toFile);
    /// Null when the entry or file is missing or does not parse.
    static pz::Json _loadData(const std::string& key, bool fromFile, bool bundleFirst = false);
    static void _deleteData(const std::string& key, bool fromFile);
    static void pzTest() {}
};
