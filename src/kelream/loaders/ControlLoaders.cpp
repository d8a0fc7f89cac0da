// Loaders of the control base, the control button and the zooming scene button.
#include "kelream/loaders/ControlLoaders.h"

#include <utility>

#include "engine/widgets/ControlButton.h"
#include "kelream/loaders/KELNodeButton.h"

namespace kelream {

namespace {

using State = engine::Control::State;

// These three keys are compared in both ControlButtonLoader and ZoomButtonLoader, so a change here
// alters what both accept from a layout.
const std::string kZoomOnTouchDown = "zoomOnTouchDown";
// The key has a single "r" in the middle, unlike the setter setPreferredSize. Property names are
// matched exactly, so respelling it would send the sizes in existing layouts on to the base
// loader.
const std::string kPreferedSize = "preferedSize";
const std::string kScaleRatio = "scaleRatio";

/// A per-state property: "name|1" normal, "name|2" highlighted, "name|3" disabled.
bool stateProperty(const std::string& propertyName, const std::string& base, State& state) {
    // Built once, on the first call. The number after the bar is part of the layout format: 1, 2
    // and 3 must keep their states.
    static const std::pair<const char*, State> kSuffixes[] = {
        {"|1", State::NORMAL}, {"|2", State::HIGHLIGHTED}, {"|3", State::DISABLED}};
    // The whole name is compared, not a prefix. With base "title", "title|2" equals "title" + "|2"
    // and gives HIGHLIGHTED, while "titleTTF|2" matches none of the three and is left for the
    // handler whose base is "titleTTF".
    for (const auto& [suffix, suffixState] : kSuffixes)
        if (propertyName == base + suffix) {
            state = suffixState;
            return true;
        }
    // No match, as for "title" without a suffix or "title|4". The state argument keeps whatever it
    // held, so callers may read it only after a true result.
    return false;
}

}  // namespace

// There is no plain control to build, so a concrete loader has to override this. ZoomButtonLoader
// does not, and therefore inherits the null result.
engine::Node* ControlLoader::createNode(engine::Node*, KELReader*) {
    return nullptr;
}

// Last stop for check properties within the control loaders: the button loaders take their own
// keys first and pass the rest here. A node that is not a Control, or a name other than the two
// below, continues to NodeLoader with its arguments unchanged.
void ControlLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                          bool check, KELReader* reader) {
    auto* control = dynamic_cast<engine::Control*>(node);
    if (control && propertyName == "enabled")
        control->setEnabled(check);
    else if (control && propertyName == "selected")
        control->setSelected(check);
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

// Binds the handler from the layout to the control. The event mask comes from the block too, so
// the layout, not this loader, decides which control events call the handler.
void ControlLoader::onHandlePropTypeBlockControl(engine::Node* node, engine::Node* parent,
                                                 const std::string& propertyName, BlockControlData* block,
                                                 KELReader* reader) {
    if (auto* control = dynamic_cast<engine::Control*>(node); control && propertyName == "stControl")
        control->addTargetWithActionForControlEvents(block->target, block->handler, block->controlEvents);
    else
        NodeLoader::onHandlePropTypeBlockControl(node, parent, propertyName, block, reader);
}

engine::Node* ControlButtonLoader::createNode(engine::Node*, KELReader*) {
    return engine::ControlButton::create();
}

void ControlButtonLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                 const std::string& propertyName, const std::string& text,
                                                 KELReader* reader) {
    // Has no value yet: stateProperty fills it only when it returns true, and the && below keeps
    // the setter from running otherwise. The other per-state handlers rely on the same order.
    State state;
    if (auto* button = dynamic_cast<engine::ControlButton*>(node);
        button && stateProperty(propertyName, "title", state))
        button->setTitleForState(text, state);
    else
        ControlLoader::onHandlePropTypeString(node, parent, propertyName, text, reader);
}

// Each state has its own font, so "titleTTF|1" changes the normal title alone and a layout must
// name the other states separately.
void ControlButtonLoader::onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent,
                                                  const std::string& propertyName, const std::string& fontTTF,
                                                  KELReader* reader) {
    State state;
    auto* button = dynamic_cast<engine::ControlButton*>(node);
    if (button && stateProperty(propertyName, "titleTTF", state))
        button->setTitleTTFForState(fontTTF, state);
    else
        ControlLoader::onHandlePropTypeFontTTF(node, parent, propertyName, fontTTF, reader);
}

// The base "titleTTFSize" cannot be confused with "titleTTF", because the suffix must follow the
// base directly: "titleTTFSize|3" sets the size for DISABLED and nothing else.
void ControlButtonLoader::onHandlePropTypeFloatScale(engine::Node* node, engine::Node* parent,
                                                     const std::string& propertyName, float value, KELReader* reader) {
    State state;
    auto* button = dynamic_cast<engine::ControlButton*>(node);
    if (button && stateProperty(propertyName, "titleTTFSize", state))
        button->setTitleTTFSizeForState(value, state);
    else
        ControlLoader::onHandlePropTypeFloatScale(node, parent, propertyName, value, reader);
}

// "titleColor|1" to "titleColor|3" each colour one state. A plain "color" fails the match and goes
// up the chain as a property of the node itself.
void ControlButtonLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                 const std::string& propertyName, engine::Color3B color,
                                                 KELReader* reader) {
    State state;
    auto* button = dynamic_cast<engine::ControlButton*>(node);
    if (button && stateProperty(propertyName, "titleColor", state))
        button->setTitleColorForState(color, state);
    else
        ControlLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
}

void ControlButtonLoader::onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent,
                                                      const std::string& propertyName, engine::SpriteFrame* frame,
                                                      KELReader* reader) {
    State state;
    auto* button = dynamic_cast<engine::ControlButton*>(node);
    if (button && stateProperty(propertyName, "backgroundSpriteFrame", state)) {
        // A null frame still counts as handled: the background of that state stays as it was and
        // the base loader is not asked. The outer braces matter, since without them the else would
        // belong to this inner test.
        if (frame) button->setBackgroundSpriteFrameForState(frame, state);
    } else {
        ControlLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
    }
}

void ControlButtonLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                const std::string& propertyName, bool check, KELReader* reader) {
    // Only the zoom switch is taken here. "enabled" and "selected" reach the button through
    // ControlLoader, so a new check key must be tested before that call.
    if (auto* button = dynamic_cast<engine::ControlButton*>(node); button && propertyName == kZoomOnTouchDown)
        button->setZoomOnTouchDown(check);
    else
        ControlLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

void ControlButtonLoader::onHandlePropTypeSize(engine::Node* node, engine::Node* parent,
                                               const std::string& propertyName, engine::Size size, KELReader* reader) {
    if (auto* button = dynamic_cast<engine::ControlButton*>(node); button && propertyName == kPreferedSize)
        button->setPreferredSize(size);
    else
        ControlLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
}

void ControlButtonLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                                const std::string& propertyName, float value, KELReader* reader) {
    if (auto* button = dynamic_cast<engine::ControlButton*>(node); button && propertyName == kScaleRatio)
        button->setScaleRatio(value);
    else
        ControlLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

void ControlButtonLoader::onHandlePropTypePoint(engine::Node* node, engine::Node* parent,
                                                const std::string& propertyName, engine::Vec2 point,
                                                KELReader* reader) {
    if (auto* button = dynamic_cast<engine::ControlButton*>(node); button && propertyName == "labelAnchorPoint")
        button->setLabelAnchorPoint(point);
    else
        ControlLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
}

// The cast looks for ZoomButton, not engine::ControlButton, which is why the three zoom properties
// are handled again here instead of being inherited from ControlButtonLoader.
void ZoomButtonLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                             bool check, KELReader* reader) {
    if (auto* button = dynamic_cast<ZoomButton*>(node); button && propertyName == kZoomOnTouchDown)
        button->setZoomOnTouchDown(check);
    else
        ControlLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

void ZoomButtonLoader::onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                            engine::Size size, KELReader* reader) {
    if (auto* button = dynamic_cast<ZoomButton*>(node); button && propertyName == kPreferedSize)
        button->setPreferredSize(size);
    else
        ControlLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
}

// "scaleRatio" is passed on as read, with no clamping in the loader.
void ZoomButtonLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                             float value, KELReader* reader) {
    if (auto* button = dynamic_cast<ZoomButton*>(node); button && propertyName == kScaleRatio)
        button->setScaleRatio(value);
    else
        ControlLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

// The one step this loader adds: a concrete node for the property handlers of ZoomButtonLoader,
// whose cast succeeds because KELNodeButton derives from ZoomButton.
engine::Node* KELNodeButtonLoader::createNode(engine::Node*, KELReader*) {
    return KELNodeButton::create();
}

}  // namespace kelream
