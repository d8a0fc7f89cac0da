/// The actions a timeline builds from keyframes that the engine has no match for: a sprite frame, a sub-file's
/// sequence, a sound, rotations that never take the shorter way round, a skeleton's animation, and a call that is
/// handed the node it runs on. The frame-index and particle actions are the family shared with the older layout
/// reader (KELParticleActions.h).
#pragma once

#include <functional>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Ref.h"
#include "kelream/SkeletonFrame.h"

namespace engine {
class SpriteFrame;
}  // namespace engine

namespace kelream {

/// Whether `node` shows an animated "displayFrame": a sprite or a progress timer.
bool showsDisplayFrame(const engine::Node* node);
/// Shows `frame` on a sprite or progress timer; false (and no change) for another node or no frame.
bool setDisplayFrame(engine::Node* node, engine::SpriteFrame* frame);

/// Shows a sprite frame on a sprite or progress timer target; another target is left as it is.
class KELSetSpriteFrame : public engine::ActionInstant {
public:
    static KELSetSpriteFrame* create(engine::SpriteFrame* frame);
    void update(float t) override;
    KELSetSpriteFrame* clone() const override;
    KELSetSpriteFrame* reverse() const override { return clone(); }

private:
    explicit KELSetSpriteFrame(engine::SpriteFrame* frame);
    engine::RefPtr<engine::SpriteFrame> _frame;
};

/// Plays a sequence of the target's own timeline (a sub-file's root); -1 and -2 stand for its auto-play sequence.
class KELAnimation : public engine::ActionInstant {
public:
    static constexpr int kAutoPlay = -1;
    static constexpr int kAutoPlayAlias = -2;

    static KELAnimation* create(int sequenceId);
    void update(float t) override;
    KELAnimation* clone() const override;
    KELAnimation* reverse() const override { return clone(); }
    int getSequenceId() const { return _sequenceId; }

private:
    explicit KELAnimation(int sequenceId) : _sequenceId(sequenceId) {}
    int _sequenceId;
};

/// Plays a sound once while scene sounds are switched on. The three numbers travel along unused.
class KELSoundEffect : public engine::ActionInstant {
public:
    static KELSoundEffect* actionWithSoundFile(const std::string& file, float param1, float param2, float param3);
    void update(float t) override;
    KELSoundEffect* clone() const override;
    KELSoundEffect* reverse() const override { return clone(); }
    const std::string& getSoundFile() const { return _file; }
    /// The older layouts' rule: the engine's sound-name prefix goes in front of the file, and the play is
    /// announced by the notification kPlayedNotification when the engine's switch asks for it.
    void setOlderLayout(bool older) { _olderLayout = older; }
    static constexpr const char* kPlayedNotification = "STB_PLAY_SOUND";

private:
    KELSoundEffect(std::string file, float param1, float param2, float param3)
        : _file(std::move(file)), _param1(param1), _param2(param2), _param3(param3) {}
    std::string _file;
    float _param1, _param2, _param3;
    bool _olderLayout = false;
};

/// Which angle of the node a rotation moves.
enum class RotationAxis { Both, SkewX, SkewY };

/// Turns straight from the present angle to the end angle: from 350 to 10 degrees it turns back through 340.
class KELRotateBase : public engine::ActionInterval {
public:
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    KELRotateBase* reverse() const override { return nullptr; }

protected:
    KELRotateBase(float duration, float angle, RotationAxis axis)
        : engine::ActionInterval(duration), _endAngle(angle), _axis(axis) {}
    float _startAngle = 0;
    float _endAngle;
    float _difference = 0;
    RotationAxis _axis;
};

template <RotationAxis Axis>
class KELRotateAxisTo : public KELRotateBase {
public:
    static KELRotateAxisTo* create(float duration, float angle) {
        return engine::autoreleased(new KELRotateAxisTo(duration, angle));
    }
    KELRotateAxisTo* clone() const override { return create(getDuration(), _endAngle); }

private:
    KELRotateAxisTo(float duration, float angle) : KELRotateBase(duration, angle, Axis) {}
};

using KELRotateTo = KELRotateAxisTo<RotationAxis::Both>;
using KELRotateXTo = KELRotateAxisTo<RotationAxis::SkewX>;
using KELRotateYTo = KELRotateAxisTo<RotationAxis::SkewY>;

/// Calls a function with the node the action runs on.
class KELCallFuncN : public engine::ActionInstant {
public:
    using Function = std::function<void(engine::Node*)>;
    static KELCallFuncN* create(Function function);
    void update(float t) override;
    KELCallFuncN* clone() const override;
    KELCallFuncN* reverse() const override { return clone(); }

private:
    explicit KELCallFuncN(Function function) : _function(std::move(function)) {}
    Function _function;
};

}  // namespace kelream

/// Puts a skeleton target on the named animation from its setup pose; "Null" or an empty name clears it. Another
/// target is left as it is. The progress is carried and not used.
class SkelActionInstant : public engine::ActionInstant {
public:
    static SkelActionInstant* create(const kelream::SkeletonFrame& frame);
    void update(float t) override;
    SkelActionInstant* clone() const override;
    SkelActionInstant* reverse() const override { return clone(); }
    const kelream::SkeletonFrame& getFrame() const { return _frame; }

private:
    explicit SkelActionInstant(kelream::SkeletonFrame frame) : _frame(std::move(frame)) {}
    kelream::SkeletonFrame _frame;
};
