// Textures are RGBA8888 on the GPU; filtering is linear unless a texture is set to alias.
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include "engine/render/Image.h"

namespace engine {
namespace {

// GL keeps one flag per kind of error, so a few reads clear them; a lost context may report one without end.
constexpr int kMaxPendingErrors = 16;

void clearPendingErrors() {
    for (int read = 0; read < kMaxPendingErrors; ++read)
        if (glGetError() == GL_NO_ERROR) return;
}

}  // namespace

Texture2D* Texture2D::create() {
    auto* texture = new Texture2D();
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    releaseGLTexture();
}

bool Texture2D::initWithImage(Image* image, bool premultiply) {
    if (!image || image->isEmpty()) return false;
    if (premultiply && image->hasAlpha() && !image->hasPremultipliedAlpha()) image->premultiplyAlpha();
    return initWithData(image->getData(), image->getWidth(), image->getHeight(),
                        image->hasPremultipliedAlpha() || !image->hasAlpha());
}

bool Texture2D::initWithData(const void* rgba, int pixelsWide, int pixelsHigh, bool premultiplied) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    // Errors that earlier calls left behind are not this upload's; read them off so only its own are seen.
    clearPendingErrors();
    if (_name == 0) glGenTextures(1, &_name);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    _width = pixelsWide;
    _height = pixelsHigh;
    _premultiplied = premultiplied;
    // Any size may come in, so wrapping must clamp: GLES 2 cannot repeat a texture that is not a power of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    applyFilter();
    return glGetError() == GL_NO_ERROR;
}

BlendFunc Texture2D::defaultBlendFunc() const {
    return _premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Texture2D::setAntiAliasTexParameters() {
    _antialias = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    _antialias = false;
    applyFilter();
}

void Texture2D::applyFilter() {
    if (_name == 0) return;
    const GLint filter = _antialias ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::releaseGLTexture() {
    if (_name != 0) glDeleteTextures(1, &_name);
    _name = 0;
}

}  // namespace engine
