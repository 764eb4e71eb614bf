// Checks of the text that requests carry: names shown to other players and JSON nesting.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Services {

// Names on the board and of accounts: at most this many code points.
inline constexpr std::size_t MAX_NAME_CODE_POINTS = 27;
// Requests nest JSON no deeper than this; the parser is never handed anything deeper.
inline constexpr int MAX_JSON_DEPTH = 32;

// The code points of valid UTF-8 text; nullopt when `text` is not valid UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
std::optional<std::size_t> CodePoints(std::string_view text);
// A control character (C0, DEL or C1) anywhere in valid UTF-8 text.
bool HasControlCharacter(std::string_view text);
// Why `name` is not fit to show (empty when it is): empty, not UTF-8, a control character, or
// longer than MAX_NAME_CODE_POINTS.
std::string NameProblem(std::string_view name);
// `text` cut to at most `count` code points (valid UTF-8 in, valid UTF-8 out).
std::string CutToCodePoints(std::string_view text, std::size_t count);
// Whether JSON text nests arrays and objects deeper than `limit` (strings are skipped, so a
// bracket inside one does not count).
bool NestsDeeperThan(std::string_view json, int limit);

}  // namespace Services
