/// The immutable description of a skeleton, shared by every node that shows it: bones, slots (the textured
/// parts, in drawing order), skins of region attachments, and animations of keyed bone and slot properties.
/// Lengths are already multiplied by the load scale.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/skeleton/SkeletonAtlas.h"

namespace engine::skel {

class Skeleton;

/// A bone's local placement: position relative to its parent, rotation in degrees counter-clockwise, scale.
struct BoneTransform {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct BoneData {
    std::string name;
    int parent = -1;  ///< Always an earlier bone, so bones can be posed in order.
    BoneTransform setup;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  ///< Shown in the setup pose; empty for none.
    float opacity = 1;
};

/// A textured quad fixed to a slot's bone. `corners` are the quad's bottom-left, top-left, top-right and
/// bottom-right in bone space; `uvs` the matching texture coordinates (v grows downwards on the page).
struct RegionAttachment {
    std::string name;
    int region = 0;
    int page = 0;
    float corners[8] = {};
    float uvs[8] = {};
};

struct Skin {
    std::string name;
    /// Keyed by slot index and attachment name.
    std::map<std::pair<int, std::string>, RegionAttachment> attachments;
    const RegionAttachment* find(int slot, const std::string& name) const;
};

enum class Curve { Linear, Stepped };

/// One key of a number timeline; `b` is used by two-valued properties (position and scale).
struct Keyframe {
    float time = 0;
    float a = 0, b = 0;
    Curve curve = Curve::Linear;  ///< How the value moves from this key to the next.
};

/// The value of a number timeline at a time: the first key's before it, the last key's after it, in between
/// a straight line or a step. Keys must be sorted by time and not empty. (Animations hold the setup value
/// before a timeline's first key.)
Keyframe sampleKeys(const std::vector<Keyframe>& keys, float time);

enum class BoneProperty { Position, Rotation, Scale };
enum class SlotProperty { Opacity };

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Position;
    std::vector<Keyframe> keys;
};

struct SlotTimeline {
    int slot = 0;
    SlotProperty property = SlotProperty::Opacity;
    std::vector<Keyframe> keys;
};

/// Switches a slot's attachment; an empty name hides the slot.
struct FrameKey {
    float time = 0;
    std::string attachment;
};

struct FrameTimeline {
    int slot = 0;
    std::vector<FrameKey> keys;
};

/// A named animation. Keyed values replace the setup values while it plays (they are not offsets); before a
/// timeline's first key it holds the setup value, and what the animation does not key keeps its current value.
class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<FrameTimeline> frames;

    /// Poses the skeleton as the animation stands at `time` (already wrapped or clamped to the duration).
    void apply(Skeleton& skeleton, float time) const;
    /// Puts what this animation keys back to the setup pose.
    void resetToSetup(Skeleton& skeleton) const;
};

/// Filled by the readers through the `add` functions, which keep the name look-ups fast even for large files.
class SkeletonData {
public:
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;  ///< The first is the default skin.
    std::vector<Animation> animations;
    std::shared_ptr<const SkeletonAtlas> atlas;

    /// Each returns the new item, or null when its name is taken.
    BoneData* addBone(BoneData bone);
    SlotData* addSlot(SlotData slot);
    Skin* addSkin(Skin skin);
    Animation* addAnimation(Animation animation);

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    const Skin* defaultSkin() const { return skins.empty() ? nullptr : &skins.front(); }

private:
    std::unordered_map<std::string, int> _boneIndex, _slotIndex, _skinIndex, _animationIndex;
};

}  // namespace engine::skel
