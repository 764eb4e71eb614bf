// Small text helpers shared by the picture reader: trimming, ASCII case and quoting for messages.
#pragma once

#include <string>
#include <string_view>

namespace PlimbeStudios::SVGRenderer {

class SVGText {
public:
    // Blank, tab, line feed, carriage return, vertical tab and form feed.
    static bool IsSpace(char c);
    static std::string_view Trim(std::string_view text);
    // Only ASCII letters change: picture names, attributes and selectors are ASCII.
    static std::string ToLower(std::string_view text);
    // The text in double quotes, cut to a readable length, for log messages about bad input.
    static std::string Quote(std::string_view text);
};

}  // namespace PlimbeStudios::SVGRenderer
