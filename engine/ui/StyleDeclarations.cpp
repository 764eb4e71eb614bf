// Reading declarations ("property: value; ..."): longhands, the shorthands expanded into them,
// custom properties, initial and inherit, each problem reported with its line.
#include <algorithm>
#include <array>
#include <map>

#include "engine/ui/internal/StyleParsing.h"
#include "engine/ui/internal/ValueParsing.h"

namespace Engine::UI {
namespace StyleParsing {

using namespace Parsing;

namespace {

// Appends an entry holding a real value. Entries for initial and inherit are pushed directly by
// ParseDeclaration, with their own keyword.
void Add(DeclarationBlock& block, PropertyId id, StyleValue value) {
    block.properties.push_back({id, std::move(value), Declaration::Keyword::Value});
}

// Expands a 1-to-4 value box shorthand (top, right, bottom, left as CSS orders them).
bool ParseBox(DeclarationBlock& block, std::string_view text, const std::vector<PropertyId>& targets,
              PropertyId parseAs, const Context& ctx) {
    // The targets must hold at least four ids in the order the values are dealt out. One
    // representative longhand, parseAs, decides how every word is read.
    auto words = SplitWords(text);
    if (words.empty() || words.size() > 4) return false;
    // All words are parsed before anything is added, so one bad word leaves the block unchanged.
    std::vector<StyleValue> values;
    for (auto w : words) {
        auto v = ParseValue(parseAs, w, ctx);
        if (!v) return false;
        values.push_back(*v);
    }
    // Row = word count minus one, column = target, entry = which word to use. "4px 8px" picks row
    // {0, 1, 0, 1}: top 4, right 8, bottom 4, left 8. With three words the left side repeats the
    // right.
    static constexpr std::array<std::array<int, 4>, 4> PICK = {
        {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}}};
    for (size_t i = 0; i < 4; ++i) Add(block, targets[i], values[PICK[words.size() - 1][i]]);
    return true;
}

// Reads a width, a color and the word "solid" in any order, then copies what it found to all four
// sides. "none" as the whole text means width 0 and leaves the colors alone.
bool ParseBorder(DeclarationBlock& block, std::string_view text, const Context& ctx) {
    std::optional<float> width;
    std::optional<Color> color;
    if (EqualsIgnoreCase(Trim(text), "none")) {
        width = 0.0f;
    } else {
        for (auto w : SplitWords(text)) {
            // A second width fails the !width test and falls through to the later branches, so
            // "1px 2px" is refused instead of the last one winning. The same goes for a second
            // color.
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
    // "solid" alone sets nothing, so it counts as a bad value.
    if (!width && !color) return false;
    for (PropertyId id : {PropertyId::BorderTopWidth, PropertyId::BorderRightWidth, PropertyId::BorderBottomWidth,
                          PropertyId::BorderLeftWidth}) {
        // A part that was not written adds no entry: "border: red" declares four colors and no
        // widths.
        if (width) Add(block, id, *width);
    }
    for (PropertyId id : {PropertyId::BorderTopColor, PropertyId::BorderRightColor, PropertyId::BorderBottomColor,
                          PropertyId::BorderLeftColor}) {
        if (color) Add(block, id, *color);
    }
    return true;
}

// Always adds grow, shrink and basis together. "none" gives 0 1 auto with shrink turned to 0,
// "auto" gives 1 1 auto, and a plain "2" gives 2 1 0px.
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
        // Once a number is given the basis defaults to 0px instead of auto, so it must be set
        // here, before an explicit basis can replace it.
        basis = Length::Px(0);
        size_t next = 1;
        if (next < words.size()) {
            // A second word that reads as a number is the shrink factor; otherwise it stays
            // unconsumed and is tried as the basis below. In "1 0" the 0 is therefore shrink, not
            // a basis.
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
        // Rejects leftovers such as the last word of "1 auto 2", where the basis has already been
        // taken.
        if (next != words.size()) return false;
    }
    Add(block, PropertyId::FlexGrow, grow);
    Add(block, PropertyId::FlexShrink, shrink);
    Add(block, PropertyId::FlexBasis, basis);
    return true;
}

// Turns comma-separated items into four parallel lists, where entry i of each list describes the
// same transition. The lists are added only after every item has parsed, so a failure leaves the
// block as it was. "opacity 0.2s, width 1s 0.5s" gives durations 0.2 and 1, delays 0 and 0.5.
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
            // The order of tests decides the meaning: the first time is the duration, the second
            // the delay, a third is an error. Easing words are tried before names, so a word that
            // reads as an easing is not taken for a property unless an easing is already set.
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
                // One word may append several ids or none; with none, the item adds no entries to
                // the lists.
                AppendTransitionNames(w, "transition", ctx, names);
            } else {
                return false;
            }
        }
        // An item with only timing, such as "0.3s", applies to all properties.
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

// Lists the longhands each shorthand stands for, so that initial and inherit can be spread over
// them. It is a copy of Shorthands() with border and transition set here, built once on first use.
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

// Takes a trimmed name and value and appends the result to the block, or reports why it cannot.
// The checks run from custom properties, through the keywords and plain longhands, to the
// shorthands, and the first that applies ends the call.
void ParseDeclaration(DeclarationBlock& block, std::string_view name, std::string_view value, const Context& ctx) {
    if (name.size() > 2 && name.substr(0, 2) == "--") {
        // Custom properties keep their name's case and their raw text, even when empty, because
        // this returns before lowercasing and value checks.
        block.custom.emplace_back(std::string(name), std::string(value));
        return;
    }
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The suffix is 10 characters long: "red !important" has 14, so the first 4 are kept and
    // trimmed to "red". This must come before the empty check, so that a value of only
    // "!important" is reported as missing.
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
            // The 0.0f only fills the value slot; the keyword tells what the entry means.
            block.properties.push_back({*property, 0.0f, keyword});
            return;
        }
        // A name found in neither place falls through and ends as an unknown property below.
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
        // The first longhand of the group stands for all four when the words are parsed.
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
    // The shorthand parsers signal failure by returning false, so the error is worded here once
    // for all of them.
    if (!ok) ctx.Report(Diagnostic::Severity::Error, "bad value '" + std::string(value) + "' for '" + lower + "'");
}

}  // namespace

// Counts line breaks in the first `end` characters, so the first line counts as 0. `end` must not
// exceed the text's size.
int CountLines(std::string_view text, size_t end) {
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

}  // namespace StyleParsing

using namespace StyleParsing;

// Splits the text at semicolons and parses each piece on its own, so a bad declaration is reported
// and the rest still count. Entries keep the order of the text.
DeclarationBlock ParseDeclarations(std::string_view text, const StyleSource& source, Diagnostics& diagnostics) {
    DeclarationBlock block;
    LineCounter lines(text);
    // End of the last piece seen, used as the position of an empty piece.
    size_t offset = 0;
    for (std::string_view raw : SplitTopLevel(text, ';')) {
        // SplitTopLevel trims; find where this piece begins to number its line.
        size_t at = raw.empty() ? offset : static_cast<size_t>(raw.data() - text.data());
        Context ctx{source, diagnostics, source.line + lines.Before(at)};
        offset = at + raw.size();
        if (raw.empty()) continue;
        // Only the first colon separates name from value, so later colons stay in the value.
        size_t colon = raw.find(':');
        if (colon == std::string_view::npos) {
            ctx.Report(Diagnostic::Severity::Error, "expected 'property: value' in '" + std::string(raw) + "'");
            continue;
        }
        ParseDeclaration(block, Trim(raw.substr(0, colon)), Trim(raw.substr(colon + 1)), ctx);
    }
    return block;
}

}  // namespace Engine::UI
