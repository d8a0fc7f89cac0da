// Loaders of bitmap-font and TTF labels.
#include "kelream/loaders/LabelLoaders.h"

#include "engine/io/FileUtils.h"
#include "engine/widgets/Label.h"

namespace kelream {

namespace {

// Shared by the bitmap-font and the TTF loader, so both label kinds read their text and blending
// from the same property names.
const std::string kString = "string";
const std::string kBlendFunc = "blendFunc";

}  // namespace

// The label starts without font or text; both arrive later as separate properties.
engine::Node* LabelBMFontLoader::createNode(engine::Node*, KELReader*) {
    return engine::Label::create();
}

void LabelBMFontLoader::onHandlePropTypeFntFile(engine::Node* node, engine::Node* parent,
                                                const std::string& propertyName, const std::string& fntFile,
                                                KELReader* reader) {
    // Only the path comes from the layout. The zero vector and the 0 are fixed arguments, so a
    // bitmap-font label has no offset or size property of its own.
    if (auto* label = dynamic_cast<engine::Label*>(node); label && propertyName == "fntFile")
        label->setBMFontFilePath(fntFile, engine::Vec2(), 0);
    else
        NodeLoader::onHandlePropTypeFntFile(node, parent, propertyName, fntFile, reader);
}

void LabelBMFontLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                             const std::string& text, KELReader* reader) {
    if (auto* label = dynamic_cast<engine::Label*>(node); label && propertyName == kString)
        label->setString(text);
    else
        NodeLoader::onHandlePropTypeText(node, parent, propertyName, text, reader);
}

void LabelBMFontLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                                  const std::string& propertyName, engine::BlendFunc blendFunc,
                                                  KELReader* reader) {
    if (auto* label = dynamic_cast<engine::Label*>(node); label && propertyName == kBlendFunc)
        label->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

// Starts a new label and clears what the loader remembers of the previous one. Since that memory
// lives in the loader and not in the label, all font properties of one label must arrive before
// this is called for the next. _fontSize needs no reset: it is read only once _fontSizeSeen is
// true, and the two are set together.
engine::Node* LabelTTFLoader::createNode(engine::Node*, KELReader*) {
    _usesTTFFile = false;
    _fontSizeSeen = false;
    return engine::Label::create();
}

// Chooses the font kind of the label. "fontName" and "fontSize" may come in either order: a size
// that came first is applied here, one that comes later is routed by _usesTTFFile in
// onHandlePropTypeFloatScale.
void LabelTTFLoader::onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                             const std::string& fontTTF, KELReader* reader) {
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label || propertyName != "fontName") {
        NodeLoader::onHandlePropTypeFontTTF(node, parent, propertyName, fontTTF, reader);
        return;
    }
    if (engine::FileUtils::getInstance()->isFileExist(fontTTF)) {
        // Starting from the label's present configuration keeps the fields not touched here. The
        // local copy has no effect until setTTFConfig hands it back.
        engine::TTFConfig config = label->getTTFConfig();
        config.fontFilePath = fontTTF;
        // A size that came before the name belongs to this label, whatever font kind it then took.
        if (_fontSizeSeen) config.fontSize = _fontSize;
        label->setTTFConfig(config);
        _usesTTFFile = true;
    } else {
        // No such file, so the text is taken as the name of a system font. The size is applied
        // again because, after an earlier name that was a file, it had gone only into the TTF
        // configuration.
        label->setSystemFontName(fontTTF);
        if (_fontSizeSeen) label->setSystemFontSize(_fontSize);
        _usesTTFFile = false;
    }
}

void LabelTTFLoader::onHandlePropTypeFloatScale(engine::Node* node, engine::Node* parent,
                                                const std::string& propertyName, float value, KELReader* reader) {
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label || propertyName != "fontSize") {
        NodeLoader::onHandlePropTypeFloatScale(node, parent, propertyName, value, reader);
        return;
    }
    // Remembered before the branch, for a name that may still follow. With size 24 first, the flag
    // is still false and 24 goes to the system font; if "fontName" then names an existing file, 24
    // is copied into its configuration. Without this the file font would keep its default size.
    _fontSize = value;
    _fontSizeSeen = true;
    // A font file holds its size in the TTF configuration, a system font in a setting of its own,
    // so the size must go where the current font kind reads it.
    if (_usesTTFFile) {
        engine::TTFConfig config = label->getTTFConfig();
        config.fontSize = value;
        label->setTTFConfig(config);
    } else {
        label->setSystemFontSize(value);
    }
}

void LabelTTFLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                          const std::string& text, KELReader* reader) {
    if (auto* label = dynamic_cast<engine::Label*>(node); label && propertyName == kString)
        label->setString(text);
    else
        NodeLoader::onHandlePropTypeText(node, parent, propertyName, text, reader);
}

// The integer becomes the enumerator of the same value, so the numbering in the layouts and in the
// engine's two alignment enums must agree.
void LabelTTFLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                    const std::string& propertyName, int value, KELReader* reader) {
    auto* label = dynamic_cast<engine::Label*>(node);
    if (label && propertyName == "horizontalAlignment")
        label->setHorizontalAlignment(static_cast<engine::TextHAlignment>(value));
    else if (label && propertyName == "verticalAlignment")
        label->setVerticalAlignment(static_cast<engine::TextVAlignment>(value));
    else
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
}

void LabelTTFLoader::onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                          engine::Size size, KELReader* reader) {
    // "dimensions" is the text area of the label, kept apart from the node's own size, which goes
    // on to NodeLoader.
    if (auto* label = dynamic_cast<engine::Label*>(node); label && propertyName == "dimensions")
        label->setDimensions(size.width, size.height);
    else
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
}

void LabelTTFLoader::onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent,
                                               const std::string& propertyName, engine::BlendFunc blendFunc,
                                               KELReader* reader) {
    if (auto* label = dynamic_cast<engine::Label*>(node); label && propertyName == kBlendFunc)
        label->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

}  // namespace kelream
