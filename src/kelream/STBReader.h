/// The reader of ".stbi" layouts, which the house-ad and privacy layers use. The files carry the same message as
/// ".kelream" files; this variant differs in four things: the extension, a library of its own (the built-in
/// node types plus what the layers register for it), a byte cache by file name from which the three house-ad
/// layouts are exempt (each item's folder holds its own, found along the search paths at every load), and
/// cascading that follows the engine's switches.
#pragma once

#include "kelream/KELReader.h"

namespace kelream {

class STBReader : public KELReader {
public:
    static constexpr const char* kExtension = ".stbi";

    using KELReader::KELReader;
    explicit STBReader(KELReader* parent) : KELReader(parent) {}

    /// The library of the older layouts, made with the built-in node types and the older zooming button on first
    /// use; it lives to the end of the process.
    static NodeLoaderLibrary* sharedNodeLoaderLibrary();
    /// Whether a layout is read from storage at every load rather than from the byte cache.
    static bool isReadEveryTime(const std::string& fileName);
    /// Empties the cache of layout bytes.
    static void releaseAllLayoutCache();

protected:
    const char* fileExtension() const override { return kExtension; }
    std::shared_ptr<CachedFile> fileForLoad(const std::string& fileName, const std::string& fullPath) override;
    void cascadeNode(engine::Node* node, engine::Node* parent, NodeLoader* loader) override;
    void prepareTimelineOwner(engine::Node* root, KELAnimationManager* timeline) override;
    engine::RefPtr<KELReader> makeChildReader() override;
    void nameTimeline(KELAnimationManager* timeline, const std::string& fileName) override;
};

}  // namespace kelream
