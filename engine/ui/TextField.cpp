#include "engine/ui/TextField.h"

#include "engine/ui/Font.h"
#include "engine/ui/Panel.h"

namespace Engine::UI {
namespace {

size_t CodepointCount(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) NextCodepoint(text, i);
    return n;
}

}  // namespace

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
        NextCodepoint(typed, i);
        if (maxLength >= 0 && CodepointCount(next) >= static_cast<size_t>(maxLength)) break;
        next.append(typed.substr(start, i - start));
    }
    SetValue(std::move(next));
}

void TextField::DeleteBackward() {
    const std::string& current = text();
    if (isReadOnly || current.empty()) return;
    size_t start = current.size() - 1;
    // Step back over UTF-8 continuation bytes to the start of the last character.
    while (start > 0 && (static_cast<unsigned char>(current[start]) & 0xC0) == 0x80) --start;
    SetValue(current.substr(0, start));
}

bool TextField::isFocused() const { return panel() && panel()->focusedElement() == this; }

}  // namespace Engine::UI
