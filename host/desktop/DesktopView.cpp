/// Opening the SDL window and GLES 2 context, keeping the engine's frame size in step with the window.
#include "host/desktop/DesktopView.h"

#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/desktop/Options.h"

namespace tembril::host {
namespace {

// Room for the window's title bar and frame, which the usable screen bounds still include.
constexpr int kWindowDecorationAllowance = 48;
// The shapes, width to height, that every screen of the game is laid out for: from a tall phone's to a tablet's.
constexpr float kNarrowestPicture = 9.0f / 21.0f;
constexpr float kWidestPicture = 3.0f / 4.0f;

void setContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // The game's application object has said what it needs.
    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

/// The largest window of the design's shape that fits the screen's usable area.
void fittingWindowSize(int& width, int& height) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
        width = kDesignWidth;
        height = kDesignHeight;
        return;
    }
    const double scale = std::min(static_cast<double>(bounds.w) / kDesignWidth,
                                  static_cast<double>(bounds.h - kWindowDecorationAllowance) / kDesignHeight);
    width = std::max(1, static_cast<int>(std::floor(kDesignWidth * scale)));
    height = std::max(1, static_cast<int>(std::floor(kDesignHeight * scale)));
}

/// The largest rectangle of the shape (width to height) that fits the window, centred, in window pixels from the
/// top left.
engine::Rect centredFit(float shape, const engine::Size& window) {
    engine::Size size = window;
    const float own = window.width / window.height;
    if (own > shape) size.width = window.height * shape;
    if (own < shape) size.height = window.width / shape;
    return engine::Rect((window.width - size.width) / 2, (window.height - size.height) / 2, size.width, size.height);
}

// The GL driver keeps a few allocations for the process's life. Were it unloaded at shut-down, leak checks would
// report them as leaks of an unknown module; kept loaded, they stay reachable from its globals.
int keepLoaded(struct dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

DesktopView* DesktopView::create(bool headless, int width, int height, std::string& error) {
    auto* view = new DesktopView();
    if (!view->open(headless, width, height, error)) {
        view->release();
        return nullptr;
    }
    return view;
}

bool DesktopView::open(bool headless, int width, int height, std::string& error) {
    _headless = headless;
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    _videoStarted = true;
    if (width <= 0 || height <= 0) {
        if (headless) {
            width = kDesignWidth;
            height = kDesignHeight;
        } else {
            fittingWindowSize(width, height);
        }
    }
    setContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow("Tembril", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("cannot make a GLES 2 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    dl_iterate_phdr(keepLoaded, nullptr);
    // Frames are paced by the host, not by the display.
    SDL_GL_SetSwapInterval(headless ? 0 : 1);
    float dpi = 0;
    if (!headless && SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) _dpi = static_cast<int>(dpi);
    windowResized();
    return true;
}

DesktopView::~DesktopView() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopView::swapBuffers() {
    if (_window) SDL_GL_SwapWindow(_window);
}

void DesktopView::finishDrawing() {
    if (_context) glFinish();
}

void DesktopView::windowResized() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    if (width <= 0 || height <= 0) SDL_GetWindowSize(_window, &width, &height);
    if (width <= 0 || height <= 0) return;
    const engine::Size window(static_cast<float>(width), static_cast<float>(height));
    // A window of a phone's shape is all picture, as the phone's screen would be.
    const float shape =
        _keptShape > 0 ? _keptShape : std::clamp(window.width / window.height, kNarrowestPicture, kWidestPicture);
    setFrameInWindow(centredFit(shape, window), window);
}

void DesktopView::keepPicture() {
    if (_keptShape > 0 || _frameSize.width <= 0 || _frameSize.height <= 0) return;
    _keptShape = _frameSize.width / _frameSize.height;
    // The game's screens are laid out for the design size it fitted at start-up; a resize only scales them.
    keepDesignSize();
}

bool DesktopView::isOnPicture(float x, float y) const {
    return picture().containsPoint(engine::Vec2(x, _windowSize.height - y));
}

bool DesktopView::readPixels(std::string& rgba, int& width, int& height) const {
    width = static_cast<int>(_windowSize.width);
    height = static_cast<int>(_windowSize.height);
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::string bottomUp(rowBytes * height, '\0');
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom-up; pictures run top-down.
    rgba.resize(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(rgba.data() + row * rowBytes, bottomUp.data() + (height - 1 - row) * rowBytes, rowBytes);
    }
    return true;
}

}  // namespace tembril::host
