/// A GL texture made from a picture or raw pixels. Knows whether its colour is premultiplied by alpha and
/// whether it is sampled smoothly (antialias) or by nearest texel.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    static Texture2D* create();
    Texture2D() = default;
    ~Texture2D() override;

    /// Uploads a picture. With `premultiply` a picture with alpha is premultiplied first (the engine's default
    /// blending expects it); a picture that already is stays as it is.
    bool initWithImage(Image* image, bool premultiply = true);
    /// Uploads RGBA pixels, rows in GL order (first row is the bottom of the texture for render targets, the top
    /// for pictures; the engine only samples, so either works). `rgba` may be null for an empty texture.
    bool initWithData(const void* rgba, int pixelsWide, int pixelsHigh, bool premultiplied);

    uint32_t getName() const { return _name; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    /// The size in points (one point is one pixel).
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    Size getContentSizeInPixels() const { return getContentSize(); }

    bool hasPremultipliedAlpha() const { return _premultiplied; }
    void setPremultipliedAlpha(bool premultiplied) { _premultiplied = premultiplied; }
    /// The blend factors for drawing this texture over others.
    BlendFunc defaultBlendFunc() const;

    /// Linear filtering (the default) or nearest texel.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntialiased() const { return _antialias; }

    /// Frees the GL name; the texture then draws as nothing until it is initialised again.
    void releaseGLTexture();

private:
    void applyFilter();

    uint32_t _name = 0;
    int _width = 0, _height = 0;
    bool _premultiplied = false;
    bool _antialias = true;
};

}  // namespace engine
