/// A sprite whose picture is picked by a number: it shows the cached frame named prefix + index + ".png", so that
/// a timeline steps through a numbered frame sequence by moving one integer.
#pragma once

#include <string>

#include "engine/widgets/Sprite.h"

class TovFrameActionSprite : public engine::Sprite {
public:
    static constexpr int kNoFrame = -1;

    static TovFrameActionSprite* create();
    bool init() override;
    ~TovFrameActionSprite() override = default;

    /// Stores the index and shows its frame when the frame cache has it.
    void setFrameIndex(int index);
    int getFrameIndex() const { return _frameIndex; }
    /// Stores the prefix only; the picture changes at the next `setFrameIndex`.
    void setFrameNamePrefix(const std::string& prefix) { _framePrefix = prefix; }
    const std::string& getFrameNamePrefix() const { return _framePrefix; }
    /// Shows the frame of the current prefix and index, if cached; otherwise keeps the current picture.
    void updateFramePrefixAndIndex();

private:
    std::string _framePrefix;
    int _frameIndex = kNoFrame;
};
