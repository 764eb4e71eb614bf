#include "services/backend/Text.h"

#include "engine/core/Utf8.h"

namespace Services {
namespace {

// The length of the UTF-8 sequence at `text[i]` and its code point; 0 when it is invalid (the
// shared decoder reads it as a replacement character that the text does not spell).
std::size_t Decode(std::string_view text, std::size_t i, char32_t& point) {
    std::size_t next = i;
    point = Engine::Utf8::Next(text, next);
    if (point == Engine::Utf8::REPLACEMENT && text.substr(i, next - i) != "\xEF\xBF\xBD") return 0;
    return next - i;
}

bool IsControl(char32_t point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F); }

}  // namespace

std::optional<std::size_t> CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        char32_t point;
        const std::size_t length = Decode(text, i, point);
        if (length == 0) return std::nullopt;
        i += length;
    }
    return count;
}

bool HasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t point;
        const std::size_t length = Decode(text, i, point);
        if (length == 0) return false;
        if (IsControl(point)) return true;
        i += length;
    }
    return false;
}

std::string NameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    const auto points = CodePoints(name);
    if (!points) return "the name is not UTF-8 text";
    if (HasControlCharacter(name)) return "the name holds a control character";
    if (*points > MAX_NAME_CODE_POINTS) {
        return "the name is longer than " + std::to_string(MAX_NAME_CODE_POINTS) + " characters";
    }
    return {};
}

std::string CutToCodePoints(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t taken = 0; i < text.size() && taken < count; ++taken) {
        char32_t point;
        const std::size_t length = Decode(text, i, point);
        if (length == 0) break;
        i += length;
    }
    return std::string(text.substr(0, i));
}

bool NestsDeeperThan(std::string_view json, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace Services
