// The scene-file reader: construction, loading by name or from bytes, the byte and message cache, the version
// check, the sequences with their callback and sound channels, the string table and the path operations.
#include "kelream/KELReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "kelream/KELReaderCache.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace kelream {

namespace {

// One scale shared by all readers.
float gResolutionScale = 1.0f;

// Declared early and defined beside the byte cache further down; both unnamed namespaces are the
// same one within this file.
std::unordered_map<std::string, std::shared_ptr<KELReader::CachedFile>>& fileCache();

// A lasting object, so that readCachedString can return a reference even when it has no string to
// give.
const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

const std::shared_ptr<const engine::Bytes>& emptyBytes() {
    static const auto empty = std::make_shared<const engine::Bytes>();
    return empty;
}

/// The message of a whole file, or null when the bytes are none.
std::shared_ptr<const KelreamInfo::KelFile> parseMessage(const engine::Bytes& bytes) {
    // The parser takes its length as an int, so larger buffers are turned away before the cast
    // could change their size.
    auto message = std::make_shared<KelreamInfo::KelFile>();
    if (bytes.size() > static_cast<size_t>(INT_MAX) ||
        !message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        return nullptr;
    return message;
}

engine::Size windowSize() {
    return engine::Director::getInstance()->getWinSize();
}

}  // namespace

// ---- Extra-property name lists ----

ExtraPropertyNames* ExtraPropertyNames::fromNode(engine::Node* node) {
    // Gives null for a null node and also when the user object is of another type. The slot is
    // shared: cleanUpNodeGraph empties it after reading, and readNodeGraphFromData then stores
    // timelines in it.
    return node ? dynamic_cast<ExtraPropertyNames*>(node->getUserObject()) : nullptr;
}

bool ExtraPropertyNames::contains(const std::string& name) const {
    return std::find(_names.begin(), _names.end(), name) != _names.end();
}

// Duplicates are kept; they make no difference to contains.
void ExtraPropertyNames::add(const std::string& name) {
    _names.push_back(name);
}

// ---- Construction ----

KELReader::KELReader(NodeLoaderLibrary* library, KELMemberVariableAssigner* assigner, KELSelectorResolver* resolver,
                     NodeLoaderListener* listener)
    : _nodeLoaderLibrary(library),
      _nodeLoaderListener(listener),
      _memberVariableAssigner(assigner),
      _selectorResolver(resolver) {
    init();
}

KELReader::KELReader() {
    init();
}

// A reader made from a parent starts with the parent's sprite sheets, loaders, listener,
// resolvers, root path and read chain. The owner, the bytes and the cached file are not taken
// over, and init gives it a timeline of its own.
KELReader::KELReader(KELReader* parent)
    : _loadedSpriteSheets(parent->_loadedSpriteSheets),
      _nodeLoaderLibrary(parent->_nodeLoaderLibrary),
      _nodeLoaderListener(parent->_nodeLoaderListener),
      _memberVariableAssigner(parent->_memberVariableAssigner),
      _selectorResolver(parent->_selectorResolver),
      _kelRootPath(parent->_kelRootPath),
      _readChain(parent->_readChain) {
    init();
}

KELReader::~KELReader() = default;

bool KELReader::init() {
    // The timeline must exist before any loading, since the load methods use it without a check.
    // Its container starts at the window size and is replaced by the size given to each load.
    _animationManager = KELAnimationManager::create();
    _animationManager->setRootContainerSize(windowSize());
    return true;
}

void KELReader::setAnimationManager(KELAnimationManager* manager) {
    _animationManager = manager;
}

float KELReader::getResolutionScale() {
    return gResolutionScale;
}

void KELReader::setResolutionScale(float scale) {
    gResolutionScale = scale;
}

// ---- Loading ----

void KELReader::nameTimeline(KELAnimationManager* timeline, const std::string& fileName) {
    timeline->setKELFileName(fileName);
}

engine::Node* KELReader::readNodeGraphFromFile(const char* fileName, engine::Ref* owner,
                                               const engine::Size& containerSize) {
    // A null or empty name ends here, before the timeline is renamed.
    if (!fileName || !*fileName) return nullptr;
    std::string name = fileName;
    // The extension is added only when missing, so a name works with or without it. The comparison
    // is case-sensitive.
    if (!endsWith(name, fileExtension())) name += fileExtension();
    nameTimeline(_animationManager.get(), name);
    return readNodeGraphFromPath(name, engine::FileUtils::getInstance()->fullPathForFilename(name), owner,
                                 containerSize);
}

engine::Node* KELReader::readNodeGraphFromFile(const char* fileName, engine::Ref* owner) {
    return readNodeGraphFromFile(fileName, owner, windowSize());
}

engine::Node* KELReader::readNodeGraphFromFile(const char* fileName) {
    return readNodeGraphFromFile(fileName, nullptr);
}

// The name is ignored here; the full path alone selects the cache entry.
std::shared_ptr<KELReader::CachedFile> KELReader::fileForLoad(const std::string&, const std::string& fullPath) {
    return cachedFile(fullPath);
}

engine::Node* KELReader::readNodeGraphFromPath(const std::string& fileName, const std::string& fullPath,
                                               engine::Ref* owner, const engine::Size& containerSize) {
    // This shared pointer keeps the entry alive for the whole load, even if the cache is released
    // meanwhile.
    std::shared_ptr<CachedFile> entry = fileForLoad(fileName, fullPath);
    // A load by path starts a new chain holding just this file; it is emptied again once the load
    // is over.
    _readChain.assign(1, fullPath);
    _cachedFile = entry;
    engine::Node* root = readNodeGraphFromData(entry->bytes, owner, containerSize);
    // Dropped after the load so that parseFileData does not consult this entry when bytes are
    // later passed in directly.
    _cachedFile.reset();
    _readChain.clear();
    return root;
}

engine::Node* KELReader::readNodeGraphFromData(std::shared_ptr<const engine::Bytes> bytes, engine::Ref* owner,
                                               const engine::Size& containerSize) {
    // Null bytes become the shared empty buffer, so the parser always has an object to
    // dereference.
    _fileData = bytes ? std::shared_ptr<const engine::Bytes>(std::move(bytes)) : emptyBytes();
    _currentByte = 0;
    _currentBit = 0;
    _owner = owner;
    // Size and owner are set before reading, so they are in place while the nodes and sequences
    // are built.
    _animationManager->setRootContainerSize(containerSize);
    _animationManager->setOwner(owner);

    auto map = std::make_shared<AnimationManagerMap>();
    // Clean-up happens inside this call and clears every node's user object. The loop below must
    // therefore come after it, or the timelines it attaches would be wiped.
    engine::RefPtr<engine::Node> root = readFileWithCleanUp(true, map);
    if (!root) return nullptr;
    for (auto& [node, manager] : *map) {
        prepareTimelineOwner(node, manager.get());
        node->setUserObject(manager.get());
    }
    // The timeline may be replaced while it plays (a callback can reload the scene); keep it for the call.
    engine::RefPtr<KELAnimationManager> manager = _animationManager;
    // The autoplay sequence starts last, when all timelines are attached, and with a tween
    // duration of 0.
    if (manager->getAutoPlaySequenceId() != KELSequence::kNoSequence)
        manager->runAnimationsForSequenceIdTweenDuration(manager->getAutoPlaySequenceId(), 0, {});
    return root.get();
}

engine::Scene* KELReader::createSceneWithNodeGraphFromFile(const char* fileName, engine::Ref* owner,
                                                           const engine::Size& containerSize) {
    engine::Scene* scene = engine::Scene::create();
    // The scene is returned even if the file cannot be read; it then simply has no child.
    if (engine::Node* root = readNodeGraphFromFile(fileName, owner, containerSize)) scene->addChild(root);
    return scene;
}

engine::Scene* KELReader::createSceneWithNodeGraphFromFile(const char* fileName, engine::Ref* owner) {
    return createSceneWithNodeGraphFromFile(fileName, owner, windowSize());
}

engine::Scene* KELReader::createSceneWithNodeGraphFromFile(const char* fileName) {
    return createSceneWithNodeGraphFromFile(fileName, nullptr);
}

std::shared_ptr<const KelreamInfo::KelFile> KELReader::parseFileData() {
    // The cached message is used only if the current bytes are the very buffer of the cached
    // entry; this compares pointers, not contents. Any other bytes are parsed anew and the result
    // is not remembered.
    if (!_cachedFile || _cachedFile->bytes != _fileData) return parseMessage(*_fileData);
    if (!_cachedFile->parsed) {
        _cachedFile->message = parseMessage(*_fileData);
        // The flag is separate from the message so that a failed parse is remembered too: the
        // message stays null and the same bytes are not parsed again.
        _cachedFile->parsed = true;
    }
    return _cachedFile->message;
}

engine::Node* KELReader::readFileWithCleanUp(bool cleanUp, const std::shared_ptr<AnimationManagerMap>& map) {
    if (!_fileData) _fileData = emptyBytes();
    _fileMessage = parseFileData();
    // The order matters: the header and the sequences are read from the message, and the version
    // is checked before anything in the file is trusted. A failure at any step drops the message
    // and gives null.
    if (!_fileMessage || !readHeader() || !readSequences()) {
        _fileMessage.reset();
        return nullptr;
    }
    // A caller without a map gets a fresh one, so the entries below always have somewhere to go.
    setAnimationManagers(map ? map : std::make_shared<AnimationManagerMap>());

    engine::RefPtr<engine::Node> root = readNodeGraph(nullptr, _fileMessage->root());
    if (!root) {
        _fileMessage.reset();
        return nullptr;
    }
    auto& entries = *_animationManagers;
    // Any entry the root gained while the graph was read is removed first, so the root ends up
    // exactly once in the map, paired with this reader's timeline and placed last.
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == root; }),
        entries.end());
    entries.emplace_back(root, _animationManager);

    if (cleanUp) cleanUpNodeGraph(root);
    // Only this reader's reference goes; a message held by the cache entry stays there for the
    // next load. From here on readCachedString gives the empty string.
    _fileMessage.reset();
    return root.get();
}

bool KELReader::readHeader() {
    const int version = _fileMessage->version();
    // The version must match exactly; older and newer files are both refused.
    if (version == kFormatVersion) return true;
    engine::log("WARNING! Incompatible stbi file version (file: %d reader: %d)", version, kFormatVersion);
    return false;
}

bool KELReader::readSequences() {
    // Taken by reference, so each finished sequence is appended directly to the timeline's list,
    // behind any already there.
    auto& sequences = _animationManager->getSequences();
    for (const KelreamInfo::Sequences& record : _fileMessage->sequences()) {
        auto sequence = engine::makeRef<KELSequence>();
        sequence->setDuration(record.duration());
        sequence->setName(readCachedString(record.name()));
        sequence->setSequenceId(record.sequenceid());
        sequence->setChainedSequenceId(record.chainedsequenceid());
        if (!readCallbackKeyframesForSeq(sequence, record) || !readSoundKeyframesForSeq(sequence, record)) return false;
        sequences.push_back(sequence);
    }
    // This only records the id; readNodeGraphFromData starts the sequence once the whole graph is
    // built.
    _animationManager->setAutoPlaySequenceId(_fileMessage->autoplaysequenceid());
    return true;
}

bool KELReader::readCallbackKeyframesForSeq(KELSequence* sequence, const KelreamInfo::Sequences& record) {
    // Without callback keyframes no channel is set on the sequence, and that counts as success.
    if (record.callbackkeyframes().empty()) return true;
    auto channel = engine::makeRef<KELSequenceProperty>();
    for (const KelreamInfo::CallbackKeyframe& callback : record.callbackkeyframes()) {
        auto keyframe = engine::makeRef<KELKeyframe>();
        keyframe->setTime(callback.time());
        // Each value is a list of two, the callback's name at index 0 and its target type at index
        // 1, so readers of the channel depend on this order.
        keyframe->setValue(engine::Value(engine::ValueVector{engine::Value(readCachedString(callback.callbackname())),
                                                             engine::Value(callback.targettype())}));
        channel->getKeyframes().emplace_back(keyframe);
    }
    sequence->setCallbackChannel(channel);
    return true;
}

bool KELReader::readSoundKeyframesForSeq(KELSequence* sequence, const KelreamInfo::Sequences& record) {
    if (record.soundkeyframes().empty()) return true;
    auto channel = engine::makeRef<KELSequenceProperty>();
    for (const KelreamInfo::SoundKeyframe& sound : record.soundkeyframes()) {
        auto keyframe = engine::makeRef<KELKeyframe>();
        keyframe->setTime(sound.time());
        // Four entries in fixed order: the sound file at index 0, then the three parameters at 1
        // to 3.
        keyframe->setValue(engine::Value(
            engine::ValueVector{engine::Value(readCachedString(sound.soundfile())), engine::Value(sound.param1()),
                                engine::Value(sound.param2()), engine::Value(sound.param3())}));
        channel->getKeyframes().emplace_back(keyframe);
    }
    sequence->setSoundChannel(channel);
    return true;
}

const std::string& KELReader::readCachedString(int index) const {
    // An index outside the table gives the empty string instead of failing: with 3 strings, 0 to 2
    // are valid while -1 and 3 are not. Otherwise the reference points into the message, so copy
    // the string if it must outlive that message.
    if (!_fileMessage || index < 0 || index >= _fileMessage->stringcache_size()) return emptyString();
    return _fileMessage->stringcache(index);
}

void KELReader::cleanUpNodeGraph(engine::Node* node) {
    // Clears the node first and then recurses through its children, so the whole subtree loses its
    // user objects. The node itself must not be null.
    node->setUserObject(nullptr);
    for (engine::Node* child : node->getChildren())
        cleanUpNodeGraph(child);
}

// ---- Byte cache ----

namespace {

std::unordered_map<std::string, std::shared_ptr<KELReader::CachedFile>>& fileCache() {
    // Built on first use, so the cache is ready however early it is asked for.
    static std::unordered_map<std::string, std::shared_ptr<KELReader::CachedFile>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<KELReader::CachedFile> KELReader::cachedFile(const std::string& fullPath) {
    // No full path means no such file: nothing to read, and nothing to remember, so a file that appears later
    // on a search path is found.
    if (fullPath.empty()) {
        auto missing = std::make_shared<CachedFile>();
        missing->bytes = emptyBytes();
        return missing;
    }
    // The index operator creates a null slot for a path not seen before, which the check below
    // then fills. A later request for the same path gets the same entry, with its bytes and any
    // parsed message.
    auto& slot = fileCache()[fullPath];
    if (!slot) {
        slot = std::make_shared<CachedFile>();
        // Whatever the read returns is kept, an empty result included, until
        // releaseAllKELFileCache is called.
        slot->bytes =
            std::make_shared<const engine::Bytes>(engine::FileUtils::getInstance()->getDataFromFile(fullPath));
    }
    return slot;
}

std::shared_ptr<const engine::Bytes> KELReader::getBytesFromKELFileByName(const std::string& fullPath) {
    return cachedFile(fullPath)->bytes;
}

void KELReader::releaseAllKELFileCache() {
    // Removes only the cache's own references; a reader still holding an entry or its bytes can go
    // on using them.
    fileCache().clear();
}

// ---- Path operations ----

bool KELReader::endsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the subtraction would wrap around for a text shorter
    // than the suffix.
    return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string KELReader::deletePathExtension(const std::string& path) {
    // Only the last dot counts: "menu.big.ext" becomes "menu.big". A path without a dot is
    // returned whole.
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string KELReader::lastPathComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    // For "ui/menu.ext" this gives "menu.ext"; a path ending in a slash gives an empty string.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string KELReader::toLowerCase(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// ---- Script-control bookkeeping ----

void KELReader::addOwnerCallbackNode(engine::Node* node) {
    _ownerCallbackNodes.emplace_back(node);
}

void KELReader::addOwnerOutletNode(engine::Node* node) {
    // A null node adds no entry.
    if (node) _ownerOutletNodes.emplace_back(node);
}

engine::ValueVector KELReader::getOwnerCallbackNames() const {
    // Builds a new list on each call, in the order the names are stored, so changing the result
    // does not affect the reader.
    engine::ValueVector names;
    for (const std::string& name : _ownerCallbackNames)
        names.emplace_back(name);
    return names;
}

engine::ValueVector KELReader::getOwnerOutletNames() const {
    engine::ValueVector names;
    for (const std::string& name : _ownerOutletNames)
        names.emplace_back(name);
    return names;
}

void KELReader::addDocumentCallbackNode(engine::Node* node) {
    // Document callbacks are kept by the timeline, unlike the owner's callback nodes and names,
    // which the reader holds itself.
    _animationManager->addDocumentCallbackNode(node);
}

void KELReader::addDocumentCallbackName(const std::string& name) {
    _animationManager->addDocumentCallbackName(name);
}

void KELReader::addDocumentCallbackControlEvents(int events) {
    _animationManager->addDocumentCallbackControlEvents(events);
}

}  // namespace kelream
