/// Plays animations on numbered tracks. Each track has a current entry and a queue behind it; lower tracks pose
/// first, so a higher track wins where both key a property. Entries report their completion to their own listener
/// and then to the state's general listener; listeners run inside `update` and may set, queue or clear anything.
///
/// Timing: a non-looping entry completes once, when its time reaches the animation's duration, and then holds its
/// last pose for as long as it stays current. A looping entry completes at the end of each loop, at most once per
/// update. A queued entry starts `delay` seconds after the entry before it reaches its duration (for a looping
/// entry already past that, at the update after it was queued), taking over the time left of that update. An
/// animation of zero length completes at its first update.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Skeleton;
class TrackEntry;

using TrackEntryListener = std::function<void(TrackEntry* entry)>;

/// One play of an animation on a track. It stays valid while it is current or queued, and while its listeners run.
class TrackEntry {
public:
    /// The animation; never null (an empty entry plays an animation with no timelines).
    const Animation* getAnimation() const { return _animation; }
    const std::string& getAnimationName() const { return _animation->name; }
    int getTrackIndex() const { return _track; }
    bool getLoop() const { return _loop; }
    float getDelay() const { return _delay; }
    /// Seconds played since the entry started.
    float getTrackTime() const { return _time; }
    /// Where in the animation the entry stands: the track time wrapped for a loop, clamped otherwise.
    float getAnimationTime() const;
    /// Whether this entry was made by `setEmptyAnimation`.
    bool isEmptyAnimation() const;
    /// Runs each time this entry completes (see AnimationState.h).
    void setCompleteListener(TrackEntryListener listener) { _onComplete = std::move(listener); }

private:
    friend class AnimationState;
    const Animation* _animation = nullptr;
    int _track = 0;
    bool _loop = false;
    float _delay = 0;       ///< For a queued entry: seconds after the previous entry's end.
    float _startDelay = 0;  ///< For a current entry that has not started yet.
    float _time = 0;
    bool _completedOnce = false;
    /// The update during which the entry became current, if any: it first advances in the next one.
    unsigned long _currentSince = 0;
    const Animation* _resets = nullptr;  ///< An empty entry puts what this animation keys back to setup.
    TrackEntryListener _onComplete;
};

class AnimationState {
public:
    /// The most tracks a skeleton can have.
    static constexpr int kMaxTracks = 64;

    /// Replaces the track's current entry and its queue. Null for a missing animation or a bad track.
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    /// Queues behind the track's last entry; on an empty track it becomes current and starts after `delay`.
    /// A negative delay counts as 0.
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
    /// Replaces the track with an empty entry that puts what the old entry keyed back to the setup pose at
    /// once (no mixing).
    TrackEntry* setEmptyAnimation(int track);
    void setEmptyAnimations();
    /// Removes the track's entries; the pose stays as it is.
    void clearTrack(int track);
    void clearTracks();
    TrackEntry* getCurrent(int track) const;
    /// How many tracks have been used (some may be empty).
    int trackCount() const { return static_cast<int>(_tracks.size()); }

    void setCompleteListener(TrackEntryListener listener) { _onComplete = std::move(listener); }
    /// Multiplies every advance; negative values count as 0.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    /// Advances every track by `dt` seconds (negative counts as 0), switching to queued entries and running
    /// completion listeners.
    void update(float dt);
    /// Poses the skeleton from the current entries.
    void apply(Skeleton& skeleton);

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };

    Track* track(int index, bool create);
    std::shared_ptr<TrackEntry> makeEntry(int track, const Animation* animation, bool loop);
    void advanceTrack(int index, float dt);
    /// Fires the entry's completion when `from` -> its time crossed an end. False when a listener changed the
    /// track, so the caller must stop handling it.
    bool checkCompletion(int index, const std::shared_ptr<TrackEntry>& entry, float from);
    bool startNext(int index, std::shared_ptr<TrackEntry>& entry, float& from);

    std::vector<Track> _tracks;
    TrackEntryListener _onComplete;
    float _timeScale = 1;
    bool _updating = false;
    unsigned long _updateCount = 0;
};

}  // namespace engine::skel
