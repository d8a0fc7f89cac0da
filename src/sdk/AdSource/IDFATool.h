/// The advertising identifier, which the Java side stores in the settings store once it knows it. Callers that
/// need it wait here: at once when it is stored, else polled once a second for a bounded time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class IDFATool : public engine::Ref {
public:
    /// Where the Java side stores the identifier; the spelling must stay.
    static constexpr const char* kIdentifierKey = "adsource_idfa_real";
    /// Polling stops after this many checks in all that found nothing.
    static constexpr int kMaxEmptyChecks = 29;
    static constexpr float kCheckInterval = 1.0f;

    using Callback = std::function<void(std::string identifier)>;

    static IDFATool* getInstance();

    /// Calls back at once when the identifier is stored; otherwise queues the callback and polls.
    void getIdfa(const Callback& callback);
    /// The poll step; the elapsed time is not used.
    void check(float elapsed);
    /// The stored identifier, empty while it is unknown. Never waits.
    std::string getIDFAForUnity();

    size_t waitingCount() const { return _waiting.size(); }
    int emptyCheckCount() const { return _emptyChecks; }

private:
    IDFATool() = default;
    std::vector<Callback> _waiting;
    int _emptyChecks = 0;
};
