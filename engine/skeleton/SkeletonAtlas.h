/// The project's atlas format: a small text file that names page images and the regions cut from them.
///
///     tembril-atlas 1
///     # a comment; blank lines are ignored
///     page hero0.png 256 128
///     region head x=0 y=0 w=64 h=60 ox=0 oy=2 ow=64 oh=64
///     region arm x=64 y=0 w=20 h=48 rotate=90
///
/// `page FILE WIDTH HEIGHT` starts a page; FILE is relative to the atlas file's folder and the size is the
/// image's size in pixels. Each `region NAME key=value...` belongs to the page above it. x and y are the
/// region's top-left corner on the page (y grows downwards), w and h its upright size. With `rotate=90` the
/// picture is stored turned 90 degrees clockwise, so it covers h x w pixels of the page. A trimmed picture
/// gives its original size ow x oh and the offset ox, oy of the kept part from the original's left and
/// bottom edges. Names and files are single tokens; every number is a whole number.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::skel {

struct AtlasPage {
    std::string file;  ///< As written in the atlas.
    std::string path;  ///< Resolved against the atlas file's folder.
    int width = 0, height = 0;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
    int offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
};

class SkeletonAtlas {
public:
    /// Reads an atlas from its text; `atlasPath` names it in reports and locates its pages.
    /// Returns null and sets `error` when the text is not a valid atlas.
    static std::shared_ptr<SkeletonAtlas> parse(const std::string& text, const std::string& atlasPath,
                                                std::string& error);
    /// Reads an atlas file; null and `error` set when it is missing or invalid.
    static std::shared_ptr<SkeletonAtlas> load(const std::string& atlasPath, std::string& error);

    const std::vector<AtlasPage>& pages() const { return _pages; }
    const std::vector<AtlasRegion>& regions() const { return _regions; }
    /// The index of a region, or -1.
    int findRegion(const std::string& name) const;

private:
    std::vector<AtlasPage> _pages;
    std::vector<AtlasRegion> _regions;
    std::unordered_map<std::string, int> _regionIndex;
};

}  // namespace engine::skel
