#include "app/Scenario.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"

namespace App {
namespace {

using nlohmann::json;

// Parses `text`, refusing to nest deeper than `maxDepth`: the parser keeps its own stack, but
// copying, printing or freeing a deeper value would recurse once per level.
Engine::Result<json> ParseBounded(std::string_view text, int maxDepth) {
    bool tooDeep = false;
    json::parser_callback_t bound = [&tooDeep, maxDepth](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    json doc = json::parse(text.begin(), text.end(), bound, false);
    if (tooDeep) {
        return Engine::Result<json>::Failure("nests arrays and objects more than " + std::to_string(maxDepth) +
                                             " deep");
    }
    if (doc.is_discarded()) return Engine::Result<json>::Failure("not valid JSON");
    return Engine::Result<json>::Success(std::move(doc));
}

}  // namespace

Scenario::Scenario() { RegisterInputSteps(*this); }

void Scenario::Register(std::string name, StepReader reader) { _readers[std::move(name)] = std::move(reader); }

Engine::Status Scenario::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Engine::Status::Failure("cannot read scenario file '" + path + "'");
    // One byte past the limit tells a file that is too long from one that fits exactly.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return Engine::Status::Failure("cannot read scenario file '" + path + "'");
    return LoadText(text, path);
}

Engine::Status Scenario::LoadText(std::string_view text, const std::string& origin) {
    if (text.size() > MAX_FILE_BYTES) {
        return Engine::Status::Failure(origin + ": longer than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    }
    Engine::Result<json> parsed = ParseBounded(text, MAX_DEPTH);
    if (!parsed.IsOk()) return Engine::Status::Failure(origin + ": " + parsed.Error());
    const json& doc = parsed.Value();
    if (!doc.is_array()) return Engine::Status::Failure(origin + ": a scenario is a JSON array of steps");
    std::vector<Step> steps;
    steps.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& step = doc[i];
        std::string where = origin + ": step " + std::to_string(i);
        if (!step.is_object()) return Engine::Status::Failure(where + " is not an object");
        std::string kind;
        for (auto& [key, value] : step.items()) {
            if (!_readers.count(key)) continue;
            if (!kind.empty()) {
                return Engine::Status::Failure(where + " has two step kinds ('" + kind + "' and '" + key + "')");
            }
            kind = key;
        }
        if (kind.empty()) {
            std::string known;
            for (auto& [name, reader] : _readers) known += (known.empty() ? "" : ", ") + name;
            return Engine::Status::Failure(where + " has no known step kind (one of: " + known + ")");
        }
        StepFields fields = StepFields::Of(&step);
        StepStart start = _readers[kind](fields);
        Engine::Status checked = fields.Finish();
        if (!checked.IsOk()) return Engine::Status::Failure(where + " ('" + kind + "'): " + checked.Error());
        steps.push_back({kind, std::move(start)});
    }
    _steps = std::move(steps);
    _next = 0;
    _current = nullptr;
    _failed = false;
    return Engine::Status::Success();
}

void Scenario::Report(size_t index, const StepStatus& status) {
    json line = {{"step", index},
                 {"kind", _steps[index].kind},
                 {"ok", status.kind == StepStatus::Kind::Done},
                 {"frame", Engine::Time::frameCount()},
                 {"time", Engine::Time::timeAsDouble()}};
    if (status.kind == StepStatus::Kind::Failed) line["error"] = status.error;
    if (!status.details.empty()) {
        json details = json::object();
        for (const auto& [key, value] : status.details) details[key] = value;
        line["details"] = std::move(details);
    }
    std::string text = line.dump();
    if (_output) {
        _output(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

bool Scenario::Advance() {
    // Instant steps run back to back; a timed step holds the rest until a later frame.
    for (;;) {
        if (!_current) {
            if (_next >= _steps.size()) return false;
            _currentIndex = _next++;
            _current = _steps[_currentIndex].start();
        }
        StepStatus status = _current();
        if (status.kind == StepStatus::Kind::Running) return true;
        if (status.kind == StepStatus::Kind::Failed) _failed = true;
        Report(_currentIndex, status);
        _current = nullptr;
    }
}

size_t Scenario::ReportUnfinished(const std::string& why) {
    size_t count = 0;
    if (_current) {
        _current = nullptr;
        _failed = true;
        Report(_currentIndex, StepStatus::Failed("did not finish: " + why));
        ++count;
    }
    for (; _next < _steps.size(); ++_next, ++count) {
        _failed = true;
        Report(_next, StepStatus::Failed("not run: " + why));
    }
    return count;
}

}  // namespace App
