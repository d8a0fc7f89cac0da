/// The engine's drawing surface on the desktop: an SDL window with a GLES 2 context (RGBA 8888, depth 24,
/// stencil 8). Headless it uses SDL's offscreen driver, which gives the same context without a display.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/render/GLView.h"

namespace tembril::host {

class DesktopView : public engine::GLView {
public:
    /// Opens the window and its context; null with `error` set when SDL or GL cannot give them.
    /// A size of 0x0 picks the largest 640:1136 window that fits the screen.
    static DesktopView* create(bool headless, int width, int height, std::string& error);
    ~DesktopView() override;

    bool isOpenGLReady() const override { return _context != nullptr; }
    void swapBuffers() override;
    int getDPI() const override { return _dpi; }

    SDL_Window* window() const { return _window; }
    bool isHeadless() const { return _headless; }
    /// Makes the drawable match the window after a resize.
    void windowResized();
    /// Reads the last drawn picture, top row first, as RGBA bytes.
    bool readPixels(std::string& rgba, int& width, int& height) const;

private:
    DesktopView() = default;
    bool open(bool headless, int width, int height, std::string& error);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _headless = false;
    bool _videoStarted = false;
    int _dpi = 160;
};

}  // namespace tembril::host
