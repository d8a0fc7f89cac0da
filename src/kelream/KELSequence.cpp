// The timeline records: creation and the easing options.
#include "kelream/KELSequence.h"

#include <algorithm>

namespace kelream {

// The new object belongs to the autorelease pool, so a caller that wants to keep it must take a
// reference of its own.
KELKeyframe* KELKeyframe::create() {
    auto* keyframe = new KELKeyframe();
    keyframe->autorelease();
    return keyframe;
}

// Reads exactly four floats, so shorter option sets must be padded; null leaves the present
// options unchanged.
void KELKeyframe::setEasingOpt(const float* options) {
    if (options) std::copy(options, options + _easingOpt.size(), _easingOpt.begin());
}

KELSequenceProperty* KELSequenceProperty::create() {
    auto* property = new KELSequenceProperty();
    property->init();
    property->autorelease();
    return property;
}

KELSequence* KELSequence::create() {
    auto* sequence = new KELSequence();
    sequence->autorelease();
    return sequence;
}

}  // namespace kelream
