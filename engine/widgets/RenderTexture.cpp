// One framebuffer object with a colour texture and, when asked, a depth and stencil buffer (packed where the GL
// offers it, separate otherwise).
#include "engine/widgets/RenderTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Sprite.h"

namespace engine {
namespace {

// Draws nodes into a texture by way of a framebuffer object. Initialisation makes the colour
// texture, the framebuffer and the optional depth and stencil storage, then the sprite that shows
// the result. A drawing pass hands the framebuffer to the renderer in `start` and closes it in
// `end`, with `_began` pairing the two. Reading back goes straight to GL in `readPixels`, on which
// `newImage` and `saveToFile` build. Code here that binds the framebuffer itself puts the earlier
// binding back.
bool hasExtension(const char* name) {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // GL gives null when no context is current; the extension then counts as absent.
    return extensions && std::strstr(extensions, name) != nullptr;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, bool depthStencil) {
    auto* texture = new RenderTexture();
    if (!texture->initWithWidthAndHeight(width, height, depthStencil)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

RenderTexture::~RenderTexture() {
    releaseGL();
}

// Serves both the destructor and a failed initialisation. Every id is zeroed after its deletion,
// so a second call finds nothing left to delete.
void RenderTexture::releaseGL() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    for (GLuint& buffer : _depthStencil) {
        // With packed storage only the first entry is filled; the second stays 0 and is skipped.
        if (buffer) glDeleteRenderbuffers(1, &buffer);
        buffer = 0;
    }
    _framebuffer = 0;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, bool depthStencil) {
    if (!Node::init() || width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    _texture = makeRef<Texture2D>();
    if (!_texture->initWithData(nullptr, width, height, true)) return false;

    // Another target may be bound when this runs, so its framebuffer is remembered and bound again
    // below.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    _hasDepthStencil = depthStencil;
    if (depthStencil) {
        if (hasExtension("GL_OES_packed_depth_stencil")) {
            glGenRenderbuffers(1, &_depthStencil[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
            // One packed buffer serves both attachment points, so depth and stencil share the
            // storage in entry 0.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil[0]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil[0]);
        } else {
            glGenRenderbuffers(2, _depthStencil);
            glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil[1]);
        }
    }
    // The check applies to whichever framebuffer is bound, so it must come before the old binding
    // is restored. Restoring comes before the failure branch, so both outcomes leave the caller's
    // binding in place.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        log("RenderTexture: framebuffer %dx%d is incomplete", width, height);
        releaseGL();
        return false;
    }
    // The texture's first row is the bottom of the picture, so the sprite flips it to show it upright.
    _sprite = Sprite::createWithTexture(_texture);
    _sprite->setFlippedY(true);
    _sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    _sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(float(width), float(height)));
    return true;
}

void RenderTexture::start(Renderer* renderer, bool clearColour, const Color4F& colour, bool clearDepthStencil) {
    if (_began) {
        log("RenderTexture: begin called twice without end");
        return;
    }
    _renderer = renderer ? renderer : Director::getInstance()->getRenderer();
    // Without a renderer or framebuffer `_began` stays false, and the matching `end` then does
    // nothing.
    if (!_renderer || !_framebuffer) return;
    RenderTarget target;
    target.framebuffer = _framebuffer;
    target.width = _width;
    target.height = _height;
    target.projection = Renderer::orthographic(Size(float(_width), float(_height)));
    target.clearColor = clearColour;
    target.color = colour;
    // A clear of depth and stencil is asked for only when this texture was made with those
    // buffers.
    target.clearDepthStencil = clearDepthStencil && _hasDepthStencil;
    _renderer->beginRenderTarget(target);
    _began = true;
}

void RenderTexture::begin(Renderer* renderer) {
    // The colour already in the texture is kept, so new content is drawn over the old; depth and
    // stencil still start fresh.
    start(renderer, false, Color4F(), _hasDepthStencil);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, Renderer* renderer) {
    start(renderer, true, Color4F(r, g, b, a), _hasDepthStencil);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil, Renderer* renderer) {
    // The renderer clears depth and stencil to their defaults (far and zero), which is what clips rely on.
    (void)depth;
    (void)stencil;
    start(renderer, true, Color4F(r, g, b, a), _hasDepthStencil);
}

void RenderTexture::end() {
    if (!_began) return;
    _began = false;
    _renderer->endRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // An empty pass: nothing is visited between the two calls, so only the clear takes effect.
    beginWithClear(r, g, b, a);
    end();
}

std::vector<uint8_t> RenderTexture::readPixels() const {
    // Four bytes per pixel, so 256x256 needs 262144 bytes. The sides are widened to size_t first,
    // so the product is not computed in int.
    std::vector<uint8_t> pixels(size_t(_width) * size_t(_height) * 4);
    if (!_framebuffer) return {};
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // Rows are packed without padding, as the size of the vector assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return pixels;
}

Image* RenderTexture::newImage() const {
    const std::vector<uint8_t> pixels = readPixels();
    if (pixels.empty()) return nullptr;
    auto* image = new Image();
    image->initWithRawData(pixels.data(), _width, _height, true);
    image->flipVertically();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool isRGBA) const {
    RefPtr<Image> image(newImage());
    // `newImage` hands over one reference and the RefPtr holds its own. Giving up the first leaves
    // the RefPtr as sole owner, so the image goes away on return.
    if (image) image->release();
    if (!image) return false;
    const std::string full = !path.empty() && path[0] == '/' ? path : resource_files::writablePath() + path;
    return image->saveToFile(full, !isRGBA);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // The sprite is drawn at the node's centre, where its anchor lies.
    Node::visit(renderer, parentTransform, parentFlags);
    // The sprite is a member and not a child, so it is placed and visited by hand. `Node::visit`
    // comes first because the sprite is drawn with this node's `_modelViewTransform`.
    _sprite->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    _sprite->visit(renderer, _modelViewTransform, 0);
}

}  // namespace engine
