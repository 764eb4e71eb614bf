// Reading property values: keywords, numbers, lengths, colours, angles, transforms, pictures and the
// transition lists.
#include <filesystem>
#include <map>

#include "engine/ui/Picture.h"
#include "engine/ui/internal/StyleParsing.h"
#include "engine/ui/internal/ValueParsing.h"

namespace Engine::UI::StyleParsing {

using namespace Parsing;

namespace {

// Keywords of each enumerated property, as style sheets write them.
template <class E>
struct Keywords;

// The primary template is only declared, so an enumerated property type without a table here fails
// to compile instead of parsing nothing. Entry order is the order in which ExpectedForm lists the
// choices.
#define ENGINE_UI_KEYWORDS(E, ...)                                  \
    template <>                                                     \
    struct Keywords<E> {                                            \
        static constexpr KeywordEntry<E> entries[] = {__VA_ARGS__}; \
    };

ENGINE_UI_KEYWORDS(Display, {"flex", Display::Flex}, {"none", Display::None})
ENGINE_UI_KEYWORDS(Visibility, {"visible", Visibility::Visible}, {"hidden", Visibility::Hidden})
ENGINE_UI_KEYWORDS(Overflow, {"visible", Overflow::Visible}, {"hidden", Overflow::Hidden})
ENGINE_UI_KEYWORDS(Position, {"relative", Position::Relative}, {"absolute", Position::Absolute})
ENGINE_UI_KEYWORDS(FlexDirection, {"row", FlexDirection::Row}, {"row-reverse", FlexDirection::RowReverse},
                   {"column", FlexDirection::Column}, {"column-reverse", FlexDirection::ColumnReverse})
ENGINE_UI_KEYWORDS(Wrap, {"nowrap", Wrap::NoWrap}, {"wrap", Wrap::Wrap}, {"wrap-reverse", Wrap::WrapReverse})
ENGINE_UI_KEYWORDS(Justify, {"flex-start", Justify::FlexStart}, {"flex-end", Justify::FlexEnd},
                   {"center", Justify::Center}, {"space-between", Justify::SpaceBetween},
                   {"space-around", Justify::SpaceAround}, {"space-evenly", Justify::SpaceEvenly})
ENGINE_UI_KEYWORDS(Align, {"auto", Align::Auto}, {"flex-start", Align::FlexStart}, {"flex-end", Align::FlexEnd},
                   {"center", Align::Center}, {"stretch", Align::Stretch}, {"space-between", Align::SpaceBetween},
                   {"space-around", Align::SpaceAround})
ENGINE_UI_KEYWORDS(TextAlign, {"left", TextAlign::UpperLeft}, {"center", TextAlign::UpperCenter},
                   {"right", TextAlign::UpperRight}, {"upper-left", TextAlign::UpperLeft},
                   {"upper-center", TextAlign::UpperCenter}, {"upper-right", TextAlign::UpperRight},
                   {"middle-left", TextAlign::MiddleLeft}, {"middle-center", TextAlign::MiddleCenter},
                   {"middle-right", TextAlign::MiddleRight}, {"lower-left", TextAlign::LowerLeft},
                   {"lower-center", TextAlign::LowerCenter}, {"lower-right", TextAlign::LowerRight})
ENGINE_UI_KEYWORDS(WhiteSpace, {"normal", WhiteSpace::Normal}, {"nowrap", WhiteSpace::NoWrap})
ENGINE_UI_KEYWORDS(FontWeight, {"normal", FontWeight::Normal}, {"bold", FontWeight::Bold})
ENGINE_UI_KEYWORDS(BackgroundSize, {"stretch", BackgroundSize::Stretch}, {"100% 100%", BackgroundSize::Stretch},
                   {"contain", BackgroundSize::Contain}, {"cover", BackgroundSize::Cover})
#undef ENGINE_UI_KEYWORDS

template <class E>
std::optional<StyleValue> ParseKeyword(std::string_view text) {
    // A linear scan in which several words may share one value: for TextAlign both "center" and
    // "upper-center" give UpperCenter. The whole text has to match apart from case, so "100% 100%"
    // is accepted only with that exact spacing.
    for (const auto& entry : Keywords<E>::entries) {
        // The enumerator is stored as a bare uint8_t, which fits because these enums all have that
        // underlying type. The value no longer says which enum it came from; the property id does.
        if (EqualsIgnoreCase(entry.text, text)) return StyleValue(static_cast<uint8_t>(entry.value));
    }
    return std::nullopt;
}

// Does nothing for types that are not enums, so the generated switch in KeywordChoices can call it
// for every property. The test must be `if constexpr`, since Keywords<float>, for example, has no
// definition to instantiate.
template <class T>
void AppendChoices(std::string& out) {
    if constexpr (std::is_enum_v<T>) {
        for (const auto& entry : Keywords<T>::entries) {
            if (!out.empty()) out += ", ";
            out += entry.text;
        }
    }
}

// Bridges a property's C++ type to its keyword table. Types that are not enums give nullopt, which
// lets ParseKeywordFor instantiate it for every row of the property list.
template <class T>
std::optional<StyleValue> KeywordOf(std::string_view text) {
    if constexpr (std::is_enum_v<T>) {
        return ParseKeyword<T>(text);
    } else {
        return std::nullopt;
    }
}

std::string KeywordChoices(PropertyId id) {
    std::string out;
    // The property list expands to one case per property, turning the runtime id into the
    // compile-time type that selects the table. Display, for instance, gives "flex, none"; a
    // property that is not an enum gives an empty string.
    switch (id) {
#define ENGINE_UI_KEYWORD_CHOICES(pid, css, Type, member, initial, kind, flags) \
    case PropertyId::pid:                                                       \
        AppendChoices<Type>(out);                                               \
        break;
        ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_KEYWORD_CHOICES)
#undef ENGINE_UI_KEYWORD_CHOICES
        case PropertyId::Count:
            break;
    }
    return out;
}

std::optional<StyleValue> ParseKeywordFor(PropertyId id, std::string_view text) {
    switch (id) {
#define ENGINE_UI_KEYWORD_PARSE(pid, css, Type, member, initial, kind, flags) \
    case PropertyId::pid:                                                     \
        return KeywordOf<Type>(text);
        ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_KEYWORD_PARSE)
#undef ENGINE_UI_KEYWORD_PARSE
        case PropertyId::Count:
            break;
    }
    return std::nullopt;
}

// Reads one word of an origin. The flags tell the caller which axis the word names; both stay
// false for words that fit either axis, so position alone decides for those.
std::optional<Length> OriginComponent(std::string_view word, bool& horizontal, bool& vertical) {
    horizontal = vertical = false;
    // The comma operator sets the flag first and then returns the length, so the flag is valid
    // whenever a side word is recognised.
    if (EqualsIgnoreCase(word, "left")) return horizontal = true, Length::Percent(0);
    if (EqualsIgnoreCase(word, "right")) return horizontal = true, Length::Percent(100);
    if (EqualsIgnoreCase(word, "top")) return vertical = true, Length::Percent(0);
    if (EqualsIgnoreCase(word, "bottom")) return vertical = true, Length::Percent(100);
    // No flag is set here: in "center left" the centre is vertical and in "center top" it is
    // horizontal, and only the other word can tell.
    if (EqualsIgnoreCase(word, "center")) return Length::Percent(50);
    auto l = LengthValue(word);
    // LengthValue also accepts auto and none, which have no position on an axis, so only pixels
    // and percentages pass.
    if (l && l->IsFixed()) return l;
    return std::nullopt;
}

std::string Unquote(std::string_view text) {
    text = Trim(text);
    // Quotes are removed only as a matching pair; the size check keeps a lone quote character from
    // counting as both ends. Spaces inside the quotes are kept.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text);
}

std::string ResolvePath(const std::string& baseDir, const std::string& path) {
    std::filesystem::path p(path);
    // Normalising is purely textual and does not touch the disk: base "ui/styles" with
    // "../img/a.png" gives "ui/img/a.png". With an empty base, a relative path stays relative to
    // the working directory.
    if (p.is_absolute() || baseDir.empty()) return p.lexically_normal().string();
    return (std::filesystem::path(baseDir) / p).lexically_normal().string();
}

std::optional<StyleValue> ParsePicture(std::string_view text, const Context& ctx) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "none")) return StyleValue(PictureRef{});
    // Five characters is the shortest form, "url()". The size test comes first so that back() is
    // never called on empty text and the `size() - 5` below cannot wrap around.
    if (text.size() < 5 || !EqualsIgnoreCase(text.substr(0, 4), "url(") || text.back() != ')') return std::nullopt;
    // Cuts off the four characters of "url(" and the closing parenthesis: url("a.png") has 12
    // characters, so 7 remain, the quoted name, which Unquote reduces to a.png.
    std::string path = ResolvePath(ctx.source.baseDir, Unquote(text.substr(4, text.size() - 5)));
    auto picture = Picture::FromFile(path);
    if (!picture.IsOk()) {
        // A picture that fails to load is reported here and yields an empty reference, not
        // nullopt. Nullopt means the text itself was malformed, so the caller can tell the two
        // cases apart.
        ctx.Report(Diagnostic::Severity::Error, picture.Error());
        return StyleValue(PictureRef{});
    }
    return StyleValue(std::move(picture).Value());
}

}  // namespace

// Shorthand names usable in transition-property, with the longhands they stand for.
const std::map<std::string_view, std::vector<PropertyId>>& Shorthands() {
    // Built on the first call and shared afterwards. The keys are views of string literals, so
    // they stay valid for the life of the program. Sides run clockwise from the top and corners
    // clockwise from the top left.
    static const std::map<std::string_view, std::vector<PropertyId>> table = {
        {"margin", {PropertyId::MarginTop, PropertyId::MarginRight, PropertyId::MarginBottom, PropertyId::MarginLeft}},
        {"padding",
         {PropertyId::PaddingTop, PropertyId::PaddingRight, PropertyId::PaddingBottom, PropertyId::PaddingLeft}},
        {"border-width",
         {PropertyId::BorderTopWidth, PropertyId::BorderRightWidth, PropertyId::BorderBottomWidth,
          PropertyId::BorderLeftWidth}},
        {"border-color",
         {PropertyId::BorderTopColor, PropertyId::BorderRightColor, PropertyId::BorderBottomColor,
          PropertyId::BorderLeftColor}},
        {"border-radius",
         {PropertyId::BorderTopLeftRadius, PropertyId::BorderTopRightRadius, PropertyId::BorderBottomRightRadius,
          PropertyId::BorderBottomLeftRadius}},
        {"flex", {PropertyId::FlexGrow, PropertyId::FlexShrink, PropertyId::FlexBasis}},
    };
    return table;
}

// Appends the ids for one name, so a list is built by calling it once per item. "none" adds
// nothing, and a shorthand adds each of its longhands: "flex" becomes grow, shrink and basis. An
// unknown name costs a warning but leaves the other names usable; `where` only words that warning.
void AppendTransitionNames(std::string_view name, std::string_view where, const Context& ctx, std::vector<int>& ids) {
    if (EqualsIgnoreCase(name, "all")) {
        ids.push_back(TRANSITION_ALL);
    } else if (EqualsIgnoreCase(name, "none")) {
        return;
    } else if (auto p = PropertyByName(name)) {
        ids.push_back(static_cast<int>(*p));
    } else if (auto s = Shorthands().find(name); s != Shorthands().end()) {
        for (PropertyId longhand : s->second) ids.push_back(static_cast<int>(longhand));
    } else {
        ctx.Report(Diagnostic::Severity::Warning,
                   "unknown property '" + std::string(name) + "' in " + std::string(where));
    }
}

// Turns text into the value type that the property's kind calls for. Nullopt means the text does
// not fit, and for most kinds nothing is reported here, so the caller has to do it; ExpectedForm
// supplies the wording. Pictures and property names report their own problems through `ctx` and
// still return a value. List values own their elements, so no result list refers back to `text`.
std::optional<StyleValue> ParseValue(PropertyId id, std::string_view text, const Context& ctx) {
    const PropertyInfo& info = InfoOf(id);
    auto words = SplitWords(text);
    switch (info.kind) {
        case ValueKind::Keyword:
            return ParseKeywordFor(id, text);
        case ValueKind::Number:
            if (auto v = Number(text)) return StyleValue(*v);
            return std::nullopt;
        case ValueKind::Pixels:
            if (auto v = Pixels(text)) return StyleValue(*v);
            return std::nullopt;
        case ValueKind::Length:
            if (auto v = LengthValue(text)) return StyleValue(*v);
            return std::nullopt;
        case ValueKind::Color:
            if (auto v = ColorValue(text)) return StyleValue(*v);
            return std::nullopt;
        case ValueKind::Angle:
            if (EqualsIgnoreCase(text, "none")) return StyleValue(0.0f);
            if (auto v = AngleDegrees(text)) return StyleValue(*v);
            return std::nullopt;
        case ValueKind::Translate: {
            if (EqualsIgnoreCase(text, "none")) return StyleValue(LengthPair{});
            if (words.empty() || words.size() > 2) return std::nullopt;
            auto x = LengthValue(words[0]);
            // A missing second length means no vertical shift: "10px" gives (10px, 0px). Scale
            // differs, repeating its single number instead.
            auto y = words.size() > 1 ? LengthValue(words[1]) : std::optional<Length>(Length::Px(0));
            if (!x || !y || !x->IsFixed() || !y->IsFixed()) return std::nullopt;
            return StyleValue(LengthPair{*x, *y});
        }
        case ValueKind::Origin: {
            if (words.empty() || words.size() > 2) return std::nullopt;
            bool h0 = false, v0 = false, h1 = false, v1 = false;
            auto a = OriginComponent(words[0], h0, v0);
            // A missing second word centres the other axis: "left" gives (0%, 50%), and "top",
            // after the swap below, gives (50%, 0%).
            auto b = words.size() > 1 ? OriginComponent(words[1], h1, v1) : std::optional<Length>(Length::Percent(50));
            if (!a || !b) return std::nullopt;
            // "top left" names the axes the other way round; a lone "top" is the vertical axis.
            if (v0 || h1) return StyleValue(LengthPair{*b, *a});
            return StyleValue(LengthPair{*a, *b});
        }
        case ValueKind::Scale: {
            if (EqualsIgnoreCase(text, "none")) return StyleValue(Vector2::One());
            if (words.empty() || words.size() > 2) return std::nullopt;
            auto x = Number(words[0]);
            // One number scales both axes, so "2" gives (2, 2). Copying the optional also copies a
            // failure, which the next test catches.
            auto y = words.size() > 1 ? Number(words[1]) : x;
            if (!x || !y) return std::nullopt;
            return StyleValue(Vector2{*x, *y});
        }
        case ValueKind::Picture:
            return ParsePicture(text, ctx);
        case ValueKind::PropertyNames: {
            std::vector<int> ids;
            // This list cannot fail: unknown names are dropped with a warning, and "none" alone
            // leaves an empty list, which is a valid value.
            for (std::string_view part : SplitTopLevel(text, ',')) {
                AppendTransitionNames(part, "transition-property", ctx, ids);
            }
            return StyleValue(PropertyList(std::make_shared<const std::vector<int>>(std::move(ids))));
        }
        case ValueKind::Times: {
            std::vector<float> times;
            for (std::string_view part : SplitTopLevel(text, ',')) {
                auto s = Seconds(part);
                // One unreadable time rejects the entire list. Dropping just that item would shift
                // the later times, so they would no longer line up by position with the other
                // transition lists.
                if (!s) return std::nullopt;
                times.push_back(*s);
            }
            return StyleValue(TimeList(std::make_shared<const std::vector<float>>(std::move(times))));
        }
        case ValueKind::Easings: {
            std::vector<Easing> easings;
            // The split has to leave commas inside parentheses alone, because a curve given by
            // control points contains its own. As with times, one bad item rejects the list.
            for (std::string_view part : SplitTopLevel(text, ',')) {
                auto e = EasingValue(part);
                if (!e) return std::nullopt;
                easings.push_back(*e);
            }
            return StyleValue(EasingList(std::make_shared<const std::vector<Easing>>(std::move(easings))));
        }
    }
    return std::nullopt;
}

// Describes what ParseValue accepts for the property, for use in a diagnostic. Its cases mirror
// the ones there, so a change to an accepted form has to be made in both. For a keyword property
// the text is built from the table, as in "one of: visible, hidden".
std::string ExpectedForm(PropertyId id) {
    switch (InfoOf(id).kind) {
        case ValueKind::Keyword:
            return "one of: " + KeywordChoices(id);
        case ValueKind::Number:
            return "a number";
        case ValueKind::Pixels:
            return "a length in px";
        case ValueKind::Length:
            return "a length (px or %), auto or none";
        case ValueKind::Color:
            return "a colour (#rrggbb, rgb(), rgba() or a name)";
        case ValueKind::Angle:
            return "an angle (deg, rad, turn)";
        case ValueKind::Translate:
            return "one or two lengths";
        case ValueKind::Origin:
            return "one or two lengths or left, center, right, top, bottom";
        case ValueKind::Scale:
            return "one or two numbers";
        case ValueKind::Picture:
            return "url(\"path\") or none";
        case ValueKind::PropertyNames:
            return "property names";
        case ValueKind::Times:
            return "times (s or ms)";
        case ValueKind::Easings:
            return "easing functions";
    }
    return "a valid value";
}

}  // namespace Engine::UI::StyleParsing
