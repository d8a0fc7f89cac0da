/// Loaders of the two label kinds: bitmap-font labels and TTF (or system-font) labels.
#pragma once

#include "kelream/loaders/NodeLoader.h"

namespace kelream {

/// An empty label: "fntFile", "string", "blendFunc".
class LabelBMFontLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeFntFile(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                 const std::string& fntFile, KELReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                              const std::string& text, KELReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                   engine::BlendFunc blendFunc, KELReader* reader) override;
};

/// An empty label whose "fontName" is a font file when such a file exists, else a system font.
class LabelTTFLoader : public NodeLoader {
public:
    /// Whether the label loaded last named an existing font file.
    bool usesTTFFile() const { return _usesTTFFile; }

protected:
    engine::Node* createNode(engine::Node* parent, KELReader* reader) override;
    void onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                 const std::string& fontTTF, KELReader* reader) override;
    void onHandlePropTypeFloatScale(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                    float value, KELReader* reader) override;
    void onHandlePropTypeText(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                              const std::string& text, KELReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                        int value, KELReader* reader) override;
    void onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                              engine::Size size, KELReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::Node* node, engine::Node* parent, const std::string& propertyName,
                                   engine::BlendFunc blendFunc, KELReader* reader) override;

private:
    // Both belong to the label being loaded: they are reset for every node, so that one label's font kind
    // cannot decide where the next label's size goes.
    bool _usesTTFFile = false;
    float _fontSize = 0;
    bool _fontSizeSeen = false;
};

}  // namespace kelream
