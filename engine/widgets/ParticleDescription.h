/// What readers of particle descriptions share: typed reads of the property-list dictionary, where the particle
/// image lies, and the image itself, by sprite frame, file or embedded compressed Base64.
#pragma once

#include <string>

#include "engine/core/Types.h"
#include "engine/core/Value.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Texture2D;

namespace particles {

/// The value under the key, or 0 (or "") when the description has none.
float floatOf(const ValueMap& map, const char* key);
int intOf(const ValueMap& map, const char* key);
std::string textOf(const ValueMap& map, const char* key);
/// The colour of the four keys "<prefix>Red", "<prefix>Green", "<prefix>Blue" and "<prefix>Alpha".
Color4F colourOf(const ValueMap& map, const std::string& prefix);

/// The folder part of a path, with its slash; "" for a bare name.
std::string folderOf(const std::string& path);
/// The image's name as the description gives it, moved beside the description when that lies elsewhere.
std::string imageNameFor(const std::string& given, const std::string& directory);

/// The particle image of a description: a sprite frame, else a texture, else none; `ok` is false when an
/// embedded image is damaged.
struct Image {
    SpriteFrame* frame = nullptr;
    Texture2D* texture = nullptr;
    bool ok = true;
};
/// Finds the image that "textureFileName" names beside the description, or decodes "textureImageData"; an
/// embedded image is cached under `plistFile` followed by the name.
Image readImage(const ValueMap& description, const std::string& directory, const std::string& plistFile);

/// Gives a particle system the image: the frame's part of its texture, or the whole texture, or nothing; false
/// when the image was damaged.
template <class System>
bool applyImage(System& system, const Image& image) {
    if (image.frame) {
        system.setTextureWithRect(image.frame->getTexture(), image.frame->getRect(), image.frame->isRotated(),
                                  image.frame->getOffset(), image.frame->getOriginalSize());
    } else if (image.texture) {
        system.setTexture(image.texture);
    }
    return image.ok;
}

}  // namespace particles
}  // namespace engine
