/// Colour and opacity, and how they cascade: a node that cascades passes its displayed value down to its
/// children, which multiply it with their own.
#include "engine/scene/Node.h"

namespace engine {
namespace {

uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

// What a node inherits from its parent: the parent's displayed value when the parent cascades, else nothing.
Color3B inheritedColor(const Node* parent) {
    return parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : Color3B::WHITE;
}

uint8_t inheritedOpacity(const Node* parent) {
    return parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
}

}  // namespace

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateDisplayedColor(inheritedColor(_parent));
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    updateDisplayedOpacity(inheritedOpacity(_parent));
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(multiply(_realColor.r, parentColor.r), multiply(_realColor.g, parentColor.g),
                              multiply(_realColor.b, parentColor.b));
    if (!_cascadeColor) return;
    for (Node* child : _children)
        child->updateDisplayedColor(_displayedColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = multiply(_realOpacity, parentOpacity);
    if (!_cascadeOpacity) return;
    for (Node* child : _children)
        child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColor == enabled) return;
    _cascadeColor = enabled;
    if (enabled) {
        updateDisplayedColor(inheritedColor(_parent));
    } else {
        // The children stop inheriting: they show their own colour again.
        for (Node* child : _children)
            child->updateDisplayedColor(Color3B::WHITE);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacity == enabled) return;
    _cascadeOpacity = enabled;
    if (enabled) {
        updateDisplayedOpacity(inheritedOpacity(_parent));
    } else {
        for (Node* child : _children)
            child->updateDisplayedOpacity(255);
    }
}

}  // namespace engine
