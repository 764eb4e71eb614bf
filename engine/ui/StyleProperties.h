// The table of style properties (name, type, initial value, inheritance, what a change affects)
// and the computed style every element carries after resolution.
//
// Units: lengths and border widths in panel units (px), angles in degrees (positive turns
// clockwise on screen), durations in seconds, opacity and colour channels 0..1. Width, height and
// their limits and bases size the border box (padding and border included).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/StyleTypes.h"

namespace Engine::UI {

// Declared but not defined here: a shared_ptr to an incomplete type can be held, copied and
// destroyed, so this header does not have to pull in Picture.h. Code that creates or uses a
// picture must include it.
class Picture;
using PictureRef = std::shared_ptr<Picture>;

// What a change of a property invalidates; INHERITED properties pass from parent to child.
enum PropertyFlag : uint8_t {
    // The values are powers of two so that a row can combine them with |. This one makes
    // Cascade::Compute copy the member from the parent before any rule applies, and makes a change
    // of the property force the children to be recomputed.
    INHERITED = 1,
    // Reported to the caller in Outcome::flags when such a property changes, and again on every
    // Advance while it is in transition.
    LAYOUT = 2,
    // Besides being reported, a change with this flag sets the element's own _repaint mark.
    REPAINT = 4,
    // Kept apart from LAYOUT and REPAINT: the rows that carry it carry neither of those, so
    // moving, turning or scaling an element asks for no layout and no repaint.
    TRANSFORM = 8,
    // Without this flag a change takes effect at once, even when transition-property names the
    // property or says "all".
    ANIMATABLE = 16,
};

// How the parser reads a property's text.
enum class ValueKind : uint8_t {
    // The column types of these rows are enums. Inside a StyleValue the enum is reduced to its
    // byte.
    Keyword,
    // Number, Pixels and Angle all fill float members. The kind is what tells the parser which
    // spelling to expect, since the member type alone cannot.
    Number,
    Pixels,
    // For members that also need percentages, auto or none, which a plain float of pixels cannot
    // express.
    Length,
    Color,
    Angle,
    // Translate and Origin share the LengthPair type but are separate kinds, so each can have its
    // own syntax.
    Translate,
    Origin,
    Scale,
    // Holds a shared reference. The initial value is an empty one, meaning no picture.
    Picture,
    // Entries are ints rather than PropertyIds, because the list must also be able to hold
    // TRANSITION_ALL, which is no property. FindTransition therefore compares them with the id
    // cast to int.
    PropertyNames,
    Times,
    Easings
};

// Named here because it could not be written out in its table row: the preprocessor splits macro
// arguments at commas inside braces, since only parentheses protect them.
inline constexpr LengthPair CENTER_ORIGIN{Length::Percent(50), Length::Percent(50)};
// The list defaults are dereferenced by FindTransition without a null check, so these functions
// must return lists that can be dereferenced. An empty list is fine.
const PropertyList& DefaultTransitionProperties();
// Initial value of both the duration and the delay. FindTransition starts nothing for a duration
// of 0, so an element animates only once a rule or inline style gives it a positive one.
const TimeList& ZeroTimes();
const EasingList& DefaultEasings();

// X(Id, "css-name", Type, member, initial, ValueKind, flags)
#define ENGINE_UI_STYLE_PROPERTIES(X)                                                                                  \
    X(Display, "display", Display, display, Display::Flex, Keyword, LAYOUT)                                            \
    X(Visibility, "visibility", Visibility, visibility, Visibility::Visible, Keyword, INHERITED | REPAINT)             \
    X(Overflow, "overflow", Overflow, overflow, Overflow::Visible, Keyword, REPAINT)                                   \
    X(Opacity, "opacity", float, opacity, 1.0f, Number, ANIMATABLE)                                                    \
    X(Position, "position", Position, position, Position::Relative, Keyword, LAYOUT)                                   \
    X(Left, "left", Length, left, Length::Auto(), Length, LAYOUT | ANIMATABLE)                                         \
    X(Top, "top", Length, top, Length::Auto(), Length, LAYOUT | ANIMATABLE)                                            \
    X(Right, "right", Length, right, Length::Auto(), Length, LAYOUT | ANIMATABLE)                                      \
    X(Bottom, "bottom", Length, bottom, Length::Auto(), Length, LAYOUT | ANIMATABLE)                                   \
    X(Width, "width", Length, width, Length::Auto(), Length, LAYOUT | ANIMATABLE)                                      \
    X(Height, "height", Length, height, Length::Auto(), Length, LAYOUT | ANIMATABLE)                                   \
    X(MinWidth, "min-width", Length, minWidth, Length::Auto(), Length, LAYOUT | ANIMATABLE)                            \
    X(MinHeight, "min-height", Length, minHeight, Length::Auto(), Length, LAYOUT | ANIMATABLE)                         \
    X(MaxWidth, "max-width", Length, maxWidth, Length::None(), Length, LAYOUT | ANIMATABLE)                            \
    X(MaxHeight, "max-height", Length, maxHeight, Length::None(), Length, LAYOUT | ANIMATABLE)                         \
    X(FlexDirection, "flex-direction", FlexDirection, flexDirection, FlexDirection::Column, Keyword, LAYOUT)           \
    X(FlexWrap, "flex-wrap", Wrap, flexWrap, Wrap::NoWrap, Keyword, LAYOUT)                                            \
    X(FlexGrow, "flex-grow", float, flexGrow, 0.0f, Number, LAYOUT | ANIMATABLE)                                       \
    X(FlexShrink, "flex-shrink", float, flexShrink, 1.0f, Number, LAYOUT | ANIMATABLE)                                 \
    X(FlexBasis, "flex-basis", Length, flexBasis, Length::Auto(), Length, LAYOUT | ANIMATABLE)                         \
    X(JustifyContent, "justify-content", Justify, justifyContent, Justify::FlexStart, Keyword, LAYOUT)                 \
    X(AlignItems, "align-items", Align, alignItems, Align::Stretch, Keyword, LAYOUT)                                   \
    X(AlignSelf, "align-self", Align, alignSelf, Align::Auto, Keyword, LAYOUT)                                         \
    X(AlignContent, "align-content", Align, alignContent, Align::FlexStart, Keyword, LAYOUT)                           \
    X(MarginLeft, "margin-left", Length, marginLeft, Length::Px(0), Length, LAYOUT | ANIMATABLE)                       \
    X(MarginTop, "margin-top", Length, marginTop, Length::Px(0), Length, LAYOUT | ANIMATABLE)                          \
    X(MarginRight, "margin-right", Length, marginRight, Length::Px(0), Length, LAYOUT | ANIMATABLE)                    \
    X(MarginBottom, "margin-bottom", Length, marginBottom, Length::Px(0), Length, LAYOUT | ANIMATABLE)                 \
    X(PaddingLeft, "padding-left", Length, paddingLeft, Length::Px(0), Length, LAYOUT | ANIMATABLE)                    \
    X(PaddingTop, "padding-top", Length, paddingTop, Length::Px(0), Length, LAYOUT | ANIMATABLE)                       \
    X(PaddingRight, "padding-right", Length, paddingRight, Length::Px(0), Length, LAYOUT | ANIMATABLE)                 \
    X(PaddingBottom, "padding-bottom", Length, paddingBottom, Length::Px(0), Length, LAYOUT | ANIMATABLE)              \
    X(BorderLeftWidth, "border-left-width", float, borderLeftWidth, 0.0f, Pixels, LAYOUT | REPAINT | ANIMATABLE)       \
    X(BorderTopWidth, "border-top-width", float, borderTopWidth, 0.0f, Pixels, LAYOUT | REPAINT | ANIMATABLE)          \
    X(BorderRightWidth, "border-right-width", float, borderRightWidth, 0.0f, Pixels, LAYOUT | REPAINT | ANIMATABLE)    \
    X(BorderBottomWidth, "border-bottom-width", float, borderBottomWidth, 0.0f, Pixels, LAYOUT | REPAINT | ANIMATABLE) \
    X(BorderLeftColor, "border-left-color", Color, borderLeftColor, Color::Black(), Color, REPAINT | ANIMATABLE)       \
    X(BorderTopColor, "border-top-color", Color, borderTopColor, Color::Black(), Color, REPAINT | ANIMATABLE)          \
    X(BorderRightColor, "border-right-color", Color, borderRightColor, Color::Black(), Color, REPAINT | ANIMATABLE)    \
    X(BorderBottomColor, "border-bottom-color", Color, borderBottomColor, Color::Black(), Color, REPAINT | ANIMATABLE) \
    X(BorderTopLeftRadius, "border-top-left-radius", Length, borderTopLeftRadius, Length::Px(0), Length,               \
      REPAINT | ANIMATABLE)                                                                                            \
    X(BorderTopRightRadius, "border-top-right-radius", Length, borderTopRightRadius, Length::Px(0), Length,            \
      REPAINT | ANIMATABLE)                                                                                            \
    X(BorderBottomRightRadius, "border-bottom-right-radius", Length, borderBottomRightRadius, Length::Px(0), Length,   \
      REPAINT | ANIMATABLE)                                                                                            \
    X(BorderBottomLeftRadius, "border-bottom-left-radius", Length, borderBottomLeftRadius, Length::Px(0), Length,      \
      REPAINT | ANIMATABLE)                                                                                            \
    X(BackgroundColor, "background-color", Color, backgroundColor, Color::Clear(), Color, REPAINT | ANIMATABLE)        \
    X(BackgroundImage, "background-image", PictureRef, backgroundImage, PictureRef{}, Picture, REPAINT)                \
    X(BackgroundImageTint, "background-image-tint", Color, backgroundImageTint, Color::White(), Color,                 \
      REPAINT | ANIMATABLE)                                                                                            \
    X(BackgroundSize, "background-size", BackgroundSize, backgroundSize, BackgroundSize::Stretch, Keyword, REPAINT)    \
    X(Color, "color", Color, color, Color::Black(), Color, INHERITED | REPAINT | ANIMATABLE)                           \
    X(FontSize, "font-size", float, fontSize, 16.0f, Pixels, INHERITED | LAYOUT | REPAINT | ANIMATABLE)                \
    X(FontWeight, "font-weight", FontWeight, fontWeight, FontWeight::Normal, Keyword, INHERITED | LAYOUT | REPAINT)    \
    X(TextAlign, "text-align", TextAlign, textAlign, TextAlign::UpperLeft, Keyword, INHERITED | REPAINT)               \
    X(WhiteSpace, "white-space", WhiteSpace, whiteSpace, WhiteSpace::Normal, Keyword, INHERITED | LAYOUT | REPAINT)    \
    X(Translate, "translate", LengthPair, translate, LengthPair{}, Translate, TRANSFORM | ANIMATABLE)                  \
    X(Rotate, "rotate", float, rotate, 0.0f, Angle, TRANSFORM | ANIMATABLE)                                            \
    X(Scale, "scale", Vector2, scale, Vector2::One(), Scale, TRANSFORM | ANIMATABLE)                                   \
    X(TransformOrigin, "transform-origin", LengthPair, transformOrigin, CENTER_ORIGIN, Origin, TRANSFORM | ANIMATABLE) \
    X(TransitionProperty, "transition-property", PropertyList, transitionProperty, DefaultTransitionProperties(),      \
      PropertyNames, 0)                                                                                                \
    X(TransitionDuration, "transition-duration", TimeList, transitionDuration, ZeroTimes(), Times, 0)                  \
    X(TransitionTimingFunction, "transition-timing-function", EasingList, transitionTimingFunction, DefaultEasings(),  \
      Easings, 0)                                                                                                      \
    X(TransitionDelay, "transition-delay", TimeList, transitionDelay, ZeroTimes(), Times, 0)

// One enumerator per table row, numbered in table order from 0: Display is 0, Visibility 1,
// Overflow 2. Inserting or moving a row renumbers those after it, so ids mean something only
// within one build. Being a scoped enum, its enumerators Display, Color or Position do not clash
// with the types of the same name. The 61 rows make Count 61, and the byte leaves room up to 255.
enum class PropertyId : uint8_t {
// The variadic tail swallows the other columns, so a new column in the table needs no change here.
#define ENGINE_UI_PROPERTY_ID(id, ...) id,
    ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_PROPERTY_ID)
#undef ENGINE_UI_PROPERTY_ID
        Count
};
// Bound for loops over all ids, such as the comparison in StyleResolver::Walker::Apply. It follows
// the table by itself.
inline constexpr size_t PROPERTY_COUNT = static_cast<size_t>(PropertyId::Count);

// What generic code needs to know about a property when it has only the id. The member's C++ type
// is not recorded here; it shows in the alternative that the StyleValue holds.
struct PropertyInfo {
    // A view, so the text it points to must outlive the entry.
    std::string_view name;
    ValueKind kind;
    // PropertyFlag bits ORed together. For font-size that is INHERITED 1 + LAYOUT 2 + REPAINT 4 +
    // ANIMATABLE 16 = 23.
    uint8_t flags;
};
// Expects the id of a real row. Count is only the end marker and has no row behind it.
const PropertyInfo& InfoOf(PropertyId id);
// Covers the table's names only. A custom name such as "--accent" has no PropertyId and lives in
// CustomProperties.
std::optional<PropertyId> PropertyByName(std::string_view cssName);

// One value of any property, typed as the property's column says (keywords as their byte).
using StyleValue =
    std::variant<float, Length, Color, uint8_t, LengthPair, Vector2, PictureRef, PropertyList, TimeList, EasingList>;

// Custom properties ("--name: value"), kept as their text; inherited like CSS custom properties.
using CustomProperties = std::map<std::string, std::string, std::less<>>;

// A complete set of values: a default-constructed style holds the initial value of every property,
// which the resolver uses both as its starting point and as the source for the initial keyword.
// The custom map may be null, and it is const because parent and children share one map. To change
// it, build a new map and replace the pointer.
struct ComputedStyle {
// Each row becomes a member with its initial value as the default initializer, so adding a row to
// the table also adds the storage.
#define ENGINE_UI_PROPERTY_MEMBER(id, css, Type, member, initial, kind, flags) Type member = initial;
    ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_PROPERTY_MEMBER)
#undef ENGINE_UI_PROPERTY_MEMBER
    std::shared_ptr<const CustomProperties> custom;

    // Returns a copy in the alternative that Set accepts for the same id, so a value can be
    // carried from one style to another with Get and Set, as the inherit and initial keywords do.
    StyleValue Get(PropertyId id) const;
    // Ignored when the value's type is not the property's.
    void Set(PropertyId id, const StyleValue& value);
    // Compares a single table property. Custom properties have no id, so a full comparison of two
    // styles must look at the custom maps as well.
    bool SameValue(PropertyId id, const ComputedStyle& other) const;

    // Custom property text, or nothing when the property is not set.
    std::optional<std::string_view> CustomText(std::string_view name) const;
    // The same, read as a number ("2", "2px"), a colour or a length; nothing when absent or unreadable.
    std::optional<float> CustomFloat(std::string_view name) const;
    std::optional<Color> CustomColor(std::string_view name) const;
};

// Interpolates two values of property `id` (`t` 0..1, eased by the caller). Lengths of different
// units and non-numeric values switch at the end (t >= 1).
StyleValue Interpolate(PropertyId id, const StyleValue& from, const StyleValue& to, float t);

// Wraps a member in the matching alternative of StyleValue. T must be an enum or one of the
// variant's own types.
template <class T>
StyleValue ToStyleValue(const T& v) {
    // The test has to be if constexpr: the branch not taken is then never instantiated, and
    // neither one would compile for the other's types. A Color cannot be cast to uint8_t, and a
    // scoped enum converts to no alternative.
    if constexpr (std::is_enum_v<T>) {
        // The byte no longer tells which enum it came from, so a keyword value has a meaning only
        // together with its property id.
        return static_cast<uint8_t>(v);
    } else {
        return v;
    }
}

}  // namespace Engine::UI
