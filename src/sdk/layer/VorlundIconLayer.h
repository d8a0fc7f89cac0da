/// A house-ad icon as a node: read from the item's "<folder>_adIcon.stbi", placed into a box scaled to the box's
/// width, centred and clipped to it, and animated with its sequence "open".
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/loaders/NodeLoader.h"
#include "kelream/timeline/KELAnimationManager.h"

class VorlundIconLayer : public engine::Node,
                         public kelream::NodeLoaderListener,
                         public kelream::KELMemberVariableAssigner,
                         public kelream::KELSelectorResolver,
                         public kelream::KELAnimationManagerDelegate {
public:
    static constexpr const char* kOpenSequence = "open";

    /// Builds the icon from the full path of its layout; null when it is missing or unreadable.
    static VorlundIconLayer* Layer(const std::string& layoutPath);
    /// Puts the icon into `box`, under a clip of the box's size.
    void toParentLayer(engine::Node* box);

    void onEnter() override;
    void onNodeLoaded(engine::Node*, kelream::NodeLoader*) override {}
    bool onAssignKELMemberVariable(engine::Ref*, const char*, engine::Node*) override { return false; }
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref*, const char*) override { return {}; }
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref*, const char*) override { return {}; }
    void completedAnimationSequenceNamed(const char*) override {}

private:
    void playOpen();

    engine::RefPtr<kelream::KELAnimationManager> _timeline;
};

/// Makes and initialises an icon for each record of the icon's class name.
class VorlundIconLayerLoader : public kelream::NodeLoader {
public:
    static VorlundIconLayerLoader* loader();

protected:
    engine::Node* createNode(engine::Node* parent, kelream::KELReader* reader) override;
};
