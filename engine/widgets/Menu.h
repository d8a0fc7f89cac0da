/// A layer of menu items: a touch that begins on an enabled item selects it, moving the finger selects the item
/// under it, and lifting it activates the selected item. The menu swallows the touches it takes.
#pragma once

#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

class MenuItem;

class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5;

    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray({first, rest...});
    }
    virtual bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// Stacks the items top to bottom around the menu's origin, `padding` points apart.
    void alignItemsVertically(float padding = kDefaultPadding);
    MenuItem* getSelectedItem() const { return _selectedItem; }

    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Layer::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    /// The front-most enabled, visible item under the touch.
    MenuItem* itemForTouch(Touch* touch) const;
    bool hasVisibleParents() const;

    bool _enabled = true;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
};

}  // namespace engine
