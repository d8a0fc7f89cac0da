/// The node a picture-wall frame shows for a level (its picture clipped by a mask under a decoration, or its
/// skeletal animations in a clipping area), and the cache of drop animations and pooled smoke effects.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "jigsaw/data/JigsawLevelCfg.h"

namespace engine {
class Animate;
}

/// Pooled effect nodes, each held with an integer.
class CEffectPool {
public:
    std::vector<std::pair<engine::RefPtr<engine::Node>, int>> effects;
};

engine::Node* createJigsawSceneLogoMap(const jigsawLevelCfg& level, bool first, bool second, float delay, int spare);
void cacheWoodDropAni();
void uncacheWoodDropAni();
/// Null before `cacheWoodDropAni`.
engine::Animate* getWoodDropAni();
void dealCacheWoodRes();
void dealRleaseWoodRes();
