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

    /// Whether the layer wants touches and tilt input; a layer that handles them reads these switches.
    /// Scene files set them.
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    void setAccelerometerEnabled(bool enabled) { _accelerometerEnabled = enabled; }
    bool isAccelerometerEnabled() const { return _accelerometerEnabled; }

private:
    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
};

}  // namespace engine
