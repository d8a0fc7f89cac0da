/// Typed reads of a particle description and its particle image.
#include "engine/widgets/ParticleDescription.h"

#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Inflater.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine::particles {

// A missing key and a stored zero look the same to the caller; a reader that must tell them apart
// has to search the map itself.
float floatOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0.0f : found->second.asFloat();
}

int intOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second.asInt();
}

std::string textOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

// With the prefix "startColor" this reads "startColorRed" and its three siblings. A channel that
// is absent reads as 0, and that includes alpha.
Color4F colourOf(const ValueMap& map, const std::string& prefix) {
    return {floatOf(map, (prefix + "Red").c_str()), floatOf(map, (prefix + "Green").c_str()),
            floatOf(map, (prefix + "Blue").c_str()), floatOf(map, (prefix + "Alpha").c_str())};
}

// Gives "fx/" for "fx/fire.plist". Only the forward slash separates folders.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The directory must end in its slash, because it is joined as it stands: "art/spark.png" with
// "fx/" becomes "fx/spark.png", and with "" it stays unchanged.
std::string imageNameFor(const std::string& given, const std::string& directory) {
    const size_t slash = given.rfind('/');
    if (slash != std::string::npos) {
        if (!directory.empty() && directory != given.substr(0, slash + 1)) return directory + given.substr(slash + 1);
        return given;
    }
    // An empty name stays empty instead of turning into the bare folder, so readImage can still
    // skip the lookup by name.
    return directory.empty() || given.empty() ? given : directory + given;
}

Image readImage(const ValueMap& description, const std::string& directory, const std::string& plistFile) {
    Image found;
    const std::string name = imageNameFor(textOf(description, "textureFileName"), directory);
    const std::string embedded = textOf(description, "textureImageData");
    if (!name.empty()) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        // The picture is only probed for here: a frame of that name, or the embedded image, may serve instead.
        FileUtils* files = FileUtils::getInstance();
        const bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        Texture2D* texture = TextureCache::getInstance()->addImage(name);
        files->setPopupNotify(notify);
        if (frame) {
            found.frame = frame;
            return found;
        }
        // A missing file "loads" as the fallback picture; an embedded image comes before that fallback.
        const bool onlyFallback = !files->isFileExist(name);
        if (texture && (!onlyFallback || embedded.empty())) {
            found.texture = texture;
            return found;
        }
    }
    // An empty embedded image is no image, not a damaged one.
    if (embedded.empty()) return found;
    Bytes compressed;
    Bytes decoded;
    // The qualified name is needed, since plain Image here means the result struct of this
    // namespace.
    RefPtr<engine::Image> image = makeRef<engine::Image>();
    // The chain stops at the first stage that fails: Base64 text to compressed bytes, those to an
    // encoded picture, and that to pixels.
    found.ok = base64::decode(embedded, compressed) && inflater::inflate(compressed, decoded) &&
               image->initWithImageData(decoded.data(), decoded.size());
    // The description's path in the key keeps embedded images of different descriptions apart,
    // even when they carry the same name or none.
    if (found.ok) found.texture = TextureCache::getInstance()->addImage(image, plistFile + name);
    found.ok = found.ok && found.texture != nullptr;
    return found;
}

}  // namespace engine::particles
