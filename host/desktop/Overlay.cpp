/// Placeholders as flat panels with a lighter frame, painted with scissored clears so they need no program.
#include "host/desktop/Overlay.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

namespace tembril::host {
namespace {

// A calm slate panel inside a lighter rim, plain enough to read as a stand-in.
constexpr float kPanel[] = {0.16f, 0.18f, 0.26f};
constexpr float kRim[] = {0.55f, 0.60f, 0.78f};
constexpr int kRimPixels = 4;

struct PixelRect {
    int x, y, width, height;  // GL window coordinates, origin bottom left
};

/// An area in fractions of the picture, in window pixels.
PixelRect toPixels(const engine::Rect& area, const engine::Rect& picture) {
    const auto at = [](float origin, float fraction, float length) {
        return static_cast<int>(std::lround(origin + fraction * length));
    };
    const engine::Vec2& o = picture.origin;
    const engine::Size& s = picture.size;
    const int x = at(o.x, area.origin.x, s.width);
    const int y = at(o.y, area.origin.y, s.height);
    const int right = at(o.x, area.origin.x + area.size.width, s.width);
    const int top = at(o.y, area.origin.y + area.size.height, s.height);
    return {x, y, std::max(0, right - x), std::max(0, top - y)};
}

void fill(const PixelRect& rect, const float* colour) {
    if (rect.width <= 0 || rect.height <= 0) return;
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glClearColor(colour[0], colour[1], colour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void Overlay::show(const Item& item) {
    remove(item.id);
    _items.push_back(item);
}

void Overlay::remove(const std::string& id) {
    _items.erase(std::remove_if(_items.begin(), _items.end(), [&](const Item& item) { return item.id == id; }),
                 _items.end());
}

bool Overlay::blocksTouches() const {
    return std::any_of(_items.begin(), _items.end(), [](const Item& item) { return item.fullScreen; });
}

void Overlay::draw(const engine::Rect& picture) const {
    if (_items.empty()) return;
    GLboolean scissorWas = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glEnable(GL_SCISSOR_TEST);
    for (const Item& item : _items) {
        const engine::Rect area = item.fullScreen ? engine::Rect(0, 0, 1, 1) : item.area;
        const PixelRect outer = toPixels(area, picture);
        fill(outer, kRim);
        fill({outer.x + kRimPixels, outer.y + kRimPixels, outer.width - 2 * kRimPixels, outer.height - 2 * kRimPixels},
             kPanel);
    }
    // Leave GL as the engine had it.
    glScissor(box[0], box[1], box[2], box[3]);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (!scissorWas) glDisable(GL_SCISSOR_TEST);
}

void Overlay::appendTree(const engine::Rect& picture, const engine::Size& window, pz::Json::array& nodes) const {
    for (const Item& item : _items) {
        const engine::Rect area = item.fullScreen ? engine::Rect(0, 0, 1, 1) : item.area;
        const PixelRect rect = toPixels(area, picture);
        // Window boxes run from the top left.
        const int top = static_cast<int>(window.height) - rect.y - rect.height;
        pz::Json::object entry{{"type", "Placeholder"}, {"box", pz::Json::array{rect.x, top, rect.width, rect.height}}};
        if (!item.id.empty()) entry["name"] = item.id;
        if (!item.label.empty()) entry["text"] = item.label;
        nodes.emplace_back(std::move(entry));
    }
}

}  // namespace tembril::host
