/// Label settings, their layout into a texture or glyph quads, and drawing.
#include "engine/widgets/Label.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/BitmapFont.h"

namespace engine {
namespace {

// Shows text in one of two ways: system and TTF fonts are painted into a texture drawn as one
// quad, and bitmap fonts get a quad per glyph from a font page. Setters only store values and mark
// the content dirty; the layout runs in updateContent, when something reads a result or the label
// is visited or drawn, so several changes in a row cost one layout. Tint and opacity are kept
// apart from this and are written into the finished quads without a new layout. Labels are handed
// out autoreleased, so a caller that wants to keep one must retain it or add it to a parent.
Label* finish(Label* label) {
    label->autorelease();
    return label;
}

// The first texture pair belongs to the top left corner and the second to the bottom right, so 0,
// 0, 1, 1 shows a whole picture upright.
V3F_C4B_T2F_Quad quadFor(const Rect& where, float u0, float v0, float u1, float v1) {
    V3F_C4B_T2F_Quad quad;
    quad.bl.vertices = Vec3(where.getMinX(), where.getMinY(), 0);
    quad.br.vertices = Vec3(where.getMaxX(), where.getMinY(), 0);
    quad.tl.vertices = Vec3(where.getMinX(), where.getMaxY(), 0);
    quad.tr.vertices = Vec3(where.getMaxX(), where.getMaxY(), 0);
    // Pictures keep their top row first, so v grows downwards.
    quad.tl.u = quad.bl.u = u0;
    quad.tr.u = quad.br.u = u1;
    quad.tl.v = quad.tr.v = v0;
    quad.bl.v = quad.br.v = v1;
    return quad;
}

}  // namespace

Label* Label::create() {
    auto* label = new Label();
    label->init();
    return finish(label);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = create();
    label->setSystemFontName(font);
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setAlignment(hAlignment, vAlignment);
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = create();
    // create has already autoreleased the label, so returning null here leaks nothing.
    if (!label->setTTFConfig(TTFConfig(fontFile, fontSize))) return nullptr;
    label->setDimensions(dimensions.width, dimensions.height);
    label->setAlignment(hAlignment, vAlignment);
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
    Label* label = create();
    if (!label->setTTFConfig(config)) return nullptr;
    label->setMaxLineWidth(maxLineWidth);
    label->setAlignment(hAlignment);
    label->setString(text);
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth, const Vec2& imageOffset) {
    Label* label = create();
    if (!label->setBMFontFilePath(fntFile, imageOffset)) return nullptr;
    label->setMaxLineWidth(maxLineWidth);
    label->setAlignment(hAlignment);
    label->setString(text);
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    return true;
}

Label::~Label() = default;

// ---------------------------------------------------------------------------------------------------------------
// Settings.

void Label::setString(const std::string& text) {
    // Equal text is skipped because a layout may mean painting and uploading a new texture.
    if (text == _text) return;
    _text = text;
    markDirty();
}

void Label::setSystemFontName(const std::string& font) {
    const std::string name = font.empty() ? kDefaultFont : font;
    // The kind is compared as well as the name: a label that moved to a TTF or bitmap font must
    // switch back even when the stored system font name is the same.
    if (_kind == Kind::SYSTEM && name == _systemFont) return;
    _kind = Kind::SYSTEM;
    _systemFont = name;
    markDirty();
}

void Label::setSystemFontSize(float size) {
    // On a bitmap-font label a call with an unchanged size still counts, because it turns the
    // label into a system-font one.
    if (_kind != Kind::BMFONT && size == _systemFontSize) return;
    _kind = _kind == Kind::BMFONT ? Kind::SYSTEM : _kind;
    _systemFontSize = size;
    markDirty();
}

bool Label::setTTFConfig(const TTFConfig& config) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(config.fontFilePath);
    // An unresolved path leaves the label exactly as it was, with its former font and kind.
    if (fullPath.empty()) return false;
    if (_kind == Kind::TTF && fullPath == _fontFullPath && config.fontSize == _ttfConfig.fontSize &&
        config.outlineSize == _ttfConfig.outlineSize) {
        return true;
    }
    _kind = Kind::TTF;
    _ttfConfig = config;
    _fontFullPath = fullPath;
    // A config without an outline leaves one set earlier through enableOutline in place; it does
    // not switch it off.
    if (config.outlineSize > 0) {
        _outline.enabled = true;
        _outline.size = static_cast<float>(config.outlineSize);
    }
    markDirty();
    return true;
}

bool Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset, float fontSize) {
    BitmapFont* font = BitmapFont::fromFile(FileUtils::getInstance()->fullPathForFilename(fntFile));
    // Checked before any member changes, so a font that fails to load keeps the old one showing.
    if (!font) return false;
    _kind = Kind::BMFONT;
    _bmFont = font;
    _bmFontPath = fntFile;
    _imageOffset = imageOffset;
    // Size 0 takes the file's size, divided by the content scale unless the switch says to keep it as stored.
    const float scaleFactor =
        StrataConfig::isIgnoreScaleFactor4Label() ? 1.0f : 1.0f / Director::getInstance()->getContentScaleFactor();
    // A file size of 32 with a content scale of 2 gives 16, and updateBitmapGlyphs then scales the
    // glyphs by 16 / 32 = 0.5.
    _bmFontSize = fontSize > 0 ? fontSize : font->getFontSize() * scaleFactor;
    markDirty();
    return true;
}

void Label::setDimensions(float width, float height) {
    if (_dimensions == Size(width, height)) return;
    _dimensions = Size(width, height);
    markDirty();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == _hAlignment && v == _vAlignment) return;
    _hAlignment = h;
    _vAlignment = v;
    markDirty();
}

void Label::enableWrap(bool wrap) {
    _wrap = wrap;
    markDirty();
}

void Label::setOverflow(Overflow overflow) {
    _overflow = overflow;
    markDirty();
}

void Label::setLineHeight(float height) {
    _lineHeight = height;
    markDirty();
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    markDirty();
}

void Label::enableOutline(const Color4B& color, int size) {
    // A size of 0 or less turns the outline off, though the colour and size are still stored.
    _outline.enabled = size > 0;
    _outline.color = color;
    _outline.size = static_cast<float>(size);
    markDirty();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow.enabled = true;
    _shadow.color = color;
    _shadow.offset = Vec2(offset.width, offset.height);
    _shadow.blurRadius = static_cast<float>(blurRadius);
    markDirty();
}

void Label::disableEffect() {
    _outline.enabled = false;
    _shadow.enabled = false;
    markDirty();
}

// ---------------------------------------------------------------------------------------------------------------
// Layout.

FontDefinition Label::fontDefinition() const {
    // Used only for painted text. Bitmap fonts are laid out without it, so outline, shadow and the
    // shrink overflow have no effect on them.
    FontDefinition definition;
    if (_kind == Kind::TTF) {
        // A TTF label passes the resolved file path as the font name, where a system font passes
        // its plain name.
        definition.fontName = _fontFullPath;
        definition.fontSize = _ttfConfig.fontSize;
    } else {
        definition.fontName = _systemFont;
        definition.fontSize = _systemFontSize;
    }
    definition.dimensions = _dimensions;
    definition.alignment = _hAlignment;
    definition.vertAlignment = _vAlignment;
    definition.fillColor = _textColor;
    definition.stroke = _outline;
    definition.shadow = _shadow;
    definition.enableWrap = _wrap;
    definition.shrinkToFit = _overflow == Overflow::SHRINK;
    definition.lineHeight = _lineHeight;
    return definition;
}

void Label::updateContent() {
    if (!_contentDirty) return;
    // Cleared before the work starts, so a getter such as getContentSize called during the layout
    // returns at once and does not recurse.
    _contentDirty = false;
    _quads.clear();
    if (_kind == Kind::BMFONT) {
        updateBitmapGlyphs();
    } else {
        updateTextTexture();
    }
    // New quads carry no tint yet, so the colours have to be applied after every rebuild.
    updateQuadColours();
}

void Label::updateTextTexture() {
    const TextBitmap bitmap = TextRasterizer::render(_text, fontDefinition());
    _renderedFontSize = bitmap.usedFontSize;
    _lineCount = bitmap.lineCount;
    // With nothing painted there is no texture and no quad, so draw submits nothing, while the
    // label still takes up the dimensions that were set.
    if (bitmap.empty()) {
        _texture = nullptr;
        Node::setContentSize(_dimensions);
        return;
    }
    _texture = makeRef<Texture2D>();
    _texture->initWithData(bitmap.pixels.data(), bitmap.width, bitmap.height, true);
    const Size size(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
    _quads.push_back(quadFor(Rect(Vec2(), size), 0, 0, 1, 1));
    // The size of the painted bitmap becomes the content size, even where it differs from the
    // dimensions asked for. Node's version is called directly because the layout itself is setting
    // the size.
    Node::setContentSize(size);
}

void Label::updateBitmapGlyphs() {
    if (!_bmFont) return;
    // The guard avoids dividing by zero for a font that states no size; its glyphs are then used
    // unscaled.
    const float scale = _bmFont->getFontSize() > 0 ? _bmFontSize / _bmFont->getFontSize() : 1.0f;
    const BitmapFont::Layout layout =
        _bmFont->layout(_text, scale, _wrap ? _dimensions.width : 0, _hAlignment, _lineHeight);
    _renderedFontSize = _bmFontSize;
    _lineCount = layout.lines;
    const auto page = _bmFont->getPages().begin();
    // Glyphs are drawn from the first page only, since a label submits a single texture.
    _texture = TextureCache::getInstance()->addImage(page->second);
    Size size = layout.size;
    if (_dimensions.height > 0) size.height = _dimensions.height;
    // Vertical alignment inside a taller box moves the glyphs down from the top.
    float lift = 0;
    if (_dimensions.height > 0) {
        const float spare = _dimensions.height - layout.size.height;
        // y grows upwards, so top alignment takes all the spare height. Text 40 high in a box of
        // 100 leaves 60: top lifts by 60, centre by 30, bottom by 0. Text taller than the box
        // makes spare negative, so top alignment moves it down until the upper edges meet and the
        // excess hangs out below.
        lift = _vAlignment == TextVAlignment::TOP ? spare : _vAlignment == TextVAlignment::CENTER ? spare / 2 : 0;
    }
    // Set before the texture check, so the label has its proper size even when the page image
    // could not be loaded.
    Node::setContentSize(size);
    if (!_texture) return;
    const float wide = static_cast<float>(_texture->getPixelsWide());
    const float high = static_cast<float>(_texture->getPixelsHigh());
    for (const auto& glyph : layout.glyphs) {
        // The offset shifts each glyph's rectangle within the page, for a font whose picture sits
        // inside a larger one. Dividing by the page size then gives texture coordinates: x 64 and
        // width 32 on a page 256 wide run from 0.25 to 0.375.
        const Rect source(glyph.source.origin + _imageOffset, glyph.source.size);
        Rect where = glyph.quad;
        where.origin.y += lift;
        _quads.push_back(quadFor(where, source.getMinX() / wide, source.getMinY() / high, source.getMaxX() / wide,
                                 source.getMaxY() / high));
    }
}

void Label::updateQuadColours() {
    const Color3B& tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    // Bitmap-font glyphs take the text colour here; painted text has it already.
    const Color4B base = _kind == Kind::BMFONT ? _textColor : Color4B::WHITE;
    const auto channel = [&](uint8_t own, uint8_t node) {
        // Computed in int, so the products do not overflow a byte, and each division truncates.
        // Own 200, tint 128 and opacity 128 give 100 and then 50. Opacity scales the colour as
        // well as the alpha, which is what premultiplied blending expects.
        return static_cast<uint8_t>(own * node / 255 * opacity / 255);
    };
    const Color4B colour(channel(base.r, tint.r), channel(base.g, tint.g), channel(base.b, tint.b),
                         static_cast<uint8_t>(base.a * opacity / 255));
    for (auto& quad : _quads)
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = colour;
}

float Label::getRenderedFontSize() {
    // The getters here bring the layout up to date first, so a value read right after a setter
    // already reflects it. For painted text this is the size the rasterizer reports having used.
    updateContent();
    return _renderedFontSize;
}

int Label::getLineCount() {
    updateContent();
    return _lineCount;
}

Texture2D* Label::getTexture() {
    updateContent();
    return _texture;
}

const std::vector<V3F_C4B_T2F_Quad>& Label::getQuads() {
    updateContent();
    return _quads;
}

const Size& Label::getContentSize() const {
    // Reading the size may run a whole layout, hence the cast away from const. The result is a
    // reference to the member, so a later layout changes what the caller sees through it.
    const_cast<Label*>(this)->updateContent();
    return _contentSize;
}

void Label::setColor(const Color3B& color) {
    // Node has to go first, because updateQuadColours reads the displayed colour that Node
    // maintains. The two overrides below keep the same order.
    Node::setColor(color);
    updateQuadColours();
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateQuadColours();
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuadColours();
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden label returns before the layout, so changes made while it is hidden cost nothing
    // until it shows or is queried.
    if (!isVisible()) return;
    // Must precede Node::visit, so that the size is settled before the node and its children are
    // processed.
    updateContent();
    Node::visit(renderer, parentTransform, parentFlags);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // Does nothing after visit has run; it matters when draw is called by itself.
    updateContent();
    if (!renderer || _quads.empty() || !_texture) return;
    QuadSubmission submission;
    submission.globalZ = _globalZOrder;
    submission.texture = _texture;
    submission.programState = _programState;
    submission.blend = _blendFunc;
    submission.quads = _quads.data();
    submission.count = _quads.size();
    submission.transform = transform;
    renderer->addQuads(submission);
}

std::string Label::getDescription() const {
    char text[64];
    std::snprintf(text, sizeof text, "<Label | Tag = %d, Label = ", _tag);
    // The label text is appended as a string and not formatted into the buffer, so its length is
    // not bound by the 64 bytes.
    return text + _text + ">";
}

}  // namespace engine
