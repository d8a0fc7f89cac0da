/// One day of the user statistics record and its positional text.
#include "userStats/GTDataDay.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "util/PzStr.h"

namespace gtuser2 {

namespace {

// The day text has these many comma-separated fields; its first is always 1.
constexpr size_t kDayFields = 14;
constexpr const char* kEmptyList = "N";
constexpr size_t kLevelParts = 2;      // level, state (seconds optional)
constexpr size_t kLevelPartsFull = 3;  // with seconds
constexpr size_t kPlacementParts = 6;  // name and five counters

/// "%d" without the formatter: a full record holds tens of thousands of numbers and saves often.
void appendInt(std::string& out, int value) {
    char buffer[16];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<size_t>(end.ptr - buffer));
}

/// Non-empty items of a "|"-separated list, each split at "*".
template <class Visit>
void forEachItem(const std::string& text, Visit visit) {
    if (text == kEmptyList) return;
    for (const std::string& item : split1(text, "|")) {
        if (!item.empty()) visit(split1(item, "*"));
    }
}

}  // namespace

GTDataDay* GTDataDay::create() {
    auto* day = new GTDataDay();
    day->init();
    day->autorelease();
    return day;
}

GTDataDay* GTDataDay::create(const std::string& text) {
    auto* day = new GTDataDay();
    day->init(text);
    day->autorelease();
    return day;
}

bool GTDataDay::init() {
    _loggedIn = false;
    playSeconds = uses = levelsStarted = levelsWon = levelsFailed = levelsReplayed = levelsQuit = 0;
    paySum = 0;
    payCount = gemsCost = 0;
    return true;
}

bool GTDataDay::init(const std::string& text) {
    init();
    levels.clear();
    interrupted.clear();
    placements.clear();
    const std::vector<std::string> fields = split1(text, ",");
    if (fields.size() != kDayFields) return true;
    _loggedIn = string2Int(fields[0]) == 1;
    int* const counters[] = {&playSeconds,  &uses,           &levelsStarted, &levelsWon,
                             &levelsFailed, &levelsReplayed, &levelsQuit};
    for (size_t i = 0; i < std::size(counters); ++i)
        *counters[i] = string2Int(fields[i + 1]);
    paySum = string2Float(fields[8]);
    payCount = string2Int(fields[9]);
    gemsCost = string2Int(fields[10]);
    // Items with too few parts cannot come from this writer; they are skipped rather than read past their end.
    forEachItem(fields[11], [this](const std::vector<std::string>& parts) {
        if (parts.size() < kLevelParts) return;
        const int seconds = parts.size() == kLevelPartsFull ? string2Int(parts[2]) : 0;
        levels.push_back({string2Int(parts[0]), string2Int(parts[1]), seconds});
    });
    forEachItem(fields[12], [this](const std::vector<std::string>& parts) {
        if (parts.size() < kPlacementParts) return;
        AdPlacement entry{parts[0],
                          string2Int(parts[1]),
                          string2Int(parts[2]),
                          string2Int(parts[3]),
                          string2Int(parts[4]),
                          string2Int(parts[5])};
        placements[parts[0]] = entry;
    });
    forEachItem(fields[13], [this](const std::vector<std::string>& parts) {
        if (parts.size() < kLevelParts) return;
        interrupted.push_back({string2Int(parts[0]), string2Int(parts[1]), 0});
    });
    return true;
}

std::string GTDataDay::toJsonString() const {
    std::string text;
    appendJsonString(text);
    return text;
}

void GTDataDay::appendJsonString(std::string& out) const {
    if (!_loggedIn) return;
    out += "1";
    for (const int value : {playSeconds, uses, levelsStarted, levelsWon, levelsFailed, levelsReplayed, levelsQuit}) {
        out += ',';
        appendInt(out, value);
    }
    char pay[64];
    std::snprintf(pay, sizeof pay, ",%.3f,", static_cast<double>(paySum));
    out += pay;
    appendInt(out, payCount);
    out += ',';
    appendInt(out, gemsCost);
    out += ',';
    appendLevelList(out);
    out += ',';
    appendPlacementList(out);
    out += ',';
    appendInterruptedList(out);
}

std::string GTDataDay::_levelListToString() const {
    std::string text;
    appendLevelList(text);
    return text;
}

void GTDataDay::appendLevelList(std::string& text) const {
    if (levels.empty()) {
        text += kEmptyList;
        return;
    }
    bool first = true;
    for (const LevelInfo& info : levels) {
        if (!first) text += '|';
        first = false;
        appendInt(text, info.level);
        text += '*';
        appendInt(text, info.state);
        text += '*';
        appendInt(text, info.seconds);
    }
}

std::string GTDataDay::_placementMapToString() const {
    std::string text;
    appendPlacementList(text);
    return text;
}

void GTDataDay::appendPlacementList(std::string& text) const {
    if (placements.empty()) {
        text += kEmptyList;
        return;
    }
    bool first = true;
    for (const auto& [name, entry] : placements) {
        if (!first) text += '|';
        first = false;
        text += entry.name;
        for (const int value :
             {entry.shouldDisplay, entry.netShouldDisplay, entry.displayed, entry.clicked, entry.houseDisplayed}) {
            text += '*';
            appendInt(text, value);
        }
    }
}

std::string GTDataDay::_interruptedLeveltoString() const {
    std::string text;
    appendInterruptedList(text);
    return text;
}

void GTDataDay::appendInterruptedList(std::string& text) const {
    if (interrupted.empty()) {
        text += kEmptyList;
        return;
    }
    bool first = true;
    for (const LevelInfo& info : interrupted) {
        if (!first) text += '|';
        first = false;
        appendInt(text, info.level);
        text += '*';
        appendInt(text, info.state);
    }
}

std::string GTDataDay::_checkPlacementName(const std::string& name) {
    std::string clean = replace(name, "*", "");
    clean = replace(clean, "|", "");
    return replace(clean, ",", "");
}

GTDataDay::AdPlacement& GTDataDay::placement(const std::string& name) {
    loginGame();
    AdPlacement& entry = placements[name];
    entry.name = name;
    return entry;
}

void GTDataDay::shouldDisplayPlacement(const std::string& name) {
    placement(_checkPlacementName(name)).shouldDisplay += 1;
}

void GTDataDay::netShouldDisplayPlacement(const std::string& name) {
    placement(_checkPlacementName(name)).netShouldDisplay += 1;
}

void GTDataDay::cancelDisplayPlacement(const std::string& name) {
    AdPlacement& entry = placement(_checkPlacementName(name));
    if (entry.shouldDisplay > 0) entry.shouldDisplay -= 1;
}

void GTDataDay::hasDisplayPlacement(const std::string& name) {
    placement(_checkPlacementName(name)).displayed += 1;
}

void GTDataDay::clickPlacement(const std::string& name) {
    placement(_checkPlacementName(name)).clicked += 1;
}

void GTDataDay::vorlundDisplayPlacement(const std::string& name) {
    placement(_checkPlacementName(name)).houseDisplayed += 1;
}

}  // namespace gtuser2
