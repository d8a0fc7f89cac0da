// Loader of skeletal-animation nodes.
#include "kelream/loaders/SkeletonAnimationLoader.h"

#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace kelream {

namespace {

/// Scene files name skeleton files as they name pictures: found through the search paths.
std::string resolved(const std::string& file) {
    // An empty lookup result falls back to the name as written, so a non-empty name never turns
    // into an empty one on its way to the node.
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(file);
    return full.empty() ? file : full;
}

}  // namespace

// The node starts with neither file; the data and atlas handlers below supply them later.
engine::Node* SkeletonAnimationLoader::createNode(engine::Node*, KELReader*) {
    return engine::SkeletonAnimation::create();
}

void SkeletonAnimationLoader::onHandlePropTypeSkelData(engine::Node* node, engine::Node* parent,
                                                       const std::string& propertyName, const std::string& file,
                                                       KELReader* reader) {
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node);
    // The cast and the name must both fit. Anything else goes to the base handler with its
    // arguments unchanged, and the return keeps the property from being handled twice.
    if (!skeleton || propertyName != "dataFile") {
        NodeLoader::onHandlePropTypeSkelData(node, parent, propertyName, file, reader);
        return;
    }
    // The node rebuilds only once it knows both files.
    if (!file.empty()) skeleton->setDataFile(resolved(file));
}

// Works like the data-file handler but is independent of it: neither checks whether the other has
// run, so the two properties may arrive in either order.
void SkeletonAnimationLoader::onHandlePropTypeSkelAtlas(engine::Node* node, engine::Node* parent,
                                                        const std::string& propertyName, const std::string& file,
                                                        KELReader* reader) {
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node);
    if (!skeleton || propertyName != "atlasFile") {
        NodeLoader::onHandlePropTypeSkelAtlas(node, parent, propertyName, file, reader);
        return;
    }
    // An empty name still counts as handled: it does not reach the base handler, and the node
    // keeps the atlas it had.
    if (!file.empty()) skeleton->setAtlasFile(resolved(file));
}

void SkeletonAnimationLoader::onHandlePropTypeSkelFrame(engine::Node* node, engine::Node* parent,
                                                        const std::string& propertyName, const SkeletonFrame& frame,
                                                        KELReader* reader) {
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node);
    if (!skeleton || propertyName != "frame") {
        NodeLoader::onHandlePropTypeSkelFrame(node, parent, propertyName, frame, reader);
        return;
    }
    // The stored frame is the timeline's to apply; after loading the node shows its setup pose.
    skeleton->setEmptyAnimations();
    // The zero step must follow the clearing, so that it works on the emptied animation state; it
    // moves no time forward.
    skeleton->update(0);
}

void SkeletonAnimationLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                    const std::string& propertyName, bool check, KELReader* reader) {
    // These four switches are dropped whatever their value, but only for a skeleton node. On
    // another node type the same names go on to the base handler.
    const bool ignored = propertyName == "autoPlay" || propertyName == "debugBones" || propertyName == "debugSlots" ||
                         propertyName == "debugBoundingRect";
    if (dynamic_cast<engine::SkeletonAnimation*>(node) && ignored) return;
    NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

}  // namespace kelream
