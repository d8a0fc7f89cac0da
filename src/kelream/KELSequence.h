/// The timeline records that the reader builds from a scene file and the timeline plays: a named sequence, the
/// keyframes of one animated property (or of a sequence's callback or sound channel), and one keyframe.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace kelream {

/// One keyframe. Its value's shape depends on the property type (or channel) it belongs to; a display-frame
/// keyframe carries its sprite frame as the object instead.
class KELKeyframe : public engine::Ref {
public:
    /// Easing kinds 0 to 35 of the stretch that starts at a keyframe.
    enum EasingType : int {
        Instant = 0,
        Linear = 1,
        CubicIn = 2,
        CubicOut = 3,
        CubicInOut = 4,  // rate easings, option 0 is the rate
        ElasticIn = 5,
        ElasticOut = 6,
        ElasticInOut = 7,  // option 0 is the period
        BounceIn = 8,
        BounceOut = 9,
        BounceInOut = 10,
        BackIn = 11,
        BackOut = 12,
        BackInOut = 13,
        SineIn = 14,
        SineOut = 15,
        SineInOut = 16,
        ExpoIn = 17,
        ExpoOut = 18,
        ExpoInOut = 19,
        CircIn = 20,
        CircOut = 21,
        CircInOut = 22,
        QuadIn = 23,
        QuadOut = 24,
        QuadInOut = 25,
        CubeIn = 26,
        CubeOut = 27,
        CubeInOut = 28,
        QuartIn = 29,
        QuartOut = 30,
        QuartInOut = 31,
        QuintIn = 32,
        QuintOut = 33,
        QuintInOut = 34,
        BezierByTime = 35,  // options 0 to 3 are x1, y1, x2, y2
    };
    static constexpr int kEasingKinds = 36;

    static KELKeyframe* create();
    KELKeyframe() = default;

    const engine::Value& getValue() const { return _value; }
    void setValue(const engine::Value& value) { _value = value; }
    void setValue(engine::Value&& value) { _value = std::move(value); }
    engine::Ref* getObject() const { return _object.get(); }
    /// Holds the new object, then lets the old one go.
    void setObject(engine::Ref* object) { _object = object; }
    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }
    int getEasingType() const { return _easingType; }
    void setEasingType(int type) { _easingType = type; }
    const float* getEasingOpt() const { return _easingOpt.data(); }
    /// Copies four floats.
    void setEasingOpt(const float* options);

private:
    engine::Value _value;
    engine::RefPtr<engine::Ref> _object;
    int _easingType = 0;
    float _time = 0;
    std::array<float, 4> _easingOpt{};
};

/// The keyframes of one property in one sequence, in file order. The channels of a sequence have no name and
/// type 0.
class KELSequenceProperty : public engine::Ref {
public:
    static KELSequenceProperty* create();
    KELSequenceProperty() = default;
    virtual bool init() { return true; }

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getType() const { return _type; }
    void setType(int type) { _type = type; }
    /// The list itself; append to it.
    std::vector<engine::RefPtr<KELKeyframe>>& getKeyframes() { return _keyframes; }
    const std::vector<engine::RefPtr<KELKeyframe>>& getKeyframes() const { return _keyframes; }

private:
    std::string _name;
    int _type = 0;
    std::vector<engine::RefPtr<KELKeyframe>> _keyframes;
};

/// One named sequence of a file. A callback keyframe's value is [name, target kind]; a sound keyframe's value
/// is [file, param1, param2, param3]. A sequence without such keyframes has no channel at all (null).
class KELSequence : public engine::Ref {
public:
    static constexpr int kNoSequence = -1;

    static KELSequence* create();
    KELSequence() = default;

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getSequenceId() const { return _sequenceId; }
    void setSequenceId(int id) { _sequenceId = id; }
    /// The sequence that plays when this one ends; -1 none.
    int getChainedSequenceId() const { return _chainedSequenceId; }
    void setChainedSequenceId(int id) { _chainedSequenceId = id; }
    KELSequenceProperty* getCallbackChannel() const { return _callbackChannel.get(); }
    void setCallbackChannel(KELSequenceProperty* channel) { _callbackChannel = channel; }
    KELSequenceProperty* getSoundChannel() const { return _soundChannel.get(); }
    void setSoundChannel(KELSequenceProperty* channel) { _soundChannel = channel; }

private:
    float _duration = 0;
    std::string _name;
    int _sequenceId = 0;
    int _chainedSequenceId = 0;
    engine::RefPtr<KELSequenceProperty> _callbackChannel;
    engine::RefPtr<KELSequenceProperty> _soundChannel;
};

}  // namespace kelream
