/// Menu touch tracking and item layout.
#include "engine/widgets/Menu.h"

#include "engine/core/Director.h"
#include "engine/widgets/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

// Places the menu at the window's centre, for example (400, 300) in an 800 by 600 window. Null
// entries are skipped without using up a z value, and later items get higher ones.
bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _enabled = true;
    const Size window = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(window);
    setPosition(Vec2(window.width / 2, window.height / 2));
    int z = 0;
    for (MenuItem* item : items) {
        if (item) addChild(item, z++);
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

Menu::~Menu() = default;

void Menu::addChild(Node* child, int localZOrder, int tag) {
    // Only items belong in a menu.
    if (!dynamic_cast<MenuItem*>(child)) return;
    Layer::addChild(child, localZOrder, tag);
}

void Menu::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!dynamic_cast<MenuItem*>(child)) return;
    Layer::addChild(child, localZOrder, name);
}

// _selectedItem is a plain pointer, so it is cleared before the child goes and might be destroyed.
// Tracking ends with it, and the rest of that touch is ignored.
void Menu::removeChild(Node* child, bool cleanup) {
    if (child == _selectedItem) {
        _selectedItem = nullptr;
        _tracking = false;
    }
    Layer::removeChild(child, cleanup);
}

// Makes a new listener on each entry. Its callbacks capture this, so onExit must remove it again.
void Menu::onEnter() {
    Layer::onEnter();
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Menu::onExit() {
    if (_touchListener) getEventDispatcher()->removeEventListener(_touchListener);
    _touchListener = nullptr;
    // Leaving in the middle of a touch puts the item back to its unselected look, since no end or
    // cancel will be handled afterwards.
    if (_tracking && _selectedItem) _selectedItem->unselected();
    _tracking = false;
    _selectedItem = nullptr;
    Layer::onExit();
}

// Starts at the parent; onTouchBegan tests the menu's own visibility separately.
bool Menu::hasVisibleParents() const {
    for (const Node* node = _parent; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Walks the children from last to first, so where items overlap the later child wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space lets the unscaled content size serve even while the item
        // is zoomed.
        const Vec2 local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While one touch is tracked a second is refused. Returning false leaves the touch unclaimed.
    if (_tracking || !_enabled || !isVisible() || !hasVisibleParents()) return false;
    _selectedItem = itemForTouch(touch);
    if (!_selectedItem) return false;
    _tracking = true;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking) return;
    MenuItem* current = itemForTouch(touch);
    // Without this check every small move would select the same item again and restart its effect.
    // A null item means the finger is off all items; tracking goes on, so sliding back selects
    // again.
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

// Acts on the item chosen by the last begin or move, without testing the position again. The
// menu's state is cleared before activation because the callback may remove the item or start
// other menu work, and the local reference keeps the item alive until both calls are done.
void Menu::onTouchEnded(Touch*, Event*) {
    if (!_tracking) return;
    _tracking = false;
    RefPtr<MenuItem> item(_selectedItem);
    _selectedItem = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!_tracking) return;
    _tracking = false;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding leaves gaps between items but none after the last. Two items
    // 40 high with padding 5 total 85: the first is centred at 22.5 and the second at -22.5.
    float height = -padding;
    for (Node* child : getChildren())
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        // Placing y at the middle of the item relies on the centred anchor that MenuItem sets at
        // initialisation.
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

}  // namespace engine
