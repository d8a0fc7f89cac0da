// The per-property switches of a timeline: the action that carries a property from one keyframe to the next, and
// the immediate (or tweened) setting of a property. A value of the wrong shape, or a node of the wrong type for
// the property, changes nothing.
#include <algorithm>
#include <cstdint>

#include "effects/ParticleValueActions.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ParticleSystem.h"
#include "engine/widgets/Sprite.h"
#include "kelream/KELReader.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "kelream/timeline/KELParticleActions.h"
#include "kelream/timeline/KELTimelineActions.h"

namespace kelream {

namespace {

// Elements of the base values of "position" ([x, y, corner, x unit, y unit]) and "scale" ([x, y, scale type]).
constexpr size_t kCornerIndex = 2;
constexpr size_t kXUnitIndex = 3;
constexpr size_t kYUnitIndex = 4;
constexpr size_t kScaleTypeIndex = 2;
constexpr float kUnscaled = 1.0f;
// A skeleton frame with this name is treated like one with an empty name: the immediate setter
// empties the animations instead of starting one.
const char* const kNoAnimation = "Null";

// Booleans count as numbers, so "visible" accepts true as well as 1. A string is refused even when
// its text is a number, and the property then stays as it was.
bool isNumber(const engine::Value& value) {
    using Type = engine::Value::Type;
    switch (value.getType()) {
        case Type::BYTE:
        case Type::INTEGER:
        case Type::UNSIGNED:
        case Type::FLOAT:
        case Type::DOUBLE:
        case Type::BOOLEAN: return true;
        default: return false;
    }
}

// Byte keyframes keep the file's int; as a byte it is its low eight bits.
uint8_t asByte(const engine::Value& value) {
    // The cast wraps instead of clamping: 255 stays 255, 256 becomes 0, 300 becomes 44 and -1
    // becomes 255.
    return static_cast<uint8_t>(value.asInt());
}

// [x, y] of a two-number list, when the value is one.
bool asPair(const engine::Value& value, FloatPair& pair) {
    const engine::ValueVector& list = value.asValueVector();
    // The type test stands first, so the size and the elements are read only from a real list.
    // Elements after the second are ignored, and `pair` is written only when both are numbers.
    if (value.getType() != engine::Value::Type::VECTOR || list.size() < 2 || !isNumber(list[0]) || !isNumber(list[1]))
        return false;
    pair = {list[0].asFloat(), list[1].asFloat()};
    return true;
}

// A missing component counts as 0, so a map with only "r" = 255 gives pure red. `color` is left
// untouched when the value is not a map.
bool asColor(const engine::Value& value, engine::Color3B& color) {
    if (value.getType() != engine::Value::Type::MAP) return false;
    const engine::ValueMap& map = value.asValueMap();
    auto component = [&map](const char* key) {
        auto it = map.find(key);
        return it == map.end() ? uint8_t{0} : asByte(it->second);
    };
    color = engine::Color3B(component("r"), component("g"), component("b"));
    return true;
}

// Both keys are optional. Without "animation" the name is empty, which the immediate setter takes
// as a request to empty the animations; without "loop" the frame does not loop.
bool asSkeletonFrame(const engine::Value& value, SkeletonFrame& frame) {
    if (value.getType() != engine::Value::Type::MAP) return false;
    const engine::ValueMap& map = value.asValueMap();
    auto name = map.find("animation");
    auto loop = map.find("loop");
    frame.animation = name == map.end() ? std::string() : name->second.asString();
    frame.progress = 0;
    frame.loop = loop != map.end() && loop->second.asBool();
    return true;
}

// A list that is too short reads as 0, so a node with no recorded base value gets corner 0, units
// 0 and scale type 0 without a separate check by the callers.
int elementAsInt(const engine::ValueVector& list, size_t index) {
    return index < list.size() ? list[index].asInt() : 0;
}

// The particle settings a timeline moves: per name, the action and the immediate setter on the scene files' own
// particle system, and the same on the engine's, which is the one the older layouts (".stbi") animate.
using ParticleActionFactory = engine::ActionInterval* (*)(float, const FloatPair&);
using ParticleSetter = void (*)(engine::Node*, const FloatPair&);
// One setting on one type of particle system. Both members are plain function pointers, so the
// functions behind them cannot capture anything; all they need arrives as arguments.
struct ParticleFamily {
    ParticleActionFactory action;
    ParticleSetter set;  // a node of another type is left unchanged
};
struct ParticleProperty {
    const char* name;
    ParticleFamily own;
    ParticleFamily older;
};

// Builds the two functions for one combination of types. Lambdas without captures convert to
// function pointers, so the action and system types are fixed at compile time and a table row only
// stores addresses.
template <class Action, class System, class Setting>
constexpr ParticleFamily particleFamily() {
    return {[](float d, const FloatPair& pair) -> engine::ActionInterval* { return Action::create(d, pair); },
            [](engine::Node* node, const FloatPair& pair) {
                if (auto* system = dynamic_cast<System*>(node)) Setting::set(*system, pair);
            }};
}

// The same Setting serves both families, so its `set` has to accept either particle system type,
// while each family has its own action class.
template <class Action, class OlderAction, class Setting>
constexpr ParticleProperty particleProperty(const char* name) {
    return {name, particleFamily<Action, VexSTParticleSystem, Setting>(),
            particleFamily<OlderAction, engine::ParticleSystem, Setting>()};
}

// A new particle setting needs one row here and no new branch, since getAction and
// setPropertyAtOnce both look names up in this table. They do so after their fixed names, so a row
// called "scale" or "position" would not be reached.
const ParticleProperty kParticleProperties[] = {
    particleProperty<KELParticlePosVarTo, STBParticlePosVarTo, effects::PosVarSetting>("posVar"),
    particleProperty<KELGravityTo, STBGravityTo, effects::GravitySetting>("gravity"),
    particleProperty<KELParticleSpeedTo, STBParticleSpeedTo, effects::SpeedSetting>("speed"),
    particleProperty<KELParticleLifeTo, STBParticleLifeTo, effects::LifeSetting>("life"),
    particleProperty<KELParticleStartSizeTo, STBParticleStartSizeTo, effects::StartSizeSetting>("startSize"),
    particleProperty<KELParticleEndSizeTo, STBParticleEndSizeTo, effects::EndSizeSetting>("endSize"),
    particleProperty<KELParticleStartSpinTo, STBParticleStartSpinTo, effects::StartSpinSetting>("startSpin"),
    particleProperty<KELParticleEndSpinTo, STBParticleEndSpinTo, effects::EndSpinSetting>("endSpin"),
    particleProperty<KELParticleAngleTo, STBParticleAngleTo, effects::AngleSetting>("angle"),
    particleProperty<KELParticleTangentialAccelTo, STBParticleTangentialAccelTo, effects::TangentialAccelSetting>(
        "tangentialAccel"),
    particleProperty<KELParticleRadialAccelTo, STBParticleRadialAccelTo, effects::RadialAccelSetting>("radialAccel"),
    particleProperty<KELParticleStartRadiusTo, STBParticleStartRadiusTo, effects::StartRadiusSetting>("startRadius"),
    particleProperty<KELParticleEndRadiusTo, STBParticleEndRadiusTo, effects::EndRadiusSetting>("endRadius"),
    particleProperty<KELParticleRotatePerSecondTo, STBParticleRotatePerSecondTo, effects::RotatePerSecondSetting>(
        "rotatePerSecond"),
};

// The family of `name` that the timeline's layout animates, or null for a name that is no particle setting.
const ParticleFamily* findParticleFamily(const std::string& name, const KELAnimationManager& timeline) {
    // The comparison is by text, as `name` is a std::string. The returned pointer leads into the
    // static table, so it stays valid and is not to be freed.
    for (const ParticleProperty& property : kParticleProperties)
        if (name == property.name) return timeline.isOlderLayout() ? &property.older : &property.own;
    return nullptr;
}

// The old value holds for the whole segment and the change comes at its end: with a duration of
// 0.5 the instant action runs after half a second. The result is a Sequence, which is how
// getEaseAction recognises such a segment and leaves it unwrapped.
engine::ActionInterval* delayThen(float duration, engine::FiniteTimeAction* instant) {
    return engine::Sequence::create({engine::DelayTime::create(duration), instant});
}

// `point` converted by the units and corner of the node's "position" base value, in the node's parent.
engine::Vec2 absolutePosition(KELAnimationManager& timeline, engine::Node* node, const FloatPair& point) {
    const engine::ValueVector& base = timeline.getBaseValue(node, "position").asValueVector();
    engine::Node* parent = node->getParent();
    // A node without a parent, such as the top of a scene, is measured against the timeline's root
    // container instead.
    const engine::Size container = parent ? parent->getContentSize() : timeline.getRootContainerSize();
    // Without a recorded base value the point counts from the bottom-left corner, in points.
    return getAbsolutePosition(kUnscaled, kUnscaled, engine::Vec2(point[0], point[1]), elementAsInt(base, kCornerIndex),
                               elementAsInt(base, kXUnitIndex), elementAsInt(base, kYUnitIndex), container);
}

// Declared ahead of its body because setAnimatedProperty, a member outside the unnamed namespace,
// calls it before it is defined.
void setPropertyAtOnce(KELAnimationManager& timeline, const std::string& name, engine::Node* node,
                       const engine::Value& value, engine::Ref* object);

}  // namespace

// Builds the segment that ends at `to`. `from` gives the start time and, for "frameIndex" alone, a
// start value; the other actions receive just their target. Keyframes at 1.5 and 2 give a duration
// of 0.5, while a missing `from` counts as time 0, so the duration is then the time of `to`
// itself. The result is null when the value or node does not fit, so callers must check it. Easing
// is not applied here.
engine::ActionInterval* KELAnimationManager::getAction(KELKeyframe* from, KELKeyframe* to,
                                                       const std::string& propertyName, engine::Node* node) {
    if (!to || !node) return nullptr;
    // Keyframes out of order give a segment of length 0.
    const float d = std::max(0.0f, to->getTime() - (from ? from->getTime() : 0.0f));
    const engine::Value& value = to->getValue();
    const std::string& name = propertyName;
    FloatPair pair{};

    if (name == "rotation" || name == "rotationX" || name == "rotationY") {
        if (!isNumber(value)) return nullptr;
        if (name == "rotation") return KELRotateTo::create(d, value.asFloat());
        if (name == "rotationX") return KELRotateXTo::create(d, value.asFloat());
        return KELRotateYTo::create(d, value.asFloat());
    }
    if (name == "opacity") return isNumber(value) ? engine::FadeTo::create(d, asByte(value)) : nullptr;
    if (name == "color") {
        engine::Color3B color;
        return asColor(value, color) ? engine::TintTo::create(d, color) : nullptr;
    }
    if (name == "visible") {
        if (!isNumber(value)) return nullptr;
        if (value.asBool()) return delayThen(d, engine::Show::create());
        return delayThen(d, engine::Hide::create());
    }
    if (name == "displayFrame") {
        // The sprite frame travels as the keyframe's object; the keyframe's value is not looked at
        // for this property.
        auto* frame = dynamic_cast<engine::SpriteFrame*>(to->getObject());
        if (!frame || !showsDisplayFrame(node)) return nullptr;
        return delayThen(d, KELSetSpriteFrame::create(frame));
    }
    if (name == "position") {
        if (!asPair(value, pair)) return nullptr;
        // The target is worked out once, when the action is built, from the parent's size at that
        // moment. A later resize of the parent does not move the target of an action already
        // built.
        return engine::MoveTo::create(d, absolutePosition(*this, node, pair));
    }
    if (name == "scale") {
        if (!asPair(value, pair)) return nullptr;
        // The scale type comes from the node's base value, not from the keyframe, which needs to
        // carry only the two factors.
        const engine::ValueVector& base = getBaseValue(node, name).asValueVector();
        // With this type, a keyframe of [0.5, 0.5] and a resolution scale of 2 tween to [1, 1].
        // With other types the file's numbers are the target as they stand. ScaleTo gets final
        // factors, so the multiplication has to happen before it is created.
        if (elementAsInt(base, kScaleTypeIndex) == static_cast<int>(KELReader::ScaleType::MultiplyResolution)) {
            pair[0] *= KELReader::getResolutionScale();
            pair[1] *= KELReader::getResolutionScale();
        }
        return engine::ScaleTo::create(d, pair[0], pair[1]);
    }
    if (name == "skew") return asPair(value, pair) ? engine::SkewTo::create(d, pair[0], pair[1]) : nullptr;
    if (name == "frame") {
        SkeletonFrame frame;
        if (!asSkeletonFrame(value, frame)) return nullptr;
        return delayThen(d, SkelActionInstant::create(frame));
    }
    // The id is handed over unresolved, including the auto-play ids that the immediate setter
    // replaces itself.
    if (name == "animation") return isNumber(value) ? delayThen(d, KELAnimation::create(value.asInt())) : nullptr;
    if (name == "frameIndex") {
        // This action counts from one index to another, so it needs a number at both ends. A
        // segment without a start keyframe gives no action.
        if (!from || !isNumber(from->getValue()) || !isNumber(value)) return nullptr;
        return KELFrameIndexTo::create(d, asByte(from->getValue()), asByte(value));
    }
    // A known particle setting with a malformed value returns null quietly; the log line below is
    // reached only by names that match nothing.
    if (const ParticleFamily* particle = findParticleFamily(name, *this))
        return asPair(value, pair) ? particle->action(d, pair) : nullptr;
    engine::log("KELReader: Failed to create animation for property: %s", name.c_str());
    return nullptr;
}

// With a positive `tween` the property moves through an action built by getAction; with zero or
// less it is written straight to the node.
void KELAnimationManager::setAnimatedProperty(const std::string& propertyName, engine::Node* node,
                                              const engine::Value& value, engine::Ref* object, float tween) {
    if (!node) return;
    const std::string& name = propertyName;
    // A tweened frame index has no start keyframe to count from; it is set at once.
    if (tween > 0 && name != "frameIndex") {
        // A temporary end keyframe lets getAction serve a tween that has no real segment. As
        // `from` is null, its time becomes the duration: a tween of 0.3 gives 0.3 - 0 = 0.3. It is
        // released when this block ends, which works because getAction passes on its contents and
        // not the keyframe itself.
        engine::RefPtr<KELKeyframe> keyframe = KELKeyframe::create();
        keyframe->setObject(object);
        keyframe->setValue(value);
        keyframe->setTime(tween);
        keyframe->setEasingType(KELKeyframe::Linear);
        // A null action means that the value or node did not fit. The return below still follows,
        // so there is no fallback to setting the value at once.
        if (engine::ActionInterval* action = getAction(nullptr, keyframe.get(), name, node)) node->runAction(action);
        return;
    }
    setPropertyAtOnce(*this, name, node, value, object);
}

namespace {

// The branches accept the same names as getAction, so a property added to one chain has to be
// added to the other, or it will work only when tweened or only when set at once.
void setPropertyAtOnce(KELAnimationManager& timeline, const std::string& name, engine::Node* node,
                       const engine::Value& value, engine::Ref* object) {
    FloatPair pair{};
    if (name == "position") {
        // Uses the same conversion as the MoveTo segment, so a position set at once lands where a
        // tween to the same value ends.
        if (asPair(value, pair)) node->setPosition(absolutePosition(timeline, node, pair));
    } else if (name == "scale") {
        if (!asPair(value, pair)) return;
        const engine::ValueVector& base = timeline.getBaseValue(node, name).asValueVector();
        // The raw factors and the scale type go on together; unlike in getAction, the resolution
        // scale is not multiplied in here.
        setRelativeScale(node, pair[0], pair[1], elementAsInt(base, kScaleTypeIndex), name);
    } else if (name == "skew") {
        if (!asPair(value, pair)) return;
        node->setSkewX(pair[0]);
        node->setSkewY(pair[1]);
    } else if (name == "rotation" || name == "rotationX" || name == "rotationY") {
        if (!isNumber(value)) return;
        // The three names exclude each other, so exactly one of these tests succeeds.
        if (name == "rotation") node->setRotation(value.asFloat());
        if (name == "rotationX") node->setRotationSkewX(value.asFloat());
        if (name == "rotationY") node->setRotationSkewY(value.asFloat());
    } else if (name == "opacity") {
        if (isNumber(value)) node->setOpacity(asByte(value));
    } else if (name == "color") {
        engine::Color3B color;
        if (asColor(value, color)) node->setColor(color);
    } else if (name == "visible") {
        if (isNumber(value)) node->setVisible(value.asBool());
    } else if (name == "displayFrame") {
        setDisplayFrame(node, dynamic_cast<engine::SpriteFrame*>(object));
    } else if (name == "frameIndex") {
        auto* sprite = dynamic_cast<TovFrameActionSprite*>(node);
        if (sprite && isNumber(value)) sprite->setFrameIndex(asByte(value));
    } else if (name == "animation") {
        // The id refers to a sequence of the node's own timeline, not of `timeline`, although the
        // two can be the same object. The counted reference keeps it alive until the refresh
        // returns.
        engine::RefPtr<KELAnimationManager> own = KELAnimationManager::fromNode(node);
        if (!own || !isNumber(value)) return;
        int id = value.asInt();
        // Both special ids stand for whichever sequence the node's own timeline plays
        // automatically; other ids pass through unchanged.
        if (id == KELAnimation::kAutoPlay || id == KELAnimation::kAutoPlayAlias) id = own->getAutoPlaySequenceId();
        own->refreshStatusOnFirstFream(id, 0);
    } else if (name == "frame") {
        auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node);
        SkeletonFrame frame;
        if (!skeleton || !asSkeletonFrame(value, frame)) return;
        // Keeps the skeleton alive to the end of the branch, even if something set off by the
        // calls below drops the last other reference.
        engine::RefPtr<engine::SkeletonAnimation> held(skeleton);
        if (frame.animation.empty() || frame.animation == kNoAnimation) {
            skeleton->setEmptyAnimations();
            // An update by zero seconds applies the change now, without advancing time, instead of
            // leaving it to the next regular update.
            skeleton->update(0);
            return;
        }
        // The animation's first pose, standing still.
        skeleton->clearTrack(0);
        // The frame's own loop flag is not used here, since the track is cleared again before the
        // animation could reach its end.
        skeleton->setAnimation(0, frame.animation, false);
        skeleton->update(0);
        // Clearing comes after the zero-length update: the pose has been applied by then, and
        // without this call the animation would go on playing from it. Clearing before the update
        // would leave no animation to take the pose from.
        skeleton->clearTrack(0);
    } else if (const ParticleFamily* particle = findParticleFamily(name, timeline)) {
        // The family was chosen by the timeline's layout, not by the node, so a node of the other
        // particle system type is left alone by the setter's cast.
        if (asPair(value, pair)) particle->set(node, pair);
    } else {
        engine::log("unsupported property name is %s", name.c_str());
    }
}

}  // namespace

}  // namespace kelream
