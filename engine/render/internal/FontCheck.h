// The check a font file passes before stb_truetype may read it. stb_truetype trusts every offset,
// length and count a file gives; this walks exactly what it will read (the table directory, the
// character map it picks, the glyph index and every glyph outline, the metrics, the kerning pairs
// and the pair-position lookups) and holds each to the bounds of its table and of the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Engine::FontCheck {

// Why stb_truetype may not read `bytes`, or nothing when every table holds.
std::optional<std::string> Refusal(std::span<const uint8_t> bytes);

}  // namespace Engine::FontCheck
