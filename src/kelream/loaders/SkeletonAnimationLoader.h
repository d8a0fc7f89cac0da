/// Loader of skeletal-animation nodes: the data and atlas files, and the displayed frame that only the timeline
/// applies.
#pragma once

#include "kelream/loaders/NodeLoader.h"

namespace kelream {

// Turns the skeleton properties of a scene file into calls on a skeletal-animation node.
// createNode makes the empty node and the handlers fill it afterwards, passing names or node types
// they do not know to NodeLoader. The class has no fields, so all progress is kept in the node.
class SkeletonAnimationLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeSkelData(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                  const std::string& file, KELReader* reader) override;
    void onHandlePropTypeSkelAtlas(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                   const std::string& file, KELReader* reader) override;
    // For a skeleton's "frame" the contents are not read; the property merely triggers the reset
    // to the setup pose.
    void onHandlePropTypeSkelFrame(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                   const SkeletonFrame& frame, KELReader* reader) override;
    void onHandlePropTypeCheck(engine::Node* node, engine::Node* parent, const std::string& propertyName, bool check,
                               KELReader* reader) override;
};

}  // namespace kelream
