/// The root of a running node tree, and the layer that most screens build on.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

/// A full-screen node whose origin sits at its position; touches come through listeners.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
