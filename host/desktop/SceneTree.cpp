/// Walking the running scene the way drawing does, for the `tree`, `until` and `tap NAME` commands.
#include "host/desktop/SceneTree.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace tembril::host {
namespace {

/// Calls `visit` for every visible node below and including `node`, in drawing order: children behind
/// (negative z) first, then the node, then the rest.
void walkVisible(engine::Node* node, const std::function<bool(engine::Node*)>& visit, bool& stop) {
    if (stop || !node->isVisible()) return;
    node->sortAllChildren();
    const std::vector<engine::Node*> children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0 && !stop; ++i)
        walkVisible(children[i], visit, stop);
    if (stop) return;
    if (!visit(node)) {
        stop = true;
        return;
    }
    for (; i < children.size() && !stop; ++i)
        walkVisible(children[i], visit, stop);
}

void walkRunningScene(const std::function<bool(engine::Node*)>& visit) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    bool stop = false;
    if (scene) walkVisible(scene, visit, stop);
}

/// A label's text; empty for other nodes.
std::string textOf(const engine::Node& node) {
    const auto* label = dynamic_cast<const engine::Label*>(&node);
    return label ? label->getString() : std::string();
}

/// The cached name of the frame a sprite shows; empty for other nodes and for frames made outside the cache.
std::string frameOf(const engine::Node& node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (!sprite || !sprite->getDisplayedFrame()) return std::string();
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameName(sprite->getDisplayedFrame());
}

pz::Json boxJson(const WindowBox& box) {
    // Whole pixels: a script compares boxes, and fractions of a pixel only add noise.
    return pz::Json::array{std::lround(box.left), std::lround(box.top), std::lround(box.width),
                           std::lround(box.height)};
}

}  // namespace

std::string nodeTypeName(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // The last component of a qualified name, leaving template arguments alone.
    const size_t bracket = name.find('<');
    const size_t colons = name.rfind("::", bracket);
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

WindowBox windowBox(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Mat4 toWorld = node.getNodeToWorldTransform();
    const engine::Director* director = engine::Director::getInstance();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const engine::Vec2 corner : {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
                                      engine::Vec2(size.width, size.height)}) {
        const glm::vec4 world = toWorld * glm::vec4(corner.x, corner.y, 0, 1);
        const engine::Vec2 inWindow = director->convertToUI(engine::Vec2(world.x, world.y));
        minX = std::min(minX, inWindow.x);
        maxX = std::max(maxX, inWindow.x);
        minY = std::min(minY, inWindow.y);
        maxY = std::max(maxY, inWindow.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

pz::Json visibleTree() {
    pz::Json::array nodes;
    walkRunningScene([&](engine::Node* node) {
        pz::Json::object entry{{"type", nodeTypeName(*node)}, {"box", boxJson(windowBox(*node))}};
        const std::pair<const char*, std::string> optional[] = {
            {"name", node->getName()}, {"frame", frameOf(*node)}, {"text", textOf(*node)}};
        for (const auto& [key, value] : optional) {
            if (!value.empty()) entry[key] = value;
        }
        nodes.emplace_back(std::move(entry));
        return true;
    });
    return pz::Json(std::move(nodes));
}

engine::Node* findVisibleNode(const std::string& name) {
    engine::Node* found = nullptr;
    walkRunningScene([&](engine::Node* node) {
        if (node->getName() != name) return true;
        found = node;
        return false;
    });
    return found;
}

}  // namespace tembril::host
