// An element's own style: the document's `style` attribute and values set from code, which
// override every style sheet rule.
//
// Each property is a field: `element->style().display = Display::None;`,
// `style().left = 50.0f;` (pixels), `style().width = Length::Percent(100);`,
// `style().translate = LengthPair{10.0f, 0.0f};`. Assigning StyleKeyword::Null takes the element's
// own value away so the sheets decide again; Initial forces the property's initial value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/StyleSheet.h"

namespace Engine::UI {

class VisualElement;
class InlineStyle;

enum class StyleKeyword { Null, Initial, Auto, None };

template <class T>
class StyleField {
public:
    StyleField(InlineStyle* owner, PropertyId id) : _owner(owner), _id(id) {}
    StyleField(const StyleField&) = delete;
    StyleField& operator=(const StyleField&) = delete;

    StyleField& operator=(const T& value);
    StyleField& operator=(StyleKeyword keyword);

    bool IsSet() const;
    // The element's own value; T's default when none is set (see VisualElement::resolvedStyle for
    // the value in effect).
    T value() const;

private:
    InlineStyle* _owner;
    PropertyId _id;
};

class InlineStyle {
public:
    explicit InlineStyle(VisualElement* owner) : _owner(owner) {}
    InlineStyle(const InlineStyle&) = delete;
    InlineStyle& operator=(const InlineStyle&) = delete;

#define ENGINE_UI_INLINE_FIELD(id, css, Type, member, initial, kind, flags) \
    StyleField<Type> member{this, PropertyId::id};
    ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_INLINE_FIELD)
#undef ENGINE_UI_INLINE_FIELD

    void Set(PropertyId id, StyleValue value);
    void SetKeyword(PropertyId id, Declaration::Keyword keyword);
    void Unset(PropertyId id);
    const Declaration* Find(PropertyId id) const;
    // Custom properties ("--name"); an empty value removes one.
    void SetCustom(std::string_view name, std::string_view value);
    // Takes the declarations of a `style` attribute, later ones replacing earlier ones.
    void Apply(const DeclarationBlock& block);

    const std::vector<Declaration>& declarations() const { return _declarations; }
    const std::vector<std::pair<std::string, std::string>>& custom() const { return _custom; }

private:
    void Changed(PropertyId id);
    VisualElement* _owner;
    std::vector<Declaration> _declarations;
    std::vector<std::pair<std::string, std::string>> _custom;
};

template <class T>
StyleField<T>& StyleField<T>::operator=(const T& value) {
    _owner->Set(_id, ToStyleValue<T>(value));
    return *this;
}

template <class T>
StyleField<T>& StyleField<T>::operator=(StyleKeyword keyword) {
    switch (keyword) {
        case StyleKeyword::Null:
            _owner->Unset(_id);
            break;
        case StyleKeyword::Initial:
            _owner->SetKeyword(_id, Declaration::Keyword::Initial);
            break;
        case StyleKeyword::Auto:
            if constexpr (std::is_same_v<T, Length>) _owner->Set(_id, Length::Auto());
            break;
        case StyleKeyword::None:
            if constexpr (std::is_same_v<T, Length>) _owner->Set(_id, Length::None());
            break;
    }
    return *this;
}

template <class T>
bool StyleField<T>::IsSet() const {
    return _owner->Find(_id) != nullptr;
}

template <class T>
T StyleField<T>::value() const {
    const Declaration* d = _owner->Find(_id);
    if (!d || d->keyword != Declaration::Keyword::Value) return T{};
    if constexpr (std::is_enum_v<T>) {
        if (auto* b = std::get_if<uint8_t>(&d->value)) return static_cast<T>(*b);
    } else {
        if (auto* v = std::get_if<T>(&d->value)) return *v;
    }
    return T{};
}

}  // namespace Engine::UI
