/// The private reading of house-ad layouts.
#include "sdk/layer/HouseAdLayout.h"

#include "engine/io/FileUtils.h"
#include "kelream/STBReader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"

namespace houseAdLayout {

// Turns a layout file into a node tree with its animation manager, and can start that manager's
// auto-play sequence. Both parts of the result stay null when the loader is null, the file is
// absent or the reader yields no root, so callers test the root first.
Read read(const std::string& file, const std::string& className, kelream::NodeLoader* loader) {
    Read result;
    if (!loader || !engine::FileUtils::getInstance()->isFileExist(file)) return result;
    kelream::NodeLoaderLibrary* library = kelream::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->registerNodeLoader(className.c_str(), loader);
    auto reader = engine::makeRef<kelream::STBReader>(library, nullptr, nullptr, nullptr);
    result.root = reader->readNodeGraphFromFile(file.c_str(), nullptr);
    if (result.root) result.timeline = reader->getAnimationManager();
    return result;
}

void playAutoSequence(kelream::KELAnimationManager* timeline) {
    // A sequence already running is left alone. Id 0 is valid and starts; a negative one counts as
    // no auto-play.
    if (!timeline || timeline->getRunningSequenceName() || timeline->getAutoPlaySequenceId() < 0) return;
    timeline->runAnimationsForSequenceIdTweenDuration(timeline->getAutoPlaySequenceId(), 0.0f, nullptr);
}

}  // namespace houseAdLayout
