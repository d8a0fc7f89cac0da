/// The twin game-over strip on the engine's table view, its cells, and the map's single house-ad icon.
#include "sdk/layer/VorlundGameOverIconAdLayer.h"

#include <cstring>
#include <new>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "kelream/KELReader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "sdk/HouseAd/VorlundIconAdController.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/layer/HouseAdLayout.h"

namespace {

// Builds three kinds of node from scene files: the strip layer, its cells and the map's icon. Each
// goes through readScene, which pairs a private loader library with a Loader for that one class.
// The strip layer fills itself on every entry, making cells through a callback and giving each its
// icon with setContent. The map icon fetches its next icon on every entry and takes its touch
// listener already when loaded. All three give up their timeline's delegate role in onExit.
constexpr const char* kCloseSequence = "close";

// T needs a default constructor and an init() that gives false on failure. A node whose init()
// fails is released by hand, as it is not in the autorelease pool yet.
template <class T>
class Loader : public kelream::LayerLoader {
public:
    static Loader* loader() {
        auto* created = new (std::nothrow) Loader();
        if (created) created->autorelease();
        return created;
    }

protected:
    engine::Node* createNode(engine::Node*, kelream::KELReader*) override {
        auto* node = new (std::nothrow) T();
        if (!node) return nullptr;
        if (!node->init()) {
            node->release();
            return nullptr;
        }
        node->autorelease();
        return node;
    }
};

/// Reads a scene file with a private library that knows the engine's node types and one class of ours.
template <class T>
houseAdLayout::Read readScene(const char* file, const char* className) {
    houseAdLayout::Read result;
    kelream::NodeLoaderLibrary* library = kelream::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->registerNodeLoader(className, Loader<T>::loader());
    auto reader = engine::makeRef<kelream::KELReader>(library, nullptr, nullptr, nullptr);
    result.root = reader->readNodeGraphFromFile(file, nullptr);
    // Taken only along with a root, so a timeline in the result implies a root.
    if (result.root) result.timeline = reader->getAnimationManager();
    return result;
}

}  // namespace

VorlundGameOverIconAdCell* VorlundGameOverIconAdCell::Layer() {
    houseAdLayout::Read read = readScene<VorlundGameOverIconAdCell>(kSceneFile, kClassName);
    auto* cell = houseAdLayout::as<VorlundGameOverIconAdCell>(read.root);
    if (!cell) return nullptr;
    // The local result goes away on return, so the cell takes its own reference to the manager
    // before becoming its delegate.
    cell->_timeline = read.timeline;
    if (cell->_timeline) cell->_timeline->setDelegate(cell);
    return cell;
}

// Without a box or a readable icon the cell keeps its contents and visibility as they were.
void VorlundGameOverIconAdCell::setContent(const std::string& layoutPath) {
    if (!_iconBox) return;
    if (VorlundIconLayer* icon = VorlundIconLayer::Layer(layoutPath)) {
        setVisible(true);
        icon->toParentLayer(_iconBox);
    }
}

bool VorlundGameOverIconAdCell::onAssignKELMemberVariable(engine::Ref* target, const char* memberName,
                                                          engine::Node* node) {
    if (target != this || !memberName || std::strcmp(memberName, "nodeIconAd") != 0) return false;
    _iconBox = node;
    return true;
}

void VorlundGameOverIconAdCell::onExit() {
    if (_timeline) _timeline->setDelegate(nullptr);
    engine::TableViewCell::onExit();
}

void VorlundGameOverIconAdCell::completedAnimationSequenceNamed(const char* sequenceName) {
    // Removal may destroy the cell, so nothing may follow it here.
    if (sequenceName && std::strcmp(sequenceName, kCloseSequence) == 0 && getParent()) removeFromParent();
}

// The root is handed back without a class check, and the timeline in the result is not used:
// onEnter finds it again through the root's user object.
engine::Node* VorlundGameOverIconAdLayer::Layer() {
    houseAdLayout::Read read = readScene<VorlundGameOverIconAdLayer>(kSceneFile, kClassName);
    return read.root;
}

bool VorlundGameOverIconAdLayer::hasContent() {
    VorlundAd* placement = VorlundTableViewAdController::getInstance()->getVorlund();
    if (!placement) return false;
    // Asking has an effect: the placement's icon paths are updated first, and the answer is about
    // the updated list. No placement counts as no content.
    placement->updateIconStbiPathArray();
    return !placement->getIconStbiPathArray().empty();
}

void VorlundGameOverIconAdLayer::onEnter() {
    engine::Layer::onEnter();
    // The reader leaves the file's timeline as the root's user object.
    _timeline = dynamic_cast<kelream::KELAnimationManager*>(getUserObject());
    // Set on every entry, because onExit clears it.
    if (_timeline) _timeline->setDelegate(this);
    setContent();
}

// Needs _slide, which is assigned while the file is read, hence the call from onEnter. A cell that
// cannot be read goes to the strip as null; one whose icon cannot be read goes there without an
// icon.
void VorlundGameOverIconAdLayer::setContent() {
    _strip.rebuild(this, _slide, this, this, [](const IconStbiPathData& icon) -> VorlundGameOverIconAdCell* {
        VorlundGameOverIconAdCell* cell = VorlundGameOverIconAdCell::Layer();
        if (cell) cell->setContent(icon.layoutPath);
        return cell;
    });
}

void VorlundGameOverIconAdLayer::onExit() {
    if (_timeline) _timeline->setDelegate(nullptr);
    engine::Layer::onExit();
}

bool VorlundGameOverIconAdLayer::onAssignKELMemberVariable(engine::Ref* target, const char* memberName,
                                                           engine::Node* node) {
    if (target != this || !memberName || std::strcmp(memberName, "nodeSlide") != 0) return false;
    _slide = node;
    return true;
}

kelream::ControlHandler VorlundGameOverIconAdLayer::onResolveKELSTControlSelector(engine::Ref* target,
                                                                                  const char* selectorName) {
    if (target != this || !selectorName || std::strcmp(selectorName, "onUrlClick") != 0) return {};
    // Captures nothing, so the handler does not depend on the layer's lifetime.
    return [](engine::Ref*, engine::Control::EventType) { VorlundTool::openVorlundSiteUrl(); };
}

void VorlundGameOverIconAdLayer::completedAnimationSequenceNamed(const char* sequenceName) {
    if (sequenceName && std::strcmp(sequenceName, kCloseSequence) == 0 && getParent()) removeFromParent();
}

void VorlundGameOverIconAdLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (cell) _strip.touched(cell->getIdx());
}

// A root of another class is still returned, only without its timeline being hooked up; callers
// cannot take the result for a map icon unchecked.
engine::Node* VorlundMapIconAdLayer::Layer() {
    houseAdLayout::Read read = readScene<VorlundMapIconAdLayer>(kSceneFile, kClassName);
    if (auto* layer = houseAdLayout::as<VorlundMapIconAdLayer>(read.root)) {
        layer->_timeline = read.timeline;
        if (layer->_timeline) layer->_timeline->setDelegate(layer);
    }
    return read.root;
}

VorlundMapIconAdLayer::~VorlundMapIconAdLayer() {
    // A layer that never entered the scene still took a listener when it was loaded.
    removeTouches();
}

// Runs from both onExit and the destructor; the second call finds null and does nothing. A
// fixed-priority listener is tied to no node, so the dispatcher would keep it until it is removed
// by hand.
void VorlundMapIconAdLayer::removeTouches() {
    if (!_touches) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_touches.get());
    _touches = nullptr;
}

void VorlundMapIconAdLayer::onNodeLoaded(engine::Node*, kelream::NodeLoader*) {
    if (_touches) return;
    _touches = engine::EventListenerTouchOneByOne::create();
    _touches->setSwallowTouches(true);
    // The layer owns the listener and the listener owns this lambda, so a strong reference would
    // form a cycle and the destructor would never run.
    engine::WeakPtr<VorlundMapIconAdLayer> self(this);
    _touches->onTouchBegan = [self](engine::Touch* touch, engine::Event*) {
        auto layer = self.lock();
        if (!layer) return false;
        const engine::Vec2 point = layer->convertToNodeSpace(touch->getLocation());
        const engine::Size size = layer->getContentSize();
        // The edges count as inside: on a 100 by 80 layer the point (100, 80) hits and (101, 80)
        // does not. A miss leaves the touch to other listeners, while a hit claims it and, with
        // swallowing on, hides it from them.
        if (point.x < 0 || point.y < 0 || point.x > size.width || point.y > size.height) return false;
        KelAdLayerController::getInstance()->openIconAdLayer();
        return true;
    };
    // Lower numbers are asked earlier, and negative fixed priorities come before scene-graph
    // listeners, so the icon gets the touch ahead of the scene's nodes.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touches.get(),
                                                                                             kTouchPriority);
}

bool VorlundMapIconAdLayer::onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target != this || !memberName) return false;
    if (std::strcmp(memberName, "btnOpen") == 0) {
        _openButton = node;
        return true;
    }
    if (std::strcmp(memberName, "nodeIconAd") == 0) {
        _iconBox = node;
        return true;
    }
    return false;
}

void VorlundMapIconAdLayer::onEnter() {
    engine::Layer::onEnter();
    const IconStbiPathData icon = VorlundIconAdController::getInstance()->getNextIconPath();
    // Hidden first and shown only at the very end, so each early return leaves nothing on the map
    // instead of an empty frame.
    setVisible(false);
    if (icon.spriteSheetPath.empty()) return;
    // The sheet is loaded before the icon's layout is read, so sprites in that layout can find
    // their frames in the cache.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(icon.spriteSheetPath);
    VorlundIconLayer* iconNode = VorlundIconLayer::Layer(icon.layoutPath);
    if (!iconNode || !_iconBox) return;
    // Every entry brings an icon of its own; without this the earlier ones would pile up in the
    // box.
    _iconBox->removeAllChildren();
    iconNode->toParentLayer(_iconBox);
    setVisible(true);
}

void VorlundMapIconAdLayer::onExit() {
    if (_timeline) _timeline->setDelegate(nullptr);
    // Leaving the scene does not silence a fixed-priority listener: it would go on claiming
    // touches for a layer no longer shown.
    removeTouches();
    engine::Layer::onExit();
}
