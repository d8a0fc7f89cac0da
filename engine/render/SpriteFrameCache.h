/// Sprite frames by name, loaded from sheet descriptions: XML property lists with a "frames" dictionary
/// (formats 2 and 3) and a "metadata" dictionary naming the texture. A frame already cached keeps its place when
/// a sheet loads the same name again, unless it was only a stand-in made from a single picture; a sheet's
/// frames can be removed again by the sheet.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    /// Loads a sheet file; its texture is the one the metadata names (beside the sheet), else the sheet's name
    /// with ".png". A sheet already loaded is not read again. False when the file or its texture is missing.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    /// Loads frames from a sheet's text, all on the given texture.
    bool addSpriteFramesWithFileContent(const std::string& plistText, Texture2D* texture);
    /// Starts decoding the texture of a sheet in the background (`TextureCache::prefetchImage`), so that a later
    /// `addSpriteFramesWithFile(plist)` finds it decoded or waits for it rather than decoding it itself.
    void prefetchSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    /// Caches one frame under a name, replacing any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Caches a stand-in frame (a single picture, or the empty picture) that a sheet loaded later replaces.
    void addFallbackSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isFallbackSpriteFrame(const std::string& name) const;
    /// The frame of a name, or null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// The frame of a name; when missing and the engine's switch allows it, a picture of that name is loaded
    /// and cached as a stand-in frame. Null when neither gives one.
    SpriteFrame* findOrLoadSpriteFrame(const std::string& name);
    size_t getSpriteFrameCount() const { return _frames.size(); }
    /// The name a frame is cached under (the first in name order), or empty; for scene dumps.
    std::string getSpriteFrameName(const SpriteFrame* frame) const;

    /// Removes the frames that the sheet file lists (also those loaded from another sheet of the same names).
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Removes the frames that a sheet text lists.
    void removeSpriteFramesFromFileContent(const std::string& plistText);
    /// Drops frames that nothing but this cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    struct Slot {
        RefPtr<SpriteFrame> frame;
        bool fallback = false;
    };

    bool addFramesFromText(const std::string& text, Texture2D* texture, std::vector<std::string>* names);
    std::string fullPathOf(const std::string& plist) const;

    std::map<std::string, Slot> _frames;
    std::set<std::string> _loadedSheets;
};

}  // namespace engine
