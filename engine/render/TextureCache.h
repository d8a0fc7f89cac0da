/// Textures by the full path of their picture. Loads synchronously or in the background; a background load calls
/// back exactly once, on the main thread, in a later frame, with null on failure. A missing picture may be
/// replaced by the engine's default empty picture (see StrataConfig), in which case every missing picture shares
/// that one texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D;

class TextureCache : public Ref {
public:
    using LoadCallback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();
    /// Drops every texture and stops the background loader; callbacks still owed run at once, with null.
    static void destroyInstance();

    TextureCache();
    ~TextureCache() override;

    /// The texture of a picture file, loaded on first use and cached under its full path. Null when the file
    /// is missing (and no fallback applies) or cannot be decoded. `premultiply` applies to a new load only.
    Texture2D* addImage(const std::string& path, bool premultiply = true);
    /// A texture made from a decoded image, cached under `key`; an existing texture under that key wins.
    Texture2D* addImage(Image* image, const std::string& key, bool premultiply = true);
    /// Decodes encoded picture bytes and caches the texture under `key`; an existing texture under that key wins.
    Texture2D* addImageFromMemory(const uint8_t* data, size_t size, const std::string& key, bool premultiply = true);
    /// Loads in the background. The callback runs once on the main thread in a later frame, with the texture
    /// or with null. A picture already cached is still reported in a later frame.
    void addImageAsync(const std::string& path, LoadCallback callback, bool premultiply = true);
    /// Starts decoding a picture in the background for a synchronous `addImage` of it to come, which then waits
    /// for that decoding instead of doing its own. The pixels are kept until that load takes them. Nothing
    /// happens for a picture already cached, asked for already, or not found (no empty-picture fallback here).
    void prefetchImage(const std::string& path, bool premultiply = true);
    /// Forgets the callbacks of pending background loads for this path; they will not run.
    void unbindImageAsync(const std::string& path);

    /// The texture cached under a key or a file name, or null.
    Texture2D* getTextureForKey(const std::string& keyOrPath) const;
    /// The key a texture is cached under, or empty.
    std::string getTextureFilePath(const Texture2D* texture) const;
    size_t getTextureCount() const { return _textures.size(); }

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& keyOrPath);
    /// Drops every texture that nothing but this cache holds.
    void removeUnusedTextures();
    /// Uploads every texture that came from a file again (after the GL context was lost).
    void reloadAllTextures();
    /// Waits for background decoding to finish; the callbacks still come in a later frame.
    void waitForQuit();
    /// Blocks until every background load asked for so far is decoded and queued for the next frame. A host
    /// that runs frames on virtual time calls it before each frame, so that a load takes one frame, not a
    /// wall-clock time that differs from run to run.
    void finishBackgroundLoads();

private:
    struct Entry {
        RefPtr<Texture2D> texture;
        bool fromFile = false;
        bool premultiply = true;
    };
    struct AsyncLoader;

    /// The full path to load for a requested name, with the webp and empty-picture fallbacks applied.
    std::string resolvePicturePath(const std::string& name, bool allowEmptyPicture) const;
    std::string keyFor(const std::string& keyOrPath) const;
    Texture2D* cacheDecoded(Image* image, const std::string& key, bool fromFile, bool premultiply);
    static void deliverAsync(uint64_t id, const std::string& fullPath, const std::shared_ptr<Image::Pixels>& pixels);
    void finishAsync(uint64_t id, const std::string& fullPath, const std::shared_ptr<Image::Pixels>& pixels);

    std::map<std::string, Entry> _textures;
    std::unique_ptr<AsyncLoader> _async;
};

}  // namespace engine
