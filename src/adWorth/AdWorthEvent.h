/// One configured value event: its type ("eventType1" to "eventType11"), the parameters that decide when it
/// is due, and the targets it is reported to. Types 1, 2, 7, 8, 9 and 10 fire once per install; 3, 4, 5, 6
/// and 11 repeat.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

class AdWorthEventDataUtils;

/// Where an event is reported, read from its parameters.
struct needSendPlatform {
    std::string googleType;
    int facebookIndex = -1;
    int firebaseType = -1;
    std::string customName;
    float purchaseValue = -1;
    float firebaseValue = -1;
    float eventValue = 0;

    static needSendPlatform fromParameters(const std::map<std::string, pz::Json>& parameters);
};

enum EVENT_STATE { EVENT_STATE_UNLOADED = -1, EVENT_STATE_OPEN = 0, EVENT_STATE_DONE = 2 };

class AdWorthEvent : public engine::Ref {
public:
    using Parameters = std::map<std::string, pz::Json>;

    static AdWorthEvent* create(const Parameters& parameters, const std::string& eventType);

    /// Whether the event is due now; a true answer has already applied the check's effects.
    bool checkEventSend();
    /// Reports the event to its targets.
    void sendMsgToPlatform();
    /// Sets the state and stores it under the event name; nothing with an empty name.
    void updateEventStatus(int state);

    void sendStandardEventToFacebook(int index, float value);
    void sendStandardEventToFirebase(int type);
    void sendStandardEventToFirebase(int type, float value);
    void sendCustomEventToFacebook(const std::string& name, const Parameters& parameters);
    void sendCustomEventToFirebase(const std::string& name, const Parameters& parameters);
    static bool _checkIsCanSendCustomEvent(int index, const std::string& platform);

    /// The conversion type of a Google conversion type name.
    static int _changeToS2SEventType(const std::string& name);

    const std::string& getEventType() const { return _eventType; }
    bool isSendWithGameStart() const { return _sendWithGameStart; }
    const needSendPlatform& targets() const { return _targets; }
    int timeKey() const { return _timeKey; }
    int worthKey() const { return _worthKey; }
    int state() const { return _state; }
    int lastSend() const { return _lastSend; }

    /// Forgets the keys and targets that set-up events registered (for a fresh load).
    static void resetRegistry();

private:
    AdWorthEvent() = default;
    void _init(const Parameters& parameters, const std::string& eventType);
    void _setEventNameAndEventValue();

    int _int(const char* name) const;
    float _float(const char* name) const;
    bool _bool(const char* name) const;
    std::string _text(const char* name) const;
    bool _has(const char* name) const;

    bool _playGate() const;
    bool isFirstDayPlayTimeOverLimitMins() const;
    bool isInterAdOrPurchaseOK() const;
    bool _isOneTimeOpen();

    bool _checkType1();
    bool _checkType2();
    bool _checkType3();
    bool _checkType4();
    bool _checkType5();
    bool _checkType6();
    bool _checkType7();
    bool _checkType8();
    bool _checkType9();
    bool _checkType10();
    bool _checkType11();

    std::string _eventType;
    bool _sendWithGameStart = false;
    needSendPlatform _targets;
    int _timeKey = -1;
    int _worthKey = -1;
    Parameters _parameters;
    std::string _eventName;
    int _state = EVENT_STATE_UNLOADED;
    int _lastSend = -1;
    int _minSendInterval = 0;
    AdWorthEventDataUtils* _counters = nullptr;

    static std::set<int> _checkTimeKeyIsExist;
    static std::set<int> _checkWorthKeyIsExist;
    static std::set<int> _FacebookEvents;
    static std::set<int> _FirebaseEvents;
};

}  // namespace ad
