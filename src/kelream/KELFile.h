/// The sub-file placeholder: a plain node of keyword "KELFile" whose "kelFile" property names another scene
/// file. While the placeholder's properties are applied it holds the embedded file's root; when its record is
/// finished the reader puts that root in its place.
#pragma once

#include "engine/scene/Node.h"
#include "kelream/loaders/NodeLoader.h"

namespace kelream {

class KELFile : public engine::Node {
public:
    static KELFile* create();

    engine::Node* getKELFileNode() const { return _kelFileNode.get(); }
    /// Holds the new root (null allowed) and drops the old one.
    void setKELFileNode(engine::Node* node) { _kelFileNode = node; }

private:
    engine::RefPtr<engine::Node> _kelFileNode;
};

/// Creates placeholders and stores the root of their "kelFile" sub-file.
class KELFileLoader : public NodeLoader {
public:
    static constexpr const char* kKELFileProperty = "kelFile";

protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeKELFile(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                 engine::Node* root, KELReader* reader) override;
};

}  // namespace kelream
