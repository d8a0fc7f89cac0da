// A running scene for the helper tests: a GL context (so pictures become textures), a view of 480 x 800 design
// points, frames of 1/60 s, fingers through the real event dispatcher, and pictures written on the fly.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/Fingers.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

class UtilView : public engine::GLView {
public:
    UtilView(float width, float height) {
        setFrameSize(width, height);
        setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
    }
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

class UtilStage : public ::testing::Test {
protected:
    static constexpr float kWidth = 480;
    static constexpr float kHeight = 800;

    void SetUp() override {
        context = std::make_unique<GLContext>(64, 64);
        ASSERT_TRUE(context->ok()) << context->error();
        director = engine::Director::getInstance();
        view = engine::makeRef<UtilView>(kWidth, kHeight);
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
        engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
    }
    void TearDown() override {
        fingers.clear();
        scene = nullptr;
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::ProgramCache::destroyInstance();
        engine::AutoreleasePool::current().drain();
        context.reset();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop(1.0f / 60, false);
    }

    /// A plain picture of one colour in the data folder, found by its bare name.
    static void writePicture(const std::string& name, int width, int height) {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0xff);
        auto image = engine::makeRef<engine::Image>();
        image->initWithRawData(rgba.data(), width, height, false);
        ASSERT_TRUE(image->saveToFile(dataDir() + name));
    }

    void touch(engine::EventTouch::EventCode code, int id, const engine::Vec2& point) {
        tembril::test::sendTouch(director, fingers, code, id, point);
    }
    /// A finger down and up at one GL point.
    void tap(const engine::Vec2& point) {
        touch(engine::EventTouch::EventCode::BEGAN, 0, point);
        touch(engine::EventTouch::EventCode::ENDED, 0, point);
    }

    std::unique_ptr<GLContext> context;
    engine::Director* director = nullptr;
    engine::RefPtr<UtilView> view;
    engine::RefPtr<engine::Scene> scene;
    tembril::test::FingerMap fingers;
};

}  // namespace tembril::test
