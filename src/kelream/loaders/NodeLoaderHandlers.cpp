// The loader base's handlers: the properties every node has (position, anchor, size, scale, rotation, skew,
// opacity, colour, flags, tag), custom properties for the names no loader claims, and the layer loader.
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "kelream/loaders/NodeLoader.h"

namespace kelream {

namespace {

// Names are compared whole and case-sensitively with the names read from the record, so "Position"
// would not match. Changing one of these strings changes which stored properties are recognised.
const std::string kPosition = "position";
const std::string kAnchorPoint = "anchorPoint";
const std::string kContentSize = "contentSize";
const std::string kScale = "scale";
const std::string kRotation = "rotation";
const std::string kRotationX = "rotationX";
const std::string kRotationY = "rotationY";
const std::string kSkew = "skew";
const std::string kOpacity = "opacity";
const std::string kColor = "color";
const std::string kVisible = "visible";
const std::string kIgnoreAnchorPoint = "ignoreAnchorPointForPosition";
const std::string kCascadeOpacity = "cascadeOpacityEnabled";
const std::string kCascadeColor = "cascadeColorEnabled";
const std::string kTag = "tag";

}  // namespace

// The position arrives already converted by the parse routine, so it is set as it is. An override
// for further position names should pass the rest on to this method, or "position" stops working
// for that loader.
void NodeLoader::onHandlePropTypePosition(engine::Node* node, engine::Node*, const std::string& propertyName,
                                          engine::Vec2 position, KELReader*) {
    if (propertyName == kPosition)
        node->setPosition(position);
    else
        logUnexpectedProperty(propertyName);
}

// Only the Point type leads here. An "anchorPoint" stored as PointLock goes to another handler,
// which in the base merely logs it.
void NodeLoader::onHandlePropTypePoint(engine::Node* node, engine::Node*, const std::string& propertyName,
                                       engine::Vec2 point, KELReader*) {
    if (propertyName == kAnchorPoint)
        node->setAnchorPoint(point);
    else
        logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeSize(engine::Node* node, engine::Node*, const std::string& propertyName,
                                      engine::Size size, KELReader*) {
    if (propertyName == kContentSize)
        node->setContentSize(size);
    else
        logUnexpectedProperty(propertyName);
}

// Index 0 is x and index 1 is y: a pair of (2, 0.5) doubles the width and halves the height. Both
// axes are written each time, so a previous scale is fully replaced.
void NodeLoader::onHandlePropTypeScaleLock(engine::Node* node, engine::Node*, const std::string& propertyName,
                                           FloatPair scale, KELReader*) {
    if (propertyName == kScale) {
        node->setScaleX(scale[0]);
        node->setScaleY(scale[1]);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

// One value type serves three names: "rotation" turns the node as a whole, while "rotationX" and
// "rotationY" each set one axis through the skew-rotation setters.
void NodeLoader::onHandlePropTypeDegrees(engine::Node* node, engine::Node*, const std::string& propertyName,
                                         float degrees, KELReader*) {
    if (propertyName == kRotation)
        node->setRotation(degrees);
    else if (propertyName == kRotationX)
        node->setRotationSkewX(degrees);
    else if (propertyName == kRotationY)
        node->setRotationSkewY(degrees);
    else
        logUnexpectedProperty(propertyName);
}

// The pair holds the x skew first and the y skew second. A skew stored as FloatVar does not come
// here, although it has the same C++ type.
void NodeLoader::onHandlePropTypeFloatXY(engine::Node* node, engine::Node*, const std::string& propertyName,
                                         FloatPair value, KELReader*) {
    if (propertyName == kSkew) {
        node->setSkewX(value[0]);
        node->setSkewY(value[1]);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

// The type of `value` already limits opacity to 0 to 255, so no clamping is needed here.
void NodeLoader::onHandlePropTypeByte(engine::Node* node, engine::Node*, const std::string& propertyName, uint8_t value,
                                      KELReader*) {
    if (propertyName == kOpacity)
        node->setOpacity(value);
    else
        logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node*, const std::string& propertyName,
                                        engine::Color3B color, KELReader*) {
    if (propertyName == kColor)
        node->setColor(color);
    else
        logUnexpectedProperty(propertyName);
}

// Unlike the handlers above, an unclaimed name is not an error here: it is kept as a boolean
// custom property. A loader that overrides this method must therefore pass unknown names down, or
// both the common flags and the custom values are lost.
void NodeLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node*, const std::string& propertyName, bool check,
                                       KELReader*) {
    if (propertyName == kVisible)
        node->setVisible(check);
    else if (propertyName == kIgnoreAnchorPoint)
        node->setIgnoreAnchorPointForPosition(check);
    else if (propertyName == kCascadeOpacity)
        node->setCascadeOpacityEnabled(check);
    else if (propertyName == kCascadeColor)
        node->setCascadeColorEnabled(check);
    else
        _customProperties[propertyName] = engine::Value(check);
}

// "tag" is the one integer the base applies to the node. Any other name, say "level" with 5, lands
// in the custom properties as the integer 5 and leaves the node unchanged.
void NodeLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node*, const std::string& propertyName, int value,
                                         KELReader*) {
    if (propertyName == kTag)
        node->setTag(value);
    else
        _customProperties[propertyName] = engine::Value(value);
}

// The base knows no float property of its own, so each name that reaches it becomes a custom
// property. The node is not consulted: a value forwarded to another target is still stored in this
// loader's map.
void NodeLoader::onHandlePropTypeFloat(engine::Node*, engine::Node*, const std::string& propertyName, float value,
                                       KELReader*) {
    // Assignment through `operator[]` adds a missing name and overwrites an existing one. The key
    // is the name alone, so a float "speed" followed by a string "speed" leaves only the string.
    _customProperties[propertyName] = engine::Value(value);
}

// Only the String type is kept as a custom property. Text that comes as the Text type goes to its
// own handler below, which in the base logs the name and drops the value.
void NodeLoader::onHandlePropTypeString(engine::Node*, engine::Node*, const std::string& propertyName,
                                        const std::string& text, KELReader*) {
    _customProperties[propertyName] = engine::Value(text);
}

// The handlers below apply nothing in the base: only loaders that know such a property do.

void NodeLoader::onHandlePropTypePointLock(engine::Node*, engine::Node*, const std::string& propertyName, engine::Vec2,
                                           KELReader*) {
    logUnexpectedProperty(propertyName);
}

// FloatScale differs from Float in the base: a name nobody claims is logged here and is not kept
// as a custom property.
void NodeLoader::onHandlePropTypeFloatScale(engine::Node*, engine::Node*, const std::string& propertyName, float,
                                            KELReader*) {
    logUnexpectedProperty(propertyName);
}

// A labeled integer is not treated like a plain one: even "tag" would be logged here, since the
// base compares that name only in the Integer handler.
void NodeLoader::onHandlePropTypeIntegerLabeled(engine::Node*, engine::Node*, const std::string& propertyName, int,
                                                KELReader*) {
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeFloatVar(engine::Node*, engine::Node*, const std::string& propertyName, FloatPair,
                                          KELReader*) {
    logUnexpectedProperty(propertyName);
}

// Two property types can end here: SpriteFrame itself, and Texture when its name resolved to a
// frame. A loader that accepts textures may thus need to override both this handler and the
// texture one.
void NodeLoader::onHandlePropTypeSpriteFrame(engine::Node*, engine::Node*, const std::string& propertyName,
                                             engine::SpriteFrame*, KELReader*) {
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeAnimation(engine::Node*, engine::Node*, const std::string& propertyName, int,
                                           KELReader*) {
    logUnexpectedProperty(propertyName);
}

// Called only for a Texture property that gave no sprite frame. The pointer is ignored, so null
// makes no difference in the base.
void NodeLoader::onHandlePropTypeTexture(engine::Node*, engine::Node*, const std::string& propertyName,
                                         engine::Texture2D*, KELReader*) {
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeColor4FVar(engine::Node*, engine::Node*, const std::string& propertyName,
                                            const ColorVariance&, KELReader*) {
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeFlip(engine::Node*, engine::Node*, const std::string& propertyName, FlipPair,
                                      KELReader*) {
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeBlendFunc(engine::Node*, engine::Node*, const std::string& propertyName,
                                           engine::BlendFunc, KELReader*) {
    logUnexpectedProperty(propertyName);
}

// The name logged is that of the property, not the font file, whose path is discarded.
void NodeLoader::onHandlePropTypeFntFile(engine::Node*, engine::Node*, const std::string& propertyName,
                                         const std::string&, KELReader*) {
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeText(engine::Node*, engine::Node*, const std::string& propertyName, const std::string&,
                                      KELReader*) {
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeFontTTF(engine::Node*, engine::Node*, const std::string& propertyName,
                                         const std::string&, KELReader*) {
    logUnexpectedProperty(propertyName);
}

// An unresolved selector reaches this method as null, and the name is logged all the same.
// Overrides have to test `block` before they read its target or handler.
void NodeLoader::onHandlePropTypeBlock(engine::Node*, engine::Node*, const std::string& propertyName, BlockData*,
                                       KELReader*) {
    logUnexpectedProperty(propertyName);
}

// The dispatcher calls this only with a resolved selector, so a control property that resolved to
// nothing leaves no message from here.
void NodeLoader::onHandlePropTypeBlockControl(engine::Node*, engine::Node*, const std::string& propertyName,
                                              BlockControlData*, KELReader*) {
    logUnexpectedProperty(propertyName);
}

// The sub-file's root is not attached to anything here. After the return the dispatcher drops its
// reference, so a loader that wants the content must override this and attach or retain the root.
void NodeLoader::onHandlePropTypeKELFile(engine::Node*, engine::Node*, const std::string& propertyName, engine::Node*,
                                         KELReader*) {
    logUnexpectedProperty(propertyName);
}

// Skeleton data, atlas and frame come as three separate properties with a handler each. A loader
// that needs them together has to collect them itself, and their order is that of the record.
void NodeLoader::onHandlePropTypeSkelData(engine::Node*, engine::Node*, const std::string& propertyName,
                                          const std::string&, KELReader*) {
    logUnexpectedProperty(propertyName);
}

void NodeLoader::onHandlePropTypeSkelAtlas(engine::Node*, engine::Node*, const std::string& propertyName,
                                           const std::string&, KELReader*) {
    logUnexpectedProperty(propertyName);
}

// The frame is passed by reference to a local of the dispatcher, so an override that needs it
// after returning must copy it.
void NodeLoader::onHandlePropTypeSkelFrame(engine::Node*, engine::Node*, const std::string& propertyName,
                                           const SkeletonFrame&, KELReader*) {
    logUnexpectedProperty(propertyName);
}

}  // namespace kelream
