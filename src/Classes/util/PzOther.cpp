/// The odd helpers.
#include "util/PzOther.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "effects/VexParticleSystem.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/Scale9Sprite.h"

namespace pz::other {
namespace {

constexpr float kEditBoxFontSize = 28;
constexpr engine::Color4B kEditBoxInk(0, 0, 0, 255);
constexpr int kDecimalBase = 10;

void connect(engine::EditBox* box, EditBoxDelegate* delegate) {
    // The delegate is optional; without one the box works with no callbacks set.
    if (!delegate) return;
    box->setEditingCallbacks([delegate](engine::EditBox* b) { delegate->editBoxEditingDidBegin(b); },
                             [delegate](engine::EditBox* b) { delegate->editBoxEditingDidEnd(b); });
    box->setTextChangedCallback([delegate](engine::EditBox* b) { delegate->editBoxTextChanged(b, b->getText()); });
    box->setReturnCallback([delegate](engine::EditBox* b) { delegate->editBoxReturn(b); });
}

}  // namespace

engine::EditBox* createEditBox(engine::Node* placeholder, const std::string& backgroundImage, EditBoxDelegate* delegate,
                               const std::string& text) {
    engine::Node* parent = placeholder->getParent();
    // Checked before the box is created, since the box needs a parent to join.
    if (!parent) return nullptr;
    engine::EditBox* box =
        engine::EditBox::create(placeholder->getContentSize(), engine::Scale9Sprite::create(backgroundImage));
    box->setText(text);
    box->setAnchorPoint(placeholder->getAnchorPoint());
    box->setPosition(placeholder->getPosition());
    connect(box, delegate);
    box->setFontColor(kEditBoxInk);
    box->setFontSize(kEditBoxFontSize);
    box->setPlaceholderFontColor(kEditBoxInk);
    parent->addChild(box);
    // Removal comes last because the size, anchor, position and parent are all read from the
    // placeholder, and leaving its parent may destroy it. A caller that needs it afterwards must
    // hold its own reference.
    placeholder->removeFromParent();
    return box;
}

bool happen(int chance, int digits) {
    long long range = 1;
    for (int i = 0; i < digits; ++i)
        range *= kDecimalBase;
    // The remainder runs from 0 to range - 1. With digits 2 the range is 100, so a chance of 25
    // accepts 0 to 24. A chance of 0 or less never succeeds, and one equal to the range or above
    // always does. With digits 0 the range is 1 and any positive chance succeeds.
    return std::rand() % range < chance;
}

float hexH2W(float height) {
    // A regular hexagon of side s is s times the square root of 3 high and 2s wide, so a height of
    // 86.6 gives a width of about 100.
    return static_cast<float>(2.0 * height / std::sqrt(3.0));
}

engine::Color3B hex2c3b(int rgb) {
    // 0xFF8000 splits into 255, 128 and 0. The masks drop any bits above the lowest 24.
    return engine::Color3B(static_cast<uint8_t>((rgb >> 16) & 0xff), static_cast<uint8_t>((rgb >> 8) & 0xff),
                           static_cast<uint8_t>(rgb & 0xff));
}

int indexFromLoc(const engine::Vec2& cell, int width) {
    // The column is x and the row is y: cell (3, 2) in a grid 10 wide gives 23. Both must be whole
    // numbers, because the cast comes after the sum and half a row would count as 5 columns.
    return static_cast<int>(cell.y * static_cast<float>(width) + cell.x);
}

void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The scheduler itself is the target, so the timer is not tied to any node and callers share
    // one set of keys. Whatever the callback captures must still be alive when the delay ends.
    scheduler->scheduleOnce(callback, scheduler, delay, key);
}

void addKeyboardListener(engine::Node* node, KeyHandler onPressed, KeyHandler onReleased) {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = std::move(onPressed);
    listener->onKeyReleased = std::move(onReleased);
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

bool copy_file(const char* source, const char* destination) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The null tests come first, so neither pointer is used before it is checked.
    if (!source || !destination || !files->isFileExist(source)) return false;
    // The whole source is in memory before the destination is opened, because opening with "wb"
    // empties that file. Copying a file onto itself therefore keeps its contents.
    const engine::Bytes bytes = files->getDataFromFile(source);
    std::FILE* out = std::fopen(destination, "wb");
    if (!out) return false;
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), out);
    // Both must hold: a short write and a failed close each lose part of the copy.
    const bool complete = written == bytes.size();
    // Closed even after a short write, so the handle is released on both outcomes.
    const bool closed = std::fclose(out) == 0;
    return complete && closed;
}

VexParticleSystemQuad* createVexParticle(const std::string& jsonFile) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(jsonFile);
    if (path.empty() || !files->isFileExist(path)) return nullptr;
    VexParticleSystemQuad* system = VexParticleSystemQuad::createWithJsonString(files->getStringFromFile(path));
    if (!system) return nullptr;
    const std::string& frameName = system->getSpriteFrameName();
    if (!frameName.empty()) {
        const size_t underscore = frameName.rfind('_');
        // An unowned result of create goes with the frame's end, so a discarded system needs no release here.
        if (underscore == std::string::npos) return nullptr;
        // Only the part after the last underscore is replaced: "fire_blue_3" with the range 1 to 3
        // adds "fire_blue_1.png" to "fire_blue_3.png". Both ends of the range are included.
        const std::string base = frameName.substr(0, underscore);
        for (int i = system->getMinIndex(); i <= system->getMaxIndex(); ++i)
            system->addSpriteFrame(base + "_" + std::to_string(i) + ".png");
    } else if (!system->getImagePath().empty()) {
        system->setTexture(engine::TextureCache::getInstance()->addImage(system->getImagePath()));
    }
    return system;
}

void pzTest() {}

}  // namespace pz::other
