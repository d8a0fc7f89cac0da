/// Loaders of controls: the abstract control base ("enabled", "selected", "stControl"), the control button
/// (titles, fonts, colours and backgrounds per state) and the zooming scene button.
#pragma once

#include "kelream/loaders/NodeLoader.h"

namespace kelream {

/// Abstract: creates no node.
class ControlLoader : public NodeLoader {
protected:
    // Returns null; a loader for a real control overrides it.
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    // Takes "enabled" and "selected" and hands other names to NodeLoader. Overrides in derived
    // loaders must end in a call to this one, or their controls lose both properties.
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName, bool check,
                               KELReader* reader) override;
    // Takes "stControl". No derived loader here overrides it, so buttons of both kinds get their
    // handlers through this method.
    void onHandlePropTypeBlockControl(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                      BlockControlData* block, KELReader* reader) override;
};

/// A control button with no title.
class ControlButtonLoader : public ControlLoader {
protected:
    // The new button gets its titles, fonts and backgrounds from the handlers below, one property
    // at a time.
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    // Takes "title|1" to "title|3", one title for each state.
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                const std::string& text, KELReader* reader) override;
    // Takes "titleTTF|1" to "titleTTF|3"; the matching sizes arrive separately in
    // onHandlePropTypeFloatScale.
    void onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                 const std::string& fontTTF, KELReader* reader) override;
    void onHandlePropTypeFloatScale(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                    float value, KELReader* reader) override;
    // Takes "titleColor|1" to "titleColor|3".
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                engine::Color3B color, KELReader* reader) override;
    // Takes "backgroundSpriteFrame|1" to "backgroundSpriteFrame|3"; a null frame leaves the
    // background of that state unchanged.
    void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                     engine::SpriteFrame* frame, KELReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName, bool check,
                               KELReader* reader) override;
    void onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                              engine::Size size, KELReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& propertyName, float value,
                               KELReader* reader) override;
    // Takes "labelAnchorPoint", which is set on the button's label; the node's own anchor point is
    // a different property and is passed up.
    void onHandlePropTypePoint(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                               engine::Vec2 point, KELReader* reader) override;
};

/// The properties of a zooming button ("zoomOnTouchDown", "preferedSize", "scaleRatio"), shared by the scene
/// button's loader and the older layouts' one. Abstract: creates no node.
class ZoomButtonLoader : public ControlLoader {
protected:
    // Tries "zoomOnTouchDown" first, then leaves "enabled" and "selected" to ControlLoader.
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName, bool check,
                               KELReader* reader) override;
    // Takes "preferedSize", spelt as in the layout files.
    void onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                              engine::Size size, KELReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& propertyName, float value,
                               KELReader* reader) override;
};

/// The scene button.
class KELNodeButtonLoader : public ZoomButtonLoader {
protected:
    // Ends the null result inherited from ControlLoader; the properties all come from the base
    // classes.
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
};

}  // namespace kelream
