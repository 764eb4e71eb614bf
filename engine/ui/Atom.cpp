/*
 * Gives each distinct text a small number and finds either from the other. One static table holds
 * both directions: ids maps text to number, and texts is indexed by the number.
 */
#include "engine/ui/Atom.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace Engine::UI {
namespace {

// Looked up by string_view, so asking for a name already interned makes no string.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Atoms {
    std::unordered_map<std::string, Atom, TextHash, std::equal_to<>> ids;
    // Starts with the empty text in slot 0, so the first interned text gets 1.
    std::vector<std::string> texts{""};
};

Atoms& AtomTable() {
    static Atoms atoms;
    return atoms;
}

}  // namespace

Atom Intern(std::string_view text) {
    if (text.empty()) return 0;
    auto& table = AtomTable();
    if (auto it = table.ids.find(text); it != table.ids.end()) return it->second;
    // The number is the slot about to be filled, so it must be taken before the append.
    Atom atom = static_cast<Atom>(table.texts.size());
    table.texts.emplace_back(text);
    table.ids.emplace(std::string(text), atom);
    return atom;
}

Atom Interned(std::string_view text) {
    if (text.empty()) return 0;
    const auto& ids = AtomTable().ids;
    auto it = ids.find(text);
    return it == ids.end() ? 0 : it->second;
}

// The reference points into a vector that can reallocate, so use it before interning new text.
const std::string& AtomText(Atom atom) {
    auto& table = AtomTable();
    return atom < table.texts.size() ? table.texts[atom] : table.texts[0];
}

}  // namespace Engine::UI
