/// The advertising identifier, which the Java side stores in the settings store once it knows it.
#pragma once

#include <string>

#include "engine/core/Ref.h"

class IDFATool : public engine::Ref {
public:
    /// Where the Java side stores the identifier; the spelling must stay.
    static constexpr const char* kIdentifierKey = "adsource_idfa_real";

    static IDFATool* getInstance();

    /// The stored identifier, empty while it is unknown. Never waits.
    std::string getIDFAForUnity();
};
