// A small window-sized world for pixel tests: a headless GLES 2 context, a renderer whose world points are the
// window's pixels, pictures made on the fly, and helpers to draw a node tree and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

constexpr engine::Color4B kRed(255, 0, 0, 255);
constexpr engine::Color4B kGreen(0, 255, 0, 255);
constexpr engine::Color4B kBlue(0, 0, 255, 255);
constexpr engine::Color4B kBlack(0, 0, 0, 255);
constexpr engine::Color4B kWhite(255, 255, 255, 255);

/// An image whose every pixel comes from a function of (x, y), y counted from the top row.
template <class PixelAt>
engine::RefPtr<engine::Image> makeImage(int width, int height, PixelAt pixelAt) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color4B c = pixelAt(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    auto image = engine::makeRef<engine::Image>();
    image->initWithRawData(rgba.data(), width, height, false);
    return image;
}

class PixelTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        context = std::make_unique<GLContext>(kSize, kSize);
        ASSERT_TRUE(context->ok()) << context->error();
        renderer = engine::makeRef<engine::Renderer>();
        renderer->setProjection(engine::Renderer::orthographic(engine::Size(kSize, kSize)));
    }

    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::ProgramCache::destroyInstance();
        renderer = nullptr;
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
        context.reset();
    }

    /// A picture file written to the data folder; returns its full path.
    static std::string writePicture(const std::string& name, engine::Image* image) {
        const std::string path = dataDir() + name;
        EXPECT_TRUE(image->saveToFile(path)) << path;
        return path;
    }

    static engine::RefPtr<engine::Texture2D> solidTexture(const engine::Color4B& colour, int width = 4,
                                                          int height = 4) {
        auto image = makeImage(width, height, [&](int, int) { return colour; });
        auto texture = engine::makeRef<engine::Texture2D>();
        texture->initWithImage(image);
        return texture;
    }

    /// Clears to black, draws the tree, renders.
    void drawFrame(engine::Node* root) {
        renderer->clear(engine::Color4F(0, 0, 0, 1));
        root->visit(renderer, engine::Mat4(1.0f), 0);
        renderer->render();
    }

    /// The colour at a pixel, (0, 0) bottom left.
    static engine::Color4B at(int x, int y) { return GLContext::pixel(x, y); }

    std::unique_ptr<GLContext> context;
    engine::RefPtr<engine::Renderer> renderer;
};

/// Within two steps per channel of the expected colour.
inline ::testing::AssertionResult near(const engine::Color4B& actual, const engine::Color4B& expected,
                                       int tolerance = 2) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
               << ") expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
               << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

/// A quad covering a rectangle in one colour, texture coordinates over the whole texture.
inline engine::V3F_C4B_T2F_Quad quadOver(const engine::Rect& r, const engine::Color4B& colour) {
    engine::V3F_C4B_T2F_Quad q;
    q.bl = {engine::Vec3(r.getMinX(), r.getMinY(), 0), colour, 0, 1};
    q.br = {engine::Vec3(r.getMaxX(), r.getMinY(), 0), colour, 1, 1};
    q.tl = {engine::Vec3(r.getMinX(), r.getMaxY(), 0), colour, 0, 0};
    q.tr = {engine::Vec3(r.getMaxX(), r.getMaxY(), 0), colour, 1, 0};
    return q;
}

}  // namespace tembril::test
