/// The view's fitting of the design size into the window, its point conversions and its scissor helpers.
/// The window itself belongs to the host, which derives from this class.
#include "engine/render/GLView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Fits a design-size coordinate space into a frame placed in a window, and carries points,
// viewports and scissor boxes through that fit. Frame and design-size changes both lead to
// updateDesignResolution, which derives the scales and viewport that the conversions and GL
// helpers then read, so both sizes must be set first. Two vertical conventions coexist:
// _viewPortRect counts up from the window's bottom for GL, _viewPortTop counts down from its top
// for window points.
GLContextAttrs g_contextAttrs;
}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return g_contextAttrs;
}

void GLView::setFrameSize(float width, float height) {
    setFrameInWindow(Rect(0, 0, width, height), Size(width, height));
}

void GLView::setFrameInWindow(const Rect& frame, const Size& window) {
    _frameSize = frame.size;
    _frameTopLeft = frame.origin;
    _windowSize = window;
    if (_requestedDesignSize.width > 0 && _requestedDesignSize.height > 0) updateDesignResolution();
}

Rect GLView::getFrameRectInGL() const {
    // Flips the vertical origin: with a window 1000 high, a frame 600 high starting 100 below the
    // top has its GL bottom at 1000 - 100 - 600 = 300.
    return Rect(_frameTopLeft.x, _windowSize.height - _frameTopLeft.y - _frameSize.height, _frameSize.width,
                _frameSize.height);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Ignored whole, policy included, because updateDesignResolution divides by both sides.
    if (width <= 0 || height <= 0) return;
    _requestedDesignSize = Size(width, height);
    _designSize = _requestedDesignSize;
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // The request is already stored, so a later setFrameInWindow with a real size completes the
    // fit.
    if (_frameSize.width <= 0 || _frameSize.height <= 0) return;
    // The fixed-side policies overwrite one side below; starting from the request keeps a side
    // computed for an earlier frame out of the new scales.
    if (!_designKept) _designSize = _requestedDesignSize;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
        // The larger scale covers the frame and crops: 960x640 in 1920x1080 gives scales 2 and
        // 1.6875, so 2, and a viewport of 1920x1280 starting 100 below the frame.
        case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(_scaleX, _scaleY); break;
        // The smaller scale leaves bars instead: the same sizes give 1.6875 and a 1620x1080
        // viewport, 150 in from each side.
        case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(_scaleX, _scaleY); break;
        case ResolutionPolicy::FIXED_HEIGHT:
            // The height is kept; the width grows or shrinks to fill the frame.
            _scaleX = _scaleY;
            // For 960x640 in 1920x1080 this is ceil(1920 / 1.6875) = 1138; rounding up avoids a
            // gap at the edge.
            if (!_designKept) _designSize.width = std::ceil(_frameSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            if (!_designKept) _designSize.height = std::ceil(_frameSize.height / _scaleY);
            break;
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::UNKNOWN: break;
    }
    const float width = _designSize.width * _scaleX;
    const float height = _designSize.height * _scaleY;
    // Centred on the frame, which may lie anywhere in the window.
    const Rect frame = getFrameRectInGL();
    _viewPortRect = Rect(frame.origin.x + (_frameSize.width - width) / 2,
                         frame.origin.y + (_frameSize.height - height) / 2, width, height);
    _viewPortTop = _frameTopLeft.y + (_frameSize.height - height) / 2;
    _screenSize = _frameSize;
}

Size GLView::getVisibleSize() const {
    // Only a policy that crops shows less than the design size.
    if (_policy == ResolutionPolicy::NO_BORDER && _scaleX > 0 && _scaleY > 0)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER && _scaleX > 0 && _scaleY > 0) {
        // Cropping is even on both sides: a 960x640 design showing 960x540 has its visible origin
        // at (0, 50).
        const Size visible = getVisibleSize();
        return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::viewToGL(const Vec2& viewPoint) const {
    // Window points start at the top left.
    const float x = (viewPoint.x - _viewPortRect.origin.x) / _scaleX;
    // Measures up from the viewport's bottom edge, since design points grow upwards while window
    // points grow downwards.
    const float y = (_viewPortTop + _viewPortRect.size.height - viewPoint.y) / _scaleY;
    return Vec2(x, y);
}

Vec2 GLView::glToView(const Vec2& glPoint) const {
    // The inverse of viewToGL; the two must change together.
    const float x = glPoint.x * _scaleX + _viewPortRect.origin.x;
    const float y = _viewPortTop + _viewPortRect.size.height - glPoint.y * _scaleY;
    return Vec2(x, y);
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    if (!isOpenGLReady()) return;
    glViewport(static_cast<GLint>(std::lround(x * _scaleX + _viewPortRect.origin.x)),
               static_cast<GLint>(std::lround(y * _scaleY + _viewPortRect.origin.y)),
               static_cast<GLsizei>(std::lround(w * _scaleX)), static_cast<GLsizei>(std::lround(h * _scaleY)));
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    if (!isOpenGLReady()) return;
    // Whole pixels, rounded outwards so that a clip never loses a partly covered pixel row.
    const float left = std::floor(x * _scaleX + _viewPortRect.origin.x);
    const float bottom = std::floor(y * _scaleY + _viewPortRect.origin.y);
    // Edges are rounded, not the width: at scale 1.5 with no offset, x = 1 and w = 1 span 1.5 to
    // 3, giving pixels 1 to 3.
    const float right = std::ceil((x + w) * _scaleX + _viewPortRect.origin.x);
    const float top = std::ceil((y + h) * _scaleY + _viewPortRect.origin.y);
    // GL rejects a negative width or height, so an inverted rectangle becomes an empty clip.
    glScissor(static_cast<GLint>(left), static_cast<GLint>(bottom), static_cast<GLsizei>(std::max(0.0f, right - left)),
              static_cast<GLsizei>(std::max(0.0f, top - bottom)));
}

bool GLView::isScissorEnabled() const {
    return isOpenGLReady() && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

Rect GLView::getScissorRect() const {
    if (!isOpenGLReady() || _scaleX <= 0 || _scaleY <= 0) return Rect::ZERO;
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // Reads back the box GL holds, so a rectangle from setScissorInPoints may return slightly
    // larger, by its outward rounding.
    const float x = (static_cast<float>(box[0]) - _viewPortRect.origin.x) / _scaleX;
    const float y = (static_cast<float>(box[1]) - _viewPortRect.origin.y) / _scaleY;
    return Rect(x, y, static_cast<float>(box[2]) / _scaleX, static_cast<float>(box[3]) / _scaleY);
}

}  // namespace engine
