/// A row of six category buttons (all, edge, four corners) that choose the tray page and close up when a category
/// empties. Built for the large board sizes only.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

class jigsawContainerKitDelegate;
class ObButton;

class jigsawButtonGroupContainer : public engine::Node {
public:
    static constexpr int kButtonCount = 6;
    static constexpr float kButtonWidth = 90;
    static constexpr float kRowHeight = 60;
    /// Seconds after `creatButtons` until the first category is chosen.
    static constexpr float kDefaultButtonDelay = 0.16f;

    static jigsawButtonGroupContainer* create();

    void setKitDelegate(jigsawContainerKitDelegate* delegate) { _kitDelegate = delegate; }
    void creatButtons();
    void setCurrentButton(int index);
    void setDefaultButton(int index);
    void onLocateClick(ObButton* button);
    void removeButton(int index);
    void restButtons();

    const std::vector<engine::Node*>& getButtons() const { return _buttons; }
    const std::vector<std::string>& getIconNames() const { return _iconNames; }

private:
    jigsawContainerKitDelegate* _kitDelegate = nullptr;
    std::vector<std::string> _iconNames;
    /// Children of this node, by category.
    std::vector<engine::Node*> _buttons;
    float _buttonWidth = kButtonWidth;
    float _rowHeight = kRowHeight;
};
