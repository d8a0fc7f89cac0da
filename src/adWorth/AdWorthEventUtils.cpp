/// Loads the value events, checks them on a 3 s timer while a network is available, and drains the queue of
/// Facebook ad-value events one pair a tick.
#include "adWorth/AdWorthEventUtils.h"

#include <cstdlib>
#include <sstream>

#include "adWorth/AdWorthEvent.h"
#include "adWorth/AdWorthEventDataUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "sdk/VorlundAppConfig.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"

namespace ad {

namespace {

// Ends each number in both stored lists, so a change here would make lists saved earlier
// unreadable.
constexpr char kListSeparator = '*';
// The one index whose stored value survives when _checkFacebookEventVector has to rebuild the
// value list.
constexpr int kRepairedIndex = 8;

AdWorthEventUtils* g_instance = nullptr;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

/// The pieces of a stored list that end at a separator or at the end of the text; nothing after a final one.
std::vector<std::string> splitList(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

/// The default text of a float: up to 6 significant digits, exponent form for very large or small values.
std::string floatText(float value) {
    std::ostringstream out;
    // The exponent form still reads back: 0.0000012 becomes "1.2e-06", which atof parses in
    // _readEventIndexVector.
    out << value;
    return out.str();
}

}  // namespace

AdWorthEventUtils* AdWorthEventUtils::getInstance() {
    if (!g_instance) {
        // Set before the load, whose events reach services that may ask for this one.
        g_instance = new AdWorthEventUtils;
        g_instance->init();
    }
    return g_instance;
}

// The pointer is cleared before the release, so a getInstance call made during teardown does not
// get the dying object.
void AdWorthEventUtils::destroyInstance() {
    if (!g_instance) return;
    AdWorthEventUtils* instance = g_instance;
    g_instance = nullptr;
    instance->release();
}

// The timer callback holds a raw this, so it must be unscheduled before the object goes. The
// releases pair with the retains in _read.
AdWorthEventUtils::~AdWorthEventUtils() {
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    for (AdWorthEvent* event : _events)
        event->release();
}

// Meant to run once per object: _read appends to _events without clearing it, so a second call
// would add every event again. The timer comes last, when events and queue are loaded.
void AdWorthEventUtils::init() {
    _read();
    _readEventIndexVector();
    _scheduler();
}

void AdWorthEventUtils::_read() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(kAssetName);
    std::string error;
    const pz::Json asset = pz::Json::parse(text, error);
    // A bad asset leaves _events empty but does not stop init: the timer can still run and drain
    // the stored Facebook queue.
    if (!error.empty() || !asset.is_object() || !asset["events"].is_object()) {
        engine::log("adworth: no value events (%s is missing, unreadable or has no \"events\")", kAssetName);
        return;
    }
    _eventConfig = asset["events"].object_items();
    for (const auto& [eventType, entries] : _eventConfig) {
        if (!entries.is_object()) continue;
        for (const auto& entry : entries.object_items()) {
            if (!entry.second.is_object()) continue;
            AdWorthEvent* event = AdWorthEvent::create(entry.second.object_items(), eventType);
            // Keeps the raw pointer in _events valid until the destructor releases it.
            event->retain();
            _events.push_back(event);
        }
    }
}

// Restores the pairs a former run had not sent yet. The two lists are parsed independently and
// matched by position, so their lengths are compared before use.
void AdWorthEventUtils::_readEventIndexVector() {
    _facebookIndexes.clear();
    for (const std::string& piece : splitList(store()->getStringForKey(kIndexListKey, ""), kListSeparator))
        _facebookIndexes.push_back(std::atoi(piece.c_str()));
    _facebookValues.clear();
    for (const std::string& piece : splitList(store()->getStringForKey(kValueListKey, ""), kListSeparator))
        _facebookValues.push_back(static_cast<float>(std::atof(piece.c_str())));
    _checkFacebookEventVector();
}

// Makes the value list as long as the index list again, which _sendFackBookEvent relies on.
// Entries with index 8 take the stored values in order, the others get 0: indexes 3, 8, 8 with the
// single value 0.5 become 0, 0.5, 0. Lists of equal length are left as they are.
void AdWorthEventUtils::_checkFacebookEventVector() {
    if (_facebookIndexes.size() == _facebookValues.size()) return;
    std::vector<float> repaired;
    size_t next = 0;
    for (const int index : _facebookIndexes) {
        if (index == kRepairedIndex && next < _facebookValues.size()) {
            repaired.push_back(_facebookValues[next++]);
        } else {
            repaired.push_back(0);
        }
    }
    _facebookValues = std::move(repaired);
    _saveEventIndexVector();
}

// Starts the timer only if the first installed version is at least the configured one; an equal
// version starts it. Otherwise no tick runs, and sendTotalWorthForEventByGame is the only path
// here that still sends.
void AdWorthEventUtils::_scheduler() {
    const int first = VorlundFile::getInstance()->getFirstVersionCode();
    const int start = VorlundAppConfig::getInstance()->getAdSourceStartUseEventAppVersion();
    if (first < start) {
        engine::log("adworth get first version %d,event version %d,close", first, start);
        return;
    }
    engine::log("adworth get first version %d,event version %d,start", first, start);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Drops a timer already set under this key, so a repeated call does not leave two running.
    scheduler->unschedule(kTimerKey, this);
    scheduler->schedule([this](float) { _tick(); }, this, kTickSeconds, false, kTimerKey);
}

// Without a network the whole tick is skipped, counter updates included. The counters are
// refreshed before _sendEvent so that the events are checked against current numbers.
void AdWorthEventUtils::_tick() {
    if (!VorlundPlatform::getInstance()->isNetworkAvailable()) return;
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    counters->updateCommonValue();
    counters->checkUserFirstLoginDayPlayTime();
    _sendEvent();
    _sendFackBookEvent();
}

void AdWorthEventUtils::_sendEvent() {
    for (AdWorthEvent* event : _events) {
        if (event->checkEventSend()) event->sendMsgToPlatform();
    }
}

// Sends the oldest pair and saves the rest afterwards, so a run that ends in between sends that
// pair again next time. Five waiting pairs need five ticks, about 15 s. Testing only the index
// list is enough because both lists have the same length.
void AdWorthEventUtils::_sendFackBookEvent() {
    if (_facebookIndexes.empty()) return;
    VorlundPlatform::getInstance()->UserAdWorthEventAllIn1(_facebookIndexes.front(), _facebookValues.front());
    _facebookIndexes.erase(_facebookIndexes.begin());
    _facebookValues.erase(_facebookValues.begin());
    _saveEventIndexVector();
}

void AdWorthEventUtils::sendTotalWorthForEventByGame() {
    if (!VorlundPlatform::getInstance()->isNetworkAvailable()) return;
    for (AdWorthEvent* event : _events) {
        if (event->getEventType() != kStartUpEventType) continue;
        // Only the events that ask for it are checked: the check itself moves the stamp and clears the unsent
        // worth, which would be lost unreported for the others.
        if (!event->isSendWithGameStart()) continue;
        if (!event->checkEventSend()) continue;
        event->sendMsgToPlatform();
        _sendFackBookEvent();
    }
}

// Grows only the lists in memory; the stored copy follows at the next _saveEventIndexVector. Both
// pushes must stay together to keep the pairs aligned.
void AdWorthEventUtils::addFacebookEvent(int index, float value) {
    _facebookIndexes.push_back(index);
    _facebookValues.push_back(value);
}

// Writes a separator after every number, the last one too: indexes 3 and 8 are stored as "3*8*",
// and splitList adds no piece for the end. An empty queue is stored as two empty texts.
void AdWorthEventUtils::_saveEventIndexVector() {
    std::string indexes;
    for (const int index : _facebookIndexes)
        indexes += std::to_string(index) + kListSeparator;
    std::string values;
    for (const float value : _facebookValues)
        values += floatText(value) + kListSeparator;
    store()->setStringForKey(kIndexListKey, indexes);
    store()->setStringForKey(kValueListKey, values);
}

// The separator must be the one used for saving. A key not yet stored gives an empty list, and a
// piece that does not start with a number reads as 0.
std::vector<int> AdWorthEventUtils::readUserDafaultByVector(const std::string& key, char separator) {
    std::vector<int> list;
    for (const std::string& piece : splitList(store()->getStringForKey(key, ""), separator))
        list.push_back(std::atoi(piece.c_str()));
    return list;
}

void AdWorthEventUtils::saveUserDafaultByVector(const std::string& key, const std::vector<int>& list, char separator) {
    std::string text;
    for (const int value : list)
        text += std::to_string(value) + separator;
    store()->setStringForKey(key, text);
}

}  // namespace ad
