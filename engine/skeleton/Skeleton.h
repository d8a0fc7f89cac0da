/// One posable instance of a skeleton: the current local placement of every bone, what every slot shows and
/// how opaque it is, and the bones' world transforms computed from them. It starts in the setup pose.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

/// A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine operator*(const Affine& o) const;
    void apply(float x, float y, float& outX, float& outY) const;
    static Affine fromTransform(const BoneTransform& t);
};

struct SlotPose {
    std::string attachmentName;
    const RegionAttachment* attachment = nullptr;
    float opacity = 1;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *_data; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    /// Shows attachments of the named skin, falling back to the default skin. False for an unknown name.
    bool setSkin(const std::string& name);
    const Skin* skin() const { return _skin; }

    BoneTransform& bone(int index) { return _bones[index]; }
    const BoneTransform& bone(int index) const { return _bones[index]; }
    SlotPose& slot(int index) { return _slots[index]; }
    const SlotPose& slot(int index) const { return _slots[index]; }
    /// Shows an attachment by name in a slot; an empty or unknown name shows nothing.
    void setAttachment(int slot, const std::string& name);

    /// Recomputes every bone's world transform from the local placements.
    void updateWorldTransform();
    const Affine& worldTransform(int bone) const { return _world[bone]; }
    /// A slot's quad corners in skeleton space (bottom-left, top-left, top-right, bottom-right; x then y).
    /// False when the slot shows nothing.
    bool slotCorners(int slot, float out[8]) const;

private:
    const RegionAttachment* resolve(int slot, const std::string& name) const;

    std::shared_ptr<const SkeletonData> _data;
    const Skin* _skin = nullptr;
    std::vector<BoneTransform> _bones;
    std::vector<SlotPose> _slots;
    std::vector<Affine> _world;
};

}  // namespace engine::skel
