/*
 * Opens a hidden SDL window with a GLES 2 context and reads its framebuffer back as RGBA bytes.
 * The constructor does the whole setup in order and stops at the first failure, leaving the SDL
 * message in `_error` and `_context` null, so callers check `ok()` before drawing. The static
 * readers all go through `readPixels` and use whichever context and framebuffer are current, not a
 * particular object.
 */
#include "support/GLContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/Image.h"

namespace tembril::test {
namespace {

constexpr int kColourBits = 8;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

void requestAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The GL driver keeps a few allocations for the process's life. Were it unloaded before the leak check, they
// would be reported as leaks of an unknown module; kept loaded, they stay reachable from its globals.
int keepLoaded(struct dl_phdr_info* info, size_t, void*) {
    // RTLD_NOLOAD loads nothing new and RTLD_NODELETE pins what is already there. The main program
    // is listed with an empty name and is skipped.
    if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

GLContext::GLContext(int width, int height) : _width(width), _height(height) {
    // SDL reads the hint while the video subsystem starts, so it must come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _error = SDL_GetError();
        return;
    }
    // SDL chooses the window's pixel format from these attributes, so they are set before the
    // window exists.
    requestAttributes();
    _window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!_window) {
        _error = SDL_GetError();
        return;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        _error = SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // Runs once the context exists, because creating it is what brings in the driver's libraries.
    dl_iterate_phdr(keepLoaded, nullptr);
    glViewport(0, 0, width, height);
}

GLContext::~GLContext() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<uint8_t> GLContext::readPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Rows must be packed without gaps. With an alignment of 8 left by other code, a row 3 pixels
    // wide would take 16 bytes, not 12, and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

engine::Color4B GLContext::pixel(int x, int y) {
    const std::vector<uint8_t> p = readPixels(x, y, 1, 1);
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

bool GLContext::savePicture(const std::string& path, int width, int height) {
    const std::vector<uint8_t> rows = readPixels(0, 0, width, height);
    std::vector<uint8_t> flipped(rows.size());
    const size_t stride = size_t(width) * 4;
    // Turns GL's bottom-up rows into top-down ones: at height 3, output row 0 comes from source
    // row 2 and row 2 from source row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + std::ptrdiff_t(size_t(height - 1 - y) * stride), stride,
                    flipped.begin() + std::ptrdiff_t(size_t(y) * stride));
    auto image = engine::makeRef<engine::Image>();
    return image->initWithRawData(flipped.data(), width, height) && image->saveToFile(path, true);
}

void GLContext::swap() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace tembril::test
