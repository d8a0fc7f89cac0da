/// A decoded picture in memory: RGBA, 8 bits a channel, rows top first. Decodes PNG, JPEG and WebP from bytes
/// and saves PNG or JPEG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Image : public Ref {
public:
    enum class Format { PNG, JPEG, WEBP, UNKNOWN };

    static Image* create();
    Image() = default;

    /// Decodes a PNG, JPEG or WebP held in memory. False leaves the image empty.
    bool initWithImageData(const uint8_t* data, size_t size);
    /// Reads a file through the engine's file layer and decodes it.
    bool initWithImageFile(const std::string& path);
    /// Takes RGBA pixels, rows top first; `premultiplied` says whether colour is already multiplied by alpha.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied = false);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _pixels.data(); }
    size_t getDataLen() const { return _pixels.size(); }
    bool isEmpty() const { return _pixels.empty(); }
    /// The encoding the data came in, UNKNOWN for raw pixels.
    Format getFileType() const { return _format; }
    /// False for a picture whose alpha is opaque everywhere (JPEG, or a PNG without transparency).
    bool hasAlpha() const { return _hasAlpha; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    /// Multiplies colour by alpha once; later calls do nothing.
    void premultiplyAlpha();
    /// Flips the rows upside down (pixels read from GL come bottom row first).
    void flipVertically();

    /// Saves as PNG, or as JPEG when the name ends in ".jpg" or ".jpeg". `isToRGB` drops alpha (always for
    /// JPEG). Colour is un-premultiplied first. Returns false when the file could not be written.
    bool saveToFile(const std::string& path, bool isToRGB = false) const;

    /// The encoding that the bytes' signature shows.
    static Format detectFormat(const uint8_t* data, size_t size);

    /// Plain decoded pixels, for decoding away from the main thread where no counted object may be made.
    struct Pixels {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        Format format = Format::UNKNOWN;
        bool hasAlpha = false;
        bool premultiplied = false;
    };
    static bool decode(const uint8_t* data, size_t size, Pixels& out);
    /// Frees what decoding left with the calling thread (the decoder's error text); a decoding thread calls it
    /// before it ends.
    static void endDecodingThread();
    /// Multiplies colour by alpha in pixels decoded elsewhere, so that the main thread need not; once only.
    static void premultiply(Pixels& pixels);
    /// Takes pixels decoded elsewhere.
    void initWithPixels(Pixels&& pixels);

private:
    std::vector<uint8_t> _pixels;
    int _width = 0, _height = 0;
    Format _format = Format::UNKNOWN;
    bool _hasAlpha = false;
    bool _premultiplied = false;
};

}  // namespace engine
