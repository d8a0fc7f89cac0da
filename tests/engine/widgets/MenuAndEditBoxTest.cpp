// Menus (selection under the finger, activation with the item, swallowing) and edit boxes (focus by tap, text
// from the host, limits, placeholder, return), with fingers through the real dispatcher.
#include <gtest/gtest.h>

#include <vector>

#include "WidgetStage.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace engine {
namespace {

// Sends taps to menus and text to edit boxes on a stage fixture, then reads back selection,
// activation and focus. In the menu tests, item callbacks append their sender to a list, while a
// low-ranking listener counts the touches that the menu let pass. The edit box tests feed text,
// backspace and return through static handlers, which act on whichever box has focus, and record
// each switch of the input hook. Since focus and hook are static, they are shared by all boxes
// rather than kept by one.
class MenuTest : public tembril::test::WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        auto* listener = EventListenerTouchOneByOne::create();
        // The comma operator counts the touch and then returns true, so this listener claims what
        // reaches it.
        listener->onTouchBegan = [this](Touch*, Event*) { return ++below, true; };
        // A positive fixed priority runs after the listeners tied to scene nodes, so a touch
        // swallowed by the menu is not counted here.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 100);
        play = MenuItemLabel::create(Label::createWithSystemFont("Play", "Quicksand", 40),
                                     [this](Ref* sender) { activated.push_back(sender); });
        quit = MenuItemLabel::create(Label::createWithSystemFont("Quit", "Quicksand", 40),
                                     [this](Ref* sender) { activated.push_back(sender); });
        menu = Menu::create(play, quit);
        menu->alignItemsVertically(20);
        scene->addChild(menu);
        frames(1);
    }
    // Converts half the content size from the item's own space to world space, so the touches
    // follow the layout instead of fixed coordinates.
    Vec2 centreOf(MenuItem* item) const {
        return item->convertToWorldSpace(Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
    }

    MenuItemLabel* play = nullptr;
    MenuItemLabel* quit = nullptr;
    Menu* menu = nullptr;
    std::vector<Ref*> activated;
    int below = 0;
};

TEST_F(MenuTest, ATapActivatesTheItemWithItself) {
    // World y grows upwards, so the first item passed to create stands above the second.
    EXPECT_GT(centreOf(play).y, centreOf(quit).y);
    down(centreOf(play));
    EXPECT_TRUE(play->isSelected());
    up(centreOf(play));
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(activated, (std::vector<Ref*>{play}));
    EXPECT_EQ(below, 0);
}

TEST_F(MenuTest, TheItemUnderTheFingerWhenItLiftsIsTheOneActivated) {
    down(centreOf(play));
    move(centreOf(quit));
    EXPECT_FALSE(play->isSelected());
    EXPECT_TRUE(quit->isSelected());
    up(centreOf(quit));
    EXPECT_EQ(activated, (std::vector<Ref*>{quit}));
    // This second gesture starts on an item but lifts at the corner, beside both, so the list
    // keeps only the entry from the first one.
    down(centreOf(play));
    move(Vec2(5, 5));
    up(Vec2(5, 5));
    EXPECT_EQ(activated.size(), 1u);
}

TEST_F(MenuTest, DisabledItemsAndTouchesBesideThemGoThrough) {
    quit->setEnabled(false);
    EXPECT_EQ(static_cast<Label*>(quit->getLabel())->getColor(), quit->getDisabledColor());
    down(centreOf(quit));
    up(centreOf(quit));
    down(Vec2(5, 5));
    up(Vec2(5, 5));
    EXPECT_TRUE(activated.empty());
    // One touch landed on the disabled item and one in the empty corner; neither was swallowed, so
    // the listener saw both.
    EXPECT_EQ(below, 2);
}

TEST_F(MenuTest, AnItemMayRemoveItsMenu) {
    // The sender's parent is the menu, which thus leaves the scene while it is still handling the
    // touch. Afterwards the test reads only the scene, since the raw menu and item pointers may no
    // longer be alive.
    play->setCallback([](Ref* sender) { static_cast<Node*>(sender)->getParent()->removeFromParent(); });
    down(centreOf(play));
    up(centreOf(play));
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, SpriteItemsShowThePictureOfTheirState) {
    Node* normal = Node::create();
    Node* selected = Node::create();
    Node* disabled = Node::create();
    normal->setContentSize(Size(50, 50));
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    // Only the normal picture was given a size, so the item must have taken its own from there.
    EXPECT_EQ(item->getContentSize(), Size(50, 50));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    item->selected();
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    item->unselected();
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(MenuItemImage::create("missing.png", ""), nullptr);
}

class EditBoxTest : public tembril::test::WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        box = EditBox::create(Size(300, 60));
        box->setPosition(Vec2(240, 400));
        box->setPlaceHolder("Your name");
        scene->addChild(box);
        EditBox::setInputHook([this](bool active) { inputStates.push_back(active); });
        frames(1);
    }
    void TearDown() override {
        // The hook captures this fixture and outlives it unless cleared; a later change of focus
        // would then call into a destroyed object.
        EditBox::setInputHook(nullptr);
        WidgetStage::TearDown();
    }
    void tap(const Vec2& p) {
        down(p);
        up(p);
    }

    EditBox* box = nullptr;
    std::vector<bool> inputStates;
};

TEST_F(EditBoxTest, ATapFocusesItAndTextGoesToTheFocusedBox) {
    // No box has focus yet, so the text finds no taker and the handler reports false.
    EXPECT_FALSE(EditBox::handleTextInput("lost"));
    EXPECT_TRUE(box->getPlaceHolderLabel()->isVisible());
    tap(Vec2(240, 400));
    EXPECT_TRUE(box->isFocused());
    EXPECT_EQ(inputStates, (std::vector<bool>{true}));
    EXPECT_TRUE(EditBox::handleTextInput("Zoë"));
    EXPECT_TRUE(EditBox::handleTextInput(" 李"));
    EXPECT_EQ(box->getText(), "Zoë 李");
    EXPECT_FALSE(box->getPlaceHolderLabel()->isVisible());
    EXPECT_EQ(box->getTextLabel()->getString(), "Zoë 李");
    // Backspace takes whole characters.
    EditBox::handleBackspace();
    // The first call took the three-byte last character whole and this one takes the space, which
    // leaves three characters.
    EditBox::handleBackspace();
    EXPECT_EQ(box->getText(), "Zoë");
}

TEST_F(EditBoxTest, TheLimitCountsCharactersAndLineBreaksAreDropped) {
    box->setMaxLength(4);
    box->attachWithIME();
    // The line break goes first, leaving four characters in five bytes, which just fills the
    // limit. The next letter therefore finds no room.
    EditBox::handleTextInput("ab\nçd");
    EditBox::handleTextInput("e");
    EXPECT_EQ(box->getText(), "abçd");
    // Text set by code is cut too: of eight characters the first four stay.
    box->setText("日本語のテキスト");
    EXPECT_EQ(box->getText(), "日本語の");
}

TEST_F(EditBoxTest, ReturnEndsEditingAndCallsBack) {
    std::vector<std::string> returned;
    box->setReturnCallback([&](EditBox* b) { returned.push_back(b->getText()); });
    tap(Vec2(240, 400));
    EditBox::handleTextInput("done");
    EXPECT_TRUE(EditBox::handleReturn());
    EXPECT_EQ(returned, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(box->isFocused());
    EXPECT_EQ(inputStates, (std::vector<bool>{true, false}));
    // The first return took the focus away, so a second has no box to go to.
    EXPECT_FALSE(EditBox::handleReturn());
}

TEST_F(EditBoxTest, OnlyOneBoxHasFocusAndARemovedBoxGivesItUp) {
    EditBox* other = EditBox::create(Size(300, 60));
    other->setPosition(Vec2(240, 200));
    scene->addChild(other);
    frames(1);
    tap(Vec2(240, 400));
    tap(Vec2(240, 200));
    EXPECT_EQ(EditBox::getFocused(), other);
    EditBox::handleTextInput("x");
    EXPECT_EQ(box->getText(), "");
    // Removing the focused box must clear the static pointer as well, or text would still be sent
    // to a box that has left the stage.
    other->removeFromParent();
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    // A tap outside every box changes nothing.
    tap(Vec2(10, 10));
    EXPECT_EQ(EditBox::getFocused(), nullptr);
}

}  // namespace
}  // namespace engine
