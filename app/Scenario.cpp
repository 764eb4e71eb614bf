/*
 * Turns JSON text into a list of startable steps and plays it frame by frame. Load hands the text
 * to LoadText, which checks its shape, parses it and lets ReadStep find the registered reader for
 * each step. Advance then starts and ticks one step at a time, and Report writes a result line as
 * each ends. The retry and when steps read their nested lists through the same ReadStep and play
 * them inside one outer step with Retry. Step kinds must be registered before loading, since an
 * unknown kind fails the load.
 */
#include "app/Scenario.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"

namespace App {
namespace {

using nlohmann::json;

// A first pass over the text that holds it to the scenario's shape before anything is built: no
// deeper than `maxDepth` (copying, printing or freeing a deeper value would recurse once per
// level) and no key twice in one object (the parser would keep only the last, silently). Linear in
// the text: nlohmann's own filtering parser looks through the whole parent at the end of every
// object, so a file of many small steps took seconds.
class ShapeCheck : public json::json_sax_t {
public:
    explicit ShapeCheck(int maxDepth) : _maxDepth(maxDepth) {}
    std::string fault;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        if (!Open()) return false;
        // One key set per open object. Arrays add none, so the back of the list is the innermost
        // open object even when arrays lie between.
        _keys.emplace_back();
        return true;
    }
    bool key(string_t& key) override {
        // The insert fails for a key already in this object, and returning false stops the parse
        // there. The quoted key is cut to 40 bytes to keep the message short.
        if (_keys.back().insert(key).second) return true;
        fault = Where() + "repeats the key '" + key.substr(0, 40) + "'";
        return false;
    }
    bool end_object() override {
        _keys.pop_back();
        --_depth;
        return true;
    }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override {
        --_depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const json::exception&) override {
        if (fault.empty()) fault = "not valid JSON";
        return false;
    }

private:
    // A value in the top array is the next step.
    bool Value() {
        // Depth 1 means directly inside the outermost array. In [{"wait":1},{"key":"W","key":"A"}]
        // the second object raises _step to 2, and the repeated key inside it is reported as step
        // 1, counted from 0.
        if (_depth == 1) ++_step;
        return true;
    }
    bool Open() {
        // Counted before the depth rises, because the array or object being opened is itself a
        // value of its parent.
        Value();
        // With a limit of 16 the sixteenth level still opens and the seventeenth is refused.
        if (++_depth > _maxDepth) {
            fault = "nests arrays and objects more than " + std::to_string(_maxDepth) + " deep";
            return false;
        }
        return true;
    }
    std::string Where() const { return _depth >= 2 && _step > 0 ? "step " + std::to_string(_step - 1) + " " : ""; }

    int _maxDepth;
    int _depth = 0;
    size_t _step = 0;
    std::vector<std::set<std::string, std::less<>>> _keys;
};

Engine::Result<json> ParseBounded(std::string_view text, int maxDepth) {
    ShapeCheck check(maxDepth);
    // This pass builds no values, so text that is too deep is turned away before a json tree of
    // that depth exists.
    if (!json::sax_parse(text.begin(), text.end(), &check) || !check.fault.empty()) {
        return Engine::Result<json>::Failure(check.fault.empty() ? "not valid JSON" : check.fault);
    }
    // No callback and no exceptions: a parse that fails gives a discarded value, tested on the
    // next line.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return Engine::Result<json>::Failure("not valid JSON");
    return Engine::Result<json>::Success(std::move(doc));
}

}  // namespace

std::string Scenario::ReadStep(const void* object, Step& out) {
    const json& step = *static_cast<const json*>(object);
    if (!step.is_object()) return " is not an object";
    std::string kind;
    // All the step's keys are looked up, so a field may not share its name with a registered kind.
    // Registering a kind called "seconds", for example, would make every hold step that gives its
    // seconds fail with two kinds.
    for (auto& [key, value] : step.items()) {
        if (!_readers.count(key)) continue;
        if (!kind.empty()) return " has two step kinds ('" + kind + "' and '" + key + "')";
        kind = key;
    }
    if (kind.empty()) {
        std::string known;
        for (auto& [name, reader] : _readers) known += (known.empty() ? "" : ", ") + name;
        return " has no known step kind (one of: " + known + ")";
    }
    StepFields fields = StepFields::Of(&step);
    // The reader runs to its end even when it raises faults. Finish is asked afterwards, and on a
    // fault the start it gave is dropped.
    StepStart start = _readers[kind](fields);
    Engine::Status checked = fields.Finish();
    if (!checked.IsOk()) return " ('" + kind + "'): " + checked.Error();
    out = {kind, std::move(start)};
    return "";
}

namespace {

// The rounds of one retry step: its steps in order, from the first again after a failure.
class Retry {
public:
    using Steps = std::vector<std::pair<std::string, StepStart>>;
    // The step list is shared and const, while the counters belong to this object. Each start of a
    // retry or when step makes its own Retry, so one nested in another begins afresh each round.
    Retry(std::shared_ptr<const Steps> steps, int64_t rounds) : _steps(std::move(steps)), _rounds(rounds) {}

    // Plays on until a step is still running, the list is through or the last round has failed. A
    // list of instant steps can use up all its rounds in one tick, so a retry meant to give the
    // game time needs a timed step in its list.
    StepStatus Tick() {
        // Instant steps run back to back, as at the top level.
        for (;;) {
            if (!_current) {
                if (_next >= _steps->size()) return Done();
                // The start is called anew in each round, so waits and deadlines count from that
                // round.
                _current = (*_steps)[_next].second();
            }
            StepStatus status = _current();
            if (status.kind == StepStatus::Kind::Running) return StepStatus::Running();
            _current = nullptr;
            if (status.kind == StepStatus::Kind::Done) {
                for (auto& detail : status.details) _details[detail.first] = std::move(detail.second);
                ++_next;
                continue;
            }
            // Reads like "round 1, step 2 (key): ...", with rounds counted from 1 and steps from
            // 0. These messages pile up in _failures, joined by "; ", and appear in the result if
            // a later round passes.
            const std::string failure = "round " + std::to_string(_round) + ", step " + std::to_string(_next) + " (" +
                                        (*_steps)[_next].first + "): " + status.error;
            _failures += (_failures.empty() ? "" : "; ") + failure;
            // With one round, as the when step uses, the first failure ends it.
            if (_round >= _rounds) return StepStatus::Failed("retry: every round failed; the last at " + failure);
            ++_round;
            _next = 0;
            // Details from the broken round are dropped, so the result speaks for the round that
            // passed.
            _details.clear();
        }
    }

private:
    StepStatus Done() const {
        std::vector<std::pair<std::string, std::string>> details(_details.begin(), _details.end());
        // Appended after the steps' details. Report writes details by key and the later one wins,
        // so a step's own "rounds" or "failed" would be replaced.
        details.emplace_back("rounds", std::to_string(_round));
        if (!_failures.empty()) details.emplace_back("failed", _failures);
        return StepStatus::Done(std::move(details));
    }

    std::shared_ptr<const Steps> _steps;
    int64_t _rounds;
    int64_t _round = 1;
    size_t _next = 0;
    StepRun _current;
    std::string _failures;
    std::map<std::string, std::string> _details;  // of the round under way, a later step's over an earlier's
};

}  // namespace

Scenario::Scenario() {
    RegisterInputSteps(*this);
    // The nested list of steps in field `name`, its faults told to `step`.
    auto readSteps = [this](StepFields& step, const char* name) {
        // This lambda holds `this` and lives on inside the readers, so a Scenario must stay at its
        // address: a copy's readers would still call the first object. When the member is missing,
        // `list` is null and an empty list is returned.
        const json* list = static_cast<const json*>(step.Member(name, "a list of steps"));
        auto steps = std::make_shared<Retry::Steps>();
        if (list && (!list->is_array() || list->empty())) {
            step.Fault("'" + std::string(name) + "' must be a list of steps, not empty");
        }
        for (size_t i = 0; list && list->is_array() && i < list->size(); ++i) {
            Step inner;
            // A nested step may itself be a retry or when, so this call can recurse. The depth
            // check made on the text bounds how far.
            std::string error = ReadStep(&(*list)[i], inner);
            if (!error.empty()) {
                step.Fault("'" + std::string(name) + "' step " + std::to_string(i) + error);
                // Stops at the first bad step, so a list gives one message and not one per step.
                break;
            }
            steps->emplace_back(std::move(inner.kind), std::move(inner.start));
        }
        return steps;
    };
    Register("retry", [readSteps](StepFields& step) -> StepStart {
        auto steps = readSteps(step, "retry");
        const int64_t rounds = step.Has("times") ? step.Integer("times", 1, MAX_RETRY_ROUNDS) : DEFAULT_RETRY_ROUNDS;
        return [steps, rounds] {
            // Held by a shared_ptr, so the copies std::function may make of the run all advance
            // the same state.
            auto retry = std::make_shared<Retry>(steps, rounds);
            return StepRun([retry] { return retry->Tick(); });
        };
    });
    Register("when", [readSteps](StepFields& step) -> StepStart {
        auto condition = readSteps(step, "when");
        auto then = readSteps(step, "then");
        return [condition, then] {
            auto test = std::make_shared<Retry>(condition, 1);
            std::shared_ptr<Retry> body;
            // The run is mutable because `body` marks which list is playing: null while the
            // condition is tested, set once it has passed. The second list gets its first tick in
            // the same frame, and the condition's details are not passed on.
            return StepRun([test, then, body]() mutable {
                if (!body) {
                    StepStatus status = test->Tick();
                    if (status.kind == StepStatus::Kind::Running) return status;
                    // A failed condition counts as success for the step. The "skipped" text is the
                    // one Retry gives, beginning "retry: every round failed; the last at round 1,
                    // step 0".
                    if (status.kind == StepStatus::Kind::Failed) return StepStatus::Done({{"skipped", status.error}});
                    body = std::make_shared<Retry>(then, 1);
                }
                return body->Tick();
            });
        };
    });
}

// Registering a name again replaces its earlier reader.
void Scenario::Register(std::string name, StepReader reader) { _readers[std::move(name)] = std::move(reader); }

Engine::Status Scenario::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Engine::Status::Failure("cannot read scenario file '" + path + "'");
    // One byte past the limit tells a file that is too long from one that fits exactly.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail flags, which is normal here. The count
    // gives the true length, and the bad flag alone is taken as a read error.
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
        Step step;
        std::string error = ReadStep(&doc[i], step);
        if (!error.empty()) return Engine::Status::Failure(origin + ": step " + std::to_string(i) + error);
        steps.push_back(std::move(step));
    }
    // Reached once every step has been read. Any earlier return leaves the previous scenario, its
    // position and its failure flag as they were.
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
    // Dumped without indentation, and line breaks inside strings are escaped, so each result stays
    // on one line.
    std::string text = line.dump();
    if (_output) {
        _output(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed per line, so a program reading the output sees a result as soon as its step
        // ends.
        std::fflush(stdout);
    }
}

bool Scenario::Advance() {
    // Instant steps run back to back; a timed step holds the rest until a later frame.
    for (;;) {
        if (!_current) {
            if (_next >= _steps.size()) return false;
            // _next moves past the step as it starts, so the last step can be under way with _next
            // at the end. That is why Finished looks at _current as well.
            _currentIndex = _next++;
            _current = _steps[_currentIndex].start();
        }
        StepStatus status = _current();
        if (status.kind == StepStatus::Kind::Running) return true;
        // A failure is remembered but does not stop the scenario; the steps after it still run.
        if (status.kind == StepStatus::Kind::Failed) _failed = true;
        Report(_currentIndex, status);
        _current = nullptr;
    }
}

// With five steps and step 2 under way, _next is 3: step 2 is reported as unfinished, 3 and 4 as
// not run, and 3 is returned. A second call finds nothing left and returns 0.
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
