// Textures are cached under the full path of their picture. Background loads read, decode and premultiply on a
// few worker threads; the texture is made on the main thread, where the callback runs in a later frame. A
// prefetch decodes the same way and waits there for the synchronous load that claims it.
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// A name that never stands for a picture: it must not get the empty picture.
constexpr const char* kNullPictureName = "(null).tiff";

TextureCache* g_instance = nullptr;
// Request numbers run on across cache instances, so that a late delivery never meets a newer request.
uint64_t g_nextRequest = 1;

std::string webpVariant(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? name.substr(0, dot) : name) + ".webp";
}

}  // namespace

/// The workers and the callbacks they owe. Pictures are decoded on a few threads at once, and their results are
/// handed to the main thread in the order they were asked for. Callbacks are touched on the main thread only.
/// Prefetched pictures are kept by full path instead, until a synchronous load takes them.
struct TextureCache::AsyncLoader {
    struct Request {
        uint64_t id;
        std::string fullPath;
        // Not held: counts are not touched off the main thread. The director's shutdown joins these workers
        // before the scheduler goes. Null for a prefetch, which nothing delivers.
        Scheduler* scheduler;
        bool premultiply = true;
        uint64_t order = 0;
    };
    struct Pending {
        std::string path;
        LoadCallback callback;
        bool premultiply;
    };
    struct Decoded {
        Request request;
        std::shared_ptr<Image::Pixels> pixels;
    };
    static constexpr unsigned kMostWorkers = 4;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Request> queue;
    bool quit = false;
    int decoding = 0;
    uint64_t nextOrder = 0, nextDelivery = 0;
    std::map<uint64_t, Decoded> waitingForEarlier;
    std::vector<std::thread> workers;
    std::map<uint64_t, Pending> pending;
    // Prefetches asked for and not yet taken, and those of them decoded (null pixels when decoding failed).
    std::set<std::string> prefetching;
    std::map<std::string, std::shared_ptr<Image::Pixels>> prefetched;

    AsyncLoader() {
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
        for (unsigned i = 0; i < count; ++i)
            workers.emplace_back([this] { run(); });
    }
    ~AsyncLoader() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        wake.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    }

    void enqueue(Request request) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (request.scheduler) {
                request.order = nextOrder++;
            } else if (!prefetching.insert(request.fullPath).second) {
                return;
            }
            queue.push_back(std::move(request));
        }
        wake.notify_one();
    }

    /// The prefetched pixels of a picture, waiting for their decoding if need be; nothing when the picture was
    /// not prefetched, and null when it could not be decoded. Either way the prefetch is used up.
    std::optional<std::shared_ptr<Image::Pixels>> takePrefetch(const std::string& fullPath) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!prefetching.count(fullPath)) return std::nullopt;
        idle.wait(lock, [&] { return prefetched.count(fullPath) > 0; });
        std::shared_ptr<Image::Pixels> pixels = std::move(prefetched[fullPath]);
        prefetched.erase(fullPath);
        prefetching.erase(fullPath);
        return pixels;
    }

    void waitUntilIdle() {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [this] { return queue.empty() && decoding == 0; });
    }

    void run() {
        for (;;) {
            Request request;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return quit || !queue.empty(); });
                if (quit) break;
                request = std::move(queue.front());
                queue.pop_front();
                ++decoding;
            }
            auto pixels = std::make_shared<Image::Pixels>();
            std::vector<uint8_t> bytes;
            const bool decoded = !request.fullPath.empty() && resource_files::read(request.fullPath, bytes) &&
                                 Image::decode(bytes.data(), bytes.size(), *pixels);
            if (!decoded) pixels.reset();
            // Done here, a large sheet's premultiplying costs the main thread's frame nothing.
            if (pixels && request.premultiply && pixels->hasAlpha) Image::premultiply(*pixels);
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (request.scheduler) {
                    const uint64_t order = request.order;
                    waitingForEarlier.emplace(order, Decoded{std::move(request), std::move(pixels)});
                    deliverInOrder();
                } else {
                    prefetched[request.fullPath] = std::move(pixels);
                }
                --decoding;
            }
            idle.notify_all();
        }
        Image::endDecodingThread();
    }

    /// Hands over every result whose earlier ones have all gone. Called with the mutex held.
    void deliverInOrder() {
        for (auto next = waitingForEarlier.find(nextDelivery); next != waitingForEarlier.end();
             next = waitingForEarlier.find(nextDelivery)) {
            const uint64_t id = next->second.request.id;
            std::string path = next->second.request.fullPath;
            std::shared_ptr<Image::Pixels> pixels = std::move(next->second.pixels);
            next->second.request.scheduler->performFunctionInMainThread(
                [id, path, pixels] { TextureCache::deliverAsync(id, path, pixels); });
            waitingForEarlier.erase(next);
            ++nextDelivery;
        }
    }
};

namespace {

// The director the caches are registered with; cleared by its shutdown, so it is valid whenever it is set.
Director* g_director = nullptr;

/// Lets the director find the cache, purge the drawing caches, and empty them when it shuts down.
void registerWithDirector(TextureCache* cache) {
    Director* director = Director::getInstance();
    director->setTextureCache(cache);
    if (director == g_director) return;
    g_director = director;
    director->addPurgeHandler([] {
        SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        TextureCache::getInstance()->removeUnusedTextures();
    });
    director->addShutdownHandler([] {
        g_director = nullptr;
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        ProgramCache::destroyInstance();
    });
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_instance) {
        g_instance = new TextureCache();
        registerWithDirector(g_instance);
    }
    return g_instance;
}

void TextureCache::destroyInstance() {
    if (!g_instance) return;
    if (g_director) g_director->setTextureCache(nullptr);
    TextureCache* cache = std::exchange(g_instance, nullptr);
    cache->release();
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    if (!_async) return;
    std::map<uint64_t, AsyncLoader::Pending> owed = std::move(_async->pending);
    _async.reset();
    // Teardown: nothing will deliver these any more, so they hear of the failure now.
    for (auto& [id, pending] : owed) {
        if (pending.callback) pending.callback(nullptr);
    }
}

std::string TextureCache::resolvePicturePath(const std::string& name, bool allowEmptyPicture) const {
    std::string full = resource_files::fullPath(name);
    if (full.empty() && StrataConfig::isPictureReplaceWebp()) full = resource_files::fullPath(webpVariant(name));
    if (!full.empty() || !allowEmptyPicture) return full;
    const std::string empty = StrataConfig::getDefaultEmptyPic();
    if (empty.empty() || name == kNullPictureName) return {};
    full = resource_files::fullPath(empty);
    if (full.empty() && StrataConfig::isPictureReplaceWebp()) full = resource_files::fullPath(webpVariant(empty));
    return full;
}

std::string TextureCache::keyFor(const std::string& keyOrPath) const {
    if (_textures.count(keyOrPath)) return keyOrPath;
    return resource_files::fullPath(keyOrPath);
}

Texture2D* TextureCache::cacheDecoded(Image* image, const std::string& key, bool fromFile, bool premultiply) {
    auto texture = makeRef<Texture2D>();
    if (!texture->initWithImage(image, premultiply)) return nullptr;
    Entry& entry = _textures[key];
    entry.texture = texture;
    entry.fromFile = fromFile;
    entry.premultiply = premultiply;
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path, bool premultiply) {
    if (path.empty()) return nullptr;
    if (auto found = _textures.find(path); found != _textures.end()) return found->second.texture;
    std::string full = resolvePicturePath(path, false);
    if (full.empty()) {
        full = resolvePicturePath(path, true);
        if (path != kNullPictureName && FileUtils::getInstance()->isPopupNotify())
            log("TextureCache: picture %s is missing%s", path.c_str(),
                full.empty() ? "" : "; the empty picture stands in");
        if (full.empty()) return nullptr;
    }
    if (auto found = _textures.find(full); found != _textures.end()) return found->second.texture;
    auto image = makeRef<Image>();
    std::optional<std::shared_ptr<Image::Pixels>> prefetched;
    if (_async) prefetched = _async->takePrefetch(full);
    // Pixels premultiplied for another caller's wish are decoded again; straight ones are premultiplied on upload.
    if (prefetched && *prefetched && (premultiply || !(*prefetched)->premultiplied)) {
        image->initWithPixels(std::move(**prefetched));
    } else if (!image->initWithImageFile(full)) {
        log("TextureCache: cannot decode %s", full.c_str());
        return nullptr;
    }
    return cacheDecoded(image, full, true, premultiply);
}

void TextureCache::prefetchImage(const std::string& path, bool premultiply) {
    const std::string full = resolvePicturePath(path, false);
    if (full.empty() || _textures.count(full)) return;
    if (!_async) _async = std::make_unique<AsyncLoader>();
    _async->enqueue(AsyncLoader::Request{0, full, nullptr, premultiply});
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key, bool premultiply) {
    if (!image || key.empty()) return nullptr;
    if (auto found = _textures.find(key); found != _textures.end()) return found->second.texture;
    return cacheDecoded(image, key, false, premultiply);
}

Texture2D* TextureCache::addImageFromMemory(const uint8_t* data, size_t size, const std::string& key,
                                            bool premultiply) {
    if (key.empty()) return nullptr;
    if (auto found = _textures.find(key); found != _textures.end()) return found->second.texture;
    auto image = makeRef<Image>();
    if (!image->initWithImageData(data, size)) return nullptr;
    return cacheDecoded(image, key, false, premultiply);
}

void TextureCache::addImageAsync(const std::string& path, LoadCallback callback, bool premultiply) {
    if (!_async) _async = std::make_unique<AsyncLoader>();
    const uint64_t id = g_nextRequest++;
    // Only the webp variant applies here; a background load has no empty-picture fallback.
    const std::string full = resolvePicturePath(path, false);
    _async->pending[id] = AsyncLoader::Pending{path, std::move(callback), premultiply};
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (auto found = _textures.find(full); !full.empty() && found != _textures.end()) {
        scheduler->performFunctionInMainThread([id, full] { deliverAsync(id, full, nullptr); });
        return;
    }
    _async->enqueue(AsyncLoader::Request{id, full, scheduler, premultiply});
}

void TextureCache::deliverAsync(uint64_t id, const std::string& fullPath,
                                const std::shared_ptr<Image::Pixels>& pixels) {
    if (!g_instance || !g_instance->_async) return;
    g_instance->finishAsync(id, fullPath, pixels);
}

void TextureCache::finishAsync(uint64_t id, const std::string& fullPath, const std::shared_ptr<Image::Pixels>& pixels) {
    auto found = _async->pending.find(id);
    if (found == _async->pending.end()) return;
    AsyncLoader::Pending pending = std::move(found->second);
    _async->pending.erase(found);
    RefPtr<Texture2D> texture;
    if (auto cached = _textures.find(fullPath); !fullPath.empty() && cached != _textures.end()) {
        texture = cached->second.texture;
    } else if (pixels) {
        auto image = makeRef<Image>();
        image->initWithPixels(std::move(*pixels));
        texture = cacheDecoded(image, fullPath, true, pending.premultiply);
    }
    if (pending.callback) pending.callback(texture);
}

void TextureCache::unbindImageAsync(const std::string& path) {
    if (!_async) return;
    for (auto it = _async->pending.begin(); it != _async->pending.end();) {
        it = it->second.path == path ? _async->pending.erase(it) : std::next(it);
    }
}

void TextureCache::waitForQuit() {
    if (_async) _async->waitUntilIdle();
}

void TextureCache::finishBackgroundLoads() {
    if (_async) _async->waitUntilIdle();
}

Texture2D* TextureCache::getTextureForKey(const std::string& keyOrPath) const {
    auto found = _textures.find(keyFor(keyOrPath));
    return found == _textures.end() ? nullptr : found->second.texture.get();
}

std::string TextureCache::getTextureFilePath(const Texture2D* texture) const {
    for (const auto& [key, entry] : _textures) {
        if (entry.texture.get() == texture) return key;
    }
    return {};
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        it = it->second.texture.get() == texture ? _textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& keyOrPath) {
    _textures.erase(keyFor(keyOrPath));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        it = it->second.texture->getReferenceCount() == 1 ? _textures.erase(it) : std::next(it);
    }
}

void TextureCache::reloadAllTextures() {
    for (auto& [key, entry] : _textures) {
        if (!entry.fromFile) continue;
        auto image = makeRef<Image>();
        if (image->initWithImageFile(key)) {
            entry.texture->releaseGLTexture();
            entry.texture->initWithImage(image, entry.premultiply);
        }
    }
}

}  // namespace engine
