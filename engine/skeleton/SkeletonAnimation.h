/// A node that shows a skeleton from the project's skeleton and atlas files (see SkeletonReader.h and
/// SkeletonAtlas.h) and plays its animations on numbered tracks (see AnimationState.h for the timing).
///
/// It shows the setup pose until something plays and holds the last pose of a finished animation. It advances
/// once a frame while it is in the running scene, and `update(dt)` advances it by hand at any time, also off the
/// scene; completion listeners run inside the advance and may set, queue or clear animations, or remove the node.
/// A failed load and an unknown animation or skin name are logged; the node then stays empty, or the call
/// returns null, false or 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class Texture2D;

class SkeletonAnimation : public Node {
public:
    using TrackEntry = skel::TrackEntry;
    using TrackEntryListener = skel::TrackEntryListener;

    /// An empty node; give it files with `loadFiles` or `setDataFile` and `setAtlasFile`.
    static SkeletonAnimation* create();
    /// A node showing the skeleton of `dataFile` (".skel" or ".json") with the atlas `atlasFile`, its lengths
    /// multiplied by `scale`. When the files cannot be read the failure is logged and the node is empty.
    static SkeletonAnimation* createWithFiles(const std::string& dataFile, const std::string& atlasFile,
                                              float scale = 1);

    bool init() override;
    /// Replaces the skeleton; the old one's tracks go with their entries' listeners, while the node's general
    /// listener, time scale and per-frame update stay. False (and logged) on failure, which leaves the node empty.
    bool loadFiles(const std::string& dataFile, const std::string& atlasFile, float scale = 1);
    /// Sets one of the two files and, once both are known, rebuilds the skeleton from them at scale 1.
    void setDataFile(const std::string& dataFile);
    void setAtlasFile(const std::string& atlasFile);
    const std::string& getDataFile() const { return _dataFile; }
    const std::string& getAtlasFile() const { return _atlasFile; }
    bool isLoaded() const { return _skeleton != nullptr; }

    // Tracks. Unknown names are logged and give null.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    /// Puts what the track's animation keyed back to the setup pose at the next advance (no mixing).
    TrackEntry* setEmptyAnimation(int track);
    void setEmptyAnimations();
    /// Removes a track's entries; the pose stays.
    void clearTrack(int track = 0);
    void clearTracks();
    TrackEntry* getCurrent(int track = 0) const;
    /// Runs for every completion, after the entry's own listener.
    void setCompleteListener(TrackEntryListener listener);

    // Animations.
    const skel::Animation* findAnimation(const std::string& name) const;
    /// The animation's length in seconds; 0 (and logged) for an unknown name.
    float getDuration(const std::string& name) const;
    std::vector<std::string> getAnimationNames() const;

    // Pose.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Shows the named skin, with the default skin filling in. False (and logged) for an unknown name.
    bool setSkin(const std::string& name);
    /// Multiplies every advance.
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }

    /// Advances the tracks by `dt` seconds and poses the skeleton. The per-frame update calls it too.
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

    skel::Skeleton* getSkeleton() const { return _skeleton.get(); }
    skel::AnimationState* getState() const { return _state.get(); }

protected:
    SkeletonAnimation() = default;

private:
    void reset();
    void submitQuads(Renderer* renderer, const Mat4& transform);
    Texture2D* pageTexture(int page);

    std::string _dataFile, _atlasFile;
    // Shared, so that a listener that reloads the node inside an advance leaves the running advance intact.
    std::shared_ptr<skel::Skeleton> _skeleton;
    std::shared_ptr<skel::AnimationState> _state;
    TrackEntryListener _onComplete;
    float _timeScale = 1;
    std::vector<RefPtr<Texture2D>> _pages;
    std::vector<bool> _pageFailed;
    std::vector<V3F_C4B_T2F_Quad> _quads;
};

}  // namespace engine
