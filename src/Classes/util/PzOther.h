/// Small helpers with no better home: an edit box in a placed node's stead, a decimal chance test, hexagon and
/// colour arithmetic, a grid index, a one-shot timer, a keyboard listener and a file copy. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace engine {
class EditBox;
class Node;
}  // namespace engine

class VexParticleSystemQuad;

namespace pz::other {

/// What an edit box made by `createEditBox` tells its owner.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(engine::EditBox* /*box*/) {}
    virtual void editBoxEditingDidEnd(engine::EditBox* /*box*/) {}
    virtual void editBoxTextChanged(engine::EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(engine::EditBox* box) = 0;
};

using KeyHandler = std::function<void(engine::EventKeyboard::KeyCode, engine::Event*)>;

/// A new edit box of the placeholder's size, anchor and place, on a nine-slice of `backgroundImage`, black
/// text of size 28; it joins the placeholder's parent and the placeholder leaves. None when the placeholder
/// has no parent. The delegate is not held and must outlive the box.
engine::EditBox* createEditBox(engine::Node* placeholder, const std::string& backgroundImage, EditBoxDelegate* delegate,
                               const std::string& text);
/// True with a chance of `chance` in 10 to the power `digits`, on the C library's generator.
bool happen(int chance, int digits);
/// The width across the corners of a regular hexagon of that height across its flat sides.
float hexH2W(float height);
/// 0xRRGGBB as a colour.
engine::Color3B hex2c3b(int rgb);
/// row × width + column.
int indexFromLoc(const engine::Vec2& cell, int width);
/// Runs the callback once after `delay` on the engine's scheduler, under `key`.
void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
/// A keyboard listener at the node's drawing order.
void addKeyboardListener(engine::Node* node, KeyHandler onPressed, KeyHandler onReleased);
/// Copies a file (packaged assets included) to `destination`, replacing it. False when the source is
/// missing, or the destination cannot be opened, written in full or closed.
bool copy_file(const char* source, const char* destination);
/// A JSON-configured particle system from a file, with its numbered frames ("base_i.png" for each index of
/// its range, from a frame name "base_n") or its picture. None for a missing or unreadable file, or a frame
/// name without "_".
VexParticleSystemQuad* createVexParticle(const std::string& jsonFile);
void pzTest();

}  // namespace pz::other
