/// Scenes and layers: full-screen nodes whose origin sits at their position.
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {
namespace {

template <class T>
T* createInitialised() {
    T* node = new T();
    return autoreleasedOrNull(node, node->init());
}

// Ignoring the anchor keeps the origin at the position, while the middle anchor still makes
// scaling and rotation pivot about the centre. The size is the window's size at the time of the
// call.
void fillTheScreen(Node* node) {
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setContentSize(Director::getInstance()->getWinSize());
}

}  // namespace

Scene* Scene::create() {
    return createInitialised<Scene>();
}

// The base is initialised first, and its failure stops the setup.
bool Scene::init() {
    if (!Node::init()) return false;
    fillTheScreen(this);
    return true;
}

Layer* Layer::create() {
    return createInitialised<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    fillTheScreen(this);
    return true;
}

}  // namespace engine
