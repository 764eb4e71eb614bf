/*
 * Reads style sheet text into rules and keeps loaded sheets in a cache. Parse blanks out the
 * comments, cuts the text at braces into selector lists and declaration blocks, passes both to the
 * parsers for selectors and declarations, and builds the selector index at the end. Errors go to
 * the diagnostics with their line and parsing carries on with the next rule, so one mistake does
 * not cost the whole sheet. Load adds the file reading and the cache around it.
 */
#include "engine/ui/StyleSheet.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/ui/Picture.h"
#include "engine/ui/internal/StyleParsing.h"
#include "engine/ui/internal/ValueParsing.h"

namespace Engine::UI {
namespace {

using namespace Parsing;
using namespace StyleParsing;

// Blanks out comments but keeps their line breaks, so later lines keep their numbers.
std::string StripComments(std::string_view text, const Context& ctx) {
    std::string out(text);
    size_t i = 0;
    while ((i = out.find("/*", i)) != std::string::npos) {
        size_t end = out.find("*/", i + 2);
        if (end == std::string::npos) {
            Context at{ctx.source, ctx.diagnostics, ctx.source.line + CountLines(out, i)};
            at.Report(Diagnostic::Severity::Error, "comment is not closed");
            // An unclosed comment swallows the rest of the text.
            end = out.size();
        } else {
            end += 2;
        }
        for (size_t k = i; k < end; ++k) {
            if (out[k] != '\n') out[k] = ' ';
        }
        i = end;
    }
    return out;
}

// Gives 1, 2, 3 and so on, so every parsed sheet has its own number, even when the same file is
// parsed again.
uint32_t NextSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

std::map<std::string, std::shared_ptr<const StyleSheet>>& SheetCache() {
    static std::map<std::string, std::shared_ptr<const StyleSheet>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<StyleSheet> StyleSheet::Parse(std::string_view text, const StyleSource& source,
                                              Diagnostics& diagnostics) {
    auto sheet = std::make_shared<StyleSheet>();
    sheet->_file = source.file;
    sheet->_serial = NextSerial();
    Context base{source, diagnostics, source.line};
    std::string clean = StripComments(text, base);
    // Everything below views into clean, which therefore has to live until the loop is done.
    std::string_view body(clean);
    LineCounter lines(body);
    size_t i = 0;
    while (i < body.size()) {
        size_t open = body.find_first_of("{}", i);
        std::string_view head =
            Trim(body.substr(i, open == std::string_view::npos ? std::string_view::npos : open - i));
        // Points at the first visible character of the selector list, not at the blank lines
        // before it. With an empty list it falls back to the position where the search began.
        int headLine = source.line + lines.Before(head.empty() ? i : static_cast<size_t>(head.data() - body.data()));
        Context at{source, diagnostics, headLine};
        if (open == std::string_view::npos) {
            if (!head.empty()) at.Report(Diagnostic::Severity::Error, "expected '{' after '" + std::string(head) + "'");
            break;
        }
        if (body[open] == '}') {
            at.Report(Diagnostic::Severity::Error, "unexpected '}'");
            i = open + 1;
            continue;
        }
        // The first closing brace ends the block; nesting is not understood. For "@media x { .a {
        // } }" the at-rule is skipped up to the inner brace, and the outer one is then reported as
        // unexpected.
        size_t close = body.find('}', open + 1);
        if (close == std::string_view::npos) {
            at.Report(Diagnostic::Severity::Error, "rule is not closed with '}'");
            // What is left is still read as the rule's body. i then lands past the end and the
            // loop stops.
            close = body.size();
        }
        std::string_view inner = body.substr(open + 1, close - open - 1);
        i = close + 1;
        if (!head.empty() && head.front() == '@') {
            at.Report(Diagnostic::Severity::Warning, "at-rules are not supported: '" + std::string(head) + "' skipped");
            continue;
        }
        StyleRule rule;
        rule.line = headLine;
        for (std::string_view part : SplitTopLevel(head, ',')) {
            auto selector = ParseSelector(part, at);
            if (!selector) {
                at.Report(Diagnostic::Severity::Error, "bad selector '" + std::string(part) + "'");
                // Only the faulty selector is dropped. The others in the list keep the rule,
                // whereas CSS would discard the whole rule.
                continue;
            }
            rule.selectors.push_back(std::move(*selector));
        }
        StyleSource innerSource = source;
        // Declarations count their lines from just after the brace, so their messages give lines
        // of the file and not of the block.
        innerSource.line = source.line + lines.Before(open + 1);
        // Parsed even if no selector survived, so that mistakes in the declarations are reported
        // in the same run.
        rule.declarations = ParseDeclarations(inner, innerSource, diagnostics);
        if (!rule.selectors.empty()) sheet->_rules.push_back(std::move(rule));
    }
    sheet->BuildIndex();
    return sheet;
}

// The path is the key exactly as written, so two spellings of one file are loaded as two sheets. A
// cache hit does not repeat the diagnostics of the first load.
std::shared_ptr<const StyleSheet> StyleSheet::Load(const std::string& path, Diagnostics& diagnostics) {
    auto& cache = SheetCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diagnostics.push_back({Diagnostic::Severity::Error, path, 0, "cannot read style sheet"});
        // Failure is not cached, so a later call tries the file again.
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    StyleSource source{path, std::filesystem::path(path).parent_path().string(), 1};
    std::shared_ptr<const StyleSheet> sheet = Parse(text.str(), source, diagnostics);
    cache[path] = sheet;
    return sheet;
}

// Sheets still held by elements or other owners stay alive through their shared pointers. The next
// Load of a path reads the file anew and returns a different object.
void StyleSheet::ClearCache() { SheetCache().clear(); }
}  // namespace Engine::UI
