/*
 * Writes trace events as single-line JSON objects, filtered by category. Emit checks the category
 * first, then builds the line from the frame, the time and the caller's fields, using Escape for
 * text and Number for doubles, and passes it to the installed output or to stdout. The switches
 * and the output live in one process-wide state with no locking, so calls belong on one thread.
 */
#include "engine/core/Trace.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/core/Time.h"

namespace Engine {
namespace {

struct TraceState {
    std::map<std::string, std::string, std::less<>> categories;
    std::set<std::string, std::less<>> enabled;
    bool all = false;
    std::function<void(std::string_view)> output;
};

TraceState& S() {
    static TraceState state;
    return state;
}

std::string Number(double v) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(v)) return "null";
    char buffer[32];
    // A whole number as a reader writes it: -10, not the shortest form that reads back, -1e+01.
    if (v == std::trunc(v) && std::abs(v) < 1e15) {
        // Negative zero compares equal to 0 and is replaced, as it would otherwise print as -0.
        // Below 1e15 the digits and sign fit the buffer easily.
        std::snprintf(buffer, sizeof buffer, "%.0f", v == 0 ? 0.0 : v);
        return buffer;
    }
    // Shortest text that reads back as the same double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    return buffer;
}

}  // namespace

void Trace::Register(std::string category, std::string description) {
    S().categories[std::move(category)] = std::move(description);
}

std::vector<std::pair<std::string, std::string>> Trace::Categories() {
    return {S().categories.begin(), S().categories.end()};
}

bool Trace::IsRegistered(std::string_view category) { return S().categories.find(category) != S().categories.end(); }

void Trace::Enable(std::string_view category) {
    if (category == "all") {
        S().all = true;
    } else {
        // The category need not be registered, so it can be switched on before its owner registers
        // it.
        S().enabled.insert(std::string(category));
    }
}

void Trace::DisableAll() {
    S().enabled.clear();
    S().all = false;
}

bool Trace::Enabled(std::string_view category) {
    auto& s = S();
    if (s.all) return true;
    return !s.enabled.empty() && s.enabled.find(category) != s.enabled.end();
}

std::string Trace::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string Trace::ToJson(const TraceValue& value) {
    struct Visitor {
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(uint64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return Number(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return Escape(v); }
    };
    return std::visit(Visitor{}, value);
}

void Trace::Emit(std::string_view category, std::string_view event, std::vector<TraceField> fields) {
    // A disabled category costs no formatting here, but the caller has already built the fields;
    // costly ones are worth guarding with Enabled.
    if (!Enabled(category)) return;
    std::string line = "{\"frame\":" + std::to_string(Time::frameCount()) +
                       ",\"time\":" + Number(Time::timeAsDouble()) + ",\"cat\":" + Escape(category) +
                       ",\"event\":" + Escape(event);
    // The fields follow in the caller's order, so a field n of 3 adds ,"n":3 to the line.
    for (auto& [key, value] : fields) {
        line += ',';
        line += Escape(key);
        line += ':';
        line += ToJson(value);
    }
    line += '}';
    auto& s = S();
    if (s.output) {
        // The output gets a view of a local string without a newline, and must copy it to keep it
        // past the call.
        s.output(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed per event so the lines written so far survive a crash.
        std::fflush(stdout);
    }
}

void Trace::SetOutput(std::function<void(std::string_view)> output) { S().output = std::move(output); }

}  // namespace Engine
