/// The house full-screen ad: a screen read from the item's "KelInterstitialAd.stbi", over the running scene, with
/// a close button, a download button, a link to the maker's site and a place for the strip of other ads. It
/// reports nothing itself: it calls the presenter when built, on download and after its closing timeline.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace engine {
class ControlButton;
class EventListenerKeyboard;
}  // namespace engine

class KelInterstitialAdLayer : public engine::Layer,
                               public kelream::NodeLoaderListener,
                               public kelream::KELMemberVariableAssigner,
                               public kelream::KELSelectorResolver,
                               public kelream::KELAnimationManagerDelegate {
public:
    static constexpr const char* kClassName = "KelInterstitialAd";
    static constexpr const char* kLayoutFile = "KelInterstitialAd.stbi";
    static constexpr const char* kCloseSequence = "close";
    static constexpr int kZOrder = 999999;

    ~KelInterstitialAdLayer() override;

    /// Replaces the layer on screen with one for the current item; true when it was put on the running scene.
    static bool Show();
    /// Builds the layer, which reports its show; null when the layout is missing or unreadable.
    static KelInterstitialAdLayer* Layer();
    /// The layer the presenter knows of, if any.
    static KelInterstitialAdLayer* current();
    /// Takes the current layer off the screen without a close.
    static void dismissCurrent();

    void setContent();
    void onDownloadClick();
    void onCloseClick();
    void onUrlClick();

    void onEnter() override;
    void onExit() override;
    void onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) override;
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref* target, const char* selectorName) override;
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) override;
    void completedAnimationSequenceNamed(const char* sequenceName) override;

    engine::ControlButton* closeButton() const { return _closeButton; }
    engine::ControlButton* downloadButton() const { return _downloadButton; }
    engine::Node* content() const { return _content; }
    engine::Node* tablePlace() const { return _tablePlace; }
    engine::Node* background() const { return _background; }

private:
    /// Why the layer leaves the scene; only an unannounced departure closes the ad from here.
    enum class Leaving { Unannounced, Closed, Replaced };

    void fitToWindow();
    void finishClose();

    engine::RefPtr<kelream::KELAnimationManager> _timeline;
    engine::ControlButton* _closeButton = nullptr;
    engine::ControlButton* _downloadButton = nullptr;
    engine::Node* _content = nullptr;
    engine::Node* _tablePlace = nullptr;
    engine::Node* _background = nullptr;
    engine::EventListenerKeyboard* _keys = nullptr;
    Leaving _leaving = Leaving::Unannounced;
    bool _closing = false;
};

/// Makes and initialises a full-screen layer for each record of its class name.
class KelInterstitialAdLayerLoader : public kelream::LayerLoader {
public:
    static KelInterstitialAdLayerLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, kelream::KELReader* reader) override;
};
