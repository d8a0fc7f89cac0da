/// The base of every node-type loader: it creates the node of one record and applies the record's properties.
/// Each property carries a name, a type number and a value; the type picks a parse routine, which turns the
/// stored value into a typed one (units, files, sprite frames, selectors, base values of animated properties),
/// and then a handler, which applies it to the node under the property's name. Loaders override `createNode`
/// and the handlers of their own names and pass every other name on to the base.
#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/SkeletonFrame.h"

namespace KelreamInfo {
class Node;
class Value;
}  // namespace KelreamInfo

namespace engine {
class Node;
class SpriteFrame;
class Texture2D;
}  // namespace engine

namespace kelream {

class KELReader;

/// Corner of the container from which a position is measured; other numbers count as bottom-left.
enum class PositionReferenceCorner : int { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
/// Unit of a position coordinate; other numbers give 0.
enum class PositionUnit : int { Points = 0, ScaledPoints = 1, Percent = 2 };
/// Unit of a size dimension; other numbers give 0.
enum class SizeUnit : int { Points = 0, ScaledPoints = 1, Percent = 2, InsetPoints = 3, InsetScaledPoints = 4 };

/// A menu-item selector resolved for a Block property; the dispatcher frees it after the handler returns.
struct BlockData {
    MenuItemHandler handler;
    engine::Ref* target = nullptr;
};

/// A control selector resolved for a BlockControl property, with the events that trigger it.
struct BlockControlData {
    ControlHandler handler;
    engine::Ref* target = nullptr;
    int controlEvents = 0;
};

using CustomPropertyMap = std::unordered_map<std::string, engine::Value>;
/// (value, variance) or (x, y).
using FloatPair = std::array<float, 2>;
/// (r, g, b, a) and its variance (rVar, gVar, bVar, aVar).
using ColorVariance = std::array<engine::Color4F, 2>;
/// (flipX, flipY).
using FlipPair = std::array<bool, 2>;

class NodeLoader : public engine::Ref {
public:
    NodeLoader() = default;

    /// `createNode`, then empties the custom properties; returns the node (may be null for abstract loaders).
    virtual engine::Node* loadNode(engine::Node* parent, KELReader* reader);
    /// Applies the record's properties, then its extra properties by the sub-file forwarding rules
    /// (`KELReader::extraPropertyTarget`).
    virtual void parseProperties(engine::Node* node, engine::Node* parent, KELReader* reader,
                                 const KelreamInfo::Node& record);
    /// One property; `setProp` false runs the parse routine with all its effects but calls no handler.
    virtual void handleProperties(engine::Node* node, engine::Node* parent, KELReader* reader,
                                  const std::string& propertyName, int propertyType, const KelreamInfo::Value& value,
                                  bool setProp);
    /// The map itself: the custom properties of the node loaded last.
    virtual CustomPropertyMap& getCustomProperties() { return _customProperties; }

protected:
    /// The base creates a plain node.
    virtual engine::Node* createNode(engine::Node* parent, KELReader* reader);

    // Parse routines, one per property type (see KELReader::PropertyType).
    virtual engine::Vec2 parsePropTypePosition(engine::Node* node, engine::Node* parent, KELReader* reader,
                                               const std::string& propertyName, const KelreamInfo::Value& value);
    virtual engine::Vec2 parsePropTypePoint(engine::Node* node, engine::Node* parent, KELReader* reader,
                                            const KelreamInfo::Value& value);
    virtual engine::Vec2 parsePropTypePointLock(engine::Node* node, engine::Node* parent, KELReader* reader,
                                                const KelreamInfo::Value& value);
    virtual engine::Size parsePropTypeSize(engine::Node* node, engine::Node* parent, KELReader* reader,
                                           const KelreamInfo::Value& value);
    virtual FloatPair parsePropTypeScaleLock(engine::Node* node, engine::Node* parent, KELReader* reader,
                                             const std::string& propertyName, const KelreamInfo::Value& value);
    virtual float parsePropTypeFloat(engine::Node* node, engine::Node* parent, KELReader* reader,
                                     const KelreamInfo::Value& value);
    virtual float parsePropTypeDegrees(engine::Node* node, engine::Node* parent, KELReader* reader,
                                       const std::string& propertyName, const KelreamInfo::Value& value);
    virtual float parsePropTypeFloatScale(engine::Node* node, engine::Node* parent, KELReader* reader,
                                          const KelreamInfo::Value& value);
    virtual int parsePropTypeInteger(engine::Node* node, engine::Node* parent, KELReader* reader,
                                     const KelreamInfo::Value& value);
    virtual int parsePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent, KELReader* reader,
                                            const KelreamInfo::Value& value);
    virtual FloatPair parsePropTypeFloatVar(engine::Node* node, engine::Node* parent, KELReader* reader,
                                            const KelreamInfo::Value& value);
    virtual bool parsePropTypeCheck(engine::Node* node, engine::Node* parent, KELReader* reader,
                                    const std::string& propertyName, const KelreamInfo::Value& value);
    virtual engine::SpriteFrame* parsePropTypeSpriteFrame(engine::Node* node, engine::Node* parent, KELReader* reader,
                                                          const std::string& propertyName,
                                                          const KelreamInfo::Value& value);
    virtual engine::Texture2D* parsePropTypeTexture(engine::Node* node, engine::Node* parent, KELReader* reader,
                                                    const KelreamInfo::Value& value);
    /// The sprite-frame attempt of a Texture property.
    virtual engine::SpriteFrame* parsePropTypeTexture2(engine::Node* node, engine::Node* parent, KELReader* reader,
                                                       const KelreamInfo::Value& value);
    virtual uint8_t parsePropTypeByte(engine::Node* node, engine::Node* parent, KELReader* reader,
                                      const std::string& propertyName, const KelreamInfo::Value& value);
    virtual engine::Color3B parsePropTypeColor3(engine::Node* node, engine::Node* parent, KELReader* reader,
                                                const std::string& propertyName, const KelreamInfo::Value& value);
    virtual ColorVariance parsePropTypeColor4FVar(engine::Node* node, engine::Node* parent, KELReader* reader,
                                                  const KelreamInfo::Value& value);
    virtual FlipPair parsePropTypeFlip(engine::Node* node, engine::Node* parent, KELReader* reader,
                                       const KelreamInfo::Value& value);
    virtual engine::BlendFunc parsePropTypeBlendFunc(engine::Node* node, engine::Node* parent, KELReader* reader,
                                                     const KelreamInfo::Value& value);
    virtual std::string parsePropTypeFntFile(engine::Node* node, engine::Node* parent, KELReader* reader,
                                             const KelreamInfo::Value& value);
    virtual std::string parsePropTypeString(engine::Node* node, engine::Node* parent, KELReader* reader,
                                            const KelreamInfo::Value& value);
    virtual std::string parsePropTypeText(engine::Node* node, engine::Node* parent, KELReader* reader,
                                          const KelreamInfo::Value& value);
    virtual std::string parsePropTypeFontTTF(engine::Node* node, engine::Node* parent, KELReader* reader,
                                             const KelreamInfo::Value& value);
    /// Null when nothing resolved; the handler is still called.
    virtual BlockData* parsePropTypeBlock(engine::Node* node, engine::Node* parent, KELReader* reader,
                                          const KelreamInfo::Value& value);
    /// Null when nothing resolved; then no handler is called.
    virtual BlockControlData* parsePropTypeBlockControl(engine::Node* node, engine::Node* parent, KELReader* reader,
                                                        const KelreamInfo::Value& value);
    /// The root of the named sub-file, or null: `KELReader::readSubFile`.
    virtual engine::Node* parsePropTypeKELFile(engine::Node* node, engine::Node* parent, KELReader* reader,
                                               const KelreamInfo::Value& value);
    virtual FloatPair parsePropTypeFloatXY(engine::Node* node, engine::Node* parent, KELReader* reader,
                                           const KelreamInfo::Value& value);
    virtual std::string parsePropTypeSkelData(engine::Node* node, engine::Node* parent, KELReader* reader,
                                              const KelreamInfo::Value& value);
    virtual std::string parsePropTypeSkelAtlas(engine::Node* node, engine::Node* parent, KELReader* reader,
                                               const KelreamInfo::Value& value);
    virtual SkeletonFrame parsePropTypeSkelFrame(engine::Node* node, engine::Node* parent, KELReader* reader,
                                                 const std::string& propertyName, const KelreamInfo::Value& value);

    // Handlers: apply a typed value under its property name; unknown names go to the base class's handler.
    virtual void onHandlePropTypePosition(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                          engine::Vec2 position, KELReader* reader);
    virtual void onHandlePropTypePoint(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                       engine::Vec2 point, KELReader* reader);
    virtual void onHandlePropTypePointLock(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                           engine::Vec2 point, KELReader* reader);
    virtual void onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                      engine::Size size, KELReader* reader);
    virtual void onHandlePropTypeScaleLock(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                           FloatPair scale, KELReader* reader);
    virtual void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                       float value, KELReader* reader);
    virtual void onHandlePropTypeDegrees(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                         float degrees, KELReader* reader);
    virtual void onHandlePropTypeFloatScale(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                            float value, KELReader* reader);
    virtual void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                         int value, KELReader* reader);
    virtual void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                const std::string& propertyName, int value, KELReader* reader);
    virtual void onHandlePropTypeFloatVar(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                          FloatPair value, KELReader* reader);
    virtual void onHandlePropTypeFloatXY(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                         FloatPair value, KELReader* reader);
    virtual void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                       bool check, KELReader* reader);
    virtual void onHandlePropTypeSpriteFrame(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                             engine::SpriteFrame* frame, KELReader* reader);
    /// Part of the interface; no property type leads here.
    virtual void onHandlePropTypeAnimation(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                           int value, KELReader* reader);
    virtual void onHandlePropTypeTexture(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                         engine::Texture2D* texture, KELReader* reader);
    virtual void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                      uint8_t value, KELReader* reader);
    virtual void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                        engine::Color3B color, KELReader* reader);
    virtual void onHandlePropTypeColor4FVar(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                            const ColorVariance& colors, KELReader* reader);
    virtual void onHandlePropTypeFlip(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                      FlipPair flip, KELReader* reader);
    virtual void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                           engine::BlendFunc blendFunc, KELReader* reader);
    /// `fntFile` already carries the reader's root path.
    virtual void onHandlePropTypeFntFile(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                         const std::string& fntFile, KELReader* reader);
    virtual void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                        const std::string& text, KELReader* reader);
    virtual void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                      const std::string& text, KELReader* reader);
    virtual void onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                         const std::string& fontTTF, KELReader* reader);
    virtual void onHandlePropTypeBlock(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                       BlockData* block, KELReader* reader);
    virtual void onHandlePropTypeBlockControl(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                              BlockControlData* block, KELReader* reader);
    /// `root` is the sub-file's root, or null.
    virtual void onHandlePropTypeKELFile(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                         engine::Node* root, KELReader* reader);
    virtual void onHandlePropTypeSkelData(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                          const std::string& file, KELReader* reader);
    virtual void onHandlePropTypeSkelAtlas(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                           const std::string& file, KELReader* reader);
    virtual void onHandlePropTypeSkelFrame(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                           const SkeletonFrame& frame, KELReader* reader);

    /// Logs "Unexpected property: '%s'!" for a name no handler claims.
    static void logUnexpectedProperty(const std::string& propertyName);

    CustomPropertyMap _customProperties;
};

/// `point` in `xUnit` / `yUnit`, measured from `corner` of a container of `containerSize`. `additionalScale` is
/// not used.
engine::Vec2 getAbsolutePosition(float mainScale, float additionalScale, const engine::Vec2& point, int corner,
                                 int xUnit, int yUnit, const engine::Size& containerSize);
/// `size` in `widthUnit` / `heightUnit` inside a container of `containerSize`.
engine::Size getAbsoluteSize(float mainScale, float additionalScale, const engine::Size& size, int widthUnit,
                             int heightUnit, const engine::Size& containerSize);
engine::Vec2 getAbsoluteScale(float mainScale, float additionalScale, float x, float y, int flags);
float getAbsoluteScale(float mainScale, float additionalScale, float value, int flags);
/// The position conversion of the older single-kind format (kinds 0 to 5).
engine::Vec2 getAbsolutePosition(const engine::Vec2& value, int positionType, const engine::Size& containerSize,
                                 const std::string& propertyName);
/// Sets the node's x and y scale; the scale type and the name do not change the result.
void setRelativeScale(engine::Node* node, float x, float y, int scaleType, const std::string& propertyName);

/// Creates a layer; handles the layer checks ("isTouchEnabled", "isAccelerometerEnabled", "isMouseEnabled",
/// "isKeyboardEnabled"). Base of the menu, colour-layer and gradient-layer loaders and of the game's layers.
class LayerLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName, bool check,
                               KELReader* reader) override;
};

}  // namespace kelream
