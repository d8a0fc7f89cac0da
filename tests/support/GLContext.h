// A headless GLES 2 context for pixel tests: an SDL window on the offscreen video driver with 8-bit RGBA,
// depth 24 and stencil 8, and a way to read back what was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"

struct SDL_Window;

namespace tembril::test {

class GLContext {
public:
    /// Opens a window of the given size and makes its GL context current; `ok()` says whether that worked.
    GLContext(int width, int height);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool ok() const { return _context != nullptr; }
    const std::string& error() const { return _error; }
    int width() const { return _width; }
    int height() const { return _height; }

    /// RGBA rows of the bound framebuffer, bottom row first as GL gives them.
    static std::vector<uint8_t> readPixels(int x, int y, int width, int height);
    /// One pixel of the bound framebuffer; (0, 0) is the bottom left.
    static engine::Color4B pixel(int x, int y);
    /// Writes the bound framebuffer's bottom-left `width` x `height` as an RGB picture, top row first; false when
    /// it could not.
    static bool savePicture(const std::string& path, int width, int height);
    void swap();

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width, _height;
    std::string _error;
};

}  // namespace tembril::test
