/// The scene-file reader: turns one ".kelream" file (one KelreamInfo::KelFile message) into a tree of nodes and
/// one timeline per file. It finds the file's bytes (read once per full path and parsed once for the run),
/// checks the format version, builds the sequences on a fresh timeline, builds the node tree through the
/// loaders of a node-loader library, embeds sub-files through child readers, hangs each file's timeline on
/// that file's root and starts the file's autoplay sequence.
///
/// Scene files may come from a download, so the reader takes hostile bytes: any file gives null or a partial
/// tree and a log line. A string index outside the string table reads as "".
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"
#include "engine/io/Bytes.h"

namespace KelreamInfo {
class CallbackKeyframe;
class KelFile;
class Keyframe;
class Node;
class Sequences;
class SoundKeyframe;
}  // namespace KelreamInfo

namespace engine {
class Node;
class Scene;
class SpriteFrame;
}  // namespace engine

namespace kelream {

class KELAnimationManager;
class KELFile;
class KELKeyframe;
class KELMemberVariableAssigner;
class KELSelectorResolver;
class KELSequence;
class NodeLoader;
class NodeLoaderLibrary;
class NodeLoaderListener;

/// The root of every file read in one top-level load, with that file's timeline (held by the map).
using AnimationManagerMap = std::vector<std::pair<engine::RefPtr<engine::Node>, engine::RefPtr<KELAnimationManager>>>;

/// While files are read, a file's root carries this as its user object: the names of the extra properties its
/// own file sets on it, which an including file may override.
class ExtraPropertyNames : public engine::Ref {
public:
    static ExtraPropertyNames* fromNode(engine::Node* node);
    bool contains(const std::string& name) const;
    void add(const std::string& name);

private:
    std::vector<std::string> _names;
};

class KELReader : public engine::Ref {
public:
    static constexpr int kFormatVersion = 2;
    static constexpr const char* kExtension = ".kelream";

    /// Property type numbers of the file format.
    enum class PropertyType : int {
        Position = 0,
        Size = 1,
        Point = 2,
        PointLock = 3,
        ScaleLock = 4,
        Degrees = 5,
        Integer = 6,
        Float = 7,
        FloatVar = 8,
        Check = 9,
        SpriteFrame = 10,
        Texture = 11,
        Byte = 12,
        Color3 = 13,
        Color4FVar = 14,
        Flip = 15,
        BlendFunc = 16,
        FntFile = 17,
        Text = 18,
        FontTTF = 19,
        IntegerLabeled = 20,
        Block = 21,
        Animation = 22,
        KELFile = 23,
        String = 24,
        BlockControl = 25,
        FloatScale = 26,
        FloatXY = 27,
        SkelFrame = 28,
        SkelData = 29,
        SkelAtlas = 30,
    };
    static constexpr int kPropertyTypeCount = 31;
    /// Scale types of a "scale" base value; the loaders always record 0.
    enum class ScaleType : int { Absolute = 0, MultiplyResolution = 1 };
    /// Who receives a named member, a selector or a callback.
    enum class TargetType : int { None = 0, DocumentRoot = 1, Owner = 2, CustomEvent = 3 };

    /// `library` must be present; the other three may be null and are not held.
    KELReader(NodeLoaderLibrary* library, KELMemberVariableAssigner* assigner, KELSelectorResolver* resolver,
              NodeLoaderListener* listener);
    KELReader();
    /// The child reader of a sub-file: shares the parent's library, assigner, resolver, listener and root path,
    /// starts with a copy of its loaded sprite sheets and the chain of files being read.
    explicit KELReader(KELReader* parent);
    ~KELReader() override;
    /// Gives the reader a fresh timeline laid out in the window.
    bool init();

    // Loading.
    engine::Node* readNodeGraphFromFile(const char* fileName, engine::Ref* owner, const engine::Size& containerSize);
    engine::Node* readNodeGraphFromFile(const char* fileName, engine::Ref* owner);
    engine::Node* readNodeGraphFromFile(const char* fileName);
    engine::Node* readNodeGraphFromData(std::shared_ptr<const engine::Bytes> bytes, engine::Ref* owner,
                                        const engine::Size& containerSize);
    engine::Scene* createSceneWithNodeGraphFromFile(const char* fileName, engine::Ref* owner,
                                                    const engine::Size& containerSize);
    engine::Scene* createSceneWithNodeGraphFromFile(const char* fileName, engine::Ref* owner);
    engine::Scene* createSceneWithNodeGraphFromFile(const char* fileName);
    /// Parses the file (once per cached file) and builds everything; with `cleanUp` the user objects of the
    /// tree are cleared afterwards. Returns the root or null.
    engine::Node* readFileWithCleanUp(bool cleanUp, const std::shared_ptr<AnimationManagerMap>& map);
    bool readHeader();
    bool readSequences();
    bool readCallbackKeyframesForSeq(KELSequence* sequence, const KelreamInfo::Sequences& record);
    bool readSoundKeyframesForSeq(KELSequence* sequence, const KelreamInfo::Sequences& record);
    /// Entry `index` of the file's string table; "" for an index outside it or outside a read.
    const std::string& readCachedString(int index) const;
    /// Clears the user object of `node` and of every node below it.
    static void cleanUpNodeGraph(engine::Node* node);

    // Node graph.
    /// Builds one record and its children; null when its keyword has no loader or the loader makes no node.
    engine::Node* readNodeGraph(engine::Node* parent, const KelreamInfo::Node& record);
    /// Builds the current file's root record.
    engine::Node* readNodeGraph();
    engine::RefPtr<KELKeyframe> readKeyframe(int propertyType, const KelreamInfo::Keyframe& record);
    /// A sprite frame for (sheet, frame) as scene files name it, with the fallback picture; or null.
    engine::SpriteFrame* resolveSpriteFrame(const std::string& sheetName, const std::string& frameName);

    // Sub-files.
    /// Reads the file named by string `stringIndex` as a sub-file laid out in `parent` (null: the reader's own
    /// container) and returns its root, or null. A file already being read in this chain fails like a missing one.
    engine::Node* readSubFile(int stringIndex, engine::Node* parent);
    /// Where an extra property of `node` named `name` goes: the node to apply it to and whether to apply it
    /// (false: parse only). Records the names a file's root exposes.
    std::pair<engine::Node*, bool> extraPropertyTarget(engine::Node* node, const std::string& name);

    // Byte cache, process-wide: each file's bytes and its parsed message, kept for the run.
    struct CachedFile;
    /// The bytes of a file by full path, read from storage on the first request of the path.
    static std::shared_ptr<const engine::Bytes> getBytesFromKELFileByName(const std::string& fullPath);
    static void releaseAllKELFileCache();

    // Accessors.
    KELAnimationManager* getAnimationManager() const { return _animationManager.get(); }
    void setAnimationManager(KELAnimationManager* manager);
    std::shared_ptr<AnimationManagerMap> getAnimationManagers() const { return _animationManagers; }
    void setAnimationManagers(std::shared_ptr<AnimationManagerMap> map) { _animationManagers = std::move(map); }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return _nodeLoaderLibrary.get(); }
    KELMemberVariableAssigner* getKELMemberVariableAssigner() const { return _memberVariableAssigner; }
    KELSelectorResolver* getKELSelectorResolver() const { return _selectorResolver; }
    NodeLoaderListener* getNodeLoaderListener() const { return _nodeLoaderListener; }
    /// Names animated on the node being read; null outside a node record.
    const std::set<std::string>* getAnimatedProperties() const { return _animatedPropertyNames.get(); }
    /// The set itself, so that callers add to it.
    std::set<std::string>& getLoadedSpriteSheet() { return _loadedSpriteSheets; }
    engine::Ref* getOwner() const { return _owner.get(); }
    void setOwner(engine::Ref* owner) { _owner = owner; }
    const std::string& getKELRootPath() const { return _kelRootPath; }
    void setKELRootPath(const std::string& path) { _kelRootPath = path; }
    static float getResolutionScale();
    static void setResolutionScale(float scale);
    bool isJSControlled() const { return false; }

    // Path operations.
    static bool endsWith(const std::string& text, const std::string& suffix);
    static std::string deletePathExtension(const std::string& path);
    static std::string lastPathComponent(const std::string& path);
    static std::string toLowerCase(const std::string& text);

    // The engine's older compact encoding: bit and byte primitives over the file's bytes. Past the end of the
    // data they give zero or empty.
    uint8_t readByte();
    bool readBool();
    bool getBit();
    void alignBits();
    int readInt(bool isSigned);
    float readFloat();
    std::string readUTF8();
    bool readStringCache();
    const std::vector<std::string>& getStringList() const { return _stringList; }

    // Script-control bookkeeping; it stays empty because script control is never on.
    void addOwnerCallbackName(const std::string& name) { _ownerCallbackNames.push_back(name); }
    void addOwnerCallbackNode(engine::Node* node);
    void addOwnerCallbackControlEvents(int events) { _ownerCallbackControlEvents.push_back(events); }
    void addOwnerOutletName(const std::string& name) { _ownerOutletNames.push_back(name); }
    void addOwnerOutletNode(engine::Node* node);
    engine::ValueVector getOwnerCallbackNames() const;
    engine::ValueVector getOwnerOutletNames() const;
    const std::vector<engine::RefPtr<engine::Node>>& getOwnerCallbackNodes() const { return _ownerCallbackNodes; }
    const std::vector<int>& getOwnerCallbackControlEvents() const { return _ownerCallbackControlEvents; }
    const std::vector<engine::RefPtr<engine::Node>>& getOwnerOutletNodes() const { return _ownerOutletNodes; }
    const std::vector<engine::RefPtr<engine::Node>>& getNodesWithAnimationManagers() const {
        return _nodesWithAnimationManagers;
    }
    const std::vector<engine::RefPtr<KELAnimationManager>>& getAnimationManagersForNodes() const {
        return _animationManagersForNodes;
    }
    void addDocumentCallbackNode(engine::Node* node);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackControlEvents(int events);

protected:
    // What a variant of the reader changes (the reader of ".stbi" layouts).
    /// The extension that every file name gets.
    virtual const char* fileExtension() const { return kExtension; }
    /// The file to read for a load by name: from the byte cache by full path.
    virtual std::shared_ptr<CachedFile> fileForLoad(const std::string& fileName, const std::string& fullPath);
    /// Cascading for a node just built (before it is added to `parent`); every node cascades its opacity.
    virtual void cascadeNode(engine::Node* node, engine::Node* parent, NodeLoader* loader);
    /// A file root, after the whole load, just before it receives its timeline.
    virtual void prepareTimelineOwner(engine::Node* root, KELAnimationManager* timeline) {
        (void)root;
        (void)timeline;
    }
    /// The reader of a sub-file.
    virtual engine::RefPtr<KELReader> makeChildReader();
    /// Records on `timeline` the name of the file it belongs to, for the top file and every sub-file.
    virtual void nameTimeline(KELAnimationManager* timeline, const std::string& fileName);

private:
    static const std::string& emptyMemberName();
    void readAnimatedProperties(engine::Node* node, const KelreamInfo::Node& record);
    void assignMember(engine::Node* node, int assignType, const std::string& memberName, const std::string& keyword);
    void assignCustomProperties(engine::Node* node, NodeLoader* loader);
    engine::RefPtr<engine::Node> swapInSubFileRoot(KELFile* placeholder);
    bool isInReadChain(const std::string& fullPath) const;
    engine::Node* readNodeGraphFromPath(const std::string& fileName, const std::string& fullPath, engine::Ref* owner,
                                        const engine::Size& containerSize);
    std::shared_ptr<const KelreamInfo::KelFile> parseFileData();
    static std::shared_ptr<CachedFile> cachedFile(const std::string& fullPath);

    std::shared_ptr<const engine::Bytes> _fileData;
    std::shared_ptr<const KelreamInfo::KelFile> _fileMessage;
    int _currentByte = -1;
    int _currentBit = -1;
    std::vector<std::string> _stringList;
    std::set<std::string> _loadedSpriteSheets;
    engine::RefPtr<engine::Ref> _owner;
    engine::RefPtr<KELAnimationManager> _animationManager;
    std::shared_ptr<AnimationManagerMap> _animationManagers;
    std::unique_ptr<std::set<std::string>> _animatedPropertyNames;
    engine::RefPtr<NodeLoaderLibrary> _nodeLoaderLibrary;
    NodeLoaderListener* _nodeLoaderListener = nullptr;
    KELMemberVariableAssigner* _memberVariableAssigner = nullptr;
    KELSelectorResolver* _selectorResolver = nullptr;
    std::vector<std::string> _ownerOutletNames;
    std::vector<engine::RefPtr<engine::Node>> _ownerOutletNodes;
    std::vector<engine::RefPtr<engine::Node>> _nodesWithAnimationManagers;
    std::vector<engine::RefPtr<KELAnimationManager>> _animationManagersForNodes;
    std::vector<std::string> _ownerCallbackNames;
    std::vector<engine::RefPtr<engine::Node>> _ownerCallbackNodes;
    std::vector<int> _ownerCallbackControlEvents;
    std::string _kelRootPath;
    // Full paths of the files being read from the top-level file down to this reader's, to refuse a file that
    // includes itself.
    std::vector<std::string> _readChain;
    // The cache entry of the file read by name, so that its message is parsed once for the run.
    std::shared_ptr<CachedFile> _cachedFile;
};

}  // namespace kelream
