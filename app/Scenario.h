// Scenarios: a JSON list of steps that drive the running game (waits, keys, touches, pointer)
// and check it. Each step prints one JSON result line when it ends. The whole file is checked
// before the first step runs; game code adds its own step kinds (expect a state, tap an element)
// with Register.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace App {

// What a running step reports each frame.
struct StepStatus {
    enum class Kind { Running, Done, Failed } kind = Kind::Done;
    std::string error;
    nlohmann::json details = nlohmann::json::object();

    static StepStatus Running() { return {Kind::Running, {}, nlohmann::json::object()}; }
    static StepStatus Done(nlohmann::json details = nlohmann::json::object()) {
        return {Kind::Done, {}, std::move(details)};
    }
    static StepStatus Failed(std::string error) { return {Kind::Failed, std::move(error), nlohmann::json::object()}; }
};

// One step kind: Validate checks a step's JSON before anything runs (empty text when good);
// Begin makes the per-step runner, which is called once when the step starts and then once per
// frame until it stops reporting Running.
struct StepKind {
    std::function<std::string(const nlohmann::json& step)> validate;
    std::function<std::function<StepStatus()>(const nlohmann::json& step)> begin;
};

class Scenario {
public:
    // Registers the built-in steps: wait, frames, key, hold, touch, pointer.
    Scenario();

    void Register(std::string name, StepKind kind);

    // Reads and checks the whole file; the error names the step at fault.
    std::string Load(const std::string& path);
    std::string LoadText(const std::string& text, const std::string& origin);

    // Runs the steps due before this frame; true while steps remain.
    bool Advance();
    bool Finished() const { return _next >= _steps.size() && !_current; }
    bool AnyFailed() const { return _failed; }

    // Where result lines go (standard output by default).
    void SetOutput(std::function<void(const std::string&)> output) { _output = std::move(output); }

private:
    struct Parsed {
        std::string kind;
        nlohmann::json json;
    };
    void Report(size_t index, const Parsed& step, const StepStatus& status);

    std::map<std::string, StepKind> _kinds;
    std::vector<Parsed> _steps;
    size_t _next = 0;
    std::function<StepStatus()> _current;
    size_t _currentIndex = 0;
    bool _failed = false;
    std::function<void(const std::string&)> _output;
};

// The game's own steps: {"expect": {"state": "Menu", "screen": "Menu"}, "within": 2} (each named
// check must hold; waits up to "within" seconds of unscaled time, 0 by default, and fails saying
// what was there instead), {"request": "Store"} (raises the state request on the bus, as a button
// would) and {"tap": "Play"} (taps the first visible element of that name on the shown screen;
// fails listing the visible names when there is none).
void RegisterGameSteps(Scenario& scenario);

}  // namespace App
