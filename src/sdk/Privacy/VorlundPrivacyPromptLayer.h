/// The consent prompt: a layer read from its scene file, with the body text, a link to the policy and an accept
/// button; it blocks touches beneath it and removes itself once its "close" sequence has played.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

class VorlundPrivacyPromptLayer : public engine::Layer,
                                  public kelream::NodeLoaderListener,
                                  public kelream::KELMemberVariableAssigner,
                                  public kelream::KELSelectorResolver,
                                  public kelream::KELAnimationManagerDelegate {
public:
    static constexpr const char* kClassName = "VorlundPrivacyPromptLayer";
    static constexpr const char* kSceneFile = "VorlundPrivacyPromptLayer.kelream";
    static constexpr int kZOrder = 999999;

    ~VorlundPrivacyPromptLayer() override;
    void onEnter() override;
    void onExit() override;

    void onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) override;
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref* target, const char* selectorName) override;
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) override;
    void completedAnimationSequenceNamed(const char* sequenceName) override;

    /// Replaces the prompt on screen with a new one in the running scene.
    static void Show();
    /// Builds a prompt from its scene file; null when the file cannot be read.
    static engine::Node* Layer();
    /// The prompt on screen, if any.
    static VorlundPrivacyPromptLayer* current();

    engine::Label* content() const { return _content; }
    engine::ControlButton* linkButton() const { return _linkButton; }
    engine::ControlButton* confirmButton() const { return _confirmButton; }

private:
    void onConfirmClick();
    void onLinkClick();
    void fitToWindow();

    engine::Label* _content = nullptr;
    engine::ControlButton* _linkButton = nullptr;
    engine::ControlButton* _confirmButton = nullptr;
    engine::Node* _wrapper = nullptr;
    engine::Node* _background = nullptr;
    engine::RefPtr<kelream::KELAnimationManager> _timeline;
};

/// Makes and initialises a prompt layer for each record of its class name.
class VorlundPrivacyPromptLayerLoader : public kelream::LayerLoader {
public:
    static VorlundPrivacyPromptLayerLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, kelream::KELReader* reader) override;
};
