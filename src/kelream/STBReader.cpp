// The reader of ".stbi" layouts: its library, its cache rule and its cascading.
#include "kelream/STBReader.h"

#include <unordered_map>

#include "effects/EXControlButton.h"
#include "engine/io/FileUtils.h"
#include "engine/render/StrataConfig.h"
#include "engine/scene/Node.h"
#include "kelream/KELReaderCache.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace kelream {

namespace {

// Every advertised item's folder holds its own copy of these, so the one found first must be read each time.
constexpr const char* kReadEveryTime[] = {"KelInterstitialAd.stbi", "VorlundTableViewLayer.stbi",
                                          "VorlundTableViewCell.stbi"};
// A node that takes custom properties and carries this one with 1 cascades its opacity whatever the switches.
constexpr const char* kCascadeOpacityProperty = "CascadeOpacityEnabled";

std::unordered_map<std::string, std::shared_ptr<KELReader::CachedFile>>& layoutCache() {
    static std::unordered_map<std::string, std::shared_ptr<KELReader::CachedFile>> cache;
    return cache;
}

std::shared_ptr<KELReader::CachedFile> readFile(const std::string& fullPath) {
    auto file = std::make_shared<KELReader::CachedFile>();
    file->bytes = std::make_shared<const engine::Bytes>(
        fullPath.empty() ? engine::Bytes() : engine::FileUtils::getInstance()->getDataFromFile(fullPath));
    return file;
}

bool asksForCascadeOpacity(engine::Node* node, NodeLoader* loader) {
    if (!dynamic_cast<KELMemberVariableAssigner*>(node)) return false;
    const CustomPropertyMap& properties = loader->getCustomProperties();
    const auto found = properties.find(kCascadeOpacityProperty);
    return found != properties.end() && found->second.asInt() == 1;
}

}  // namespace

NodeLoaderLibrary* STBReader::sharedNodeLoaderLibrary() {
    static NodeLoaderLibrary* library = [] {
        NodeLoaderLibrary* created = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        created->retain();
        // The older layouts' zooming button.
        auto* button = new EXControlButtonLoader();
        button->autorelease();
        created->registerNodeLoader(EXControlButtonLoader::kKeyword, button);
        return created;
    }();
    return library;
}

bool STBReader::isReadEveryTime(const std::string& fileName) {
    const std::string name = lastPathComponent(fileName);
    for (const char* exempt : kReadEveryTime)
        if (name == exempt) return true;
    return false;
}

void STBReader::releaseAllLayoutCache() {
    layoutCache().clear();
}

std::shared_ptr<KELReader::CachedFile> STBReader::fileForLoad(const std::string& fileName,
                                                              const std::string& fullPath) {
    if (isReadEveryTime(fileName) || fullPath.empty()) return readFile(fullPath);
    auto& slot = layoutCache()[fileName];
    if (!slot) slot = readFile(fullPath);
    return slot;
}

void STBReader::cascadeNode(engine::Node* node, engine::Node* parent, NodeLoader* loader) {
    if (parent) {
        if (engine::StrataConfig::getOpacitySTBEnable() || parent->isCascadeOpacityEnabled())
            node->setCascadeOpacityEnabled(true);
        if (engine::StrataConfig::getColorSTBEnable() || parent->isCascadeColorEnabled())
            node->setCascadeColorEnabled(true);
    }
    if (asksForCascadeOpacity(node, loader)) node->setCascadeOpacityEnabled(true);
}

void STBReader::prepareTimelineOwner(engine::Node* root, KELAnimationManager* timeline) {
    timeline->setOlderLayout(true);
    if (engine::StrataConfig::getOpacitySTBEnable()) root->setCascadeOpacityEnabled(true);
    if (engine::StrataConfig::getColorSTBEnable()) root->setCascadeColorEnabled(true);
}

void STBReader::nameTimeline(KELAnimationManager* timeline, const std::string& fileName) {
    KELReader::nameTimeline(timeline, fileName);
    timeline->setSTBFileName(fileName);
    // Before the file is read: a sub-file's timeline starts its sequence while the top file is still being read,
    // and what it builds then already follows the older rules.
    timeline->setOlderLayout(true);
}

engine::RefPtr<KELReader> STBReader::makeChildReader() {
    return engine::makeRef<STBReader>(this);
}

}  // namespace kelream
