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
    /// Waits until the GL has done all the drawing it was given.
    void finishDrawing();
    int getDPI() const override { return _dpi; }

    SDL_Window* window() const { return _window; }
    bool isHeadless() const { return _headless; }
    /// Places the frame, the game's screen, in the window after it opened or was resized: the picture, a phone's
    /// shape scaled to the largest size that fits, centred between dark bars. At start-up the shape is the
    /// window's own, clamped to the shapes every screen is laid out for (9:21 to 3:4, width to height); after
    /// `keepPicture`, the shape it had then.
    void windowResized();
    /// Once the game has fitted its design size to the picture: keeps the picture's shape and the design size
    /// from now on, so that a resized window scales the same picture.
    void keepPicture();
    /// Where the picture lies in the window, in pixels from the window's bottom left (GL's way round).
    engine::Rect picture() const { return getFrameRectInGL(); }
    /// Whether a point in window pixels from the top left lies on the picture, edges included.
    bool isOnPicture(float x, float y) const;
    /// Reads the last drawn window, bars and all, top row first, as RGBA bytes.
    bool readPixels(std::string& rgba, int& width, int& height) const;

private:
    DesktopView() = default;
    bool open(bool headless, int width, int height, std::string& error);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _headless = false;
    bool _videoStarted = false;
    /// The picture's shape, width to height, once kept.
    float _keptShape = 0;
    int _dpi = 160;
};

}  // namespace tembril::host
