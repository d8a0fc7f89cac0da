// The layer's part in reading its scene file: members, selectors, the timeline as user object, creation from a
// file with parameters, and the name-bound setters.
#include "ui/QCoreLayer.h"

#include "engine/core/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "kelream/SceneEntry.h"

namespace {

// The handler names that every scene layer answers.
constexpr const char* kSTBButtonHandler = "OnClickSTBButton";
constexpr const char* kPlainButtonHandler = "OnClickButton";

}  // namespace

QCoreLayer* QCoreLayer::create() {
    return newSceneLayer<QCoreLayer>();
}

QCoreLayer::QCoreLayer() = default;

// Pending completions are dropped without running; members and the timeline are not ours to release.
QCoreLayer::~QCoreLayer() = default;

kelream::ControlHandler QCoreLayer::onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) {
    if (target != this || !selectorName) return {};
    const std::string name = selectorName;
    // Bound through a weak handle and called virtually, so that a subclass's override is the one that runs.
    engine::WeakPtr<QCoreLayer> self(this);
    if (name == kSTBButtonHandler)
        return [self](engine::Ref* sender, engine::Control::EventType event) {
            if (engine::RefPtr<QCoreLayer> layer = self.lock()) layer->OnClickSTBButton(sender, event);
        };
    if (name == kPlainButtonHandler)
        return [self](engine::Ref* sender, engine::Control::EventType event) {
            if (engine::RefPtr<QCoreLayer> layer = self.lock()) layer->OnClickButton(sender, event);
        };
    return {};
}

kelream::MenuItemHandler QCoreLayer::onResolveKELSTMenuItemSelector(engine::Ref*, const char*) {
    return {};
}

kelream::CallFuncHandler QCoreLayer::onResolveKELSTCallFuncSelector(engine::Ref*, const char*) {
    return {};
}

bool QCoreLayer::onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target != this || node == this || !node || !memberName || !*memberName) return false;
    _members[memberName] = node;
    if (auto* member = dynamic_cast<QCoreLayer*>(node)) {
        // The member's clicks come to the innermost layer that binds it. Weak: the member may outlive us.
        engine::WeakPtr<QCoreLayer> self(this);
        member->_ownerCallback = [self](QCoreLayer* button, int value) {
            if (engine::RefPtr<QCoreLayer> layer = self.lock()) layer->OnClickCoreButton(button, value);
        };
    }
    return true;
}

void QCoreLayer::onNodeLoaded(engine::Node*, kelream::NodeLoader*) {}

void QCoreLayer::onLayerDidLoad() {
    _initUI();
}

void QCoreLayer::_initUI() {}

engine::Node* QCoreLayer::getMember(const std::string& memberName) const {
    const auto found = _members.find(memberName);
    return found == _members.end() ? nullptr : found->second;
}

void QCoreLayer::setPzSpriteFrame(const std::string& memberName, const std::string& frameName) {
    if (auto* sprite = getMember<engine::Sprite>(memberName)) sprite->setSpriteFrame(frameName);
}

void QCoreLayer::setPzNodeVisible(const std::string& memberName, bool visible) {
    if (engine::Node* node = getMember(memberName)) node->setVisible(visible);
}

void QCoreLayer::setPzLableStr(const std::string& memberName, const std::string& text) {
    if (auto* label = getMember<engine::Label>(memberName)) label->setString(text);
}

void QCoreLayer::setUserObject(engine::Ref* object) {
    // Keep the layer's delegate on the timeline it replaces from reaching us after the switch.
    if (_animationManager && _animationManager->getDelegate() == this) _animationManager->setDelegate(nullptr);
    engine::Layer::setUserObject(object);
    _animationManager = dynamic_cast<kelream::KELAnimationManager*>(object);
    if (_animationManager && isRunning()) _animationManager->setDelegate(this);
}

void QCoreLayer::onEnter() {
    engine::Layer::onEnter();
    if (_animationManager) _animationManager->setDelegate(this);
}

void QCoreLayer::onExit() {
    engine::Layer::onExit();
    if (_animationManager && _animationManager->getDelegate() == this) _animationManager->setDelegate(nullptr);
}

void QCoreLayer::pzTest() {
    QCoreLayer* layer = pz::stb::safeLoadFromSTB<QCoreLayer>("test.kelream", nullptr);
    if (!layer) return;
    layer->playAnimation("ani", {}, true);
    for (const char* name : {"button", "label", "node"})
        engine::log("member %s: %s", name, layer->getMember(name) ? "found" : "missing");
}

QCoreLayer* createQcoreLayerFromSTb(const std::string& fileName, const pz::Json& params) {
    auto* layer = dynamic_cast<QCoreLayer*>(pz::stb::loadFromSTB(fileName, nullptr));
    if (!layer) return nullptr;
    layer->_params = params;
    layer->onLayerDidLoad();
    return layer;
}

engine::Scene* createQcoreLayerSceneFromSTb(const std::string& fileName, const pz::Json& params) {
    engine::Scene* scene = engine::Scene::create();
    if (QCoreLayer* layer = createQcoreLayerFromSTb(fileName, params)) scene->addChild(layer);
    return scene;
}
