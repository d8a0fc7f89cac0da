/// A one-line text field. A tap focuses it; on the desktop the host forwards its text-input, backspace and return
/// keys to the focused box through the static `handle...` calls, and is told through the input hook when a box
/// wants the keyboard. A placeholder shows while the text is empty; the length limit counts characters.
#pragma once

#include <functional>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/TextRasterizer.h"

namespace engine {

class Label;
class Scale9Sprite;

class EditBox : public Control {
public:
    using Callback = std::function<void(EditBox* box)>;
    /// Told when text input should start (a box took focus) or stop (none has it).
    using InputHook = std::function<void(bool active)>;
    static constexpr float kTextMargin = 8;

    /// A null background gives none.
    static EditBox* create(const Size& size, Scale9Sprite* background = nullptr);
    virtual bool initWithSize(const Size& size, Scale9Sprite* background);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    /// At most this many characters; 0 or less means no limit. Longer text is cut.
    void setMaxLength(int characters);
    int getMaxLength() const { return _maxLength; }
    void setFontSize(float size);
    void setFontColor(const Color4B& color);
    void setPlaceholderFontColor(const Color4B& color);

    /// Called when the return key ends editing.
    void setReturnCallback(const Callback& callback) { _onReturn = callback; }
    void setTextChangedCallback(const Callback& callback) { _onChanged = callback; }
    void setEditingCallbacks(const Callback& began, const Callback& ended) {
        _onBegan = began;
        _onEnded = ended;
    }

    /// Takes or gives up the keyboard.
    void attachWithIME();
    void detachWithIME();
    bool isFocused() const { return s_focused == this; }

    // The host's entry points; they act on the focused box and report whether there was one.
    static bool handleTextInput(const std::string& utf8);
    static bool handleBackspace();
    static bool handleReturn();
    static EditBox* getFocused() { return s_focused; }
    static void setInputHook(InputHook hook) { s_inputHook = std::move(hook); }

    Label* getTextLabel() const { return _textLabel; }
    Label* getPlaceHolderLabel() const { return _placeHolderLabel; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onExit() override;
    void setContentSize(const Size& size) override;

protected:
    void insertText(const std::string& utf8);
    void deleteBackward();
    void refreshLabels();
    void layoutLabels();

    std::string _text;
    std::string _placeHolder;
    int _maxLength = 0;
    Label* _textLabel = nullptr;
    Label* _placeHolderLabel = nullptr;
    Scale9Sprite* _background = nullptr;
    Callback _onReturn, _onChanged, _onBegan, _onEnded;

    static EditBox* s_focused;
    static InputHook s_inputHook;
};

}  // namespace engine
