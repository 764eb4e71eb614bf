// Reading selectors, and the index of a sheet's selectors by their rightmost key that the cascade
// starts its matching from.
#include <algorithm>

#include "engine/ui/internal/StyleParsing.h"

namespace Engine::UI {
namespace StyleParsing {
namespace {

// ASCII only and independent of the locale. A digit or hyphen may also begin a name.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

// Each turn of the outer loop reads one compound and the combinator after it. A syntax error gives
// nullopt and leaves the message to the caller; an unknown state is only a warning, and the
// selector is kept.
std::optional<Selector> ParseSelector(std::string_view text, const Context& ctx) {
    Selector selector;
    size_t i = 0;
    auto skipSpace = [&] {
        bool any = false;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
            ++i;
            any = true;
        }
        // Whether there was space matters: "a .b" is a descendant selector, "a.b" a single
        // compound.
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
                    // States weigh as much as classes, as in CSS.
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
                // Reached for text like "*Button", where something has already been read for this
                // compound.
                if (any) return std::nullopt;  // a type must come first
                part.type = Intern(readName());
                ++types;
                any = true;
            } else {
                break;
            }
        }
        // Also catches a leading ">" and unsupported signs: in "a + b" the space is taken as a
        // descendant combinator, and the next compound then begins at "+" and is empty.
        if (!any) return std::nullopt;
        selector.parts.push_back(std::move(part));
        bool space = skipSpace();
        // Space after the last compound is no combinator, so the end of the text is tested first.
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
    // Refuses empty text and a dangling combinator: "a >" has one part and one combinator, and 1 +
    // 1 is not 1.
    if (selector.parts.empty() || selector.combinators.size() + 1 != selector.parts.size()) return std::nullopt;
    // Ten bits for each count, ids highest, so plain integer comparison ranks selectors. "#menu
    // .item:hover" has one id and two class-level parts: 1048576 + 2048 = 1050624. The cap at 1023
    // keeps a large count from spilling into the next field, so no number of classes outweighs an
    // id.
    selector.specificity = (std::min(ids, 1023u) << 20) | (std::min(classes, 1023u) << 10) | std::min(types, 1023u);
    return selector;
}

}  // namespace StyleParsing

// Adds to the maps without clearing them, so it is to run once, after the last rule is in.
// Candidates hold indices into _rules, so the order of the rules must not change afterwards.
void StyleSheet::BuildIndex() {
    for (uint32_t r = 0; r < _rules.size(); ++r) {
        for (uint32_t s = 0; s < _rules[r].selectors.size(); ++s) {
            const CompoundSelector& key = _rules[r].selectors[s].parts.back();
            Candidate c{r, s};
            // The rarest key narrows the candidates most: a name, then a class, then a type.
            if (key.name) {
                _byName[key.name].push_back(c);
            } else if (!key.classes.empty()) {
                // Filing under the first class is enough: an element matching ".a.b" has class a
                // and finds the selector there, and MatchCompound then checks b.
                _byClass[key.classes.front()].push_back(c);
            } else if (key.type) {
                _byType[key.type].push_back(c);
            } else {
                _universal.push_back(c);
            }
        }
    }
}

// Null when no selector has this key, which spares the caller an empty list. The pointer leads
// into the index and lasts only as long as the sheet.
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
