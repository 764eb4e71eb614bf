#include "game/vector/SVGRenderer/WebColor.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/vector/SVGRenderer/InvariantNumber.h"
#include "game/vector/SVGRenderer/SVGText.h"

namespace PlimbeStudios::SVGRenderer {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// The CSS colour keywords.
constexpr NamedColor NAMED_COLORS[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4}, {"azure", 0xf0ffff}, {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4}, {"black", 0x000000}, {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e}, {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c}, {"cyan", 0x00ffff},
    {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b}, {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc}, {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f}, {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3}, {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969}, {"dimgrey", 0x696969}, {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222}, {"floralwhite", 0xfffaf0}, {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700}, {"goldenrod", 0xdaa520}, {"gray", 0x808080},
    {"green", 0x008000}, {"greenyellow", 0xadff2f}, {"grey", 0x808080},
    {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4}, {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa}, {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd}, {"lightblue", 0xadd8e6}, {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff}, {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90}, {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a}, {"lightseagreen", 0x20b2aa}, {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899}, {"lightslategrey", 0x778899}, {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa}, {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db}, {"mediumseagreen", 0x3cb371}, {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a}, {"mediumturquoise", 0x48d1cc}, {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970}, {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead}, {"navy", 0x000080},
    {"oldlace", 0xfdf5e6}, {"olive", 0x808000}, {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500}, {"orangered", 0xff4500}, {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa}, {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093}, {"papayawhip", 0xffefd5}, {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f}, {"pink", 0xffc0cb}, {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399},
    {"red", 0xff0000}, {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513}, {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57}, {"seashell", 0xfff5ee}, {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0}, {"skyblue", 0x87ceeb}, {"slateblue", 0x6a5acd},
    {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f}, {"steelblue", 0x4682b4}, {"tan", 0xd2b48c},
    {"teal", 0x008080}, {"thistle", 0xd8bfd8}, {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0}, {"violet", 0xee82ee}, {"wheat", 0xf5deb3},
    {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5}, {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

const std::unordered_map<std::string_view, std::uint32_t>& NameTable() {
    static const auto table = [] {
        std::unordered_map<std::string_view, std::uint32_t> map;
        for (const auto& named : NAMED_COLORS) map.emplace(named.name, named.rgb);
        return map;
    }();
    return table;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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
    text = SVGText::Trim(text);
    float parsed = 0.0f;
    if (!text.empty() && text.back() == '%') {
        if (!InvariantNumber::TryParse(text.substr(0, text.size() - 1), parsed)) return false;
        parsed /= 100.0f;
    } else {
        if (!InvariantNumber::TryParse(text, parsed)) return false;
        parsed /= fullScale;
    }
    value = std::clamp(parsed, 0.0f, 1.0f);
    return true;
}

std::vector<std::string_view> SplitArguments(std::string_view inner, bool& hasSlash) {
    std::vector<std::string_view> parts;
    hasSlash = false;
    if (inner.find(',') != std::string_view::npos) {
        for (std::size_t start = 0;;) {
            std::size_t comma = inner.find(',', start);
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
            if (hasSlash || parts.size() != 3) return {};
            hasSlash = true;
            ++i;
        } else {
            std::size_t start = i;
            while (i < inner.size() && !SVGText::IsSpace(inner[i]) && inner[i] != '/') ++i;
            parts.push_back(inner.substr(start, i - start));
        }
    }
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
    const auto& names = NameTable();
    if (auto found = names.find(lower); found != names.end()) {
        std::uint32_t rgb = found->second;
        color = {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                 static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
        return true;
    }
    return TryParseFunction(lower, color);
}

}  // namespace PlimbeStudios::SVGRenderer
