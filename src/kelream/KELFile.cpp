// The sub-file placeholder and its loader.
#include "kelream/KELFile.h"

namespace kelream {

// The placeholder is autoreleased, so a caller that wants to keep it must retain it or add it to a
// parent.
KELFile* KELFile::create() {
    auto* placeholder = new KELFile();
    placeholder->init();
    placeholder->autorelease();
    return placeholder;
}

engine::Node* KELFileLoader::createNode(engine::Node*, KELReader*) {
    return KELFile::create();
}

void KELFileLoader::onHandlePropTypeKELFile(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                            engine::Node* root, KELReader* reader) {
    // Only a placeholder's own property is stored; other node types and property names go on to
    // the base loader.
    auto* placeholder = dynamic_cast<KELFile*>(node);
    if (placeholder && propertyName == kKELFileProperty)
        placeholder->setKELFileNode(root);
    else
        NodeLoader::onHandlePropTypeKELFile(node, parent, propertyName, root, reader);
}

}  // namespace kelream
