/// Building, fitting and closing the house full-screen ad.
#include "sdk/layer/KelInterstitialAdLayer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "ad/AdUtils.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/widgets/ControlButton.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/layer/HouseAdLayout.h"
#include "sdk/layer/VorlundTableViewLayer.h"

namespace {

// At most one layer is known to the presenter; the destructor clears this.
KelInterstitialAdLayer* g_current = nullptr;

// Answers true even when the cast fails: a node of the wrong kind counts as assigned but leaves
// the member null, so users of these members test them first.
template <class T>
bool bind(engine::Node* node, T*& member) {
    member = dynamic_cast<T*>(node);
    return true;
}

/// The scale factors that bring a node's content size to the window; false for an empty size.
bool windowRatios(engine::Node* node, float& wide, float& high) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size size = node->getContentSize();
    // The negated comparisons refuse NaN as well as zero and negative sizes, all before the
    // divisions.
    if (!(size.width > 0) || !(size.height > 0)) return false;
    wide = window.width / size.width;
    high = window.height / size.height;
    return true;
}

}  // namespace

// A layer destroyed without ever entering a scene gets no onExit, so the ad-showing flag is
// cleared here too. The identity test keeps the late end of an old layer from wiping the pointer
// to its successor.
KelInterstitialAdLayer::~KelInterstitialAdLayer() {
    if (g_current == this) g_current = nullptr;
    ad::AdUtils::shared()->setAdShowing(false);
}

KelInterstitialAdLayer* KelInterstitialAdLayer::current() {
    return g_current;
}

// The pointer is cleared and the layer marked Replaced before removal, because removal runs
// onExit, which would otherwise take this for a lost layer and call onLayerLost.
void KelInterstitialAdLayer::dismissCurrent() {
    KelInterstitialAdLayer* layer = g_current;
    g_current = nullptr;
    if (!layer) return;
    layer->_leaving = Leaving::Replaced;
    if (layer->getParent()) layer->removeFromParent();
}

bool KelInterstitialAdLayer::Show() {
    // Without a scene nothing could appear, so nothing is built and no show is reported.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    // The old layer goes first, so its onExit clears the ad-showing flag before the next one is
    // built and reported. If that build fails, the old ad is already gone and current() gives
    // null.
    dismissCurrent();
    KelInterstitialAdLayer* layer = Layer();
    if (!layer) return false;
    // Set before addChild, so code that runs while the layer enters the scene already finds it
    // through current().
    g_current = layer;
    scene->addChild(layer, kZOrder);
    return true;
}

// setContent comes last, so the presenter is told only of a layer that was really built. The
// result is autoreleased: the caller has to add it to a parent or retain it.
KelInterstitialAdLayer* KelInterstitialAdLayer::Layer() {
    houseAdLayout::Read layout = houseAdLayout::read(kLayoutFile, kClassName, KelInterstitialAdLayerLoader::loader());
    auto* layer = houseAdLayout::as<KelInterstitialAdLayer>(layout.root);
    if (!layer) {
        if (layout.root) VorlundTool::AdLog("KelInterstitialAdLayer: %s has a root of another class", kLayoutFile);
        return nullptr;
    }
    if (layer->_timeline) layer->_timeline->setDelegate(nullptr);
    layer->_timeline = layout.timeline;
    // The animated close depends on this: as delegate the layer hears when the closing sequence
    // ends.
    if (layer->_timeline) layer->_timeline->setDelegate(layer);
    layer->setContent();
    return layer;
}

void KelInterstitialAdLayer::setContent() {
    KelAdLayerController::getInstance()->showInterstitial();
}

// Relies on nodeTableView having been assigned by now. Without that place, or when the table
// cannot be built, the ad appears without its strip.
void KelInterstitialAdLayer::onNodeLoaded(engine::Node*, kelream::NodeLoader*) {
    VorlundTool::swallowTouches(this);
    if (!_tablePlace) return;
    if (VorlundTableViewLayer* table = VorlundTableViewLayer::Layer()) _tablePlace->addChild(table);
}

// These names are the contract with the layout file: one that matches nothing here leaves its
// member null. Unknown names and foreign targets give false.
bool KelInterstitialAdLayer::onAssignKELMemberVariable(engine::Ref* target, const char* memberName,
                                                       engine::Node* node) {
    if (target != this || !memberName) return false;
    const std::string name = memberName;
    if (name == "btnClose") return bind(node, _closeButton);
    if (name == "btnDownload") return bind(node, _downloadButton);
    if (name == "nodeTableView") return bind(node, _tablePlace);
    if (name == "layerWrapper") return bind(node, _content);
    if (name == "ndBg") return bind(node, _background);
    return false;
}

kelream::MenuItemHandler KelInterstitialAdLayer::onResolveKELSTMenuItemSelector(engine::Ref*, const char*) {
    return {};
}

// The three actions share one signature, so a single lambda serves them all and ignores the event
// type. An unknown name or a foreign target gets an empty handler.
kelream::ControlHandler KelInterstitialAdLayer::onResolveKELSTControlSelector(engine::Ref* target,
                                                                              const char* selectorName) {
    if (target != this || !selectorName) return {};
    using Action = void (KelInterstitialAdLayer::*)();
    Action action = nullptr;
    if (std::strcmp(selectorName, "onDownloadClick") == 0) action = &KelInterstitialAdLayer::onDownloadClick;
    if (std::strcmp(selectorName, "onCloseClick") == 0) action = &KelInterstitialAdLayer::onCloseClick;
    if (std::strcmp(selectorName, "onUrlClick") == 0) action = &KelInterstitialAdLayer::onUrlClick;
    if (!action) return {};
    // Held weakly, so a button event that comes after the layer's end does nothing.
    engine::WeakPtr<KelInterstitialAdLayer> self(this);
    return [self, action](engine::Ref*, engine::Control::EventType) {
        if (auto layer = self.lock()) (layer.get()->*action)();
    };
}

void KelInterstitialAdLayer::onEnter() {
    engine::Layer::onEnter();
    houseAdLayout::playAutoSequence(_timeline.get());
    // Fitted after the sequence has started, so this scale replaces one the start may have set on
    // the same nodes.
    fitToWindow();
    // The pointer doubles as the mark that the listener is registered; entering again adds no
    // second one.
    if (_keys) return;
    _keys = engine::EventListenerKeyboard::create();
    // The back and menu keys stop here, so the game below never sees them; the ad stays open.
    _keys->onKeyReleased = [](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        if (key == engine::EventKeyboard::KeyCode::KEY_BACK || key == engine::EventKeyboard::KeyCode::KEY_MENU)
            event->stopPropagation();
    };
    // Press and release share the handler, so neither half of a key stroke gets through.
    _keys->onKeyPressed = _keys->onKeyReleased;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keys, this);
}

// The background covers the window and the content stays wholly inside it. With a 1000 by 500
// window and 500 by 500 nodes the ratios are 2 and 1: the background is scaled by 2, the content
// by 1. Content sizes ignore the node's own scale, so repeated calls do not compound.
void KelInterstitialAdLayer::fitToWindow() {
    float wide = 0, high = 0;
    if (_background && windowRatios(_background, wide, high)) _background->setScale(std::max(wide, high));
    if (_content && windowRatios(_content, wide, high)) _content->setScale(std::min(wide, high));
}

// finishClose and dismissCurrent both set _leaving before they remove the layer, so only a
// departure that neither began, such as a scene change, reaches the announcement at the end.
void KelInterstitialAdLayer::onExit() {
    if (_timeline) _timeline->setDelegate(nullptr);
    ad::AdUtils::shared()->setAdShowing(false);
    engine::Layer::onExit();
    // Taken away with its scene: the asker still hears the close.
    if (_leaving == Leaving::Unannounced && g_current == this) {
        // State is settled before the call, so a Show or a finishClose made in response cannot
        // announce this departure again.
        _leaving = Leaving::Closed;
        g_current = nullptr;
        KelAdLayerController::getInstance()->onLayerLost();
    }
}

void KelInterstitialAdLayer::onDownloadClick() {
    KelAdLayerController::getInstance()->clickInterstitial();
}

void KelInterstitialAdLayer::onUrlClick() {
    VorlundTool::openVorlundSiteUrl();
}

// The first tap latches _closing, so a double tap cannot restart the sequence. finishClose then
// follows from completedAnimationSequenceNamed, or directly when there is no sequence to wait for.
void KelInterstitialAdLayer::onCloseClick() {
    if (_closing) return;
    _closing = true;
    if (_closeButton) _closeButton->setEnabled(false);
    // A layout without the closing timeline would otherwise hold the player: close at once.
    if (!_timeline || _timeline->getSequenceId(kCloseSequence) < 0) return finishClose();
    _timeline->runAnimationsForSequenceNamed(kCloseSequence);
}

void KelInterstitialAdLayer::completedAnimationSequenceNamed(const char* sequenceName) {
    // The auto-play sequence reports its end here too; the name test keeps that from closing the
    // ad.
    if (!sequenceName || std::strcmp(sequenceName, kCloseSequence) != 0) return;
    finishClose();
}

void KelInterstitialAdLayer::finishClose() {
    if (_leaving != Leaving::Unannounced) return;
    // Marked before the removal, so the onExit it triggers does not report a lost layer as well.
    _leaving = Leaving::Closed;
    // Removal may drop the last other reference; this one keeps the object alive until the method
    // returns.
    engine::RefPtr<KelInterstitialAdLayer> keep(this);
    if (g_current == this) g_current = nullptr;
    if (getParent()) removeFromParent();
    VorlundPlatform::getInstance()->setCanShowAdXall();
    // Called last, with the layer off the scene and the pointer clear, so a Show made from inside
    // it does not meet the old ad.
    KelAdLayerController::getInstance()->closeInterstitial();
}

// Null when allocation fails; the layout reader accepts that and returns an empty result.
KelInterstitialAdLayerLoader* KelInterstitialAdLayerLoader::loader() {
    auto* created = new (std::nothrow) KelInterstitialAdLayerLoader();
    if (created) created->autorelease();
    return created;
}

engine::Node* KelInterstitialAdLayerLoader::createNode(engine::Node*, kelream::KELReader*) {
    auto* layer = new (std::nothrow) KelInterstitialAdLayer();
    if (!layer) return nullptr;
    if (!layer->init()) {
        // Not yet autoreleased at this point, so the creation reference has to be given up by
        // hand.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
