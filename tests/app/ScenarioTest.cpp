// Scenario files: checked whole before running, and each step's timing against the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using App::Scenario;
using Engine::Input;
using Engine::KeyCode;

namespace {

// Runs a scenario against the engine's input without the game. Each result line the scenario
// prints is parsed into lines as it arrives, so tests check its JSON fields and not its text. The
// lines pile up over several loads, so a test that plays more than one file clears them in
// between.
class ScenarioTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Install();
        scenario.SetOutput([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
    }
    // Runs frames of 0.1 s, as the app does: steps first, then the frame.
    int RunToEnd(int limit = 1000) {
        // Counts the frames stepped, not the calls of Advance: the last Advance, which returns
        // false, gets no frame after it. What a file's final step does to the input therefore
        // shows only once the test steps one more frame itself.
        int frames = 0;
        while (scenario.Advance() && frames < limit) {
            Step(1, 0.1);
            ++frames;
        }
        return frames;
    }
    Scenario scenario;
    std::vector<nlohmann::json> lines;
};

}  // namespace

TEST_F(ScenarioTest, MalformedFilesAreRejectedNamingTheStepAndTheField) {
    struct Case {
        std::string text;
        const char* mustMention;
    };
    // Arrays 150,000 deep, under a field that no wait step knows. The case below expects the
    // complaint about depth, so the nesting has to be refused before the fields are looked at, and
    // without a recursion that could exhaust the stack.
    const std::string deep = "[{\"wait\": 1, \"note\": " + std::string(150'000, '[') + std::string(150'000, ']') + "}]";
    // Each text is paired with a part of the message it must give, enough to pin the step, the
    // field or the limit. Steps are numbered from 0, inside a retry's list too. The oversized text
    // is only spaces between two brackets, valid JSON two bytes past the limit, so its length is
    // what refuses it.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"{\"wait\": 1}", "array"},
        {"[{\"wait\": 1}, 3]", "step 1"},
        {"[{\"wait\": \"soon\"}]", "step 0 ('wait'): 'wait' must be a number from 0 to 86400, not \"soon\""},
        {"[{\"wait\": -1}]", "from 0 to"},
        {"[{\"jump\": true}]", "no known step kind"},
        {"[{\"wait\": 1, \"frames\": 2}]", "two step kinds"},
        {"[{\"key\": \"W\"}]", "'down' is missing"},
        {"[{\"key\": \"Ctrl\", \"down\": true}]", "unknown key 'Ctrl'"},
        {"[{\"hold\": \"W\"}]", "'seconds' is missing"},
        {"[{\"touch\": {\"id\": 0, \"x\": 1, \"y\": 2, \"phase\": \"tap\"}}]",
         "'touch.phase' must be down, move or up"},
        {"[{\"touch\": {\"x\": 1, \"y\": 2, \"phase\": \"down\"}}]", "'touch.id' is missing"},
        {"[{\"touch\": [1, 2]}]", "'touch' must be an object"},
        {"[{\"pointer\": {\"x\": 1, \"y\": 2}}]", "'pointer.pressed' is missing"},
        {"[{\"frames\": 1.5}]", "whole number"},
        // Values a run could not hold: an end frame past the 64-bit range, a float from a double.
        {"[{\"frames\": 9223372036854775807}]", "'frames' must be a whole number from 0 to 10000000"},
        {"[{\"frames\": 18446744073709551615}]", "'frames' must be a whole number from 0 to 10000000"},
        {"[{\"touch\": {\"id\": 0, \"x\": 1e300, \"y\": 2, \"phase\": \"down\"}}]", "'touch.x' must be a number"},
        {"[{\"touch\": {\"id\": 4294967296, \"x\": 1, \"y\": 2, \"phase\": \"down\"}}]", "'touch.id' must be"},
        // A misspelt field would otherwise leave the step doing something else than meant.
        {"[{\"hold\": \"W\", \"seconds\": 1, \"sconds\": 2}]", "unknown field 'sconds' (known here: hold, seconds)"},
        {"[{\"pointer\": {\"x\": 1, \"y\": 2, \"pressed\": true, \"button\": 1}}]", "unknown field 'pointer.button'"},
        {deep, "nests arrays and objects more than 16 deep"},
        // The parser would keep the last of the two and say nothing.
        {R"([{"frames": 1}, {"wait": 1, "wait": 2}])", "test.json: step 1 repeats the key 'wait'"},
        {R"([{"touch": {"id": 0, "x": 1, "y": 2, "x": 3, "phase": "down"}}])", "step 0 repeats the key 'x'"},
        {R"({"wait": 1, "wait": 2})", "test.json: repeats the key 'wait'"},
        {"[" + std::string(App::Scenario::MAX_FILE_BYTES, ' ') + "]", "longer than 1048576 bytes"},
        // A retry's own steps are checked with the file, and named by their place in it.
        {R"([{"frames": 1}, {"retry": [{"frames": 1}, {"wait": -1}]}])",
         "step 1 ('retry'): 'retry' step 1 ('wait'): 'wait' must be a number from 0"},
        {R"([{"retry": [{"jump": true}]}])", "'retry' step 0 has no known step kind"},
        {R"([{"retry": []}])", "'retry' must be a list of steps, not empty"},
        {R"([{"retry": {"frames": 1}}])", "'retry' must be a list of steps"},
        {R"([{"retry": [{"frames": 1}], "times": 0}])", "'times' must be a whole number from 1 to 20"},
    };
    for (const auto& c : cases) {
        Engine::Status loaded = scenario.LoadText(c.text, "test.json");
        EXPECT_NE(loaded.Error().find(c.mustMention), std::string::npos)
            << c.text.substr(0, 80) << " -> " << loaded.Error();
    }
}

// CPU seconds used so far by the calling thread; only the difference between two readings means
// anything. Work handed to another thread would not be counted.
static double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The reader's work grows with the file, not with its square: a file sixteen times as long takes
// about sixteen times as long to read (a pass over every earlier step at each step made a megabyte
// of small steps take seconds).
TEST_F(ScenarioTest, ReadingGrowsInProportionToTheFile) {
    // Builds a valid file just under the given size. The 64 bytes kept back cover the last 26-byte
    // pair of steps the loop may add and the 14 bytes that close the array, so a file built for
    // MAX_FILE_BYTES is not refused for its length. The closing step carries no comma, which JSON
    // would not allow there.
    auto file = [](size_t bytes) {
        std::string text = "[";
        while (text.size() + 64 < bytes) text += R"({"frames": 1},{"wait": 0},)";
        return text + R"({"frames": 1}])";
    };
    auto seconds = [this](const std::string& text) {
        // The fastest of three readings counts, since a disturbance such as a cold cache can only
        // make one slower. The starting value is larger than any real reading.
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            // This thread's CPU time: a loaded machine's other work does not count against the reader.
            const double start = ThreadSeconds();
            EXPECT_TRUE(scenario.LoadText(text, "big").IsOk());
            best = std::min(best, ThreadSeconds() - start);
        }
        return best;
    };
    const double part = seconds(file(App::Scenario::MAX_FILE_BYTES / 16));
    const double whole = seconds(file(App::Scenario::MAX_FILE_BYTES));
    // Sixteen times the bytes should cost about 16 times the time, while quadratic work would cost
    // about 256 times. The factor 40 lies between the two, and the 0.02 s absorbs noise when the
    // small file reads very fast: a part of 1 ms allows 60 ms, where linear reading needs about 16
    // and quadratic about 256.
    EXPECT_LT(whole, 40 * part + 0.02) << "a sixteenth: " << part << " s, the whole: " << whole << " s";
}

TEST_F(ScenarioTest, AFileThatFailsReplacesNothingLoadedBefore) {
    ASSERT_TRUE(scenario.LoadText(R"([{"frames": 1}])", "good").IsOk());
    // The bad step comes second, so the reader has already accepted one step when it refuses the
    // file. Had that step been added to the good file's, two lines would come out below.
    EXPECT_FALSE(scenario.LoadText(R"([{"frames": 1}, {"frames": -1}])", "bad").IsOk());
    RunToEnd();
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ScenarioTest, WaitsHoldTheFollowingStepsAndEachStepReportsOnce) {
    ASSERT_TRUE(scenario.LoadText(R"([{"wait": 0.3}, {"frames": 2}, {"key": "W", "down": true}])", "t").IsOk());
    int frames = RunToEnd();
    // At 0.1 s a frame the wait takes three frames and the frames step two more. The key step then
    // runs in the same Advance that ends the frames step, and as nothing is left that call returns
    // false, so the key adds no frame to the five.
    EXPECT_EQ(frames, 5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "wait");
    EXPECT_EQ(lines[0]["frame"], 3);
    EXPECT_EQ(lines[1]["frame"], 5);
    for (auto& l : lines) EXPECT_TRUE(l["ok"].get<bool>());
    // The key went down in the last Advance, after which RunToEnd stepped no frame; it reads as
    // held only after this one.
    Step(1, 0.1);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
}

TEST_F(ScenarioTest, HoldPressesForTheGivenTimeThenReleases) {
    ASSERT_TRUE(scenario.LoadText(R"([{"hold": "D", "seconds": 0.2}])", "t").IsOk());
    // Advanced by hand so the key can be read in each frame. The first Advance presses it, the
    // second finds 0.1 s of the 0.2 s gone and leaves it down, and the third releases it, so the
    // key is held for exactly two frames.
    scenario.Advance();
    Step(1, 0.1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    scenario.Advance();
    Step(1, 0.1);
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    scenario.Advance();
    Step(1, 0.1);
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
}

TEST_F(ScenarioTest, TouchesReachFingerListenersInOrder) {
    std::vector<std::string> seen;
    Engine::Subscription down =
        Input::OnFingerDown([&](const Engine::Finger& f) { seen.push_back("down " + std::to_string(f.id)); });
    Engine::Subscription move = Input::OnFingerMove(
        [&](const Engine::Finger& f) { seen.push_back("move " + std::to_string(static_cast<int>(f.position.x))); });
    Engine::Subscription up =
        Input::OnFingerUp([&](const Engine::Finger& f) { seen.push_back("up " + std::to_string(f.id)); });
    // No frames step stands between the down and the move, and the listeners must still get both,
    // in that order.
    ASSERT_TRUE(scenario
                    .LoadText(R"([
        {"touch": {"id": 3, "x": 100, "y": 50, "phase": "down"}},
        {"touch": {"id": 3, "x": 220, "y": 50, "phase": "move"}},
        {"frames": 1},
        {"touch": {"id": 3, "x": 220, "y": 50, "phase": "up"}}])",
                              "t")
                    .IsOk());
    RunToEnd();
    // The up is sent by the last Advance, so it needs this extra frame to arrive in.
    Step(1, 0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 3", "move 220", "up 3"}));
}

TEST_F(ScenarioTest, FailedStepIsReportedAndTheRestStillRuns) {
    // A step kind is registered in three layers. The outer function reads the step's fields while
    // the file loads, and here Flag takes the field that names the kind. What it returns is called
    // when the step begins, and the function that yields is then asked for a status until it is no
    // longer Running.
    scenario.Register("fail", [](App::StepFields& step) -> App::StepStart {
        step.Flag("fail");
        return [] { return App::StepRun([] { return App::StepStatus::Failed("expected Menu, got Loading"); }); };
    });
    ASSERT_TRUE(scenario.LoadText(R"([{"fail": true}, {"frames": 1}])", "t").IsOk());
    RunToEnd();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0]["ok"].get<bool>());
    EXPECT_EQ(lines[0]["error"], "expected Menu, got Loading");
    EXPECT_TRUE(lines[1]["ok"].get<bool>());
    EXPECT_TRUE(scenario.AnyFailed());
}

TEST_F(ScenarioTest, ARetryBeginsItsStepsAgainAfterAFailureUntilARoundPassesOrTheRoundsRunOut) {
    // What the flaky step does and what the retry must make of it. When the retry fails, rounds is
    // not looked at and stands at 0.
    struct Case {
        int failsFirst;  // starts of the flaky step that fail before it passes
        int times;
        bool passes;
        int rounds;       // rounds the result line reports when it passes
        int stepsBefore;  // starts of the step before the flaky one
    };
    // The times value counts all rounds, the first included: with 1 there is no second try, and
    // one failure fails the retry. With two failures and three rounds, the third round passes; a
    // third failure uses up the last round.
    const Case cases[] = {
        {0, 3, true, 1, 1},
        {2, 3, true, 3, 3},
        {3, 3, false, 0, 3},
        {1, 1, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.failsFirst) + " failures, " + std::to_string(c.times) + " rounds");
        int before = 0, flaky = 0;
        // Both kinds are registered again for each case, because the functions hold references to
        // this pass's counters and case. The new registration has to replace the earlier one,
        // whose references end with its pass.
        scenario.Register("count", [&before](App::StepFields& step) -> App::StepStart {
            step.Flag("count");
            return [&before] {
                ++before;
                return App::StepRun([] { return App::StepStatus::Done(); });
            };
        });
        scenario.Register("flaky", [&flaky, &c](App::StepFields& step) -> App::StepStart {
            step.Flag("flaky");
            return [&flaky, &c] {
                // Settled when the step begins, from the count before it is raised: with
                // failsFirst at 2, starts 0 and 1 fail and start 2 passes.
                const bool fails = flaky++ < c.failsFirst;
                // Takes a frame, as a walk does, before it says how it went.
                return App::StepRun([fails, started = false]() mutable {
                    // The flag belongs to this one run, so a new round, which builds a new run,
                    // waits its frame again.
                    if (!started) {
                        started = true;
                        return App::StepStatus::Running();
                    }
                    return fails ? App::StepStatus::Failed("seen at the machine")
                                 : App::StepStatus::Done({{"machine", "MpMachine"}});
                });
            };
        });
        lines.clear();
        ASSERT_TRUE(scenario
                        .LoadText(R"([{"retry": [{"count": true}, {"flaky": true}], "times": )" +
                                      std::to_string(c.times) + R"(}, {"frames": 1}])",
                                  "t")
                        .IsOk());
        RunToEnd();
        ASSERT_EQ(lines.size(), 2u) << "one line for the retry, whatever its rounds";
        EXPECT_EQ(lines[0]["ok"].get<bool>(), c.passes) << lines[0].dump();
        EXPECT_EQ(before, c.stepsBefore) << "every round begins at the first step";
        if (c.passes) {
            EXPECT_EQ(lines[0]["details"]["rounds"], std::to_string(c.rounds));
            EXPECT_EQ(lines[0]["details"]["machine"], "MpMachine") << "the passing round's details";
            // The failed detail appears only when an earlier round went wrong, so a pass at the
            // first try can be told from a later one.
            EXPECT_EQ(lines[0]["details"].contains("failed"), c.failsFirst > 0) << lines[0].dump();
        } else {
            // Rounds are numbered from 1 but steps from 0, so the flaky step, second in the list,
            // is step 1.
            EXPECT_EQ(lines[0]["error"], "retry: every round failed; the last at round " + std::to_string(c.times) +
                                             ", step 1 (flaky): seen at the machine");
        }
        EXPECT_TRUE(lines[1]["ok"].get<bool>()) << "the steps after it run";
        // A failed round followed by a passing one does not mark the run as failed.
        EXPECT_EQ(scenario.AnyFailed(), !c.passes);
    }
}

// A step that plays its second list only when its first passes: a failing first list skips the
// rest, as no teammate downed in reach does, and the second list's failure is the step's.
TEST_F(ScenarioTest, AWhenPlaysItsThenStepsOnlyAfterItsFirstStepsPass) {
    struct Case {
        const char* text;
        bool ok;
        int played;  // starts of the counted step, which only the second list holds
        bool skipped;
    };
    // In the second case two steps pass before the failing one, so a single failure anywhere in
    // the first list is enough to skip the second. In the third the count runs once before its
    // list fails, and that failure does reach the result.
    const Case cases[] = {
        {R"([{"when": [{"frames": 1}], "then": [{"count": true}, {"count": true}]}, {"frames": 1}])", true, 2, false},
        {R"([{"when": [{"frames": 1}, {"wait": 0.1}, {"fails": true}], "then": [{"count": true}]}, {"frames": 1}])",
         true, 0, true},
        {R"([{"when": [{"frames": 1}], "then": [{"count": true}, {"fails": true}]}, {"frames": 1}])", false, 1, false},
    };
    // The kinds are registered once for all cases here, so the counter lives outside the loop and
    // is set back to 0 for each.
    int played = 0;
    scenario.Register("count", [&played](App::StepFields& step) -> App::StepStart {
        step.Flag("count");
        return [&played] {
            ++played;
            return App::StepRun([] { return App::StepStatus::Done(); });
        };
    });
    scenario.Register("fails", [](App::StepFields& step) -> App::StepStart {
        step.Flag("fails");
        return [] { return App::StepRun([] { return App::StepStatus::Failed("no one in reach"); }); };
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        played = 0;
        lines.clear();
        ASSERT_TRUE(scenario.LoadText(c.text, "t").IsOk());
        RunToEnd();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["ok"].get<bool>(), c.ok) << lines[0].dump();
        EXPECT_EQ(played, c.played);
        // A skipped step still reports ok, so this detail is what tells it from one that played
        // its second list. Details are looked for first, as a line may come without them.
        EXPECT_EQ(lines[0].contains("details") && lines[0]["details"].contains("skipped"), c.skipped)
            << lines[0].dump();
        EXPECT_TRUE(lines[1]["ok"].get<bool>()) << "the steps after it run";
    }
    EXPECT_FALSE(scenario.LoadText(R"([{"when": [{"frames": 1}]}])", "t").IsOk()) << "a when needs its then";
}

TEST_F(ScenarioTest, ARunEndingFirstReportsTheStepUnderWayAndEveryOneNotBegun) {
    ASSERT_TRUE(
        scenario.LoadText(R"([{"frames": 1}, {"wait": 5}, {"frames": 2}, {"key": "W", "down": true}])", "t").IsOk());
    // The frames step ends at the second Advance and prints the one line expected. The wait begins
    // there and is still far from its 5 s when the loop stops.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(scenario.Advance());
        Step(1, 0.1);
    }
    ASSERT_EQ(lines.size(), 1u);
    // The three are the wait under way and the two steps behind it. Their messages differ: a step
    // that had begun did not finish, one that had not was not run.
    EXPECT_EQ(scenario.ReportUnfinished("the run reached --frames 3"), 3u);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["step"], 1);
    EXPECT_EQ(lines[1]["error"], "did not finish: the run reached --frames 3");
    EXPECT_EQ(lines[2]["error"], "not run: the run reached --frames 3");
    EXPECT_EQ(lines[3]["kind"], "key");
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_FALSE(lines[i]["ok"].get<bool>());
    EXPECT_TRUE(scenario.AnyFailed());
    EXPECT_TRUE(scenario.Finished());
    // Reporting also ends the scenario, so a second call finds nothing left and prints no line.
    EXPECT_EQ(scenario.ReportUnfinished("again"), 0u) << "each step is reported once";
    EXPECT_EQ(lines.size(), 4u);
}
