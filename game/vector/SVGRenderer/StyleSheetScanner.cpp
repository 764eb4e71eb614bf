#include "game/vector/SVGRenderer/StyleSheetScanner.h"

#include <algorithm>
#include <cstddef>

#include "game/vector/SVGRenderer/SVGText.h"

namespace PlimbeStudios::SVGRenderer {

namespace {

bool IsSelectorChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsPropertyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }

std::size_t SkipSpaces(std::string_view text, std::size_t i) {
    while (i < text.size() && SVGText::IsSpace(text[i])) ++i;
    return i;
}

template <typename Predicate>
std::size_t SkipWhile(std::string_view text, std::size_t i, Predicate accepted) {
    while (i < text.size() && accepted(text[i])) ++i;
    return i;
}

// End of the selector ("." or "#" and a name) starting at i; i when none starts there.
std::size_t SelectorEnd(std::string_view text, std::size_t i) {
    std::size_t name = i < text.size() && (text[i] == '.' || text[i] == '#') ? i + 1 : i;
    std::size_t end = SkipWhile(text, name, IsSelectorChar);
    return end == name ? i : end;
}

}  // namespace

void StyleSheetScanner::Rules(std::string_view sheet, std::vector<Rule>& rules) {
    rules.clear();
    std::size_t i = 0;
    while (i < sheet.size()) {
        std::size_t listEnd = SelectorEnd(sheet, i);
        if (listEnd == i) {
            ++i;
            continue;
        }
        // Further selectors after commas; one that does not complete ends the list before its comma.
        while (true) {
            std::size_t comma = SkipSpaces(sheet, listEnd);
            if (comma >= sheet.size() || sheet[comma] != ',') break;
            std::size_t next = SkipSpaces(sheet, comma + 1);
            std::size_t end = SelectorEnd(sheet, next);
            if (end == next) break;
            listEnd = end;
        }
        std::size_t open = SkipSpaces(sheet, listEnd);
        if (open < sheet.size() && sheet[open] == '{') {
            std::size_t close = sheet.find('}', open + 1);
            // No "}" is left for this block or any later one.
            if (close == std::string_view::npos) return;
            if (close > open + 1) {
                rules.push_back({sheet.substr(i, listEnd - i), sheet.substr(open + 1, close - open - 1)});
                i = close + 1;
                continue;
            }
        }
        // A search starting anywhere inside the list reads the same rest and fails the same way.
        i = listEnd;
    }
}

void StyleSheetScanner::Declarations(std::string_view block, std::vector<Declaration>& declarations) {
    declarations.clear();
    std::size_t i = 0;
    while (i < block.size()) {
        if (!IsPropertyChar(block[i])) {
            ++i;
            continue;
        }
        std::size_t nameEnd = SkipWhile(block, i, IsPropertyChar);
        std::size_t colon = SkipSpaces(block, nameEnd);
        if (colon < block.size() && block[colon] == ':') {
            std::size_t value = SkipSpaces(block, colon + 1);
            // A value needs one character other than ";": at worst the last blank before it.
            if ((value == block.size() || block[value] == ';') && value > colon + 1) --value;
            if (value < block.size() && block[value] != ';') {
                std::size_t end = std::min(block.find(';', value), block.size());
                declarations.push_back({block.substr(i, nameEnd - i), block.substr(value, end - value)});
                i = end;
                continue;
            }
        }
        i = nameEnd;
    }
}

}  // namespace PlimbeStudios::SVGRenderer
