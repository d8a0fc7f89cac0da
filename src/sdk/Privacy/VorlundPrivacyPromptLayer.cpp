/// Reading, fitting and closing the consent prompt.
#include "sdk/Privacy/VorlundPrivacyPromptLayer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "kelream/KELReader.h"
#include "kelream/loaders/NodeLoaderLibrary.h"
#include "sdk/Privacy/VorlundLanguage.h"
#include "sdk/Privacy/VorlundPrivacy.h"
#include "sdk/Tool/VorlundTool.h"

namespace {

constexpr const char* kLogSource = "Privacy/VorlundPrivacyPromptLayer";
constexpr const char* kCloseSequence = "close";
constexpr float kNoTween = 0.0f;

// At most one prompt exists; the destructor clears this.
VorlundPrivacyPromptLayer* g_current = nullptr;

// Returns true even when the cast fails: the name belongs to this layer and is dealt with, but the
// member is then null. That is why onNodeLoaded and fitToWindow test the members before using
// them.
template <class T>
bool bindMember(const char* name, engine::Node* node, T*& member) {
    member = dynamic_cast<T*>(node);
    if (!member) engine::log("%s: assertion failed: member \"%s\" is missing or of the wrong kind", kLogSource, name);
    return true;
}

}  // namespace

VorlundPrivacyPromptLayer::~VorlundPrivacyPromptLayer() {
    // A replaced prompt may be destroyed after its successor became current; the test keeps it
    // from clearing the newer pointer.
    if (g_current == this) g_current = nullptr;
}

VorlundPrivacyPromptLayer* VorlundPrivacyPromptLayer::current() {
    return g_current;
}

engine::Node* VorlundPrivacyPromptLayer::Layer() {
    // Called for its effect alone: onNodeLoaded reads the static texts while the scene file is
    // being read, so they must be chosen before that.
    VorlundLanguage::getInstance();
    kelream::NodeLoaderLibrary* library = kelream::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->registerNodeLoader(kClassName, VorlundPrivacyPromptLayerLoader::loader());
    auto reader = engine::makeRef<kelream::KELReader>(library, nullptr, nullptr, nullptr);
    engine::Node* root = reader->readNodeGraphFromFile(kSceneFile, nullptr);
    auto* layer = dynamic_cast<VorlundPrivacyPromptLayer*>(root);
    // Without the delegate completedAnimationSequenceNamed would not be called, and an accepted
    // prompt would stay on screen. The layer's own reference keeps the manager alive after the
    // reader is gone.
    if (layer && reader->getAnimationManager()) {
        layer->_timeline = reader->getAnimationManager();
        layer->_timeline->setDelegate(layer);
    }
    return root;
}

void VorlundPrivacyPromptLayer::Show() {
    // The prompt that gives way to a new one is no longer current as it leaves, so the banner stays hidden.
    if (VorlundPrivacyPromptLayer* replaced = std::exchange(g_current, nullptr)) {
        if (replaced->getParent()) replaced->removeFromParent();
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    engine::Node* root = Layer();
    if (!root) return;
    // Set before addChild, so that code run while the layer enters the scene already finds it as
    // the current prompt. A root of another class leaves this null.
    g_current = dynamic_cast<VorlundPrivacyPromptLayer*>(root);
    scene->addChild(root, kZOrder);
}

bool VorlundPrivacyPromptLayer::onAssignKELMemberVariable(engine::Ref* target, const char* memberName,
                                                          engine::Node* node) {
    if (target != this || !memberName) return false;
    const std::string name = memberName;
    if (name == "lbPrivacyContent") return bindMember(memberName, node, _content);
    if (name == "btnPrivacyLink") return bindMember(memberName, node, _linkButton);
    if (name == "btnPrivacyConfirm") return bindMember(memberName, node, _confirmButton);
    if (name == "layerWrapper") return bindMember(memberName, node, _wrapper);
    if (name == "ndBg") return bindMember(memberName, node, _background);
    return false;
}

kelream::MenuItemHandler VorlundPrivacyPromptLayer::onResolveKELSTMenuItemSelector(engine::Ref*, const char*) {
    return {};
}

kelream::ControlHandler VorlundPrivacyPromptLayer::onResolveKELSTControlSelector(engine::Ref* target,
                                                                                 const char* selectorName) {
    if (target != this || !selectorName) return {};
    // Held weakly, because the buttons belong to the layer: a strong reference in their handlers
    // would close a cycle, and neither side would be freed.
    engine::WeakPtr<VorlundPrivacyPromptLayer> self(this);
    if (std::strcmp(selectorName, "onConfirmClick") == 0)
        return [self](engine::Ref*, engine::Control::EventType) {
            if (auto layer = self.lock()) layer->onConfirmClick();
        };
    if (std::strcmp(selectorName, "onLinkClick") == 0)
        return [self](engine::Ref*, engine::Control::EventType) {
            if (auto layer = self.lock()) layer->onLinkClick();
        };
    return {};
}

void VorlundPrivacyPromptLayer::onNodeLoaded(engine::Node*, kelream::NodeLoader*) {
    VorlundTool::swallowTouches(this);
    if (_content) {
        _content->setString(VorlundLanguage::_privacyDes);
        _content->setOverflow(engine::Label::Overflow::SHRINK);
    }
    if (_linkButton) _linkButton->setTitleForState(VorlundLanguage::_privacyLink, engine::Control::State::NORMAL);
    if (_confirmButton)
        _confirmButton->setTitleForState(VorlundLanguage::_privacyButton, engine::Control::State::NORMAL);
}

void VorlundPrivacyPromptLayer::onEnter() {
    engine::Layer::onEnter();
    // Starts the scene file's automatic sequence unless one is already running; a negative id
    // means there is none to play.
    if (_timeline && !_timeline->getRunningSequenceName() && _timeline->getAutoPlaySequenceId() >= 0)
        _timeline->runAnimationsForSequenceIdTweenDuration(_timeline->getAutoPlaySequenceId(), kNoTween, nullptr);
    fitToWindow();
}

void VorlundPrivacyPromptLayer::fitToWindow() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const auto ratios = [&window](engine::Node* node, float& wide, float& high) {
        const engine::Size size = node->getContentSize();
        // A node without a size keeps its scale, which also avoids a division by zero; wide and
        // high are then not read.
        if (size.width <= 0 || size.height <= 0) return false;
        wide = window.width / size.width;
        high = window.height / size.height;
        return true;
    };
    float wide = 0, high = 0;
    // The larger ratio makes the background cover the window, the smaller one keeps the wrapper
    // wholly inside it. For 960x640 nodes in a 1136x640 window the ratios are about 1.18 and 1, so
    // the background is scaled by 1.18 and the wrapper by 1.
    if (_background && ratios(_background, wide, high)) _background->setScale(std::max(wide, high));
    if (_wrapper && ratios(_wrapper, wide, high)) _wrapper->setScale(std::min(wide, high));
}

void VorlundPrivacyPromptLayer::onExit() {
    // The manager can live on after the layer has left the scene, so it must not call back into
    // the layer from here on.
    if (_timeline) _timeline->setDelegate(nullptr);
    engine::Layer::onExit();
    // However the prompt leaves (answered, or its scene replaced), the banner it held back may show again.
    if (g_current == this) VorlundPrivacy::setBannerShown(true);
}

void VorlundPrivacyPromptLayer::onLinkClick() {
    engine::Application::instance().openURL(VorlundPrivacy::getInstance()->getPrivacyURL());
}

void VorlundPrivacyPromptLayer::onConfirmClick() {
    // Stored before the closing animation starts, so the answer is kept even if the game ends
    // while it plays.
    VorlundPrivacy::getInstance()->setPrivacyPromptState(VorlundPrivacy::kAccepted);
    if (_timeline) _timeline->runAnimationsForSequenceNamed(kCloseSequence);
}

void VorlundPrivacyPromptLayer::completedAnimationSequenceNamed(const char* sequenceName) {
    // Other sequences, such as the automatic one, can report their end here too; only the closing
    // one may remove the layer.
    if (!sequenceName || std::strcmp(sequenceName, kCloseSequence) != 0) return;
    if (getParent()) removeFromParent();
    // The removal may have released the layer, so none of its members may be touched any more;
    // this call is static and needs none.
    VorlundPrivacy::setBannerShown(true);
}

VorlundPrivacyPromptLayerLoader* VorlundPrivacyPromptLayerLoader::loader() {
    auto* created = new (std::nothrow) VorlundPrivacyPromptLayerLoader();
    if (created) created->autorelease();
    return created;
}

engine::Node* VorlundPrivacyPromptLayerLoader::createNode(engine::Node*, kelream::KELReader*) {
    auto* layer = new (std::nothrow) VorlundPrivacyPromptLayer();
    if (!layer) return nullptr;
    if (!layer->init()) {
        // The layer is not in the autorelease pool yet, so the one reference from new is given
        // back by hand. With autorelease before init, this release would be one too many.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
