// Scenarios: a JSON list of steps that drive the running game (waits, keys, touches, pointer)
// and check it. Each step prints one JSON result line when it ends. The whole file is checked
// before the first step runs; game code adds its own step kinds (expect a state, tap an element)
// with Register.
//
// Limits: a file is at most MAX_FILE_BYTES and nests at most MAX_DEPTH arrays and objects deep;
// every field has a range. A run that ends before its scenario does reports each step that did
// not finish as failed (ReportUnfinished).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/StepFields.h"
#include "engine/core/Result.h"

namespace App {

// What a running step reports each frame.
struct StepStatus {
    enum class Kind { Running, Done, Failed } kind = Kind::Done;
    std::string error;
    std::vector<std::pair<std::string, std::string>> details;  // extra fields of the result line

    static StepStatus Running() { return {Kind::Running, {}, {}}; }
    static StepStatus Done(std::vector<std::pair<std::string, std::string>> details = {}) {
        return {Kind::Done, {}, std::move(details)};
    }
    static StepStatus Failed(std::string error) { return {Kind::Failed, std::move(error), {}}; }
};

// A started step: called once when the step starts and then once per frame until it stops
// reporting Running.
using StepRun = std::function<StepStatus()>;
// Starts a step when its turn comes (so it reads the clock then, not at load).
using StepStart = std::function<StepRun()>;
// Reads one step's fields and gives back how to start it, holding only the values it read. Faults
// go to the fields; a step with a fault is never started.
using StepReader = std::function<StepStart(StepFields& step)>;

class Scenario {
public:
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;
    static constexpr int MAX_DEPTH = 16;
    static constexpr int64_t DEFAULT_RETRY_ROUNDS = 3;
    static constexpr int64_t MAX_RETRY_ROUNDS = 20;

    // Registers the built-in steps: wait, frames, key, hold, touch, pointer.
    Scenario();

    // A step kind, named by the key that holds its main value ({"wait": 2}).
    void Register(std::string name, StepReader reader);

    // Reads and checks the whole file; the error names the step at fault. Nothing is kept from a
    // file that fails.
    Engine::Status Load(const std::string& path);
    Engine::Status LoadText(std::string_view text, const std::string& origin);

    // Runs the steps due before this frame; true while steps remain.
    bool Advance();
    bool Finished() const { return _next >= _steps.size() && !_current; }
    bool AnyFailed() const { return _failed; }

    // The run ends here: the step under way and every one not begun are reported as failed,
    // saying `why` ("the run reached --frames 100"). Returns how many there were.
    size_t ReportUnfinished(const std::string& why);

    // Where result lines go (standard output by default).
    void SetOutput(std::function<void(const std::string&)> output) { _output = std::move(output); }

private:
    struct Step {
        std::string kind;
        StepStart start;
    };
    void Report(size_t index, const StepStatus& status);
    // Reads one step (an nlohmann::json) into `out`; the fault as it follows the step's place in a
    // message (" is not an object"), empty when there is none.
    std::string ReadStep(const void* step, Step& out);

    std::map<std::string, StepReader, std::less<>> _readers;
    std::vector<Step> _steps;
    size_t _next = 0;
    StepRun _current;
    size_t _currentIndex = 0;
    bool _failed = false;
    std::function<void(const std::string&)> _output;
};

// Besides, built in: {"retry": [steps], "times": 3} plays its steps in order and, when one fails,
// begins them again from the first, up to "times" rounds in all (3 by default, at most 20), as a
// player goes back to what an altered character broke off; done once a round passes every step, its
// result line giving the details of that round's steps (a later step's over an earlier's), the
// rounds and what failed on the way; failed with the last round's failure.
// {"when": [steps], "then": [steps]} plays the first list and, only when all of it passes, the second,
// as a player looks about before going on (is a teammate lying downed in reach?); done, "skipped" in its
// result line, when a step of the first fails; otherwise as its second list ends.
//
// The built-in steps: {"wait": s}, {"frames": n}, {"key": "W", "down": true}, {"hold": "W",
// "seconds": s}, {"touch": {"id": 0, "x": px, "y": px, "phase": "down"}} and {"pointer": {"x": px,
// "y": px, "pressed": true}}. Positions are pixels from the bottom-left of the screen.
void RegisterInputSteps(Scenario& scenario);

}  // namespace App
