/// Look-ups in skeleton data and the sampling of keyed timelines.
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {
namespace {

/// The last key at or before `time`, or -1 when the first key is later.
template <class Key>
int keyAtOrBefore(const std::vector<Key>& keys, float time) {
    // Needs keys sorted by time. upper_bound finds the first key later than `time`, and the one
    // before it is the answer: with keys at 0, 0.5 and 1, time 0.5 gives 2 - 1 = 1, and time -1
    // gives 0 - 1 = -1.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

float clampUnit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

// Looks in this skin alone; the same name can stand for different attachments in different slots,
// as the slot is part of the key.
const RegionAttachment* Skin::find(int slot, const std::string& name) const {
    const auto found = attachments.find({slot, name});
    return found == attachments.end() ? nullptr : &found->second;
}

Keyframe sampleKeys(const std::vector<Keyframe>& keys, float time) {
    const int index = keyAtOrBefore(keys, time);
    if (index < 0) return keys.front();
    const Keyframe& from = keys[index];
    if (index + 1 >= static_cast<int>(keys.size()) || from.curve == Curve::Stepped) return from;
    const Keyframe& to = keys[index + 1];
    // Keys after `from` are strictly later, so the span is never zero.
    const float t = (time - from.time) / (to.time - from.time);
    Keyframe result = from;
    result.time = time;
    result.a = from.a + (to.a - from.a) * t;
    result.b = from.b + (to.b - from.b) * t;
    return result;
}

// Writes absolute values over the pose, so the result depends on `time` alone and not on earlier
// calls. Bones, properties and slots without a timeline here keep what they had. Each bone and
// slot timeline must have a key, since its first one is read unchecked.
void Animation::apply(Skeleton& skeleton, float time) const {
    const SkeletonData& data = skeleton.data();
    for (const BoneTimeline& timeline : bones) {
        BoneTransform& bone = skeleton.bone(timeline.bone);
        // Before its first key a timeline holds the setup value.
        const BoneTransform& setup = data.bones[timeline.bone].setup;
        // `sampleKeys` would give the first key's value for an earlier time, so this flag is what
        // selects the setup value instead.
        const bool started = time >= timeline.keys.front().time;
        const Keyframe value = sampleKeys(timeline.keys, time);
        switch (timeline.property) {
            case BoneProperty::Position:
                bone.x = started ? value.a : setup.x;
                bone.y = started ? value.b : setup.y;
                break;
            case BoneProperty::Rotation: bone.rotation = started ? value.a : setup.rotation; break;
            case BoneProperty::Scale:
                bone.scaleX = started ? value.a : setup.scaleX;
                bone.scaleY = started ? value.b : setup.scaleY;
                break;
        }
    }
    for (const SlotTimeline& timeline : slots) {
        const bool started = time >= timeline.keys.front().time;
        // Only keyed opacity is clamped to 0..1; the setup value is used as it is.
        skeleton.slot(timeline.slot).opacity =
            started ? clampUnit(sampleKeys(timeline.keys, time).a) : data.slots[timeline.slot].opacity;
    }
    for (const FrameTimeline& timeline : frames) {
        // Attachments cannot be blended, so the last key reached holds until the next; before the
        // first key the slot's setup attachment applies.
        const int index = keyAtOrBefore(timeline.keys, time);
        const std::string& name = index < 0 ? data.slots[timeline.slot].attachment : timeline.keys[index].attachment;
        if (skeleton.slot(timeline.slot).attachmentName != name) skeleton.setAttachment(timeline.slot, name);
    }
}

void Animation::resetToSetup(Skeleton& skeleton) const {
    // With keys starting at 0 or later, -1 lies before all of them, so every timeline takes its
    // setup branch. Only what this animation keys is reset.
    apply(skeleton, -1);
}

namespace {

// Appends the item and indexes it by name, or returns null and leaves both containers alone when
// the name is taken. The index entry comes first, while `item.name` has not been moved away and
// the size is still the new position. The returned pointer holds only until the next add to the
// same list, which may reallocate it.
template <class T>
T* addNamed(std::vector<T>& items, std::unordered_map<std::string, int>& index, T item) {
    if (!index.emplace(item.name, static_cast<int>(items.size())).second) return nullptr;
    items.push_back(std::move(item));
    return &items.back();
}

int lookUp(const std::unordered_map<std::string, int>& index, const std::string& name) {
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
}

}  // namespace

// The four add methods go through `addNamed`; filling the lists directly would leave the name
// look-ups unaware of the item.
BoneData* SkeletonData::addBone(BoneData bone) {
    return addNamed(bones, _boneIndex, std::move(bone));
}
SlotData* SkeletonData::addSlot(SlotData slot) {
    return addNamed(slots, _slotIndex, std::move(slot));
}
Skin* SkeletonData::addSkin(Skin skin) {
    return addNamed(skins, _skinIndex, std::move(skin));
}
Animation* SkeletonData::addAnimation(Animation animation) {
    return addNamed(animations, _animationIndex, std::move(animation));
}

int SkeletonData::findBone(const std::string& name) const {
    return lookUp(_boneIndex, name);
}
int SkeletonData::findSlot(const std::string& name) const {
    return lookUp(_slotIndex, name);
}

// The pointer leads into the `skins` vector, so it must not be kept across a later `addSkin`; the
// same goes for animations and `addAnimation`.
const Skin* SkeletonData::findSkin(const std::string& name) const {
    const int index = lookUp(_skinIndex, name);
    return index < 0 ? nullptr : &skins[index];
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    const int index = lookUp(_animationIndex, name);
    return index < 0 ? nullptr : &animations[index];
}

}  // namespace engine::skel
