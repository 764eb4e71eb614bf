// The skill_check step against a real machine's check on the real overlay: each asked grade is what
// the machine itself grades tap by tap (A three marks, B two and a near one, C three near ones, F one
// off the zone, miss none), the result line tells it, and a file asking for no grade is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSteps.h"
#include "app/Scenario.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/world/Machines/Machine.h"
#include "game/world/Machines/SpMachineState.h"
#include "tests/app/GameStepsSupport.h"
#include "tests/support/BusRecorder.h"

namespace {

class SkillCheckStepTest : public Testing::GameStepsFixture {
protected:
    void SetUp() override {
        GameStepsFixture::SetUp();
        if (HasFatalFailure()) return;
        // The overlay as working a machine shows it.
        Request(Types::State::Machine);
        ASSERT_TRUE(FramesUntil([] { return ShownName() == "Machine"; }));
    }

    // A machine whose check opens at the first tick of work.
    Machines::Machine* Workbench() {
        Engine::GameObject* object = Engine::GameObject::Create("Machine");
        auto* machine = object->AddComponent<Machines::Machine>();
        machine->MachineState = object->AddComponent<Machines::SpMachineState>();
        machine->ManualChecksEnabled = true;
        machine->ManualChecksLimits = {-1.0f};
        return machine;
    }

    // Plays the loaded file while `machine` is worked, a tick of work per frame, as the character's
    // interact trait gives it.
    void Work(Machines::Machine* machine, int limit = 1200) {
        for (int frame = 0; frame < limit && scenario.Advance(); ++frame) {
            if (machine) machine->InteractTick(static_cast<float>(FRAME));
            Frames(1);
        }
    }
};

}  // namespace

TEST_F(SkillCheckStepTest, EachAskedGradeIsWhatTheMachineGradesTapByTap) {
    struct Case {
        const char* asked;
        const char* earned;
        std::vector<std::string> grades;  // raised after each graded tap
    };
    const Case cases[] = {
        {"A", "A", {"1", "2", "3"}}, {"B", "B", {"1", "2", "2"}}, {"C", "C", {"0", "1", "1"}},
        {"F", "F", {"0"}},           {"miss", "F", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        lines.clear();
        Machines::Machine* machine = Workbench();
        Testing::BusRecorder graded(Core::EventEmitter::OnCheckGrade);
        ASSERT_TRUE(
            scenario.LoadText(std::string(R"([{"skill_check": ")") + c.asked + R"(", "within": 2}])", "t").IsOk());
        Work(machine);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0]["ok"].get<bool>()) << lines[0].dump();
        EXPECT_EQ(lines[0]["details"]["grade"], c.earned);
        EXPECT_EQ(lines[0]["details"]["taps"], std::to_string(c.grades.size()));
        std::vector<std::string> grades;
        for (const auto& entry : graded.Entries()) grades.push_back(entry.args.at(0));
        EXPECT_EQ(grades, c.grades);
        EXPECT_FALSE(machine->IsChecking()) << "the step ends with the check";
        Engine::Destroy(&machine->gameObject());
        Frames(1);
    }
}

TEST_F(SkillCheckStepTest, NoCheckInTimeFailsAndAnUnknownGradeIsRefusedNamingIt) {
    ASSERT_TRUE(scenario.LoadText(R"([{"skill_check": "A", "within": 0.5}])", "t").IsOk());
    Work(nullptr, 120);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0]["ok"].get<bool>());
    EXPECT_EQ(lines[0]["error"], "skill_check A: no check began in time (state Machine)");

    for (const char* step : {R"({"skill_check": "D"})", R"({"skill_check": "a"})"}) {
        const Engine::Status loaded = scenario.LoadText(std::string("[") + step + "]", "t");
        ASSERT_FALSE(loaded.IsOk()) << step;
        EXPECT_NE(loaded.Error().find("is not a grade (one of A, B, C, F, miss)"), std::string::npos) << loaded.Error();
    }
    const Engine::Status within = scenario.LoadText(R"([{"skill_check": "B", "within": -1}])", "t");
    ASSERT_FALSE(within.IsOk());
    EXPECT_NE(within.Error().find("'within'"), std::string::npos) << within.Error();
}
