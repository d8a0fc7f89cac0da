/// The twin of the game-over strip on the engine's table view, read from "VorlundGameOverIconAdLayer.kelream"
/// with cells of its own class; and the map's single house-ad icon, read from "VorlundMapIconAdLayer.kelream".
/// Nothing in the game builds either yet.
#pragma once

#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/TableView.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "sdk/layer/GameOverIconStrip.h"

/// One icon of the twin strip.
class VorlundGameOverIconAdCell : public engine::TableViewCell,
                                  public kelream::NodeLoaderListener,
                                  public kelream::KELMemberVariableAssigner,
                                  public kelream::KELSelectorResolver,
                                  public kelream::KELAnimationManagerDelegate {
public:
    static constexpr const char* kClassName = "VorlundGameOverIconAdCell";
    static constexpr const char* kSceneFile = "VorlundGameOverIconAdCell.kelream";

    /// A cell read with a private library; null when the file cannot be read or its root is of another class.
    static VorlundGameOverIconAdCell* Layer();
    void setContent(const std::string& layoutPath);

    void onExit() override;
    void onNodeLoaded(engine::Node*, kelream::NodeLoader*) override {}
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref*, const char*) override { return {}; }
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref*, const char*) override { return {}; }
    void completedAnimationSequenceNamed(const char* sequenceName) override;

private:
    engine::RefPtr<kelream::KELAnimationManager> _timeline;
    engine::Node* _iconBox = nullptr;
};

class VorlundGameOverIconAdLayer : public engine::Layer,
                                   public kelream::NodeLoaderListener,
                                   public kelream::KELMemberVariableAssigner,
                                   public kelream::KELSelectorResolver,
                                   public kelream::KELAnimationManagerDelegate,
                                   public engine::TableViewDataSource,
                                   public engine::TableViewDelegate {
public:
    static constexpr const char* kClassName = "VorlundGameOverIconAdLayer";
    static constexpr const char* kSceneFile = "VorlundGameOverIconAdLayer.kelream";

    /// The root of the layer's scene file, read with a private library; null when it cannot be read.
    static engine::Node* Layer();
    void setContent();
    /// Whether the game-over placement exists and has an icon after a refresh.
    static bool hasContent();
    int cellCount() const { return _strip.count(); }

    void onEnter() override;
    void onExit() override;
    void onNodeLoaded(engine::Node*, kelream::NodeLoader*) override {}
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref*, const char*) override { return {}; }
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) override;
    void completedAnimationSequenceNamed(const char* sequenceName) override;

    engine::Size cellSizeForTable(engine::TableView*) override { return _strip.size(); }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t index) override {
        return _strip.cellAt(table, index);
    }
    ssize_t numberOfCellsInTableView(engine::TableView*) override { return _strip.count(); }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

private:
    engine::RefPtr<kelream::KELAnimationManager> _timeline;
    engine::Node* _slide = nullptr;
    gameOverStrip::Strip<engine::TableView, VorlundGameOverIconAdCell, engine::TableViewDataSource,
                         engine::TableViewDelegate>
        _strip;
};

/// The map's single house-ad icon: touching it opens the map icon's item.
class VorlundMapIconAdLayer : public engine::Layer,
                              public kelream::NodeLoaderListener,
                              public kelream::KELMemberVariableAssigner,
                              public kelream::KELSelectorResolver,
                              public kelream::KELAnimationManagerDelegate {
public:
    static constexpr const char* kClassName = "VorlundMapIconAdLayer";
    static constexpr const char* kSceneFile = "VorlundMapIconAdLayer.kelream";
    static constexpr int kTouchPriority = -999999;

    static engine::Node* Layer();
    ~VorlundMapIconAdLayer() override;

    void onEnter() override;
    void onExit() override;
    void onNodeLoaded(engine::Node*, kelream::NodeLoader*) override;
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref*, const char*) override { return {}; }
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref*, const char*) override { return {}; }
    void completedAnimationSequenceNamed(const char*) override {}

private:
    void removeTouches();

    engine::RefPtr<kelream::KELAnimationManager> _timeline;
    engine::Node* _openButton = nullptr;
    engine::Node* _iconBox = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touches;
};
