/*
 * Turns colour text into four channels from 0 to 1. TryParse trims the text, sends a leading "#"
 * to the hex reader, and tries everything else in lower case as a keyword, a colour name and last
 * a function. The function reader splits its arguments first and then reads them one by one. The
 * readers fill local channels and assign color at the end, so a failure halfway changes nothing.
 */
#include "game/vector/SVGRenderer/WebColor.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/NamedColors.h"
#include "game/vector/SVGRenderer/InvariantNumber.h"
#include "game/vector/SVGRenderer/SVGText.h"

namespace PlimbeStudios::SVGRenderer {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the digits without their "#". For "f80" the values 15, 8 and 0 become 255, 136 and 0,
// which gives about 1, 0.533 and 0; with no fourth channel, alpha keeps its starting 1.
bool TryParseHex(std::string_view digits, Color& color) {
    std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int values[8] = {};
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = HexValue(digits[i]);
        if (values[i] < 0) return false;
    }
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool shortForm = n <= 4;
    std::size_t count = shortForm ? n : n / 2;
    for (std::size_t i = 0; i < count; ++i) {
        // #abc means #aabbcc: a short digit is repeated, which is the same as times 17.
        int byte = shortForm ? values[i] * 17 : values[2 * i] * 16 + values[2 * i + 1];
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// One channel: a number of the given full scale, or a percentage.
bool TryParseChannel(std::string_view text, float fullScale, float& value) {
    // Parts split at commas still carry their blanks, and the "%" test needs the last real
    // character.
    text = SVGText::Trim(text);
    float parsed = 0.0f;
    if (!text.empty() && text.back() == '%') {
        if (!InvariantNumber::TryParse(text.substr(0, text.size() - 1), parsed)) return false;
        parsed /= 100.0f;
    } else {
        if (!InvariantNumber::TryParse(text, parsed)) return false;
        parsed /= fullScale;
    }
    // Clamping comes after scaling, so "300" on a scale of 255 and "120%" both end as 1, and
    // negative numbers as 0.
    value = std::clamp(parsed, 0.0f, 1.0f);
    return true;
}

// Returns views into inner. One comma anywhere selects the comma form, whose number of parts is
// left to the caller to check; the space form checks its own count and reports a bad shape as an
// empty list.
std::vector<std::string_view> SplitArguments(std::string_view inner, bool& hasSlash) {
    std::vector<std::string_view> parts;
    hasSlash = false;
    if (inner.find(',') != std::string_view::npos) {
        for (std::size_t start = 0;;) {
            std::size_t comma = inner.find(',', start);
            // After the last comma the count passed is npos, which makes substr take the rest of
            // the text.
            parts.push_back(inner.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return parts;
    }
    // Space form: "r g b" or "r g b / a".
    std::size_t i = 0;
    while (i < inner.size()) {
        if (SVGText::IsSpace(inner[i])) {
            ++i;
        } else if (inner[i] == '/') {
            // A slash is accepted once and only straight after the third part, so "1 2 / 3" fails
            // here.
            if (hasSlash || parts.size() != 3) return {};
            hasSlash = true;
            ++i;
        } else {
            std::size_t start = i;
            while (i < inner.size() && !SVGText::IsSpace(inner[i]) && inner[i] != '/') ++i;
            parts.push_back(inner.substr(start, i - start));
        }
    }
    // Four parts need the slash and three must come without it: "1 2 3 4" and "1 2 3 /" both fail.
    if (parts.size() != (hasSlash ? 4u : 3u)) return {};
    return parts;
}

bool TryParseFunction(std::string_view lower, Color& color) {
    std::string_view inner;
    if (lower.starts_with("rgba(")) {
        inner = lower.substr(5);
    } else if (lower.starts_with("rgb(")) {
        inner = lower.substr(4);
    } else {
        return false;
    }
    if (inner.empty() || inner.back() != ')') return false;
    inner.remove_suffix(1);
    bool hasSlash = false;
    auto parts = SplitArguments(inner, hasSlash);
    if (parts.size() != 3 && parts.size() != 4) return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The first three parts are scaled by 255 and alpha by 1, so "255, 0, 0, 0.5" reads as 1,
        // 0, 0, 0.5. With three parts alpha stays 1.
        if (!TryParseChannel(parts[i], i < 3 ? 255.0f : 1.0f, channels[i])) return false;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

bool WebColor::TryParse(std::string_view text, Color& color) {
    text = SVGText::Trim(text);
    if (text.empty()) return false;
    if (text.front() == '#') return TryParseHex(text.substr(1), color);
    std::string lower = SVGText::ToLower(text);
    if (lower == "transparent") {
        color = {0.0f, 0.0f, 0.0f, 0.0f};
        return true;
    }
    if (auto named = Engine::UI::NamedColor(lower)) {
        color = {named->r, named->g, named->b, named->a};
        return true;
    }
    // The argument views point into lower, which lives until this call has returned.
    return TryParseFunction(lower, color);
}

}  // namespace PlimbeStudios::SVGRenderer
