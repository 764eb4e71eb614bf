#include "engine/ui/StyleSheet.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/ui/Picture.h"
#include "engine/ui/internal/ValueParsing.h"

namespace Engine::UI {
namespace {

using namespace Parsing;

// ---------------------------------------------------------------------------------------------
// Keywords

template <class E>
struct Keywords;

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
    for (const auto& entry : Keywords<E>::entries) {
        if (EqualsIgnoreCase(entry.text, text)) return StyleValue(static_cast<uint8_t>(entry.value));
    }
    return std::nullopt;
}

template <class T>
void AppendChoices(std::string& out) {
    if constexpr (std::is_enum_v<T>) {
        for (const auto& entry : Keywords<T>::entries) {
            if (!out.empty()) out += ", ";
            out += entry.text;
        }
    }
}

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
    switch (id) {
#define ENGINE_UI_KEYWORD_CHOICES(pid, css, Type, member, initial, kind, flags) \
    case PropertyId::pid: AppendChoices<Type>(out); break;
        ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_KEYWORD_CHOICES)
#undef ENGINE_UI_KEYWORD_CHOICES
        case PropertyId::Count: break;
    }
    return out;
}

std::optional<StyleValue> ParseKeywordFor(PropertyId id, std::string_view text) {
    switch (id) {
#define ENGINE_UI_KEYWORD_PARSE(pid, css, Type, member, initial, kind, flags) \
    case PropertyId::pid: return KeywordOf<Type>(text);
        ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_KEYWORD_PARSE)
#undef ENGINE_UI_KEYWORD_PARSE
        case PropertyId::Count: break;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Values

struct Context {
    const StyleSource& source;
    Diagnostics& diagnostics;
    int line;

    void Report(Diagnostic::Severity severity, std::string message) const {
        diagnostics.push_back({severity, source.file, line, std::move(message)});
    }
};

// Shorthand names usable in transition-property, with the longhands they stand for.
const std::map<std::string_view, std::vector<PropertyId>>& Shorthands() {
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

std::optional<Length> OriginComponent(std::string_view word, bool& horizontal, bool& vertical) {
    horizontal = vertical = false;
    if (EqualsIgnoreCase(word, "left")) return horizontal = true, Length::Percent(0);
    if (EqualsIgnoreCase(word, "right")) return horizontal = true, Length::Percent(100);
    if (EqualsIgnoreCase(word, "top")) return vertical = true, Length::Percent(0);
    if (EqualsIgnoreCase(word, "bottom")) return vertical = true, Length::Percent(100);
    if (EqualsIgnoreCase(word, "center")) return Length::Percent(50);
    auto l = LengthValue(word);
    if (l && l->IsFixed()) return l;
    return std::nullopt;
}

std::string Unquote(std::string_view text) {
    text = Trim(text);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text);
}

std::string ResolvePath(const std::string& baseDir, const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute() || baseDir.empty()) return p.lexically_normal().string();
    return (std::filesystem::path(baseDir) / p).lexically_normal().string();
}

std::optional<StyleValue> ParsePicture(std::string_view text, const Context& ctx) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "none")) return StyleValue(PictureRef{});
    if (text.size() < 5 || !EqualsIgnoreCase(text.substr(0, 4), "url(") || text.back() != ')') return std::nullopt;
    std::string path = ResolvePath(ctx.source.baseDir, Unquote(text.substr(4, text.size() - 5)));
    std::string error;
    PictureRef picture = Picture::FromFile(path, error);
    if (!picture) {
        ctx.Report(Diagnostic::Severity::Error, error);
        return StyleValue(PictureRef{});
    }
    return StyleValue(picture);
}

std::optional<StyleValue> ParseValue(PropertyId id, std::string_view text, const Context& ctx) {
    const PropertyInfo& info = InfoOf(id);
    auto words = SplitWords(text);
    switch (info.kind) {
        case ValueKind::Keyword: return ParseKeywordFor(id, text);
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
            auto y = words.size() > 1 ? LengthValue(words[1]) : std::optional<Length>(Length::Px(0));
            if (!x || !y || !x->IsFixed() || !y->IsFixed()) return std::nullopt;
            return StyleValue(LengthPair{*x, *y});
        }
        case ValueKind::Origin: {
            if (words.empty() || words.size() > 2) return std::nullopt;
            bool h0 = false, v0 = false, h1 = false, v1 = false;
            auto a = OriginComponent(words[0], h0, v0);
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
            auto y = words.size() > 1 ? Number(words[1]) : x;
            if (!x || !y) return std::nullopt;
            return StyleValue(Vector2{*x, *y});
        }
        case ValueKind::Picture: return ParsePicture(text, ctx);
        case ValueKind::PropertyNames: {
            std::vector<int> ids;
            for (std::string_view part : SplitTopLevel(text, ',')) {
                if (EqualsIgnoreCase(part, "all")) {
                    ids.push_back(TRANSITION_ALL);
                } else if (EqualsIgnoreCase(part, "none")) {
                    continue;
                } else if (auto p = PropertyByName(part)) {
                    ids.push_back(static_cast<int>(*p));
                } else if (auto s = Shorthands().find(part); s != Shorthands().end()) {
                    for (PropertyId longhand : s->second) ids.push_back(static_cast<int>(longhand));
                } else {
                    ctx.Report(Diagnostic::Severity::Warning,
                               "unknown property '" + std::string(part) + "' in transition-property");
                }
            }
            return StyleValue(PropertyList(std::make_shared<const std::vector<int>>(std::move(ids))));
        }
        case ValueKind::Times: {
            std::vector<float> times;
            for (std::string_view part : SplitTopLevel(text, ',')) {
                auto s = Seconds(part);
                if (!s) return std::nullopt;
                times.push_back(*s);
            }
            return StyleValue(TimeList(std::make_shared<const std::vector<float>>(std::move(times))));
        }
        case ValueKind::Easings: {
            std::vector<Easing> easings;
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

std::string ExpectedForm(PropertyId id) {
    switch (InfoOf(id).kind) {
        case ValueKind::Keyword: return "one of: " + KeywordChoices(id);
        case ValueKind::Number: return "a number";
        case ValueKind::Pixels: return "a length in px";
        case ValueKind::Length: return "a length (px or %), auto or none";
        case ValueKind::Color: return "a colour (#rrggbb, rgb(), rgba() or a name)";
        case ValueKind::Angle: return "an angle (deg, rad, turn)";
        case ValueKind::Translate: return "one or two lengths";
        case ValueKind::Origin: return "one or two lengths or left, center, right, top, bottom";
        case ValueKind::Scale: return "one or two numbers";
        case ValueKind::Picture: return "url(\"path\") or none";
        case ValueKind::PropertyNames: return "property names";
        case ValueKind::Times: return "times (s or ms)";
        case ValueKind::Easings: return "easing functions";
    }
    return "a valid value";
}

void Add(DeclarationBlock& block, PropertyId id, StyleValue value) {
    block.properties.push_back({id, std::move(value), Declaration::Keyword::Value});
}

// Expands a 1-to-4 value box shorthand (top, right, bottom, left as CSS orders them).
bool ParseBox(DeclarationBlock& block, std::string_view text, const std::vector<PropertyId>& targets,
              PropertyId parseAs, const Context& ctx) {
    auto words = SplitWords(text);
    if (words.empty() || words.size() > 4) return false;
    std::vector<StyleValue> values;
    for (auto w : words) {
        auto v = ParseValue(parseAs, w, ctx);
        if (!v) return false;
        values.push_back(*v);
    }
    static constexpr std::array<std::array<int, 4>, 4> PICK = {
        {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}}};
    for (size_t i = 0; i < 4; ++i) Add(block, targets[i], values[PICK[words.size() - 1][i]]);
    return true;
}

bool ParseBorder(DeclarationBlock& block, std::string_view text, const Context& ctx) {
    std::optional<float> width;
    std::optional<Color> color;
    if (EqualsIgnoreCase(Trim(text), "none")) {
        width = 0.0f;
    } else {
        for (auto w : SplitWords(text)) {
            if (auto px = Pixels(w); px && !width) {
                width = *px;
            } else if (auto c = ColorValue(w); c && !color) {
                color = *c;
            } else if (!EqualsIgnoreCase(w, "solid")) {
                return false;
            }
        }
    }
    (void)ctx;
    if (!width && !color) return false;
    for (PropertyId id : {PropertyId::BorderTopWidth, PropertyId::BorderRightWidth, PropertyId::BorderBottomWidth,
                          PropertyId::BorderLeftWidth}) {
        if (width) Add(block, id, *width);
    }
    for (PropertyId id : {PropertyId::BorderTopColor, PropertyId::BorderRightColor, PropertyId::BorderBottomColor,
                          PropertyId::BorderLeftColor}) {
        if (color) Add(block, id, *color);
    }
    return true;
}

bool ParseFlex(DeclarationBlock& block, std::string_view text) {
    text = Trim(text);
    float grow = 0, shrink = 1;
    Length basis = Length::Auto();
    auto words = SplitWords(text);
    if (EqualsIgnoreCase(text, "none")) {
        shrink = 0;
    } else if (EqualsIgnoreCase(text, "auto")) {
        grow = 1;
    } else {
        if (words.empty() || words.size() > 3) return false;
        auto g = Number(words[0]);
        if (!g) return false;
        grow = *g;
        basis = Length::Px(0);
        size_t next = 1;
        if (next < words.size()) {
            if (auto s = Number(words[next])) {
                shrink = *s;
                ++next;
            }
        }
        if (next < words.size()) {
            auto b = LengthValue(words[next]);
            if (!b || b->IsNone()) return false;
            basis = *b;
            ++next;
        }
        if (next != words.size()) return false;
    }
    Add(block, PropertyId::FlexGrow, grow);
    Add(block, PropertyId::FlexShrink, shrink);
    Add(block, PropertyId::FlexBasis, basis);
    return true;
}

bool ParseTransition(DeclarationBlock& block, std::string_view text, const Context& ctx) {
    std::vector<int> properties;
    std::vector<float> durations, delays;
    std::vector<Easing> easings;
    for (std::string_view item : SplitTopLevel(text, ',')) {
        std::optional<float> duration, delay;
        std::optional<Easing> easing;
        std::vector<int> names;
        bool named = false;
        for (std::string_view w : SplitWords(item)) {
            if (auto s = Seconds(w)) {
                if (!duration) {
                    duration = s;
                } else if (!delay) {
                    delay = s;
                } else {
                    return false;
                }
            } else if (auto e = EasingValue(w); e && !easing) {
                easing = e;
            } else if (!named) {
                named = true;
                if (EqualsIgnoreCase(w, "all")) {
                    names.push_back(TRANSITION_ALL);
                } else if (EqualsIgnoreCase(w, "none")) {
                    // no property
                } else if (auto p = PropertyByName(w)) {
                    names.push_back(static_cast<int>(*p));
                } else if (auto sh = Shorthands().find(w); sh != Shorthands().end()) {
                    for (PropertyId id : sh->second) names.push_back(static_cast<int>(id));
                } else {
                    ctx.Report(Diagnostic::Severity::Warning,
                               "unknown property '" + std::string(w) + "' in transition");
                }
            } else {
                return false;
            }
        }
        if (!named) names.push_back(TRANSITION_ALL);
        // Each named longhand gets the item's timing, so the lists stay aligned entry for entry.
        for (int id : names) {
            properties.push_back(id);
            durations.push_back(duration.value_or(0.0f));
            delays.push_back(delay.value_or(0.0f));
            easings.push_back(easing.value_or(Easing{}));
        }
    }
    Add(block, PropertyId::TransitionProperty,
        PropertyList(std::make_shared<const std::vector<int>>(std::move(properties))));
    Add(block, PropertyId::TransitionDuration, TimeList(std::make_shared<const std::vector<float>>(durations)));
    Add(block, PropertyId::TransitionTimingFunction,
        EasingList(std::make_shared<const std::vector<Easing>>(std::move(easings))));
    Add(block, PropertyId::TransitionDelay, TimeList(std::make_shared<const std::vector<float>>(delays)));
    return true;
}

const std::map<std::string_view, std::vector<PropertyId>>& ShorthandLonghands() {
    static const std::map<std::string_view, std::vector<PropertyId>> table = [] {
        auto t = Shorthands();
        t["border"] = {PropertyId::BorderTopWidth,    PropertyId::BorderRightWidth, PropertyId::BorderBottomWidth,
                       PropertyId::BorderLeftWidth,   PropertyId::BorderTopColor,   PropertyId::BorderRightColor,
                       PropertyId::BorderBottomColor, PropertyId::BorderLeftColor};
        t["transition"] = {PropertyId::TransitionProperty, PropertyId::TransitionDuration,
                           PropertyId::TransitionTimingFunction, PropertyId::TransitionDelay};
        return t;
    }();
    return table;
}

void ParseDeclaration(DeclarationBlock& block, std::string_view name, std::string_view value, const Context& ctx) {
    if (name.size() > 2 && name.substr(0, 2) == "--") {
        block.custom.emplace_back(std::string(name), std::string(value));
        return;
    }
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (value.size() >= 10 && EqualsIgnoreCase(value.substr(value.size() - 10), "!important")) {
        ctx.Report(Diagnostic::Severity::Warning, "!important is not supported; read as a plain declaration");
        value = Trim(value.substr(0, value.size() - 10));
    }
    if (value.empty()) {
        ctx.Report(Diagnostic::Severity::Error, "property '" + lower + "' has no value");
        return;
    }
    bool initial = EqualsIgnoreCase(value, "initial"), inherit = EqualsIgnoreCase(value, "inherit");
    auto property = PropertyByName(lower);
    if (initial || inherit) {
        auto keyword = initial ? Declaration::Keyword::Initial : Declaration::Keyword::Inherit;
        if (property) {
            block.properties.push_back({*property, 0.0f, keyword});
            return;
        }
        if (auto it = ShorthandLonghands().find(lower); it != ShorthandLonghands().end()) {
            for (PropertyId id : it->second) block.properties.push_back({id, 0.0f, keyword});
            return;
        }
    }
    if (property) {
        if (auto v = ParseValue(*property, value, ctx)) {
            Add(block, *property, *v);
        } else {
            ctx.Report(Diagnostic::Severity::Error, "bad value '" + std::string(value) + "' for '" + lower +
                                                        "': expected " + ExpectedForm(*property));
        }
        return;
    }
    bool ok = true;
    const auto& sh = Shorthands();
    if (lower == "margin" || lower == "padding" || lower == "border-radius") {
        PropertyId parseAs = lower == "margin"    ? PropertyId::MarginTop
                             : lower == "padding" ? PropertyId::PaddingTop
                                                  : PropertyId::BorderTopLeftRadius;
        ok = ParseBox(block, value, sh.at(lower), parseAs, ctx);
    } else if (lower == "border-width") {
        ok = ParseBox(block, value, sh.at(lower), PropertyId::BorderTopWidth, ctx);
    } else if (lower == "border-color") {
        ok = ParseBox(block, value, sh.at(lower), PropertyId::BorderTopColor, ctx);
    } else if (lower == "border") {
        ok = ParseBorder(block, value, ctx);
    } else if (lower == "flex") {
        ok = ParseFlex(block, value);
    } else if (lower == "transition") {
        ok = ParseTransition(block, value, ctx);
    } else {
        ctx.Report(Diagnostic::Severity::Warning, "unknown property '" + lower + "'");
        return;
    }
    if (!ok) ctx.Report(Diagnostic::Severity::Error, "bad value '" + std::string(value) + "' for '" + lower + "'");
}

int CountLines(std::string_view text, size_t end) {
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// ---------------------------------------------------------------------------------------------
// Selectors

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::optional<Selector> ParseSelector(std::string_view text, const Context& ctx) {
    Selector selector;
    size_t i = 0;
    auto skipSpace = [&] {
        bool any = false;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
            ++i;
            any = true;
        }
        return any;
    };
    auto readName = [&] {
        size_t start = i;
        while (i < text.size() && IsNameChar(text[i])) ++i;
        return text.substr(start, i - start);
    };
    uint32_t ids = 0, classes = 0, types = 0;
    skipSpace();
    while (i < text.size()) {
        CompoundSelector part;
        bool any = false;
        while (i < text.size()) {
            char c = text[i];
            if (c == '*') {
                ++i;
                any = true;
            } else if (c == '#' || c == '.' || c == ':') {
                ++i;
                std::string_view n = readName();
                if (n.empty()) return std::nullopt;
                any = true;
                if (c == '#') {
                    part.name = Intern(n);
                    ++ids;
                } else if (c == '.') {
                    part.classes.push_back(Intern(n));
                    ++classes;
                } else {
                    ++classes;
                    if (n == "hover") {
                        part.pseudo |= PSEUDO_HOVER;
                    } else if (n == "active") {
                        part.pseudo |= PSEUDO_ACTIVE;
                    } else if (n == "focus") {
                        part.pseudo |= PSEUDO_FOCUS;
                    } else {
                        ctx.Report(Diagnostic::Severity::Warning,
                                   "unknown state ':" + std::string(n) + "'; the selector matches nothing");
                        part.never = true;
                    }
                }
            } else if (IsNameChar(c)) {
                if (any) return std::nullopt;  // a type must come first
                part.type = Intern(readName());
                ++types;
                any = true;
            } else {
                break;
            }
        }
        if (!any) return std::nullopt;
        selector.parts.push_back(std::move(part));
        bool space = skipSpace();
        if (i >= text.size()) break;
        if (text[i] == '>') {
            ++i;
            skipSpace();
            selector.combinators.push_back(Selector::Combinator::Child);
        } else if (space) {
            selector.combinators.push_back(Selector::Combinator::Descendant);
        } else {
            return std::nullopt;
        }
    }
    if (selector.parts.empty() || selector.combinators.size() + 1 != selector.parts.size()) return std::nullopt;
    selector.specificity = (std::min(ids, 1023u) << 20) | (std::min(classes, 1023u) << 10) | std::min(types, 1023u);
    return selector;
}

// Blanks out comments but keeps their line breaks, so later lines keep their numbers.
std::string StripComments(std::string_view text, const Context& ctx) {
    std::string out(text);
    size_t i = 0;
    while ((i = out.find("/*", i)) != std::string::npos) {
        size_t end = out.find("*/", i + 2);
        if (end == std::string::npos) {
            Context at{ctx.source, ctx.diagnostics, ctx.source.line + CountLines(out, i)};
            at.Report(Diagnostic::Severity::Error, "comment is not closed");
            end = out.size();
        } else {
            end += 2;
        }
        for (size_t k = i; k < end; ++k) {
            if (out[k] != '\n') out[k] = ' ';
        }
        i = end;
    }
    return out;
}

uint32_t NextSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

struct Atoms {
    std::unordered_map<std::string, Atom> ids;
    std::vector<std::string> texts{""};
};

Atoms& AtomTable() {
    static Atoms atoms;
    return atoms;
}

std::map<std::string, std::shared_ptr<const StyleSheet>>& SheetCache() {
    static std::map<std::string, std::shared_ptr<const StyleSheet>> cache;
    return cache;
}

}  // namespace

Atom Intern(std::string_view text) {
    if (text.empty()) return 0;
    auto& table = AtomTable();
    auto it = table.ids.find(std::string(text));
    if (it != table.ids.end()) return it->second;
    Atom atom = static_cast<Atom>(table.texts.size());
    table.texts.emplace_back(text);
    table.ids.emplace(std::string(text), atom);
    return atom;
}

const std::string& AtomText(Atom atom) {
    auto& table = AtomTable();
    return atom < table.texts.size() ? table.texts[atom] : table.texts[0];
}

DeclarationBlock ParseDeclarations(std::string_view text, const StyleSource& source, Diagnostics& diagnostics) {
    DeclarationBlock block;
    size_t offset = 0;
    for (std::string_view raw : SplitTopLevel(text, ';')) {
        // SplitTopLevel trims; find where this piece begins to number its line.
        size_t at = raw.empty() ? offset : static_cast<size_t>(raw.data() - text.data());
        Context ctx{source, diagnostics, source.line + CountLines(text, at)};
        offset = at + raw.size();
        if (raw.empty()) continue;
        size_t colon = raw.find(':');
        if (colon == std::string_view::npos) {
            ctx.Report(Diagnostic::Severity::Error, "expected 'property: value' in '" + std::string(raw) + "'");
            continue;
        }
        ParseDeclaration(block, Trim(raw.substr(0, colon)), Trim(raw.substr(colon + 1)), ctx);
    }
    return block;
}

std::shared_ptr<StyleSheet> StyleSheet::Parse(std::string_view text, const StyleSource& source,
                                              Diagnostics& diagnostics) {
    auto sheet = std::make_shared<StyleSheet>();
    sheet->_file = source.file;
    sheet->_serial = NextSerial();
    Context base{source, diagnostics, source.line};
    std::string clean = StripComments(text, base);
    std::string_view body(clean);
    size_t i = 0;
    while (i < body.size()) {
        size_t open = body.find_first_of("{}", i);
        std::string_view head =
            Trim(body.substr(i, open == std::string_view::npos ? std::string_view::npos : open - i));
        int headLine =
            source.line + CountLines(body, head.empty() ? i : static_cast<size_t>(head.data() - body.data()));
        Context at{source, diagnostics, headLine};
        if (open == std::string_view::npos) {
            if (!head.empty()) at.Report(Diagnostic::Severity::Error, "expected '{' after '" + std::string(head) + "'");
            break;
        }
        if (body[open] == '}') {
            at.Report(Diagnostic::Severity::Error, "unexpected '}'");
            i = open + 1;
            continue;
        }
        size_t close = body.find('}', open + 1);
        if (close == std::string_view::npos) {
            at.Report(Diagnostic::Severity::Error, "rule is not closed with '}'");
            close = body.size();
        }
        std::string_view inner = body.substr(open + 1, close - open - 1);
        i = close + 1;
        if (!head.empty() && head.front() == '@') {
            at.Report(Diagnostic::Severity::Warning, "at-rules are not supported: '" + std::string(head) + "' skipped");
            continue;
        }
        StyleRule rule;
        rule.line = headLine;
        for (std::string_view part : SplitTopLevel(head, ',')) {
            auto selector = ParseSelector(part, at);
            if (!selector) {
                at.Report(Diagnostic::Severity::Error, "bad selector '" + std::string(part) + "'");
                continue;
            }
            rule.selectors.push_back(std::move(*selector));
        }
        StyleSource innerSource = source;
        innerSource.line = source.line + CountLines(body, open + 1);
        rule.declarations = ParseDeclarations(inner, innerSource, diagnostics);
        if (!rule.selectors.empty()) sheet->_rules.push_back(std::move(rule));
    }
    sheet->BuildIndex();
    return sheet;
}

std::shared_ptr<const StyleSheet> StyleSheet::Load(const std::string& path, Diagnostics& diagnostics) {
    auto& cache = SheetCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diagnostics.push_back({Diagnostic::Severity::Error, path, 0, "cannot read style sheet"});
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    StyleSource source{path, std::filesystem::path(path).parent_path().string(), 1};
    std::shared_ptr<const StyleSheet> sheet = Parse(text.str(), source, diagnostics);
    cache[path] = sheet;
    return sheet;
}

void StyleSheet::ClearCache() { SheetCache().clear(); }

void StyleSheet::BuildIndex() {
    for (uint32_t r = 0; r < _rules.size(); ++r) {
        for (uint32_t s = 0; s < _rules[r].selectors.size(); ++s) {
            const CompoundSelector& key = _rules[r].selectors[s].parts.back();
            Candidate c{r, s};
            // The rarest key narrows the candidates most: a name, then a class, then a type.
            if (key.name) {
                _byName[key.name].push_back(c);
            } else if (!key.classes.empty()) {
                _byClass[key.classes.front()].push_back(c);
            } else if (key.type) {
                _byType[key.type].push_back(c);
            } else {
                _universal.push_back(c);
            }
        }
    }
}

const std::vector<StyleSheet::Candidate>* StyleSheet::ByName(Atom name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &it->second;
}

const std::vector<StyleSheet::Candidate>* StyleSheet::ByClass(Atom cls) const {
    auto it = _byClass.find(cls);
    return it == _byClass.end() ? nullptr : &it->second;
}

const std::vector<StyleSheet::Candidate>* StyleSheet::ByType(Atom type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : &it->second;
}

}  // namespace Engine::UI
