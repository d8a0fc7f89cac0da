// Sub-files: a placeholder node names another scene file, which a child reader reads into a tree and a timeline
// of its own; the placeholder's extra properties are forwarded to the embedded root under the names it exposes,
// and when the placeholder's record is finished the embedded root takes its place.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "kelream/KELFile.h"
#include "kelream/KELReader.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace kelream {

namespace {

// Files nest by naming one another; a chain this deep is no real scene and would only exhaust the stack.
constexpr size_t kMaxSubFileDepth = 16;

}  // namespace

engine::RefPtr<KELReader> KELReader::makeChildReader() {
    return engine::makeRef<KELReader>(this);
}

bool KELReader::isInReadChain(const std::string& fullPath) const {
    return std::find(_readChain.begin(), _readChain.end(), fullPath) != _readChain.end();
}

engine::Node* KELReader::readSubFile(int stringIndex, engine::Node* parent) {
    const std::string name = deletePathExtension(_kelRootPath + readCachedString(stringIndex)) + fileExtension();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(name);
    // A file that is already being read further up this chain includes itself, and a chain deeper than the
    // limit is no real scene: either leaves the placeholder empty, as a missing file would.
    if (!fullPath.empty() && isInReadChain(fullPath)) {
        engine::log("KELReader: %s includes itself; the placeholder stays empty", name.c_str());
        return nullptr;
    }
    if (!fullPath.empty() && _readChain.size() >= kMaxSubFileDepth) {
        engine::log("KELReader: %s would nest sub-files deeper than %zu; the placeholder stays empty", name.c_str(),
                    kMaxSubFileDepth);
        return nullptr;
    }

    engine::RefPtr<KELReader> child = makeChildReader();
    KELAnimationManager* childTimeline = child->getAnimationManager();
    childTimeline->setRootContainerSize(parent ? parent->getContentSize() : _animationManager->getRootContainerSize());
    nameTimeline(childTimeline, name);

    const bool readable = !fullPath.empty();
    child->_fileData = readable ? std::make_shared<const engine::Bytes>(files->getDataFromFile(fullPath))
                                : std::make_shared<const engine::Bytes>();
    if (readable) child->_readChain.push_back(fullPath);
    child->_currentByte = 0;
    child->_currentBit = 0;
    child->_owner = _owner;
    childTimeline->setOwner(_owner.get());

    if (!_animationManagers) _animationManagers = std::make_shared<AnimationManagerMap>();
    engine::Node* root = child->readFileWithCleanUp(false, _animationManagers);
    if (root && childTimeline->getAutoPlaySequenceId() != KELSequence::kNoSequence)
        childTimeline->runAnimationsForSequenceIdTweenDuration(childTimeline->getAutoPlaySequenceId(), 0, {});
    return root;
}

std::pair<engine::Node*, bool> KELReader::extraPropertyTarget(engine::Node* node, const std::string& name) {
    if (auto* placeholder = dynamic_cast<KELFile*>(node)) {
        engine::Node* embedded = placeholder->getKELFileNode();
        if (!embedded) return {node, true};
        const ExtraPropertyNames* exposed = ExtraPropertyNames::fromNode(embedded);
        return {embedded, exposed && exposed->contains(name)};
    }
    if (node && node == _animationManager->getRootNode()) {
        ExtraPropertyNames* exposed = ExtraPropertyNames::fromNode(node);
        if (!exposed) {
            exposed = new ExtraPropertyNames();
            node->setUserObject(exposed);
            exposed->release();
        }
        exposed->add(name);
    }
    return {node, true};
}

engine::RefPtr<engine::Node> KELReader::swapInSubFileRoot(KELFile* placeholder) {
    engine::RefPtr<engine::Node> embedded = placeholder->getKELFileNode();
    embedded->setPosition(placeholder->getPosition());
    embedded->setRotation(placeholder->getRotation());
    embedded->setScaleX(placeholder->getScaleX());
    embedded->setScaleY(placeholder->getScaleY());
    embedded->setTag(placeholder->getTag());
    embedded->setVisible(placeholder->isVisible());
    _animationManager->moveAnimationsFromNode(placeholder, embedded);
    // The timeline sees its root without holding it; a placeholder root is about to be dropped.
    if (_animationManager->getRootNode() == placeholder) _animationManager->setRootNode(embedded);
    placeholder->setKELFileNode(nullptr);
    return embedded;
}

}  // namespace kelream
