/// Placeholders as flat panels with a lighter frame, painted with scissored clears so they need no program, and
/// their texts as engine labels drawn by the overlay's own renderer in window pixels, so that they follow the panel.
#include "host/desktop/Overlay.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/widgets/Label.h"

namespace tembril::host {
namespace {

// A calm slate panel inside a lighter rim, plain enough to read as a stand-in.
constexpr float kPanel[] = {0.16f, 0.18f, 0.26f};
constexpr float kRim[] = {0.55f, 0.60f, 0.78f};
constexpr int kRimPixels = 4;

// The texts, in the game's rounded typeface: a near-white label and a countdown in the rim's colour. Sizes are
// pixels of a panel 640 wide and grow and shrink with the panel's width; a low panel (a banner) caps the label at a
// share of its height, and a label longer than the panel is made smaller until it fits.
const engine::Color4B kTitleColour(236, 239, 250, 255);
const engine::Color4B kCountdownColour(150, 162, 206, 255);
constexpr float kReferenceWidth = 640;
constexpr float kTitlePixels = 40;
constexpr float kCountdownPixels = 30;
constexpr float kTitleShareOfHeight = 0.4f;
constexpr float kSidePixels = 24;
constexpr float kGapPixels = 14;
// Whole seconds are shown rounded up; this keeps a sum of frames that lands a hair past a second on that second.
constexpr double kSecondsSlack = 1e-6;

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

/// A one-line label centred in its width, made smaller when the text is wider.
engine::Label* makeLabel(const engine::Color4B& colour) {
    engine::Label* label = engine::Label::create();
    label->setSystemFontName(engine::Label::kDefaultFont);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->enableWrap(false);
    label->setOverflow(engine::Label::Overflow::SHRINK);
    label->setTextColor(colour);
    label->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    return label;
}

/// Lays the label out for a box of that width and puts its middle at (x, y), on whole pixels so that the text
/// stays sharp.
void place(engine::Label& label, float width, float x, float y) {
    label.setDimensions(width, 0);
    const engine::Size size = label.getContentSize();
    label.setPosition(std::round(x - size.width / 2), std::round(y - size.height / 2));
}

}  // namespace

Overlay::Overlay() = default;
Overlay::~Overlay() = default;

void Overlay::show(const Item& item) {
    remove(item.id);
    _items.push_back({item, item.closesIn, nullptr, nullptr});
}

void Overlay::remove(const std::string& id) {
    _items.erase(std::remove_if(_items.begin(), _items.end(), [&](const Shown& shown) { return shown.item.id == id; }),
                 _items.end());
}

bool Overlay::blocksTouches() const {
    return std::any_of(_items.begin(), _items.end(), [](const Shown& shown) { return shown.item.fullScreen; });
}

void Overlay::advance(double seconds) {
    if (!(seconds > 0)) return;
    for (Shown& shown : _items)
        shown.secondsLeft = std::max(0.0, shown.secondsLeft - seconds);
}

std::string Overlay::countdownText(double secondsLeft) {
    const double whole = std::ceil(std::max(0.0, secondsLeft - kSecondsSlack));
    return "Closes in " + std::to_string(static_cast<long long>(whole)) + " s";
}

void Overlay::draw(const engine::Rect& picture, const engine::Size& window) {
    if (_items.empty()) return;
    GLboolean scissorWas = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The texts are placed in the same window pixels as the panels.
    glViewport(0, 0, static_cast<GLsizei>(window.width), static_cast<GLsizei>(window.height));
    if (!_renderer) _renderer = engine::makeRef<engine::Renderer>();
    _renderer->setProjection(engine::Renderer::orthographic(window));
    for (Shown& shown : _items) {
        const engine::Rect area = shown.item.fullScreen ? engine::Rect(0, 0, 1, 1) : shown.item.area;
        const PixelRect outer = toPixels(area, picture);
        const PixelRect inner{outer.x + kRimPixels, outer.y + kRimPixels, outer.width - 2 * kRimPixels,
                              outer.height - 2 * kRimPixels};
        glEnable(GL_SCISSOR_TEST);
        fill(outer, kRim);
        fill(inner, kPanel);
        // Each panel's text is drawn before the next panel, which may cover it; it stays inside its own panel.
        drawText(shown, engine::Rect(static_cast<float>(inner.x), static_cast<float>(inner.y),
                                     static_cast<float>(inner.width), static_cast<float>(inner.height)));
    }
    // Leave GL as the engine had it.
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (!scissorWas) glDisable(GL_SCISSOR_TEST);
}

void Overlay::drawText(Shown& shown, const engine::Rect& panel) {
    const bool counting = shown.item.closesIn > 0;
    if (panel.size.width <= 0 || panel.size.height <= 0 || (shown.item.label.empty() && !counting)) return;
    const float scale = panel.size.width / kReferenceWidth;
    const float width = std::max(1.0f, panel.size.width - 2 * kSidePixels * scale);
    if (!shown.title) shown.title = makeLabel(kTitleColour);
    shown.title->setString(shown.item.label);
    shown.title->setSystemFontSize(
        std::max(1.0f, std::round(std::min(kTitlePixels * scale, kTitleShareOfHeight * panel.size.height))));
    const float middleX = panel.getMidX();
    float titleY = panel.getMidY();
    if (counting) {
        if (!shown.countdown) shown.countdown = makeLabel(kCountdownColour);
        shown.countdown->setString(countdownText(shown.secondsLeft));
        shown.countdown->setSystemFontSize(std::max(1.0f, std::round(kCountdownPixels * scale)));
        // The two lines together are centred: the label above, the countdown below.
        const float titleHeight = shown.item.label.empty() ? 0 : shown.title->getContentSize().height;
        const float countdownHeight = shown.countdown->getContentSize().height;
        const float gap = shown.item.label.empty() ? 0 : kGapPixels * scale;
        const float top = panel.getMidY() + (titleHeight + gap + countdownHeight) / 2;
        titleY = top - titleHeight / 2;
        place(*shown.countdown, width, middleX, top - titleHeight - gap - countdownHeight / 2);
    }
    place(*shown.title, width, middleX, titleY);
    glScissor(static_cast<GLint>(panel.origin.x), static_cast<GLint>(panel.origin.y),
              static_cast<GLsizei>(panel.size.width), static_cast<GLsizei>(panel.size.height));
    if (!shown.item.label.empty()) shown.title->visit(_renderer.get(), engine::Mat4(1.0f), 0);
    if (counting) shown.countdown->visit(_renderer.get(), engine::Mat4(1.0f), 0);
    _renderer->render();
}

void Overlay::appendTree(const engine::Rect& picture, const engine::Size& window, pz::Json::array& nodes) const {
    for (const Shown& shown : _items) {
        const Item& item = shown.item;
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
