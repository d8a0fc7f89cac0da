/// A skeleton's displayed animation as a scene file stores it: the skeleton-frame property and its keyframes.
#pragma once

#include <string>

namespace kelream {

struct SkeletonFrame {
    std::string animation;  // "Null" or empty: no animation
    float progress = 0;
    bool loop = false;
};

}  // namespace kelream
