/// An offscreen picture that nodes can be drawn into at any time, also outside a frame: what is visited between
/// `begin` and `end` is drawn into it when `end` runs, in its own pixels with (0, 0) at the bottom left. Render
/// textures nest. Its rows are kept bottom-up as GL makes them; its sprite shows it the right way up and serves
/// as its texture elsewhere. It can be read back or saved as PNG or JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    /// With `depthStencil`, content drawn into it may use stencil clips.
    static RenderTexture* create(int width, int height, bool depthStencil = true);
    RenderTexture() = default;
    ~RenderTexture() override;

    bool initWithWidthAndHeight(int width, int height, bool depthStencil = true);

    /// Starts collecting what is visited into this texture, on the given renderer or else the director's.
    void begin(Renderer* renderer = nullptr);
    void beginWithClear(float r, float g, float b, float a, Renderer* renderer = nullptr);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil, Renderer* renderer = nullptr);
    /// Draws what was collected into the texture, now.
    void end();
    /// Fills the texture with one colour.
    void clear(float r, float g, float b, float a);

    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }

    /// The pixels as RGBA rows, bottom row first, premultiplied.
    std::vector<uint8_t> readPixels() const;
    /// A picture of the content, top row first (the way files store it); the caller owns its one reference.
    Image* newImage() const;
    /// Saves as PNG, or JPEG when the name ends in ".jpg" or ".jpeg". A relative name goes to the writable
    /// folder. False when the file could not be written.
    bool saveToFile(const std::string& path, bool isRGBA = true) const;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    void releaseGL();
    void start(Renderer* renderer, bool clearColour, const Color4F& colour, bool clearDepthStencil);

    RefPtr<Texture2D> _texture;
    RefPtr<Sprite> _sprite;
    uint32_t _framebuffer = 0;
    uint32_t _depthStencil[2] = {0, 0};
    int _width = 0, _height = 0;
    bool _hasDepthStencil = false;
    Renderer* _renderer = nullptr;
    bool _began = false;
};

}  // namespace engine
