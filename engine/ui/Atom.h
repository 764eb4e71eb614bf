// Interned text for the names styles match on (element names, class names, type names): equal
// texts share one number, so matching compares numbers instead of strings.
//
// Atoms live as long as the process and are never reused; 0 is the empty text. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::UI {

using Atom = uint32_t;
Atom Intern(std::string_view text);
// The atom Intern gave `text`, or 0 when it never did (nothing then bears that name); interns
// nothing, so a lookup of a name from outside cannot grow the table.
Atom Interned(std::string_view text);
// The text of `atom`; the empty text for 0 and for numbers Intern never gave.
const std::string& AtomText(Atom atom);

}  // namespace Engine::UI
