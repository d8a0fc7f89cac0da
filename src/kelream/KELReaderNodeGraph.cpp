// Node-graph building: one node record (and its children) into live nodes, its animated properties into
// timeline keyframes, named members and custom properties to those who asked, and the sprite-frame resolution
// that keyframes and sprite-frame properties share.
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "kelream/KELFile.h"
#include "kelream/KELReader.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/KelreamInfo.pb.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace kelream {

namespace {

using PT = KELReader::PropertyType;

constexpr uint8_t kByteMask = 0xFF;

// A list with x at index 0 and y at index 1. The five pair-valued property types in readKeyframe
// share this shape, so swapping the two would swap the axes of them all.
engine::Value pairValue(const KelreamInfo::Vec2& vec) {
    return engine::Value(engine::ValueVector{engine::Value(vec.x()), engine::Value(vec.y())});
}

// Each channel keeps its low eight bits, so a number above 255 wraps instead of being clamped: 300
// becomes 44 and 256 becomes 0.
engine::Value colorValue(const KelreamInfo::Color3& color) {
    return engine::Value(engine::ValueMap{{"r", engine::Value(static_cast<uint8_t>(color.r() & kByteMask))},
                                          {"g", engine::Value(static_cast<uint8_t>(color.g() & kByteMask))},
                                          {"b", engine::Value(static_cast<uint8_t>(color.b() & kByteMask))}});
}

// Relies on the order of the easing enum: kinds 2 to 7, both ends included, carry one number in
// option 0. Kind 1 (linear) and kind 8 (bounce in) fall outside.
bool takesRate(int easingType) {
    return easingType >= KELKeyframe::CubicIn && easingType <= KELKeyframe::ElasticInOut;
}

// Null in gives null out, so an image that could not be loaded passes through to the caller as "no
// frame". Otherwise the frame starts at the origin and spans the texture's content size.
engine::SpriteFrame* frameCoveringTexture(engine::Texture2D* texture) {
    if (!texture) return nullptr;
    return engine::SpriteFrame::createWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()));
}

engine::SpriteFrame* frameOfImage(const std::string& path) {
    if (path.empty()) return nullptr;
    return frameCoveringTexture(engine::TextureCache::getInstance()->addImage(path));
}

}  // namespace

// Without a parsed file message there is nothing to build and the result is null. The null parent
// marks the top node.
engine::Node* KELReader::readNodeGraph() {
    if (!_fileMessage) return nullptr;
    return readNodeGraph(nullptr, _fileMessage->root());
}

// Handles one record in a fixed order: make the node, read its keyframes, parse its plain
// properties, swap a sub-file placeholder for its embedded root, bind names and custom properties,
// then recurse into the children. The caller attaches the returned node, so it is not yet under
// its parent during any of these steps. Null means that no node was made, and the record's
// children are then skipped with it.
engine::Node* KELReader::readNodeGraph(engine::Node* parent, const KelreamInfo::Node& record) {
    const std::string& keyword = readCachedString(record.keyword());
    const int assignType = record.memberassigntype();
    const std::string& memberName = assignType != 0 ? readCachedString(record.membername()) : emptyMemberName();

    NodeLoader* loader = _nodeLoaderLibrary ? _nodeLoaderLibrary->getNodeLoader(keyword.c_str()) : nullptr;
    // Keeps the loader alive to the end of the call, since it is used again after the callbacks
    // and the children.
    engine::RefPtr<NodeLoader> heldLoader = loader;
    // A loader that makes no node (an abstract base registered by mistake) counts as no loader.
    engine::RefPtr<engine::Node> node = loader ? loader->loadNode(parent, this) : nullptr;
    if (!node) {
        engine::log("no corresponding node loader for %s", keyword.c_str());
        return nullptr;
    }
    // Parents are made before their children, so the first node becomes the root. It must be set
    // before the properties are parsed, because extraPropertyTarget compares nodes with it and
    // assignMember may look it up.
    if (!_animationManager->getRootNode()) _animationManager->setRootNode(node);

    // Comes before parseProperties so that the set of animated names already describes this record
    // while its plain properties are parsed.
    readAnimatedProperties(node, record);
    loader->parseProperties(node, parent, this, record);

    bool swapped = false;
    // From here on `node` is the embedded root, so the cascading, the member name, the custom
    // properties and the children of the placeholder's record all go to it.
    if (auto* placeholder = dynamic_cast<KELFile*>(node.get()); placeholder && placeholder->getKELFileNode()) {
        node = swapInSubFileRoot(placeholder);
        swapped = true;
    }
    cascadeNode(node, parent, loader);
    if (assignType != 0) {
        // Scripts and the scene dump find nodes by their member names.
        if (node->getName().empty()) node->setName(memberName);
        assignMember(node, assignType, memberName, keyword);
    }
    // Must precede the children: a child with the same keyword can go through the same loader and
    // change the custom properties it holds.
    assignCustomProperties(node, loader);
    _animatedPropertyNames.reset();

    // A child is attached only once its own subtree is complete. One that yields null is left out,
    // and its siblings are still read.
    for (const KelreamInfo::Node& childRecord : record.children())
        if (engine::Node* child = readNodeGraph(node, childRecord)) node->addChild(child);

    // The call comes after the children are attached. A node that listens for itself is told
    // instead of the reader's listener, not as well. A swapped-in root gets no call here, as it
    // came finished from a reader of its own.
    if (!swapped) {
        if (auto* listener = dynamic_cast<NodeLoaderListener*>(node.get()))
            listener->onNodeLoaded(node, loader);
        else if (_nodeLoaderListener)
            _nodeLoaderListener->onNodeLoaded(node, loader);
    }
    return node.get();
}

// The default rule ignores parent and loader and turns opacity cascading on for every node;
// STBReader overrides it with one that depends on the engine's switches.
void KELReader::cascadeNode(engine::Node* node, engine::Node*, NodeLoader*) {
    node->setCascadeOpacityEnabled(true);
}

// Static because a reference is returned, which readNodeGraph holds for the whole call.
const std::string& KELReader::emptyMemberName() {
    static const std::string empty;
    return empty;
}

// Leaves a fresh set of names even when nothing is animated, and registers the node with the
// timeline only if the record has at least one sequence entry. Repeats overwrite: if sequence id 0
// comes first with "a" and again with "b", only the second map is kept, while the set holds both
// names.
void KELReader::readAnimatedProperties(engine::Node* node, const KelreamInfo::Node& record) {
    _animatedPropertyNames = std::make_unique<std::set<std::string>>();
    NodeSequenceMap sequences;
    for (const KelreamInfo::SequencePropertyMap& perSequence : record.animatedproperties()) {
        SequencePropertyMap properties;
        for (const KelreamInfo::SequenceProperty& propertyRecord : perSequence.sequenceproperties()) {
            auto property = engine::makeRef<KELSequenceProperty>();
            const std::string& name = readCachedString(propertyRecord.name());
            property->setName(name);
            property->setType(propertyRecord.type());
            _animatedPropertyNames->insert(name);
            property->getKeyframes().reserve(static_cast<size_t>(propertyRecord.keyframes_size()));
            for (const KelreamInfo::Keyframe& keyframe : propertyRecord.keyframes())
                property->getKeyframes().emplace_back(readKeyframe(propertyRecord.type(), keyframe));
            properties[name] = property;
        }
        sequences[perSequence.sequenceid()] = std::move(properties);
    }
    if (!sequences.empty()) _animationManager->addNode(node, std::move(sequences));
}

// Options are filled for easing kinds 2 to 7 and 35 only; the others keep four zeros. Kind 4 with
// rate 2 gives {2, 0, 0, 0}. The property type, not the record, decides which field of the value
// is read.
engine::RefPtr<KELKeyframe> KELReader::readKeyframe(int propertyType, const KelreamInfo::Keyframe& record) {
    auto keyframe = engine::makeRef<KELKeyframe>();
    keyframe->setTime(record.time());

    const KelreamInfo::Easing& easing = record.easing();
    const int easingType = easing.type();
    keyframe->setEasingType(easingType);
    if (takesRate(easingType)) {
        const float options[4] = {easing.opt().easing1fopt().rate(), 0, 0, 0};
        keyframe->setEasingOpt(options);
    } else if (easingType == KELKeyframe::BezierByTime) {
        const KelreamInfo::Easing4fOpt& bezier = easing.opt().easing4fopt();
        const float options[4] = {bezier.x1(), bezier.y1(), bezier.x2(), bezier.y2()};
        keyframe->setEasingOpt(options);
    }

    const KelreamInfo::Value& value = record.value();
    switch (static_cast<PT>(propertyType)) {
        case PT::Position:
        case PT::Point:
        case PT::ScaleLock:
        case PT::FloatVar:
        case PT::FloatXY: keyframe->setValue(pairValue(value.vec2())); break;
        case PT::Degrees: keyframe->setValue(engine::Value(value.floatval())); break;
        case PT::Check: keyframe->setValue(engine::Value(value.boolval())); break;
        case PT::Byte:
        case PT::Animation: keyframe->setValue(engine::Value(value.intval())); break;
        case PT::Color3: keyframe->setValue(colorValue(value.color3())); break;
        // A sprite frame goes in as the keyframe's object and its value stays unset. The object
        // may be null when not even the default picture resolves.
        case PT::SpriteFrame: {
            const KelreamInfo::SpriteFrame& frame = value.spriteframe();
            keyframe->setObject(
                resolveSpriteFrame(readCachedString(frame.spritesheet()), readCachedString(frame.framename())));
            break;
        }
        case PT::SkelFrame: {
            const KelreamInfo::SkelFrame& frame = value.skelframe();
            keyframe->setValue(
                engine::Value(engine::ValueMap{{"animation", engine::Value(readCachedString(frame.animation()))},
                                               {"progress", engine::Value(frame.progress())},
                                               {"loop", engine::Value(frame.loop())}}));
            break;
        }
        default: break;  // Color4FVar and the rest: no keyframe value
    }
    return keyframe;
}

// With a sheet in use, "a.plist" under root "res/" is loaded as "res/a.plist" and the frame is
// looked up by its bare name. With no sheet, or with sheet paths ignored, the cache is asked first
// and then the loose image "res/" plus the frame name. The default picture is the last resort on
// both paths.
engine::SpriteFrame* KELReader::resolveSpriteFrame(const std::string& sheetName, const std::string& frameName) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (engine::StrataConfig::getIgnoreSTBPath() || sheetName.empty()) {
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName)) return frame;
        // An empty name would make the path the root folder itself.
        if (!frameName.empty())
            if (engine::SpriteFrame* frame = frameOfImage(_kelRootPath + frameName)) return frame;
    } else {
        const std::string sheetPath = _kelRootPath + sheetName;
        // insert reports true only for a path new to the set, so a sheet is loaded once. The path
        // is recorded before loading, so a failed load is not repeated either.
        if (_loadedSpriteSheets.insert(sheetPath).second) frames->addSpriteFramesWithFile(sheetPath);
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName)) return frame;
    }
    return frameOfImage(engine::StrataConfig::getDefaultEmptyPic());
}

// The target, root or owner, is asked first if it can take members itself. The reader's assigner
// is the fallback when the target cannot or returns false. Only the plain call's result decides
// this; the result of the call with the class keyword is ignored. Another assign type or a null
// target binds nothing.
void KELReader::assignMember(engine::Node* node, int assignType, const std::string& memberName,
                             const std::string& keyword) {
    engine::Ref* target = nullptr;
    if (assignType == static_cast<int>(TargetType::DocumentRoot))
        target = _animationManager->getRootNode();
    else if (assignType == static_cast<int>(TargetType::Owner))
        target = _owner.get();
    if (!target) return;

    if (auto* assigner = dynamic_cast<KELMemberVariableAssigner*>(target)) {
        const bool bound = assigner->onAssignKELMemberVariable(target, memberName.c_str(), node);
        assigner->onAssignKELMemberVariableWithClass(target, memberName.c_str(), node, keyword.c_str());
        if (bound) return;
    }
    if (_memberVariableAssigner) {
        _memberVariableAssigner->onAssignKELMemberVariable(target, memberName.c_str(), node);
        _memberVariableAssigner->onAssignKELMemberVariableWithClass(target, memberName.c_str(), node, keyword.c_str());
    }
}

// Only a node that is itself an assigner receives custom properties. The reader's assigner is
// offered just those the node declines, one by one.
void KELReader::assignCustomProperties(engine::Node* node, NodeLoader* loader) {
    auto* assigner = dynamic_cast<KELMemberVariableAssigner*>(node);
    if (!assigner || loader->getCustomProperties().empty()) return;
    // A copy: an assigner may load another file, which reuses this loader.
    const CustomPropertyMap properties = loader->getCustomProperties();
    for (const auto& [name, value] : properties)
        if (!assigner->onAssignKELCustomProperty(node, name.c_str(), value) && _memberVariableAssigner)
            _memberVariableAssigner->onAssignKELCustomProperty(node, name.c_str(), value);
}

}  // namespace kelream
