// A one-line editable text: its value, change notifications, and typing while it has focus.
//
// A press on the field gives it the panel's focus; while focused, letters, digits, space, '-',
// '=' and backspace pressed on the keyboard edit the value (the input layer reports keys, not
// composed text, so other characters and pasting come through InsertText from code). Return or
// Escape gives the focus up.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/TextElement.h"

namespace Engine::UI {

class TextField : public TextElement {
public:
    explicit TextField(std::string value = {});

    // The value is the field's text: text() and SetText read and write it too (SetText without notifying).
    const std::string& value() const { return text(); }
    // Sends a ChangeEvent<std::string> (bubbling) when the value changes.
    void SetValue(std::string value);
    void SetValueWithoutNotify(std::string value);
    int RegisterValueChangedCallback(std::function<void(ChangeEvent<std::string>&)> callback) {
        return RegisterCallback<ChangeEvent<std::string>>(std::move(callback));
    }

    // Characters beyond it are dropped when typing (-1: no limit).
    int maxLength = -1;
    bool isReadOnly = false;

    // Editing as typing does it (ignored while read-only); both notify.
    void InsertText(std::string_view typed);
    void DeleteBackward();
    bool isFocused() const;

protected:
    std::string_view DefaultTypeName() const override { return "TextField"; }
};

}  // namespace Engine::UI
