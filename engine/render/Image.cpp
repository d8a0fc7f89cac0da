// Decoding and saving go through SDL2_image; pixels are converted to RGBA bytes, rows top first. PNGs of 8-bit
// RGB or RGBA, as the game's sheets are, are read by libpng straight into the pixels instead: SDL2_image's
// surface would cost a second buffer and a copy of the whole picture, a fifth of the decoding's time.
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/ResourceFiles.h"

namespace engine {
namespace {

constexpr int kJpegQuality = 90;
constexpr uint8_t kOpaque = 255;

bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
    }
    return true;
}

// Larger pictures go the general way, which fails them as it must.
constexpr png_uint_32 kPlainPngMostPixels = 16384u * 16384u;

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void readPngBytes(png_structp png, png_bytep target, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "truncated");
    std::memcpy(target, source->data + source->at, length);
    source->at += length;
}

void ignorePngWarning(png_structp, png_const_charp) {}

bool hasTranslucentPixel(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != kOpaque) return true;
    }
    return false;
}

/// Reads an 8-bit, non-interlaced RGBA or RGB (no transparent colour) PNG into `rgba`, with the same bytes the
/// general path gives. False for any other PNG and for any error, which the general path then handles.
bool decodePlainPng(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    // An error jumps back here. No local with a destructor may change after this point; the pixels live in the
    // caller's buffer.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readPngBytes);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    const bool plain =
        png_get_bit_depth(png, info) == 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
        (type == PNG_COLOR_TYPE_RGBA || (type == PNG_COLOR_TYPE_RGB && !png_get_valid(png, info, PNG_INFO_tRNS))) &&
        w > 0 && h > 0 && w <= kPlainPngMostPixels / h;
    if (!plain) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const size_t rowBytes = size_t(w) * 4;
    rgba.resize(rowBytes * h);
    for (png_uint_32 y = 0; y < h; ++y)
        png_read_row(png, rgba.data() + rowBytes * y, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    width = int(w);
    height = int(h);
    return true;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

Image::Format Image::detectFormat(const uint8_t* data, size_t size) {
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (size >= 4 && std::memcmp(data, kPng, 4) == 0) return Format::PNG;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPEG;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) return Format::WEBP;
    return Format::UNKNOWN;
}

void Image::endDecodingThread() {
    SDL_TLSCleanup();
}

bool Image::decode(const uint8_t* data, size_t size, Pixels& out) {
    const Format format = data ? detectFormat(data, size) : Format::UNKNOWN;
    if (format == Format::UNKNOWN) return false;
    out.format = format;
    out.premultiplied = false;
    if (format == Format::PNG && decodePlainPng(data, size, out.rgba, out.width, out.height)) {
        out.hasAlpha = hasTranslucentPixel(out.rgba);
        return true;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, int(size));
    SurfacePtr decoded(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!decoded) return false;
    // A picture decoded as RGBA already is read as it is; others are converted first.
    SurfacePtr converted;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return false;
    }
    const SDL_Surface* rgba = converted ? converted.get() : decoded.get();
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t rowBytes = size_t(out.width) * 4;
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    out.rgba.clear();
    if (size_t(rgba->pitch) == rowBytes) {
        out.rgba.assign(source, source + rowBytes * size_t(out.height));
    } else {
        out.rgba.reserve(rowBytes * size_t(out.height));
        for (int row = 0; row < out.height; ++row) {
            const uint8_t* line = source + size_t(row) * size_t(rgba->pitch);
            out.rgba.insert(out.rgba.end(), line, line + rowBytes);
        }
    }
    out.hasAlpha = hasTranslucentPixel(out.rgba);
    return true;
}

void Image::initWithPixels(Pixels&& pixels) {
    _pixels = std::move(pixels.rgba);
    _width = pixels.width;
    _height = pixels.height;
    _format = pixels.format;
    _hasAlpha = pixels.hasAlpha;
    _premultiplied = pixels.premultiplied;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    _pixels.clear();
    Pixels pixels;
    if (!decode(data, size, pixels)) return false;
    initWithPixels(std::move(pixels));
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    const std::string full = resource_files::fullPath(path);
    if (full.empty() || !resource_files::read(full, bytes)) return false;
    return initWithImageData(bytes.data(), bytes.size());
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    _pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    _format = Format::UNKNOWN;
    _premultiplied = premultiplied;
    _hasAlpha = true;
    return true;
}

namespace {

/// Opaque pixels keep their colour and clear ones go black, the two kinds most of a picture holds; the rest are
/// scaled with rounding.
void premultiplyRgba(std::vector<uint8_t>& rgba) {
    uint8_t* pixel = rgba.data();
    for (uint8_t* end = pixel + rgba.size() / 4 * 4; pixel != end; pixel += 4) {
        const unsigned alpha = pixel[3];
        if (alpha == 255) continue;
        if (alpha == 0) {
            pixel[0] = pixel[1] = pixel[2] = 0;
            continue;
        }
        for (size_t c = 0; c < 3; ++c)
            pixel[c] = uint8_t((pixel[c] * alpha + 127) / 255);
    }
}

}  // namespace

void Image::premultiplyAlpha() {
    if (_premultiplied) return;
    premultiplyRgba(_pixels);
    _premultiplied = true;
}

void Image::premultiply(Pixels& pixels) {
    if (pixels.premultiplied) return;
    premultiplyRgba(pixels.rgba);
    pixels.premultiplied = true;
}

void Image::flipVertically() {
    const size_t rowBytes = size_t(_width) * 4;
    std::vector<uint8_t> row(rowBytes);
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &_pixels[size_t(top) * rowBytes];
        uint8_t* b = &_pixels[size_t(bottom) * rowBytes];
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (_pixels.empty()) return false;
    const bool jpeg = endsWith(path, ".jpg") || endsWith(path, ".jpeg");
    std::vector<uint8_t> pixels = _pixels;
    if (_premultiplied) {
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const unsigned alpha = pixels[i + 3];
            for (size_t c = 0; c < 3 && alpha > 0; ++c)
                pixels[i + c] = uint8_t(std::min(255u, (pixels[i + c] * 255u + alpha / 2) / alpha));
        }
    }
    if (jpeg || isToRGB) {
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = kOpaque;
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return false;
    // Written beside the target and renamed, so that a failed save never leaves half a file behind.
    const std::string partial = path + ".part";
    const int result =
        jpeg ? IMG_SaveJPG(surface.get(), partial.c_str(), kJpegQuality) : IMG_SavePNG(surface.get(), partial.c_str());
    if (result != 0 || std::rename(partial.c_str(), path.c_str()) != 0) {
        log("Image: cannot save %s: %s", path.c_str(), SDL_GetError());
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
