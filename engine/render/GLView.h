/// The drawing surface as the engine sees it: frame size, design size and its fitting, scissor, buffer swap.
/// The host supplies the window behind it.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

/// What the game asks of the GL context before the host makes it.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class GLView : public Ref {
public:
    /// Read by the host when it makes the context; set by the game's application object first.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    /// The frame: the screen the game is shown on, in pixels. It fills the window unless the host places it.
    const Size& getFrameSize() const { return _frameSize; }
    /// A frame that fills a window of its size.
    virtual void setFrameSize(float width, float height);
    /// A frame that lies at `frame` in a window of size `window` (window pixels from the top left); the host draws
    /// the rest of the window. Window points (`viewToGL`, `glToView`) and the viewport count in the whole window.
    void setFrameInWindow(const Rect& frame, const Size& window);
    /// The window's size in pixels.
    const Size& getWindowSize() const { return _windowSize; }
    /// Where the frame lies in the window, in pixels from the window's bottom left (GL's way round).
    Rect getFrameRectInGL() const;
    /// From now on a new frame keeps the design size: the policy scales it, but no longer widens or heightens it.
    void keepDesignSize() { _designKept = true; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    /// The part of the design space that the window shows.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Dots per inch of the screen.
    virtual int getDPI() const { return 160; }
    float getContentScaleFactor() const { return 1.0f; }

    /// Window pixels (origin top left) to design points (origin bottom left), and back.
    Vec2 viewToGL(const Vec2& viewPoint) const;
    Vec2 glToView(const Vec2& glPoint) const;

    void setViewPortInPoints(float x, float y, float w, float h);
    void setScissorInPoints(float x, float y, float w, float h);
    bool isScissorEnabled() const;
    Rect getScissorRect() const;

    virtual bool isOpenGLReady() const = 0;
    virtual void swapBuffers() = 0;
    virtual void end() {}

    virtual std::string getViewName() const { return "Tembril"; }

protected:
    void updateDesignResolution();

    Size _frameSize;
    Size _windowSize;
    /// The frame's top-left corner in the window, in window pixels from the top left.
    Vec2 _frameTopLeft;
    bool _designKept = false;
    Size _designSize;
    /// The design size as asked for; fixed-width and fixed-height fitting widen `_designSize` from it.
    Size _requestedDesignSize;
    Size _screenSize;
    /// Where the design is drawn, in window pixels from the bottom left.
    Rect _viewPortRect;
    /// The same rectangle's top edge, in window pixels from the top.
    float _viewPortTop = 0;
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1, _scaleY = 1;
};

}  // namespace engine
