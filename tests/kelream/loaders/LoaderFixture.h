// What the loader tests share: the built-in loader library, a GL context for the nodes that draw, and a way to
// load a scene built from the schema's messages, one fresh file name per load.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../SceneFileBuilder.h"
#include "engine/scene/Node.h"
#include "kelream/KELReader.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "support/GLContext.h"

namespace tembril::test {

class LoaderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    /// Lets go of everything the test made, so that a leak shows.
    void TearDown() override;

    /// Writes and loads the scene with a fresh reader over `library`; the root, or null.
    engine::RefPtr<engine::Node> load(const SceneFileBuilder& scene, engine::Ref* owner = nullptr);
    /// A scene whose root is a plain node of `size` with one child of `keyword`; `build` fills the child.
    template <class Build>
    engine::RefPtr<engine::Node> loadChild(const std::string& keyword, Build build,
                                           engine::Size size = engine::Size(200, 100)) {
        SceneFileBuilder scene;
        KelreamInfo::Node* root = scene.root("Node");
        setSize(scene, root, size);
        build(scene, scene.child(root, keyword));
        _lastRoot = load(scene);
        if (!_lastRoot || _lastRoot->getChildren().empty()) return nullptr;
        return _lastRoot->getChildren().front();
    }
    static void setSize(SceneFileBuilder& scene, KelreamInfo::Node* node, engine::Size size, int unit = 0);

    engine::RefPtr<kelream::NodeLoaderLibrary> library;
    engine::RefPtr<kelream::KELReader> reader;
    /// Loads as an older layout (".stbi", read by that layout's reader).
    bool olderLayout = false;

private:
    std::unique_ptr<GLContext> _context;
    engine::RefPtr<engine::Node> _lastRoot;
};

}  // namespace tembril::test
