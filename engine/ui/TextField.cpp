/*
 * Edits a text value and announces changes. Typing and deleting build a new string and pass it to
 * SetValue, which ignores equal values, stores the text and dispatches a change event if the field
 * is in a panel.
 */
#include "engine/ui/TextField.h"

#include "engine/core/Utf8.h"
#include "engine/ui/Panel.h"

namespace Engine::UI {

TextField::TextField(std::string value) : TextElement(std::move(value)) {
    RegisterCallback<PointerDownEvent>([this](PointerDownEvent&) {
        if (panel()) panel()->Focus(this);
    });
}

void TextField::SetValue(std::string value) {
    if (value == text()) return;
    std::string previous = text();
    SetValueWithoutNotify(std::move(value));
    if (panel()) {
        ChangeEvent<std::string> change;
        change.previousValue = std::move(previous);
        change.newValue = text();
        // Holds the field alive during dispatch, in case a handler releases the last other
        // reference.
        auto self = weak_from_this().lock();
        panel()->Dispatch(change, this);
    }
}

void TextField::SetValueWithoutNotify(std::string value) { SetText(std::move(value)); }

void TextField::InsertText(std::string_view typed) {
    if (isReadOnly || typed.empty()) return;
    std::string next = text();
    for (size_t i = 0; i < typed.size();) {
        size_t start = i;
        Utf8::Next(typed, i);
        // Counts code points, not bytes: with a limit of 3, typing "cd" after "ab" gives "abc".
        // Existing longer text is not cut.
        if (maxLength >= 0 && Utf8::Count(next) >= static_cast<size_t>(maxLength)) break;
        next.append(typed.substr(start, i - start));
    }
    SetValue(std::move(next));
}

void TextField::DeleteBackward() {
    const std::string& current = text();
    if (isReadOnly || current.empty()) return;
    SetValue(current.substr(0, Utf8::PreviousStart(current, current.size())));
}

bool TextField::isFocused() const { return panel() && panel()->focusedElement() == this; }

}  // namespace Engine::UI
