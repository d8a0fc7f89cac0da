/// Posing and world transforms of a skeleton instance.
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace engine::skel {
namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}

// The product applies the right operand first and then this map, so parent * local takes bone
// space to skeleton space. The right side's translation goes through this map's linear part too.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + b * o.c;
    r.b = a * o.b + b * o.d;
    r.c = c * o.a + d * o.c;
    r.d = c * o.b + d * o.d;
    r.tx = a * o.tx + b * o.ty + tx;
    r.ty = c * o.tx + d * o.ty + ty;
    return r;
}

void Affine::apply(float x, float y, float& outX, float& outY) const {
    outX = a * x + b * y + tx;
    outY = c * x + d * y + ty;
}

// Scales first, then rotates counterclockwise, then translates: a rotation of 90 with scaleX 2
// takes (1, 0) to (0, 2) plus the bone's position.
Affine Affine::fromTransform(const BoneTransform& t) {
    const float radians = t.rotation * kDegreesToRadians;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    return Affine{cosine * t.scaleX, -sine * t.scaleY, sine * t.scaleX, cosine * t.scaleY, t.x, t.y};
}

// The data must not be null. _data is declared before the vectors, so it is already set when they
// take their sizes from it.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : _data(std::move(data)), _bones(_data->bones.size()), _slots(_data->slots.size()), _world(_data->bones.size()) {
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (size_t i = 0; i < _bones.size(); ++i)
        _bones[i] = _data->bones[i].setup;
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].opacity = _data->slots[i].opacity;
        // Goes through setAttachment so that the setup name is looked up in the skin in use.
        setAttachment(static_cast<int>(i), _data->slots[i].attachment);
    }
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = _data->findSkin(name);
    if (!skin) return false;
    _skin = skin;
    // Slots keep the attachment's name, even one that resolved to nothing, so a new skin can
    // supply its own picture for it. An unknown skin name returns earlier and changes nothing.
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].attachment = resolve(static_cast<int>(i), _slots[i].attachmentName);
    }
    return true;
}

void Skeleton::setAttachment(int slot, const std::string& name) {
    _slots[slot].attachmentName = name;
    _slots[slot].attachment = resolve(slot, name);
}

const RegionAttachment* Skeleton::resolve(int slot, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (_skin) {
        if (const RegionAttachment* found = _skin->find(slot, name)) return found;
    }
    const Skin* fallback = _data->defaultSkin();
    return fallback ? fallback->find(slot, name) : nullptr;
}

// One pass is enough only if every parent stands before its children in the bone list, since
// _world[parent] must already be this pass's value. A negative parent marks a root.
void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const Affine local = Affine::fromTransform(_bones[i]);
        const int parent = _data->bones[i].parent;
        _world[i] = parent < 0 ? local : _world[parent] * local;
    }
}

// Uses the world transforms as last computed, so updateWorldTransform must run after bones change.
// When the slot shows nothing, out is left untouched.
bool Skeleton::slotCorners(int slot, float out[8]) const {
    const RegionAttachment* attachment = _slots[slot].attachment;
    if (!attachment) return false;
    const Affine& world = _world[_data->slots[slot].bone];
    for (int corner = 0; corner < 4; ++corner) {
        world.apply(attachment->corners[corner * 2], attachment->corners[corner * 2 + 1], out[corner * 2],
                    out[corner * 2 + 1]);
    }
    return true;
}

}  // namespace engine::skel
