/// The category masks of the corner-split tray: four mask frames over the board picture, the current category's
/// brighter; and the shader state that shows a sprite only where a mask image is opaque.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class ProgramState;
}

class jigsawSubMaskContainer : public engine::Node {
public:
    static constexpr int kMaskCount = 4;
    static constexpr uint8_t kCurrentOpacity = 153;
    static constexpr uint8_t kOtherOpacity = 51;

    static jigsawSubMaskContainer* create();

    void creatSubView();
    void setCurrentSubView(int index);
    std::string getCurSubMaskName() const;
    int getCurrentMask() const { return _currentMask; }

    /// The mask image of a corner (1 to 4) for the board size in use.
    static std::string maskName(int corner);

private:
    int _currentMask = 0;
};

/// A program state that keeps a sprite's pixels only where the named mask image's alpha is at least one half.
engine::ProgramState* getPartMaskProgram(const std::string& imageName);
