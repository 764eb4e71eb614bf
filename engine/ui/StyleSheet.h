// A parsed style sheet: rules of selectors and declarations, indexed for matching.
//
// The subset read: rules `selector, selector { property: value; ... }` with /* comments */;
// selectors made of a type (`Label`), a name (`#Play`), classes (`.from.active`), `*` and the
// states `:hover`, `:active` and `:focus`, joined by the descendant (space) and child (`>`)
// combinators. Specificity is (names, classes and states, types); equal specificity falls back to
// source order. Declarations are the properties of StyleProperties.h, the shorthands margin,
// padding, border, border-width, border-color, border-radius, flex and transition, and custom
// properties `--name: value`; `initial` and `inherit` are accepted for any property. Anything
// else is reported with its line and skipped, never fatal for the rest of the sheet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ui/Atom.h"
#include "engine/ui/Diagnostics.h"
#include "engine/ui/StyleProperties.h"

namespace Engine::UI {

struct Declaration {
    enum class Keyword : uint8_t { Value, Initial, Inherit };
    PropertyId id = PropertyId::Count;
    StyleValue value;
    Keyword keyword = Keyword::Value;
};

struct DeclarationBlock {
    std::vector<Declaration> properties;
    std::vector<std::pair<std::string, std::string>> custom;  // "--name", value text
    bool empty() const { return properties.empty() && custom.empty(); }
};

// Where declaration text comes from, for diagnostics and for resolving relative picture paths.
struct StyleSource {
    std::string file;     // shown in diagnostics
    std::string baseDir;  // directory that url(...) paths are relative to; empty for the working directory
    int line = 1;         // line of the text's first character
};

// Parses "property: value; ..." as written in a `style` attribute or the body of a rule.
DeclarationBlock ParseDeclarations(std::string_view text, const StyleSource& source, Diagnostics& diagnostics);

// Pseudo-state bits an element carries while a pointer hovers it, presses it or it has focus.
enum PseudoState : uint8_t { PSEUDO_HOVER = 1, PSEUDO_ACTIVE = 2, PSEUDO_FOCUS = 4 };

struct CompoundSelector {
    Atom type = 0;  // 0: any type
    Atom name = 0;  // 0: any name
    std::vector<Atom> classes;
    uint8_t pseudo = 0;
    bool never = false;  // carries a state this engine does not know: matches nothing
};

struct Selector {
    enum class Combinator : uint8_t { Descendant, Child };
    std::vector<CompoundSelector> parts;  // left to right
    std::vector<Combinator> combinators;  // combinators[i] joins parts[i] and parts[i + 1]
    uint32_t specificity = 0;             // names << 20 | classes << 10 | types
};

struct StyleRule {
    std::vector<Selector> selectors;
    DeclarationBlock declarations;
    int line = 0;
};

class StyleSheet {
public:
    // Parses `text`; problems go to `diagnostics` and the rest of the sheet is still read.
    static std::shared_ptr<StyleSheet> Parse(std::string_view text, const StyleSource& source,
                                             Diagnostics& diagnostics);
    // Reads and parses a file once; later calls return the same sheet (ClearCache forgets them).
    // Null, with an error in `diagnostics`, when the file cannot be read.
    static std::shared_ptr<const StyleSheet> Load(const std::string& path, Diagnostics& diagnostics);
    static void ClearCache();

    const std::vector<StyleRule>& rules() const { return _rules; }
    const std::string& file() const { return _file; }

    // A rule's selector that may match an element with this rightmost key; see StyleResolver.
    struct Candidate {
        uint32_t rule;
        uint32_t selector;
    };
    const std::vector<Candidate>* ByName(Atom name) const;
    const std::vector<Candidate>* ByClass(Atom cls) const;
    const std::vector<Candidate>* ByType(Atom type) const;
    const std::vector<Candidate>& Universal() const { return _universal; }

    // Distinguishes sheets in the cascade's source order.
    uint32_t serial() const { return _serial; }

private:
    void BuildIndex();
    std::string _file;
    std::vector<StyleRule> _rules;
    std::unordered_map<Atom, std::vector<Candidate>> _byName, _byClass, _byType;
    std::vector<Candidate> _universal;
    uint32_t _serial = 0;
};

}  // namespace Engine::UI
