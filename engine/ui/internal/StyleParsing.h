// What the parts of the style sheet reader share: where a stretch of text sits, for diagnostics, and
// the readers of values and selectors. Internal to the UI layer: StyleSheet.cpp reads rules,
// StyleDeclarations.cpp declarations and shorthands, StyleValues.cpp property values and
// StyleSelectors.cpp selectors and the index that matching starts from.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/StyleSheet.h"

namespace Engine::UI::StyleParsing {

struct Context {
    const StyleSource& source;
    Diagnostics& diagnostics;
    int line;

    void Report(Diagnostic::Severity severity, std::string message) const {
        diagnostics.push_back({severity, source.file, line, std::move(message)});
    }
};

// Line breaks in `text` before byte `end`.
int CountLines(std::string_view text, size_t end);

// CountLines for a text read from its start to its end: each call counts on from where the last
// one stopped, so numbering every rule of a sheet costs one pass over it rather than one a rule.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : _text(text) {}
    int Before(size_t end) {
        if (end < _at) {
            _at = 0;
            _lines = 0;
        }
        _lines += CountLines(_text.substr(_at), end - _at);
        _at = end;
        return _lines;
    }

private:
    std::string_view _text;
    size_t _at = 0;
    int _lines = 0;
};

// Shorthand names usable in transition-property, with the longhands they stand for.
const std::map<std::string_view, std::vector<PropertyId>>& Shorthands();

// Adds the ids a property name of a transition stands for: TRANSITION_ALL for "all", nothing for
// "none", a longhand's id, or a shorthand's longhands. An unknown name is a warning naming `where`.
void AppendTransitionNames(std::string_view name, std::string_view where, const Context& ctx, std::vector<int>& ids);

// The value of property `id` written as `text`; nothing when it is not one (reported by the caller,
// with ExpectedForm). Problems with a value that still reads (a picture that cannot be loaded, an
// unknown name in a list) are reported here.
std::optional<StyleValue> ParseValue(PropertyId id, std::string_view text, const Context& ctx);
// What a value of `id` looks like, for "expected ..." messages.
std::string ExpectedForm(PropertyId id);

// One selector of a rule's list ("Label.title > #Play:hover"); nothing when it is malformed.
std::optional<Selector> ParseSelector(std::string_view text, const Context& ctx);

}  // namespace Engine::UI::StyleParsing
