// What the reader's tests share: a loader library with plain nodes, placeholders and a recording layer, files
// in the test's data folder, and a node that records what the reader hands it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFileBuilder.h"
#include "engine/scene/Node.h"
#include "kelream/KELReader.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"

namespace tembril::test {

/// A node that takes members and custom properties and hears its own completion.
class RecordingNode : public engine::Node,
                      public kelream::KELMemberVariableAssigner,
                      public kelream::NodeLoaderListener {
public:
    static RecordingNode* create();
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    bool onAssignKELCustomProperty(engine::Ref* target, const char* name, const engine::Value& value) override;
    void onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) override;

    std::vector<std::pair<std::string, engine::Node*>> members;
    std::vector<std::pair<std::string, engine::Value>> customProperties;
    int loadedNotices = 0;
};

/// Hears the completion of every node that is no listener itself, in order.
class OrderListener : public kelream::NodeLoaderListener {
public:
    void onNodeLoaded(engine::Node* node, kelream::NodeLoader*) override { tags.push_back(node->getTag()); }
    std::vector<int> tags;
};

class ReaderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    /// Ends the frame: what the test created and nobody holds is released.
    void TearDown() override;

    /// Loads `fileName` from the data folder with a fresh reader.
    engine::Node* load(const std::string& fileName, engine::Ref* owner = nullptr,
                       kelream::NodeLoaderListener* listener = nullptr);
    /// The same, keeping the reader for inspection.
    engine::Node* load(const std::string& fileName, engine::RefPtr<kelream::KELReader>& reader,
                       engine::Ref* owner = nullptr, kelream::NodeLoaderListener* listener = nullptr);

    engine::RefPtr<kelream::NodeLoaderLibrary> library;
};

}  // namespace tembril::test
