// The reader tests' shared fixture.
#include "ReaderFixture.h"

#include "engine/io/FileUtils.h"
#include "kelream/KELFile.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

namespace {

// Gives each test its own loader library and turns a file name into a node tree with a new reader.
// The loader here makes a recording node wherever a scene asks for Recording, and that node stores
// what the reader passes to it. SetUp must run before load, which hands the library to the reader.
class RecordingLoader : public kelream::NodeLoader {
protected:
    engine::Node* createNode(engine::Node*, kelream::KELReader*) override { return RecordingNode::create(); }
};

}  // namespace

RecordingNode* RecordingNode::create() {
    auto* node = new RecordingNode();
    node->init();
    // The pool takes over the reference from new, so a caller that keeps the node must hold its
    // own.
    node->autorelease();
    return node;
}

bool RecordingNode::onAssignKELMemberVariable(engine::Ref*, const char* memberName, engine::Node* node) {
    // This keeps a bare pointer, valid only while the node lives.
    members.emplace_back(memberName, node);
    return true;
}

bool RecordingNode::onAssignKELCustomProperty(engine::Ref*, const char* name, const engine::Value& value) {
    customProperties.emplace_back(name, value);
    return true;
}

void RecordingNode::onNodeLoaded(engine::Node*, kelream::NodeLoader*) {
    ++loadedNotices;
}

void ReaderFixture::SetUp() {
    engine::FileUtils::getInstance()->addSearchPath(dataDir(), true);
    // New for each test, so a loader registered by one does not reach the next.
    library = engine::makeRef<kelream::NodeLoaderLibrary>();
    library->registerNodeLoader("Node", engine::makeRef<kelream::NodeLoader>());
    library->registerNodeLoader("KELFile", engine::makeRef<kelream::KELFileLoader>());
    library->registerNodeLoader("Recording", engine::makeRef<RecordingLoader>());
}

void ReaderFixture::TearDown() {
    engine::AutoreleasePool::current().drain();
}

engine::Node* ReaderFixture::load(const std::string& fileName, engine::Ref* owner,
                                  kelream::NodeLoaderListener* listener) {
    engine::RefPtr<kelream::KELReader> reader;
    return load(fileName, reader, owner, listener);
}

engine::Node* ReaderFixture::load(const std::string& fileName, engine::RefPtr<kelream::KELReader>& reader,
                                  engine::Ref* owner, kelream::NodeLoaderListener* listener) {
    reader = engine::makeRef<kelream::KELReader>(library, nullptr, nullptr, listener);
    return reader->readNodeGraphFromFile(fileName.c_str(), owner);
}

}  // namespace tembril::test
