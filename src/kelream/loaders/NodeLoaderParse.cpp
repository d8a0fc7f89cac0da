// The loader base's parse routines: each turns a stored value into a typed one (units, files, sprite frames,
// selectors) and records the file's value of an animated property on the timeline as its base value.
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "kelream/KELReader.h"
#include "kelream/KelreamInfo.pb.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace kelream {

namespace {

constexpr int kByteMask = 0xFF;
// Kept as a plain int because the scale type is also written into the base value's list, next to
// the two factors.
constexpr int kScaleTypeAbsolute = static_cast<int>(KELReader::ScaleType::Absolute);

// A null set counts as "nothing is animated", so callers need no check of their own.
bool isAnimated(KELReader* reader, const std::string& name) {
    const std::set<std::string>* names = reader->getAnimatedProperties();
    return names && names->count(name) != 0;
}

// Properties the file does not animate leave no trace in the animation manager. Callers pass the
// value in the form the timeline is to keep, which for positions differs from the value they
// return.
void recordBaseValue(KELReader* reader, engine::Node* node, const std::string& name, const engine::Value& value) {
    if (isAnimated(reader, name)) reader->getAnimationManager()->setBaseValue(value, node, name);
}

// Keeps the lowest eight bits instead of clamping: 255 stays 255, 256 becomes 0, 300 becomes 44
// and -1 becomes 255.
uint8_t lowByte(int value) {
    return static_cast<uint8_t>(value & kByteMask);
}

FloatPair pairOf(const KelreamInfo::Vec2& vec) {
    return {vec.x(), vec.y()};
}

/// The object a Block or BlockControl record is bound to, or null.
engine::Ref* selectorTarget(KELReader* reader, int targetType) {
    // The number comes straight from the file, so one that matches neither case ends in the
    // default branch, and the block parsers then return null.
    switch (static_cast<KELReader::TargetType>(targetType)) {
        case KELReader::TargetType::DocumentRoot: return reader->getAnimationManager()->getRootNode();
        case KELReader::TargetType::Owner: return reader->getOwner();
        default: return nullptr;
    }
}

/// Asks the target itself first, then the reader's resolver.
template <class Handler, class Ask>
Handler resolveSelector(KELReader* reader, engine::Ref* target, Ask ask) {
    // The handler starts out empty, and an empty one is the sign for "not resolved". The target
    // need not be a resolver: the cast then yields null and just the reader's resolver is asked.
    // If that is missing or finds nothing either, the empty handler goes back to the caller.
    Handler handler;
    if (auto* own = dynamic_cast<KELSelectorResolver*>(target)) handler = ask(own);
    if (!handler && reader->getKELSelectorResolver()) handler = ask(reader->getKELSelectorResolver());
    return handler;
}

}  // namespace

// Produces two forms of one position: the absolute point, returned for the property handler, and
// the stored numbers with their units, kept for the timeline when the property is animated.
engine::Vec2 NodeLoader::parsePropTypePosition(engine::Node* node, engine::Node* parent, KELReader* reader,
                                               const std::string& propertyName, const KelreamInfo::Value& value) {
    const KelreamInfo::Position& stored = value.position();
    // The stored coordinates may be relative to the parent's size, so the container has to be
    // known before they are converted.
    const engine::Size container = reader->getAnimationManager()->getContainerSize(parent);
    const engine::Vec2 position =
        getAbsolutePosition(1.0f, 1.0f, engine::Vec2(stored.x(), stored.y()), stored.referencecorner(), stored.xunit(),
                            stored.yunit(), container);
    // The list holds x, y, reference corner, x unit and y unit in this order, so code that reads
    // it by index depends on the order. Recording the computed point instead would lose the corner
    // and the units.
    recordBaseValue(reader, node, propertyName,
                    engine::Value(engine::ValueVector{engine::Value(stored.x()), engine::Value(stored.y()),
                                                      engine::Value(stored.referencecorner()),
                                                      engine::Value(stored.xunit()), engine::Value(stored.yunit())}));
    return position;
}

// Converts against the parent's container as positions do, but takes no property name and so
// cannot record a base value.
engine::Size NodeLoader::parsePropTypeSize(engine::Node*, engine::Node* parent, KELReader* reader,
                                           const KelreamInfo::Value& value) {
    const KelreamInfo::Size& stored = value.size();
    const engine::Size container = reader->getAnimationManager()->getContainerSize(parent);
    return getAbsoluteSize(1.0f, 1.0f, engine::Size(stored.width(), stored.height()), stored.widthunit(),
                           stored.heightunit(), container);
}

// The pair is passed on as stored, with no unit conversion and no use of the parent's size.
engine::Vec2 NodeLoader::parsePropTypePoint(engine::Node*, engine::Node*, KELReader*, const KelreamInfo::Value& value) {
    return engine::Vec2(value.vec2().x(), value.vec2().y());
}

// Reads the same field in the same way as parsePropTypePoint; nothing here enforces a lock between
// x and y.
engine::Vec2 NodeLoader::parsePropTypePointLock(engine::Node*, engine::Node*, KELReader*,
                                                const KelreamInfo::Value& value) {
    return engine::Vec2(value.vec2().x(), value.vec2().y());
}

// Unlike most parse routines, this one changes the node itself as well as returning the value. The
// returned pair holds the stored factors, x first.
FloatPair NodeLoader::parsePropTypeScaleLock(engine::Node* node, engine::Node*, KELReader* reader,
                                             const std::string& propertyName, const KelreamInfo::Value& value) {
    const FloatPair scale = pairOf(value.vec2());
    // The scale is set while parsing, so that a forwarded property the sub-file does not expose still sets it.
    setRelativeScale(node, scale[0], scale[1], kScaleTypeAbsolute, propertyName);
    // The third entry tells the timeline how to read the two factors. It matches the type passed
    // to setRelativeScale above, so the node and its base value agree.
    recordBaseValue(reader, node, propertyName,
                    engine::Value(engine::ValueVector{engine::Value(scale[0]), engine::Value(scale[1]),
                                                      engine::Value(kScaleTypeAbsolute)}));
    return scale;
}

float NodeLoader::parsePropTypeFloat(engine::Node*, engine::Node*, KELReader*, const KelreamInfo::Value& value) {
    return value.floatval();
}

// Differs from parsePropTypeFloat in recording a base value. The angle stays in the file's own
// unit, both in the result and on the timeline.
float NodeLoader::parsePropTypeDegrees(engine::Node* node, engine::Node*, KELReader* reader,
                                       const std::string& propertyName, const KelreamInfo::Value& value) {
    recordBaseValue(reader, node, propertyName, engine::Value(value.floatval()));
    return value.floatval();
}

// Returns the number untouched; no scale factor is applied at this stage.
float NodeLoader::parsePropTypeFloatScale(engine::Node*, engine::Node*, KELReader*, const KelreamInfo::Value& value) {
    return value.floatval();
}

int NodeLoader::parsePropTypeInteger(engine::Node*, engine::Node*, KELReader*, const KelreamInfo::Value& value) {
    return value.intval();
}

// The number is not checked against a list of choices here. The property handler gives it meaning,
// as the particle loaders do for "emitterMode" and "positionType".
int NodeLoader::parsePropTypeIntegerLabeled(engine::Node*, engine::Node*, KELReader*, const KelreamInfo::Value& value) {
    return value.intval();
}

// Index 0 is the value and index 1 its variance, which is how the particle loaders read the pair.
// A stored (2, 0.5) for "life" means a life of 2 with a variance of 0.5.
FloatPair NodeLoader::parsePropTypeFloatVar(engine::Node*, engine::Node*, KELReader*, const KelreamInfo::Value& value) {
    return pairOf(value.vec2());
}

bool NodeLoader::parsePropTypeCheck(engine::Node* node, engine::Node*, KELReader* reader,
                                    const std::string& propertyName, const KelreamInfo::Value& value) {
    // Recorded as a boolean, so an animated flag has a starting state on the timeline.
    recordBaseValue(reader, node, propertyName, engine::Value(value.boolval()));
    return value.boolval();
}

engine::SpriteFrame* NodeLoader::parsePropTypeSpriteFrame(engine::Node* node, engine::Node*, KELReader* reader,
                                                          const std::string& propertyName,
                                                          const KelreamInfo::Value& value) {
    const KelreamInfo::SpriteFrame& stored = value.spriteframe();
    const std::string& frameName = reader->readCachedString(stored.framename());
    // An empty name means that no frame was chosen. Leaving here also skips the recording below,
    // so an animated property gets no base object in that case.
    if (frameName.empty()) return nullptr;
    engine::SpriteFrame* frame = reader->resolveSpriteFrame(reader->readCachedString(stored.spritesheet()), frameName);
    // A frame is an object and not a plain value, so it goes through setObject and cannot use
    // recordBaseValue. The result of the lookup is recorded as it is.
    if (isAnimated(reader, propertyName)) reader->getAnimationManager()->setObject(frame, node, propertyName);
    return frame;
}

// Gives the caller a sprite frame whether the name belongs to a frame in the cache or to an image
// file.
engine::SpriteFrame* NodeLoader::parsePropTypeTexture2(engine::Node*, engine::Node*, KELReader* reader,
                                                       const KelreamInfo::Value& value) {
    const std::string& name = reader->readCachedString(value.intval());
    if (name.empty()) return nullptr;
    // The cache is asked first, so a frame with this name wins over an image file of the same
    // name. The cache gets the bare name, while the file lookup below adds the root path.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return frame;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(reader->getKELRootPath() + name);
    if (!texture) return nullptr;
    // The frame covers the whole image: a texture of 64 by 32 gets a rectangle from (0, 0) with
    // size 64 by 32.
    return engine::SpriteFrame::createWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()));
}

// Goes straight to the image file without asking the frame cache, unlike parsePropTypeTexture2,
// because a bare texture could not carry a frame's rectangle.
engine::Texture2D* NodeLoader::parsePropTypeTexture(engine::Node*, engine::Node*, KELReader* reader,
                                                    const KelreamInfo::Value& value) {
    const std::string& name = reader->readCachedString(value.intval());
    if (name.empty()) return nullptr;
    return engine::TextureCache::getInstance()->addImage(reader->getKELRootPath() + name);
}

uint8_t NodeLoader::parsePropTypeByte(engine::Node* node, engine::Node*, KELReader* reader,
                                      const std::string& propertyName, const KelreamInfo::Value& value) {
    const uint8_t byte = lowByte(value.intval());
    // The reduced byte is recorded, not the stored integer, so the timeline and the handler start
    // from the same number.
    recordBaseValue(reader, node, propertyName, engine::Value(byte));
    return byte;
}

engine::Color3B NodeLoader::parsePropTypeColor3(engine::Node* node, engine::Node*, KELReader* reader,
                                                const std::string& propertyName, const KelreamInfo::Value& value) {
    const KelreamInfo::Color3& stored = value.color3();
    // Each channel is cut to its low byte on its own: a stored (255, 128, 256) becomes (255, 128,
    // 0).
    const engine::Color3B color(lowByte(stored.r()), lowByte(stored.g()), lowByte(stored.b()));
    // The channels are kept under the keys "r", "g" and "b", and code that reads this base value
    // has to use the same keys.
    recordBaseValue(reader, node, propertyName,
                    engine::Value(engine::ValueMap{
                        {"r", engine::Value(color.r)}, {"g", engine::Value(color.g)}, {"b", engine::Value(color.b)}}));
    return color;
}

// Index 0 is the colour and index 1 the variance of each channel. The components are floats and
// are not clamped here.
ColorVariance NodeLoader::parsePropTypeColor4FVar(engine::Node*, engine::Node*, KELReader*,
                                                  const KelreamInfo::Value& value) {
    const KelreamInfo::Color4FVar& stored = value.color4fvar();
    return {engine::Color4F(stored.r(), stored.g(), stored.b(), stored.a()),
            engine::Color4F(stored.rvar(), stored.gvar(), stored.bvar(), stored.avar())};
}

FlipPair NodeLoader::parsePropTypeFlip(engine::Node*, engine::Node*, KELReader*, const KelreamInfo::Value& value) {
    return {value.flip().flipx(), value.flip().flipy()};
}

engine::BlendFunc NodeLoader::parsePropTypeBlendFunc(engine::Node*, engine::Node*, KELReader*,
                                                     const KelreamInfo::Value& value) {
    engine::BlendFunc blend;
    // The factors go through as raw numbers. Nothing checks that they are blend factors the
    // renderer knows.
    blend.src = static_cast<uint32_t>(value.mode().src());
    blend.dst = static_cast<uint32_t>(value.mode().dst());
    return blend;
}

std::string NodeLoader::parsePropTypeFntFile(engine::Node*, engine::Node*, KELReader* reader,
                                             const KelreamInfo::Value& value) {
    // The name is returned without the root path, which the texture routines do add, so turning it
    // into a full path is left to the code that receives it.
    return reader->readCachedString(value.intval());
}

std::string NodeLoader::parsePropTypeString(engine::Node*, engine::Node*, KELReader* reader,
                                            const KelreamInfo::Value& value) {
    return reader->readCachedString(value.intval());
}

std::string NodeLoader::parsePropTypeText(engine::Node*, engine::Node*, KELReader* reader,
                                          const KelreamInfo::Value& value) {
    // The text is the cached string itself; no translation lookup takes place here.
    return reader->readCachedString(value.intval());
}

std::string NodeLoader::parsePropTypeFontTTF(engine::Node*, engine::Node*, KELReader* reader,
                                             const KelreamInfo::Value& value) {
    return reader->readCachedString(value.intval());
}

// Works in three steps: find the target, read the selector name, then ask the resolvers for a
// handler. A failure at any step gives null, so a caller receives either a complete record or
// none.
BlockData* NodeLoader::parsePropTypeBlock(engine::Node*, engine::Node*, KELReader* reader,
                                          const KelreamInfo::Value& value) {
    const KelreamInfo::Block& stored = value.block();
    engine::Ref* target = selectorTarget(reader, stored.targettype());
    const std::string& selector = reader->readCachedString(stored.selectorname());
    if (!target || selector.empty()) return nullptr;
    // The lambda captures by reference, which holds because resolveSelector calls it before
    // returning and does not keep it. The same target is passed to whichever resolver is asked.
    MenuItemHandler handler = resolveSelector<MenuItemHandler>(reader, target, [&](KELSelectorResolver* resolver) {
        return resolver->onResolveKELSTMenuItemSelector(target, selector.c_str());
    });
    if (!handler) return nullptr;
    // Allocated with new, so the caller takes over the record and has to delete it. The target is
    // not retained here.
    return new BlockData{std::move(handler), target};
}

// Follows the same steps as parsePropTypeBlock but asks for a control handler and adds the control
// events from the file, which tell when it is to fire. Ownership of the result passes to the
// caller in the same way.
BlockControlData* NodeLoader::parsePropTypeBlockControl(engine::Node*, engine::Node*, KELReader* reader,
                                                        const KelreamInfo::Value& value) {
    const KelreamInfo::BlockControl& stored = value.block_control();
    engine::Ref* target = selectorTarget(reader, stored.targettype());
    const std::string& selector = reader->readCachedString(stored.selectorname());
    if (!target || selector.empty()) return nullptr;
    ControlHandler handler = resolveSelector<ControlHandler>(reader, target, [&](KELSelectorResolver* resolver) {
        return resolver->onResolveKELSTControlSelector(target, selector.c_str());
    });
    if (!handler) return nullptr;
    return new BlockControlData{std::move(handler), target, stored.controlevents()};
}

engine::Node* NodeLoader::parsePropTypeKELFile(engine::Node*, engine::Node* parent, KELReader* reader,
                                               const KelreamInfo::Value& value) {
    // The nested file is read during parsing, so its nodes are built before the property's handler
    // runs. The integer identifies the file to the reader, and the parent is passed along for the
    // sub-file's own needs.
    return reader->readSubFile(value.intval(), parent);
}

FloatPair NodeLoader::parsePropTypeFloatXY(engine::Node*, engine::Node*, KELReader*, const KelreamInfo::Value& value) {
    return pairOf(value.vec2());
}

std::string NodeLoader::parsePropTypeSkelData(engine::Node*, engine::Node*, KELReader* reader,
                                              const KelreamInfo::Value& value) {
    return reader->readCachedString(value.intval());
}

std::string NodeLoader::parsePropTypeSkelAtlas(engine::Node*, engine::Node*, KELReader* reader,
                                               const KelreamInfo::Value& value) {
    return reader->readCachedString(value.intval());
}

// The animation name, progress and loop flag travel together, because a change of animation has to
// set all three at once.
SkeletonFrame NodeLoader::parsePropTypeSkelFrame(engine::Node* node, engine::Node*, KELReader* reader,
                                                 const std::string& propertyName, const KelreamInfo::Value& value) {
    const KelreamInfo::SkelFrame& stored = value.skelframe();
    // The braces fill the fields by position, so the order animation, progress, loop has to match
    // the declaration of SkeletonFrame.
    SkeletonFrame frame{reader->readCachedString(stored.animation()), stored.progress(), stored.loop()};
    // The timeline gets the same three values as a map, so here the key names matter and not the
    // order.
    recordBaseValue(reader, node, propertyName,
                    engine::Value(engine::ValueMap{{"animation", engine::Value(frame.animation)},
                                                   {"progress", engine::Value(frame.progress)},
                                                   {"loop", engine::Value(frame.loop)}}));
    return frame;
}

}  // namespace kelream
