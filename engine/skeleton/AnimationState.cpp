/// Tracks, queues and completion of animation plays. Listeners may change any track while they run, so every
/// step re-reads the track after a listener and keeps the entry it serves alive.
#include "engine/skeleton/AnimationState.h"

#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {
namespace {

// Bounds the switches one update makes on one track, so that a listener queueing empty animations from their
// own completion cannot stall the frame; the rest happen in later updates.
constexpr int kMaxSwitchesPerUpdate = 100;

// The static gives one shared object with a fixed address, which is how isEmptyAnimation
// recognises it.
const Animation& emptyAnimation() {
    static const Animation empty;
    return empty;
}

}  // namespace

// With a duration of 2 and a time of 5, a loop stands at 1 and a single play at 2. The zero-length
// case returns early, since fmod by 0 gives no number.
float TrackEntry::getAnimationTime() const {
    const float duration = _animation->duration;
    if (duration <= 0) return 0;
    return _loop ? std::fmod(_time, duration) : std::min(_time, duration);
}

bool TrackEntry::isEmptyAnimation() const {
    return _animation == &emptyAnimation();
}

// Growing for index 3 on an empty state makes four tracks, the first three without an entry. The
// pointer leads into the vector, so it must not be kept across a call that may add tracks.
AnimationState::Track* AnimationState::track(int index, bool create) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    if (index >= static_cast<int>(_tracks.size())) {
        if (!create) return nullptr;
        _tracks.resize(index + 1);
    }
    return &_tracks[index];
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, const Animation* animation, bool loop) {
    auto entry = std::make_shared<TrackEntry>();
    entry->_animation = animation;
    entry->_track = track;
    entry->_loop = loop;
    return entry;
}

TrackEntry* AnimationState::setAnimation(int index, const Animation* animation, bool loop) {
    Track* slot = animation ? track(index, true) : nullptr;
    if (!slot) return nullptr;
    slot->queue.clear();
    slot->current = makeEntry(index, animation, loop);
    // During an update this holds the running count, so advanceTrack skips the entry until the
    // next update, even on a track the walk has yet to reach. The count is already 1 in the first
    // update, so 0 marks an entry set outside one.
    slot->current->_currentSince = _updating ? _updateCount : 0;
    return slot->current.get();
}

TrackEntry* AnimationState::addAnimation(int index, const Animation* animation, bool loop, float delay) {
    Track* slot = animation ? track(index, true) : nullptr;
    if (!slot) return nullptr;
    auto entry = makeEntry(index, animation, loop);
    entry->_delay = std::isfinite(delay) && delay > 0 ? delay : 0;
    if (!slot->current) {
        // With nothing to wait behind, the delay becomes a countdown that advanceTrack runs down
        // before the entry's time starts.
        entry->_startDelay = entry->_delay;
        entry->_currentSince = _updating ? _updateCount : 0;
        slot->current = entry;
    } else {
        slot->queue.push_back(entry);
    }
    return entry.get();
}

TrackEntry* AnimationState::setEmptyAnimation(int index) {
    Track* slot = track(index, true);
    if (!slot) return nullptr;
    // Read before setAnimation replaces the old entry, which may free it. An entry still in its
    // start delay has posed nothing, so there is nothing to put back.
    const Animation* resets = nullptr;
    if (const std::shared_ptr<TrackEntry>& old = slot->current; old && old->_startDelay <= 0) {
        // An old empty entry whose reset has not been applied yet passes it on, so two calls
        // before one apply do not lose it.
        resets = old->isEmptyAnimation() ? old->_resets : old->_animation;
    }
    TrackEntry* entry = setAnimation(index, &emptyAnimation(), false);
    entry->_resets = resets;
    return entry;
}

void AnimationState::setEmptyAnimations() {
    for (int i = 0; i < trackCount(); ++i)
        setEmptyAnimation(i);
}

void AnimationState::clearTrack(int index) {
    if (Track* slot = track(index, false)) {
        slot->queue.clear();
        slot->current.reset();
    }
}

void AnimationState::clearTracks() {
    for (int i = 0; i < trackCount(); ++i)
        clearTrack(i);
}

TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || index >= trackCount()) return nullptr;
    return _tracks[index].current.get();
}

void AnimationState::update(float dt) {
    // A listener that advances the state from inside an advance would re-enter the track walk.
    if (_updating) return;
    _updating = true;
    ++_updateCount;
    const float scaled = dt * _timeScale;
    // A negative or non-finite step becomes 0, but the tracks are still walked, so a zero-length
    // entry can complete even then.
    const float step = std::isfinite(scaled) && scaled > 0 ? scaled : 0;
    // The count is re-read on each pass, because a listener may add tracks.
    for (int i = 0; i < trackCount(); ++i)
        advanceTrack(i, step);
    _updating = false;
}

void AnimationState::advanceTrack(int index, float dt) {
    // A copy of the pointer, since a listener may replace the entry or grow the vector that holds
    // it.
    std::shared_ptr<TrackEntry> entry = _tracks[index].current;
    if (!entry) return;
    if (entry->_currentSince == _updateCount) return;
    float remaining = dt;
    if (entry->_startDelay > 0) {
        // With 0.3 of the delay left, a step of 0.2 only shortens it to 0.1, while a step of 0.4
        // starts the entry with 0.1 seconds played.
        if (remaining < entry->_startDelay) {
            entry->_startDelay -= remaining;
            return;
        }
        remaining -= entry->_startDelay;
        entry->_startDelay = 0;
    }
    float from = entry->_time;
    entry->_time += remaining;
    if (!checkCompletion(index, entry, from)) return;
    // Each pass starts the next queued entry and checks it at once, so one long step can run
    // through several short animations.
    for (int switches = 0; switches < kMaxSwitchesPerUpdate; ++switches) {
        if (!startNext(index, entry, from) || !checkCompletion(index, entry, from)) return;
    }
}

bool AnimationState::checkCompletion(int index, const std::shared_ptr<TrackEntry>& entry, float from) {
    const float duration = entry->_animation->duration;
    bool completed = false;
    if (duration <= 0) {
        completed = !entry->_completedOnce;
    } else if (entry->_loop) {
        // Compares how many loop ends lie behind each time. With a duration of 2, going from 1.5
        // to 6.1 raises the count from 0 to 3 and still fires once.
        completed = std::floor(entry->_time / duration) > std::floor(from / duration);
    } else {
        // True only for the step that crosses the end: with a duration of 2, 1.8 to 2.1 fires and
        // the following step from 2.1 does not.
        completed = from < duration && entry->_time >= duration;
    }
    if (completed) {
        entry->_completedOnce = true;
        // Copies: a listener may replace itself or the general listener while it runs.
        if (const TrackEntryListener own = entry->_onComplete) own(entry.get());
        if (const TrackEntryListener general = _onComplete) general(entry.get());
    }
    // The caller's reference keeps the old entry alive, so a replacement cannot have the same
    // address and pass for it.
    return index < trackCount() && _tracks[index].current == entry;
}

bool AnimationState::startNext(int index, std::shared_ptr<TrackEntry>& entry, float& from) {
    Track& slot = _tracks[index];
    if (slot.queue.empty()) return false;
    std::shared_ptr<TrackEntry> next = slot.queue.front();
    // An entry already past its end when the next was queued hands over only this update's time.
    const float end = std::max(entry->_animation->duration + next->_delay, from);
    if (entry->_time < end) return false;
    next->_time = entry->_time - end;
    slot.queue.pop_front();
    slot.current = next;
    // Both parameters are references: the caller's next completion check then looks at the new
    // entry, from time 0.
    entry = std::move(next);
    from = 0;
    return true;
}

void AnimationState::apply(Skeleton& skeleton) {
    for (const Track& slot : _tracks) {
        TrackEntry* entry = slot.current.get();
        if (!entry || entry->_startDelay > 0) continue;
        // The reset runs once, in track order, so higher tracks pose over the setup values
        // afterwards.
        if (entry->_resets) {
            entry->_resets->resetToSetup(skeleton);
            entry->_resets = nullptr;
        }
        entry->_animation->apply(skeleton, entry->getAnimationTime());
    }
}

}  // namespace engine::skel
