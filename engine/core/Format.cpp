/*
 * Expands a composite format string by walking it from brace to brace: literal runs are copied,
 * ParseItem reads each item, and AppendValue hands the chosen argument to the formatter for its
 * type before FormatList pads the result. All steps share one error string, and the first message
 * in it ends the walk, is logged and makes FormatList return the raw format string. ToString
 * enters at AppendValue directly, so it has no item parsing or padding.
 */
#include "engine/core/Format.h"

#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/core/internal/FormatParts.h"

namespace Engine {
namespace {

using namespace FormatDetail;

// Same limits as .NET: larger indices or widths are typing mistakes, not layouts.
constexpr std::size_t INDEX_LIMIT = 1'000'000;
constexpr int WIDTH_LIMIT = 1'000'000;

// Dispatches on the type the variant holds. Branches that don't take a specifier leave ok true, so
// a specifier given to text or bool cannot fail.
bool AppendValue(std::string& out, const FormatArg& arg, std::string_view specifier, std::string& error) {
    const std::size_t start = out.size();
    bool ok = true;
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::same_as<T, std::int64_t> || std::same_as<T, std::uint64_t>) {
                // Passes arg instead of value because the original integer width is stored there:
                // a 32-bit -1 with X must print FFFFFFFF, not sixteen F's.
                ok = AppendInteger(out, arg, specifier, error);
            } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
                ok = AppendFloating(out, value, specifier, error);
            } else if constexpr (std::same_as<T, bool>) {
                out += value ? "True" : "False";
            } else if constexpr (std::same_as<T, char>) {
                out += value;
            } else if constexpr (std::same_as<T, std::string_view>) {
                out += value;
            } else if constexpr (std::same_as<T, TimeSpan>) {
                ok = AppendSpan(out, value, specifier, error);
            }
        },
        arg.Get());
    if (!ok) out.resize(start);
    return ok;
}

struct FormatItem {
    std::size_t index = 0;
    // Magnitude only, with the sign kept in leftAlign; 0 means no padding.
    int width = 0;
    bool leftAlign = false;
    // Views into the format string, so it is valid only as long as that text is.
    std::string_view specifier;
};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads "index[,alignment][:specifier]}" from just after the opening brace.
bool ParseItem(std::string_view format, std::size_t& pos, FormatItem& item, std::string& error) {
    // The caller has already stepped past the brace, so errors point back at it. On success pos
    // ends up just after the closing brace.
    const std::size_t opening = pos - 1;
    auto fail = [&](const std::string& what) {
        error = what + " in the item at offset " + std::to_string(opening);
        return false;
    };
    auto skipSpaces = [&] {
        while (pos < format.size() && format[pos] == ' ') ++pos;
    };
    if (pos >= format.size() || !IsDigit(format[pos])) return fail("expected an argument index after '{'");
    while (pos < format.size() && IsDigit(format[pos])) {
        item.index = item.index * 10 + static_cast<std::size_t>(format[pos++] - '0');
        // Testing after every digit keeps the next step at or below 9,999,999, so a long run of
        // digits cannot overflow. The width below is bounded the same way.
        if (item.index >= INDEX_LIMIT) return fail("argument index too large");
    }
    // Spaces may follow the index, the comma and the width, but not precede the index or split '-'
    // from its digits: "{0 , -5 }" parses and "{ 0}" fails.
    skipSpaces();
    if (pos < format.size() && format[pos] == ',') {
        ++pos;
        skipSpaces();
        if (pos < format.size() && format[pos] == '-') {
            item.leftAlign = true;
            ++pos;
        }
        if (pos >= format.size() || !IsDigit(format[pos])) return fail("expected an alignment width after ','");
        while (pos < format.size() && IsDigit(format[pos])) {
            item.width = item.width * 10 + (format[pos++] - '0');
            if (item.width >= WIDTH_LIMIT) return fail("alignment too large");
        }
        skipSpaces();
    }
    if (pos < format.size() && format[pos] == ':') {
        const std::size_t start = ++pos;
        while (pos < format.size() && format[pos] != '}') {
            if (format[pos] == '{') return fail("'{' inside a format specifier");
            ++pos;
        }
        item.specifier = format.substr(start, pos - start);
    }
    // The end test has to come first, since the next line reads format[pos].
    if (pos >= format.size()) return fail("unclosed '{'");
    if (format[pos] != '}') return fail(std::string("unexpected '") + format[pos] + "'");
    ++pos;
    return true;
}

}  // namespace

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::string error;
    std::size_t pos = 0;
    while (pos < format.size() && error.empty()) {
        const std::size_t brace = format.find_first_of("{}", pos);
        if (brace == std::string_view::npos) {
            out.append(format.substr(pos));
            break;
        }
        out.append(format.substr(pos, brace - pos));
        pos = brace + 1;
        const char ch = format[brace];
        // A doubled brace is resolved before an item is considered: "{{{0}}}" with 5 yields '{',
        // then the item, then '}', giving "{5}".
        if (pos < format.size() && format[pos] == ch) {
            out += ch;
            ++pos;
            continue;
        }
        if (ch == '}') {
            error = "unmatched '}' at offset " + std::to_string(brace) + " (write \"}}\" for a brace)";
            break;
        }
        FormatItem item;
        if (!ParseItem(format, pos, item, error)) break;
        if (item.index >= args.size()) {
            error = "argument index " + std::to_string(item.index) + " with " + std::to_string(args.size()) +
                    " argument" + (args.size() == 1 ? "" : "s");
            break;
        }
        const std::size_t start = out.size();
        if (!AppendValue(out, args[item.index], item.specifier, error)) break;
        const std::size_t length = Utf8::Count(std::string_view(out).substr(start));
        // The strict comparison keeps the unsigned subtraction from wrapping, and text longer than
        // the width is left whole.
        if (static_cast<std::size_t>(item.width) > length) {
            const std::size_t padding = static_cast<std::size_t>(item.width) - length;
            if (item.leftAlign) {
                out.append(padding, ' ');
            } else {
                out.insert(start, padding, ' ');
            }
        }
    }
    if (!error.empty()) {
        Log::Error("Format: " + error + " in \"" + std::string(format) + "\"");
        return std::string(format);
    }
    return out;
}

std::string ToString(const FormatArg& value, std::string_view specifier) {
    std::string out;
    std::string error;
    if (AppendValue(out, value, specifier, error)) return out;
    Log::Error("Format: " + error);
    out.clear();
    // An empty specifier selects the default form. The error text has been logged by now and is
    // not read again.
    AppendValue(out, value, {}, error);
    return out;
}

}  // namespace Engine
