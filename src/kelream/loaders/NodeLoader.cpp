// The loader base's driving part: making the node, walking a record's properties and dispatching each one by its
// type number to a parse routine and then to a handler.
#include "kelream/loaders/NodeLoader.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "kelream/KELReader.h"
#include "kelream/KelreamInfo.pb.h"

namespace kelream {

namespace {

using PT = KELReader::PropertyType;

}  // namespace

// The virtual `createNode` decides which class of node comes out. No property is applied in this
// method; that is left to `parseProperties`, which takes the finished node.
engine::Node* NodeLoader::loadNode(engine::Node* parent, KELReader* reader) {
    engine::Node* node = createNode(parent, reader);
    // The map belongs to the loader, not to the node, and handlers fill it later, so it is emptied
    // for each new node. Without this, a custom property of the previous node would also appear on
    // the next one. Whoever needs the entries must read them before the same loader loads another
    // node.
    _customProperties.clear();
    return node;
}

engine::Node* NodeLoader::createNode(engine::Node*, KELReader*) {
    return engine::Node::create();
}

// Ordinary properties go first and extra ones second, each group in record order. The order shows
// when two entries write the same state: with "tag" 3 among the ordinary ones and "tag" 7 among
// the extra ones, both applied to this node by the base handlers, the tag ends as 7.
void NodeLoader::parseProperties(engine::Node* node, engine::Node* parent, KELReader* reader,
                                 const KelreamInfo::Node& record) {
    for (const KelreamInfo::Property& property : record.properties())
        handleProperties(node, parent, reader, reader->readCachedString(property.name()), property.type(),
                         property.value(), true);
    for (const KelreamInfo::Property& property : record.extraproperties()) {
        // A copy: the name must outlive whatever the forwarding adds to the reader.
        const std::string name = reader->readCachedString(property.name());
        // The reader settles two things here: which node the property goes to and whether its
        // handler runs. Even if `target` is not `node`, the handlers called are those of this
        // loader, and `parent` stays the one passed in.
        const auto [target, apply] = reader->extraPropertyTarget(node, name);
        handleProperties(target, parent, reader, name, property.type(), property.value(), apply);
    }
}

// Two keys work together: the type number selects the parse routine and the handler, and the name
// then selects the setter inside the handler. Each case parses before it tests `setProp`, so a new
// case must keep that order for the parse effects to happen when nothing is applied.
void NodeLoader::handleProperties(engine::Node* node, engine::Node* parent, KELReader* reader, const std::string& name,
                                  int propertyType, const KelreamInfo::Value& value, bool setProp) {
    // The number comes from the record, so it is checked before the cast to the enum.
    // `kPropertyTypeCount` itself is already out of range; the highest number accepted is one
    // less. A rejected property is logged and skipped, and the loops in `parseProperties` go on
    // with the next one.
    if (propertyType < 0 || propertyType >= KELReader::kPropertyTypeCount) {
        engine::log("Unexpected property type: '%d'!\n", propertyType);
        return;
    }
    switch (static_cast<PT>(propertyType)) {
        // The parse routine receives the name here, unlike those for Size or Point, so its work
        // can depend on which property is being read. The handler gets the converted position and
        // needs no knowledge of units or corners.
        case PT::Position: {
            const engine::Vec2 position = parsePropTypePosition(node, parent, reader, name, value);
            if (setProp) onHandlePropTypePosition(node, parent, name, position, reader);
            break;
        }
        case PT::Size: {
            const engine::Size size = parsePropTypeSize(node, parent, reader, value);
            if (setProp) onHandlePropTypeSize(node, parent, name, size, reader);
            break;
        }
        case PT::Point: {
            const engine::Vec2 point = parsePropTypePoint(node, parent, reader, value);
            if (setProp) onHandlePropTypePoint(node, parent, name, point, reader);
            break;
        }
        case PT::PointLock: {
            const engine::Vec2 point = parsePropTypePointLock(node, parent, reader, value);
            if (setProp) onHandlePropTypePointLock(node, parent, name, point, reader);
            break;
        }
        case PT::ScaleLock: {
            const FloatPair scale = parsePropTypeScaleLock(node, parent, reader, name, value);
            if (setProp) onHandlePropTypeScaleLock(node, parent, name, scale, reader);
            break;
        }
        case PT::Degrees: {
            const float degrees = parsePropTypeDegrees(node, parent, reader, name, value);
            if (setProp) onHandlePropTypeDegrees(node, parent, name, degrees, reader);
            break;
        }
        // Both types end in the integer handler. An Animation property named "tag" would therefore
        // set the node's tag in the base, and one with an unclaimed name would be kept as an
        // integer custom property.
        case PT::Integer:
        case PT::Animation: {
            const int number = parsePropTypeInteger(node, parent, reader, value);
            if (setProp) onHandlePropTypeInteger(node, parent, name, number, reader);
            break;
        }
        case PT::Float: {
            const float number = parsePropTypeFloat(node, parent, reader, value);
            if (setProp) onHandlePropTypeFloat(node, parent, name, number, reader);
            break;
        }
        case PT::FloatVar: {
            const FloatPair pair = parsePropTypeFloatVar(node, parent, reader, value);
            if (setProp) onHandlePropTypeFloatVar(node, parent, name, pair, reader);
            break;
        }
        case PT::Check: {
            const bool check = parsePropTypeCheck(node, parent, reader, name, value);
            if (setProp) onHandlePropTypeCheck(node, parent, name, check, reader);
            break;
        }
        case PT::SpriteFrame: {
            // The RefPtr holds a reference while the handler runs and drops it at the end of the
            // case, so a handler that keeps the frame needs a reference of its own. A null frame
            // is passed on too; handlers have to expect it.
            engine::RefPtr<engine::SpriteFrame> frame = parsePropTypeSpriteFrame(node, parent, reader, name, value);
            if (setProp) onHandlePropTypeSpriteFrame(node, parent, name, frame.get(), reader);
            break;
        }
        case PT::Texture: {
            // A name that is a sprite frame goes to the frame handler; otherwise the texture's.
            if (engine::RefPtr<engine::SpriteFrame> frame = parsePropTypeTexture2(node, parent, reader, value)) {
                // Only the handler call depends on `setProp`; the `break` below does not. Once a
                // frame is found the texture is not parsed, even when nothing is to be applied.
                if (setProp) onHandlePropTypeSpriteFrame(node, parent, name, frame.get(), reader);
                break;
            }
            // Reached only when the sprite-frame attempt gave null. This result may be null as
            // well and still goes to the texture handler.
            engine::RefPtr<engine::Texture2D> texture = parsePropTypeTexture(node, parent, reader, value);
            if (setProp) onHandlePropTypeTexture(node, parent, name, texture.get(), reader);
            break;
        }
        case PT::Byte: {
            const uint8_t byte = parsePropTypeByte(node, parent, reader, name, value);
            if (setProp) onHandlePropTypeByte(node, parent, name, byte, reader);
            break;
        }
        case PT::Color3: {
            const engine::Color3B color = parsePropTypeColor3(node, parent, reader, name, value);
            if (setProp) onHandlePropTypeColor3(node, parent, name, color, reader);
            break;
        }
        case PT::Color4FVar: {
            const ColorVariance colors = parsePropTypeColor4FVar(node, parent, reader, value);
            if (setProp) onHandlePropTypeColor4FVar(node, parent, name, colors, reader);
            break;
        }
        case PT::Flip: {
            const FlipPair flip = parsePropTypeFlip(node, parent, reader, value);
            if (setProp) onHandlePropTypeFlip(node, parent, name, flip, reader);
            break;
        }
        case PT::BlendFunc: {
            const engine::BlendFunc blend = parsePropTypeBlendFunc(node, parent, reader, value);
            if (setProp) onHandlePropTypeBlendFunc(node, parent, name, blend, reader);
            break;
        }
        case PT::FntFile: {
            const std::string file = parsePropTypeFntFile(node, parent, reader, value);
            // The path is a plain concatenation with no separator added: root "ui/" and file
            // "a.fnt" give "ui/a.fnt", while root "ui" would give "uia.fnt". Handlers must not put
            // the root in front again.
            if (setProp) onHandlePropTypeFntFile(node, parent, name, reader->getKELRootPath() + file, reader);
            break;
        }
        case PT::Text: {
            const std::string text = parsePropTypeText(node, parent, reader, value);
            if (setProp) onHandlePropTypeText(node, parent, name, text, reader);
            break;
        }
        case PT::FontTTF: {
            const std::string font = parsePropTypeFontTTF(node, parent, reader, value);
            if (setProp) onHandlePropTypeFontTTF(node, parent, name, font, reader);
            break;
        }
        case PT::IntegerLabeled: {
            const int number = parsePropTypeIntegerLabeled(node, parent, reader, value);
            if (setProp) onHandlePropTypeIntegerLabeled(node, parent, name, number, reader);
            break;
        }
        case PT::Block: {
            // The unique_ptr takes ownership of the raw pointer from the parse routine, so an
            // override must return an object made with `new`, or null. The handler only borrows it
            // and has to copy out the handler and target it wants to keep.
            const std::unique_ptr<BlockData> block(parsePropTypeBlock(node, parent, reader, value));
            if (setProp) onHandlePropTypeBlock(node, parent, name, block.get(), reader);
            break;
        }
        case PT::KELFile: {
            // Holding a reference keeps the sub-file's root alive until the handler has had the
            // chance to attach it. With `setProp` false the sub-file is still read, and the
            // reference is dropped unused.
            engine::RefPtr<engine::Node> root = parsePropTypeKELFile(node, parent, reader, value);
            if (setProp) onHandlePropTypeKELFile(node, parent, name, root.get(), reader);
            break;
        }
        case PT::String: {
            const std::string text = parsePropTypeString(node, parent, reader, value);
            if (setProp) onHandlePropTypeString(node, parent, name, text, reader);
            break;
        }
        case PT::BlockControl: {
            const std::unique_ptr<BlockControlData> block(parsePropTypeBlockControl(node, parent, reader, value));
            // Unlike Block, an unresolved selector stops here, so the handler can use the pointer
            // without a null test.
            if (setProp && block) onHandlePropTypeBlockControl(node, parent, name, block.get(), reader);
            break;
        }
        case PT::FloatScale: {
            const float number = parsePropTypeFloatScale(node, parent, reader, value);
            if (setProp) onHandlePropTypeFloatScale(node, parent, name, number, reader);
            break;
        }
        // FloatXY and FloatVar share the pair type but not its meaning: here the second number is
        // y, there it is the variance. Only the type number keeps them apart, hence the separate
        // handlers.
        case PT::FloatXY: {
            const FloatPair pair = parsePropTypeFloatXY(node, parent, reader, value);
            if (setProp) onHandlePropTypeFloatXY(node, parent, name, pair, reader);
            break;
        }
        case PT::SkelFrame: {
            const SkeletonFrame frame = parsePropTypeSkelFrame(node, parent, reader, name, value);
            if (setProp) onHandlePropTypeSkelFrame(node, parent, name, frame, reader);
            break;
        }
        // The file name goes to the handler just as the parse routine returned it. The root path
        // is not put in front here, in contrast to FntFile; the same holds for SkelAtlas and
        // FontTTF.
        case PT::SkelData: {
            const std::string file = parsePropTypeSkelData(node, parent, reader, value);
            if (setProp) onHandlePropTypeSkelData(node, parent, name, file, reader);
            break;
        }
        case PT::SkelAtlas: {
            const std::string file = parsePropTypeSkelAtlas(node, parent, reader, value);
            if (setProp) onHandlePropTypeSkelAtlas(node, parent, name, file, reader);
            break;
        }
    }
}

// Reporting is all that happens: the value is dropped, the node stays as it was and loading
// continues.
void NodeLoader::logUnexpectedProperty(const std::string& propertyName) {
    engine::log("Unexpected property: '%s'!\n", propertyName.c_str());
}

}  // namespace kelream
