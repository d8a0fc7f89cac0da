/// Frame animations kept by name for the whole run.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    /// Keeps `animation` under `name`, in place of any animation of that name.
    void addAnimation(Animation* animation, const std::string& name);
    /// The animation of that name, or null.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);

private:
    AnimationCache() = default;
    ~AnimationCache();
    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace engine
