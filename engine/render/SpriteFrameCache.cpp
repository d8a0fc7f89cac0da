// Sheet descriptions are XML property lists: a "frames" dictionary of frame records and a "metadata" dictionary
// with the format number and the texture's file name. Formats 0 to 3 are read; 2 and 3 are what packers write.
#include "engine/render/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Built by the first `getInstance` and reset by `destroyInstance`, after which the next
// `getInstance` starts with a new cache.
SpriteFrameCache* g_instance = nullptr;

/// Reads "{a,b}" or "{{a,b},{c,d}}" into up to four numbers, ignoring braces and spaces.
int parseNumbers(const std::string& text, float* out, int capacity) {
    int count = 0;
    const char* p = text.c_str();
    while (*p && count < capacity) {
        // A digit, sign or point starts a number; strtof reads it whole and scanning resumes
        // behind it, so "{{2,4},{30,50}}" yields 2, 4, 30, 50. Other characters, commas included,
        // are skipped one by one.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            out[count++] = std::strtof(p, &end);
            p = end;
        } else {
            ++p;
        }
    }
    return count;
}

// Numbers missing from the text stay 0, so the empty text of an absent key gives the zero point.
// `parseRect` fills its gaps the same way.
Vec2 parsePoint(const std::string& text) {
    float v[2] = {0, 0};
    parseNumbers(text, v, 2);
    return Vec2(v[0], v[1]);
}

Size parseSize(const std::string& text) {
    const Vec2 p = parsePoint(text);
    return Size(p.x, p.y);
}

Rect parseRect(const std::string& text) {
    float v[4] = {0, 0, 0, 0};
    parseNumbers(text, v, 4);
    return Rect(v[0], v[1], v[2], v[3]);
}

/// A view of one <dict>: values by key.
class PlistDict {
public:
    explicit PlistDict(pugi::xml_node dict) : _dict(dict) {}
    bool valid() const { return bool(_dict); }

    // A property list stores a pair as two siblings, the key element and then its value, so the
    // value is the node after the matching key. An absent key gives an empty node, which reads as
    // empty text, 0 or false in the accessors below.
    pugi::xml_node value(const char* key) const {
        for (pugi::xml_node child = _dict.first_child(); child; child = child.next_sibling()) {
            if (std::string(child.name()) == "key" && std::string(child.text().get()) == key) {
                return child.next_sibling();
            }
        }
        return {};
    }
    std::string text(const char* key) const { return value(key).text().get(); }
    float number(const char* key) const { return value(key).text().as_float(); }
    // A boolean is an element named true or false without content, so the element's name is tested
    // rather than its text.
    bool flag(const char* key) const { return std::string(value(key).name()) == "true"; }
    // A value of another type counts as absent. Lookups on the resulting invalid view find
    // nothing, so calls can be chained without a check in between.
    PlistDict dict(const char* key) const {
        pugi::xml_node node = value(key);
        return PlistDict(std::string(node.name()) == "dict" ? node : pugi::xml_node());
    }
    /// Calls `visit(key, dict)` for every dictionary member.
    template <class Visit>
    void forEachDict(Visit visit) const {
        for (pugi::xml_node child = _dict.first_child(); child; child = child.next_sibling()) {
            if (std::string(child.name()) != "key") continue;
            pugi::xml_node next = child.next_sibling();
            if (std::string(next.name()) == "dict") visit(std::string(child.text().get()), PlistDict(next));
        }
    }

private:
    // Only a handle into the parsed tree: the `pugi::xml_document` it came from must outlive the
    // view.
    pugi::xml_node _dict;
};

// One sheet entry in a form common to all formats, ready for `SpriteFrame::createWithTexture`.
struct FrameRecord {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    // Further names for the same frame; filled by format 3 only.
    std::vector<std::string> aliases;
};

// Expects a format from 0 to 3, which `addFramesFromText` checks beforehand, so the default branch
// means format 3.
FrameRecord readFrame(const PlistDict& frame, int format) {
    FrameRecord record;
    switch (format) {
        case 0:
            record.rect = Rect(frame.number("x"), frame.number("y"), frame.number("width"), frame.number("height"));
            record.offset = Vec2(frame.number("offsetX"), frame.number("offsetY"));
            record.originalSize = Size(frame.number("originalWidth"), frame.number("originalHeight"));
            break;
        case 1:
        case 2:
            record.rect = parseRect(frame.text("frame"));
            // Format 1 shares the keys of format 2 except for rotation, so its frames are always
            // upright.
            record.rotated = format == 2 && frame.flag("rotated");
            record.offset = parsePoint(frame.text("offset"));
            record.originalSize = parseSize(frame.text("sourceSize"));
            break;
        default: {
            const Size size = parseSize(frame.text("spriteSize"));
            // Position and size come from different keys: "{{2,4},{30,50}}" as textureRect with
            // "{30,50}" as spriteSize gives origin (2, 4) and size 30 by 50. The size inside
            // textureRect is ignored.
            record.rect = Rect(parseRect(frame.text("textureRect")).origin, size);
            record.rotated = frame.flag("textureRotated");
            record.offset = parsePoint(frame.text("spriteOffset"));
            record.originalSize = parseSize(frame.text("spriteSourceSize"));
            for (pugi::xml_node alias = frame.value("aliases").first_child(); alias; alias = alias.next_sibling()) {
                record.aliases.emplace_back(alias.text().get());
            }
            break;
        }
    }
    // An untrimmed sheet may leave the original size out.
    if (record.originalSize.width <= 0 || record.originalSize.height <= 0) record.originalSize = record.rect.size;
    return record;
}

/// The root <dict> of a property list text, or an invalid view.
PlistDict rootDict(pugi::xml_document& document, const std::string& text) {
    if (!document.load_buffer(text.data(), text.size())) return PlistDict(pugi::xml_node());
    pugi::xml_node root = document.child("plist").child("dict");
    // Also accepts a text whose outermost element is the dictionary itself.
    if (!root) root = document.child("dict");
    return PlistDict(root);
}

// The empty path that `fullPathOf` gives for a missing file counts as a failed read.
bool readText(const std::string& fullPath, std::string& text) {
    std::vector<uint8_t> bytes;
    if (fullPath.empty() || !resource_files::read(fullPath, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::string withPngExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot counts only behind the last slash: "ui/menu.plist" becomes "ui/menu.png", while
    // "v1.2/menu" has no extension and becomes "v1.2/menu.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

/// The picture of a sheet: the one its metadata names, beside the sheet, else the sheet's name with ".png".
std::string texturePathOf(const std::string& fullPlist, const std::string& text) {
    pugi::xml_document document;
    const PlistDict metadata = rootDict(document, text).dict("metadata");
    std::string textureName = metadata.valid() ? metadata.text("textureFileName") : std::string();
    if (textureName.empty() && metadata.valid()) textureName = metadata.text("realTextureFileName");
    return textureName.empty() ? withPngExtension(fullPlist) : resource_files::folderOf(fullPlist) + textureName;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance) g_instance = new SpriteFrameCache();
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete std::exchange(g_instance, nullptr);
}

std::string SpriteFrameCache::fullPathOf(const std::string& plist) const {
    return resource_files::fullPath(plist);
}

// Walks the frames of a sheet in one of two modes. With `names` null it creates frames on
// `texture` and caches them; otherwise it only collects the frame names, leaves the cache alone
// and needs no texture. False means that there is no frames dictionary or that the format is
// unsupported, and nothing has been changed then.
bool SpriteFrameCache::addFramesFromText(const std::string& text, Texture2D* texture, std::vector<std::string>* names) {
    pugi::xml_document document;
    const PlistDict root = rootDict(document, text);
    const PlistDict frames = root.dict("frames");
    if (!frames.valid()) return false;
    const PlistDict metadata = root.dict("metadata");
    // A sheet without metadata, or without a format number in it, is read as format 0.
    const int format = metadata.valid() ? metadata.value("format").text().as_int() : 0;
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: unsupported sheet format %d", format);
        return false;
    }
    frames.forEachDict([&](const std::string& name, const PlistDict& frame) {
        if (names) {
            names->push_back(name);
            return;
        }
        const FrameRecord record = readFrame(frame, format);
        auto* spriteFrame =
            SpriteFrame::createWithTexture(texture, record.rect, record.rotated, record.offset, record.originalSize);
        // Aliases share the one frame object with the main name, so a change made through either
        // name shows in both. They follow the same rule as names: an existing frame stays unless
        // it is a fallback.
        for (const std::string& key : record.aliases) {
            Slot& alias = _frames[key];
            if (!alias.frame || alias.fallback) alias = Slot{spriteFrame, false};
        }
        Slot& slot = _frames[name];
        // A name already cached keeps its frame unless that frame was only a stand-in.
        if (!slot.frame || slot.fallback) slot = Slot{spriteFrame, false};
    });
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string full = fullPathOf(plist);
    // Sheets are tracked by full path, so two names that resolve to the same file count as one
    // sheet.
    if (_loadedSheets.count(full)) return true;
    std::string text;
    if (!readText(full, text)) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePathOf(full, text));
    if (!texture) return false;
    if (!addFramesFromText(text, texture, nullptr)) return false;
    // Recorded only after everything succeeded, so a failed load can be tried again.
    _loadedSheets.insert(full);
    return true;
}

// Reads the sheet just to learn its picture and hands that to the texture cache. No frames are
// added and the sheet is not marked as loaded, so `addSpriteFramesWithFile` must still follow.
void SpriteFrameCache::prefetchSpriteFramesWithFile(const std::string& plist) {
    const std::string full = fullPathOf(plist);
    std::string text;
    if (_loadedSheets.count(full) || !readText(full, text)) return;
    TextureCache::getInstance()->prefetchImage(texturePathOf(full, text));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFileName);
    return texture && addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    const std::string full = fullPathOf(plist);
    // For a sheet already loaded the given texture is not used; its frames keep the one they have.
    if (_loadedSheets.count(full)) return true;
    std::string text;
    if (!texture || !readText(full, text) || !addFramesFromText(text, texture, nullptr)) return false;
    _loadedSheets.insert(full);
    return true;
}

// With no path to record, the text is parsed again on each call; names already cached keep their
// frames, fallbacks aside.
bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistText, Texture2D* texture) {
    return texture && addFramesFromText(plistText, texture, nullptr);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedSheets.count(fullPathOf(plist)) > 0;
}

// Unlike loading a sheet, this replaces whatever frame the name had.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = Slot{frame, false};
}

// The mark lets a sheet loaded later put its own frame under this name.
void SpriteFrameCache::addFallbackSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = Slot{frame, true};
}

bool SpriteFrameCache::isFallbackSpriteFrame(const std::string& name) const {
    auto found = _frames.find(name);
    return found != _frames.end() && found->second.fallback;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : found->second.frame.get();
}

std::string SpriteFrameCache::getSpriteFrameName(const SpriteFrame* frame) const {
    // Compares pointers across the whole cache, so the cost grows with its size. A frame cached
    // under several names gives whichever comes first in the container's order.
    for (const auto& [name, slot] : _frames) {
        if (frame && slot.frame.get() == frame) return name;
    }
    return {};
}

// Looks in the cache first, fallbacks included. On a miss, and only if the configuration allows
// it, the name is taken as a picture file and the whole picture becomes the frame.
SpriteFrame* SpriteFrameCache::findOrLoadSpriteFrame(const std::string& name) {
    if (name.empty()) return nullptr;
    if (SpriteFrame* frame = getSpriteFrameByName(name)) return frame;
    if (!StrataConfig::getAutoAddSingleImage2Cache()) return nullptr;
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) return nullptr;
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
    // Cached as a fallback, so the next lookup finds it at once and a sheet with a frame of this
    // name can still replace it.
    addFallbackSpriteFrame(frame, name);
    return frame;
}

// The names of a sheet's frames are not stored, so the file is read again to learn them. If it
// can't be read, nothing is removed and the sheet stays marked as loaded.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string full = fullPathOf(plist);
    std::string text;
    if (!readText(full, text)) return;
    removeSpriteFramesFromFileContent(text);
    _loadedSheets.erase(full);
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistText) {
    std::vector<std::string> names;
    // Passing `names` selects the collecting mode, which is why a null texture is fine here.
    if (!addFramesFromText(plistText, nullptr, &names)) return;
    for (const std::string& name : names)
        _frames.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 means that the cache holds the sole reference. A frame cached under two
        // names has at least two and therefore stays.
        it = it->second.frame->getReferenceCount() == 1 ? _frames.erase(it) : std::next(it);
    }
    // Any sheet may have lost frames, so all marks go. Loading a sheet again then restores its
    // missing frames and leaves the surviving ones as they are.
    _loadedSheets.clear();
}

// Drops the cache's references only; a frame that is still retained elsewhere lives on. The marks
// must go too, or a later load would return true without adding frames.
void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _loadedSheets.clear();
}

}  // namespace engine
