// A machine as the character's interact trait works it: when it accepts a start, the work timeline
// of steps every half second, the skill checks and their grades from the player's taps, the yield and
// the finish, the working display every peer sees, and the check dial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/world/Machines/BarCheck.h"
#include "game/world/Machines/Machine.h"
#include "game/world/Machines/SpMachineState.h"
#include "tests/game/world/InteractTestSupport.h"
#include "tests/support/Analytics.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Interactable::InteractParams;
using Machines::Machine;
using Types::Cards;
using Types::CharacterName;
using Types::CheckType;
using Types::Counter;
using Types::State;

namespace {

// How the player answers one check of a chain.
enum class Tap {
    Perfect,  // within 0.05 of the target
    Near,     // between 0.05 and 0.1 off
    Miss,     // far off: at once when the check shows
    None,     // never: the pointer runs out of the bar
    Late,     // in the wait in which the pointer leaves the bar
};

// The machine overlay's skill-check button: taps by plan, one entry per check of the chain, watching
// the pointer and the target in GameState after every frame.
class Overlay {
public:
    // One frame's reading, with check numbered from 1 as in the chain. The pointer test later
    // splits the samples by this number, so they must stay in frame order.
    struct Sample {
        int check;
        float pointer, target;
    };

    // The listener is keyed by this object's address and its lambda holds the raw pointer, which
    // is why the destructor removes it and copying is forbidden. The game state is held by
    // reference and must outlive the overlay. Make the overlay before the chain opens, or its
    // count of checks starts late.
    Overlay(Core::GameState& game, std::vector<Tap> plan) : _game(game), _plan(std::move(plan)) {
        EventEmitter::OnCheckToggle.Add(Engine::ListenerId::Keyed(this, 0), [this](CheckType check, bool on) {
            if (check == CheckType::Bar) Toggle(on);
        });
    }
    ~Overlay() { EventEmitter::OnCheckToggle.Remove(Engine::ListenerId::Keyed(this, 0)); }
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // Call once after each frame. The sample is taken before the question of tapping, so the
    // pointer is still recorded while a tapped check waits for its next step. At most one tap goes
    // out per check, because _tapped stays set until the next toggle.
    void AfterFrame() {
        if (!_showing) return;
        const float p = _game.BarCheckProgres, h = _game.BarCheckHit, d = std::abs(p - h);
        samples.push_back({_check, p, h});
        if (_tapped) return;
        bool tap = false;
        switch (Planned()) {
            case Tap::Perfect:
                // Stricter than the 0.05 that counts as perfect, which leaves 0.02 of slack around
                // the reading.
                tap = d <= 0.03f;
                break;
            case Tap::Near:
                // The pointer comes from farther away, so the first frame inside 0.09 is normally
                // still outside 0.05. That holds while one frame's move is under 0.04; a faster
                // pointer could jump straight into the perfect band.
                tap = d <= 0.09f;
                break;
            case Tap::Miss:
                // The first target is never below 0.3, so a tap at about 0.05 is at least some 0.2
                // off. The threshold also lies above the 0.01 the pointer reaches while it shakes,
                // so the tap waits for the sweep to begin.
                tap = p >= 0.05f;
                break;  // the first check's pointer, well away from its target
            case Tap::None:
                break;
            case Tap::Late:
                // Both ends count, since the sweep turns round after each tap: an upward one
                // leaves at 1, a downward one falls below 0.
                tap = p >= 1 || p < 0;
                break;
        }
        if (tap) Press();
    }

    std::vector<Sample> samples;
    std::vector<float> tapsAt;  // pointer positions of the taps

private:
    // Checks past the end of the plan are left untouched, so a plan may be shorter than the chain:
    // with {Miss}, a second check would get None.
    Tap Planned() const {
        const bool planned = _check >= 1 && _check <= static_cast<int>(_plan.size());
        return planned ? _plan[static_cast<size_t>(_check - 1)] : Tap::None;
    }
    // A chain sends "on" once for each of its checks and "off" only once at its end. So each "on"
    // moves to the next entry of the plan, and "off" rewinds it: a machine with two checks gets
    // the same taps for both.
    void Toggle(bool on) {
        _showing = on;
        if (!on) {
            _check = 0;
            return;
        }
        ++_check;
        _tapped = false;
        // A later check's miss: a tap the moment its target shows, before the pointer moves.
        if (_check > 1 && Planned() == Tap::Miss) Press();
    }
    // May run inside the delivery of OnCheckToggle, when a later check is missed on purpose, so
    // the tap event can be nested in the toggle event. The position is read after the tap has been
    // emitted.
    void Press() {
        EventEmitter::EmitCheckTap();
        _tapped = true;
        tapsAt.push_back(_game.BarCheckProgres);
    }

    Core::GameState& _game;
    std::vector<Tap> _plan;
    // Counts from 1 within the running chain; 0 means that no chain is open.
    int _check = 0;
    bool _showing = false;
    bool _tapped = false;
};

// The fixture of a machine worked through the character's trait. The base brings the game state,
// the trait, the analytics log and the frame stepping; a test makes its machine, presses the trait
// and then runs frames.
class MachineTest : public Testing::InteractFixture {
protected:
    void SetUp() override {
        InteractFixture::SetUp();
        game->Character = CharacterName::Rollie;  // skill 1: a plain step of 0.005
        clip = Engine::AudioClip::Create("Working", 1, 8000, std::vector<int16_t>(8000, 0));
    }

    // The object stays inactive until every field is wired, so the components wake with their
    // references in place. The setup callback runs last before activation and can therefore
    // override any default given here. Each call overwrites state and machine, so a test that
    // makes several destroys the old one first or lets go of its pointers.
    Machine* MakeMachine(const std::function<void(Machine&)>& setup = nullptr) {
        GameObject* go = GameObject::Create("Machine", nullptr, false);
        // The tests find this position again in the warning a failed check raises, "OnWarning((1,
        // 0, 2))"; change both together.
        go->transform().SetPosition({1, 0, 2});
        state = go->AddComponent<Machines::SpMachineState>();
        machine = go->AddComponent<Machine>();
        machine->MachineState = state;
        machine->ChecksCount = 0;  // no random checks unless a test asks for them
        auto* tank = GameObject::Create("Tank", &go->transform())->AddComponent<Engine::MeshRenderer>();
        tank->SetSharedMaterial(tankMaterial);
        machine->OilRenderer = tank;
        machine->Source = GameObject::Create("Sound", &go->transform())->AddComponent<Engine::AudioSource>();
        machine->Source->SetClip(clip);
        machine->Source->SetLoop(true);
        machine->Handle = GameObject::Create("Handle", &go->transform());
        machine->Steam = GameObject::Create("Steam", &go->transform());
        machine->Steam->SetActive(false);
        if (setup) setup(*machine);
        go->SetActive(true);
        Drive(machine);
        return machine;
    }
    // A machine whose one check fires at the first tick of work, near its end.
    Machine* MakeCheckedMachine(float from = 0.9f) {
        MakeMachine([](Machine& m) {
            m.ManualChecksEnabled = true;
            m.ManualChecksLimits = {0.85f};
        });
        // Set after activation and already past the 0.85 limit, so the check is due at once. From
        // 0.9 even the largest step, 0.055 after a grade A, stays short of 1, so the step can be
        // measured before the machine finishes.
        state->SetProgress(from);
        return machine;
    }

    // Runs frames, letting the overlay tap after each, until `done` or `limit` frames.
    int RunUntil(const std::function<bool()>& done, int limit, Overlay* overlay = nullptr) {
        int frames = 0;
        // The condition is asked before the first frame, so the result is 0 when it already holds.
        // Within a round the overlay taps after the frame and before the condition is asked again.
        while (!done() && frames < limit) {
            Frames(1);
            if (overlay) overlay->AfterFrame();
            ++frames;
        }
        // Asks the condition once more after the loop, so a condition that keeps state, like the
        // one in WorkRecordingChecks, must bear an extra call without a changed frame.
        EXPECT_TRUE(done()) << "not done after " << limit << " frames";
        return frames;
    }
    // Waits for the character to stop working, whatever the reason; a test that needs the finish
    // itself checks GetIsFinished afterwards.
    int WorkToTheEnd(Overlay* overlay = nullptr, int limit = 20000) {
        return RunUntil([this] { return !trait->Working(); }, limit, overlay);
    }
    // Works to the end; the progress at the start of each check.
    std::vector<float> WorkRecordingChecks() {
        std::vector<float> checkedAt;
        bool checking = false;
        RunUntil(
            [&] {
                // CHECK_WAIT lasts many frames, so only the change into it is recorded. Two checks
                // count separately because the machine leaves that state for at least a frame
                // between them.
                const bool now = machine->GetState() == Machine::State::CHECK_WAIT;
                if (now && !checking) checkedAt.push_back(state->GetProgress());
                checking = now;
                return !trait->Working();
            },
            20000);
        return checkedAt;
    }
    // Ticks of work from the start until the progress first moves, and the step it makes.
    std::pair<int, float> NextStep(Overlay* overlay = nullptr) {
        // The exact comparison works because the progress is left untouched between steps. If a
        // check opens first, its whole wait is part of the returned ticks, and the step is the one
        // its grade enlarged.
        const float before = state->GetProgress();
        const int frames = RunUntil([&] { return state->GetProgress() != before; }, 5000, overlay);
        return {frames, state->GetProgress() - before};
    }

    // Both point at the machine made last and own nothing; after Engine::Destroy they must not be
    // used until MakeMachine sets them again.
    Machines::SpMachineState* state = nullptr;
    Machine* machine = nullptr;
    std::shared_ptr<Engine::Material> tankMaterial = Engine::Material::Create("Lit");
    Engine::AudioClipPtr clip;
};

TEST_F(MachineTest, AStartIsRefusedWhenFinishedInUseOrFull) {
    // The cards are in place before the machine is made, while shared changes the machine's state
    // once it is active; a null shared leaves the state as created.
    struct Case {
        const char* what;
        std::vector<Cards> cards;
        bool cardsEnabled;
        std::function<void(Machines::SpMachineState&)> shared;
        bool accepted;
    };
    const auto progress = [](float p) { return [p](Machines::SpMachineState& s) { s.SetProgress(p); }; };
    // Each complexity card raises the finish by 0.25, so two move it from 1 to 1.5: progress 1.2
    // is still workable and 1.5 is full. With cards off the finish stays at 1 and 1.1 is already
    // beyond it.
    const Case cases[] = {
        {"fresh", {}, true, nullptr, true},
        {"finished", {}, true, [](Machines::SpMachineState& s) { s.SetIsFinished(true); }, false},
        {"worked by another player a moment ago",
         {},
         true,
         [](Machines::SpMachineState& s) { s.SetOccupiedDelay(0.3f); },
         false},
        {"idle since long ago", {}, true, [](Machines::SpMachineState& s) { s.SetOccupiedDelay(-40); }, true},
        {"nearly full", {}, true, progress(0.999f), true},
        {"full", {}, true, progress(1), false},
        {"two complexity cards: 1.2 of 1.5",
         {Cards::MachineComplexityPlus, Cards::MachineComplexityPlus},
         true,
         progress(1.2f),
         true},
        {"two complexity cards: 1.5 of 1.5",
         {Cards::MachineComplexityPlus, Cards::MachineComplexityPlus},
         true,
         progress(1.5f),
         false},
        {"cards off: the finish stays 1", {Cards::MachineComplexityPlus}, false, progress(1.1f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->StackCards = c.cards;
        MakeMachine([&](Machine& m) { m.CardsEnabled = c.cardsEnabled; });
        if (c.shared) c.shared(*state);
        // The log grows over all the cases, so each one compares with the count before its own
        // start. A refused start must add nothing.
        const size_t logged = logs->Events().size();
        const InteractParams expected = c.accepted ? InteractParams{true, State::Machine, true} : InteractParams{};
        EXPECT_EQ(machine->StartInteract(), expected);
        EXPECT_EQ(logs->Events().size(), logged + (c.accepted ? 1 : 0));
        if (c.accepted) {
            EXPECT_EQ(logs->Events().back().name, "machine_start");
        }
        EXPECT_EQ(machine->GetState(), Machine::State::NONE) << "a start does not move the tick state";
        // The old machine goes, with a frame to let the removal take effect, before the next case
        // makes its own; otherwise two machines could listen to the same events.
        Engine::Destroy(&machine->gameObject());
        Frames(1);
    }
}

TEST_F(MachineTest, ProgressStepsEveryHalfSecondBySkill) {
    MakeMachine();
    trait->Press();
    EXPECT_EQ(game->state, State::Machine);
    std::vector<int> stepTicks;
    float last = 0;
    for (int tick = 1; tick <= 300; ++tick) {
        Frames(1);
        if (state->GetProgress() == last) continue;
        EXPECT_NEAR(state->GetProgress() - last, Machine::PROGRESS_D, 1e-6) << "tick " << tick;
        last = state->GetProgress();
        stepTicks.push_back(tick);
    }
    // One tick choosing the step, one applying it, then the half-second pause.
    ASSERT_GE(stepTicks.size(), 10u);
    // 300 ticks are about six seconds. A cycle is the half-second pause plus the two working
    // ticks, roughly 0.54 seconds, which gives about eleven steps and so clears the ten asked for
    // above.
    EXPECT_EQ(stepTicks[0], 2);
    for (size_t i = 1; i < stepTicks.size(); ++i) {
        // The tolerance of 0.07 covers the choosing and applying ticks, which come on top of the
        // pause, and the rounding of the pause to whole ticks.
        EXPECT_NEAR((stepTicks[i] - stepTicks[i - 1]) * STEP, Machine::MACHINE_TICK, 0.07) << "step " << i;
    }
}

TEST_F(MachineTest, TheStepFollowsTheCharactersSkillItsCardsTheVariantAndTheSpeedFactor) {
    struct Case {
        const char* what;
        CharacterName character;
        int techMod;
        int techCards;
        int var;
        float speedMod;
        float step;
    };
    // The step is 0.005 times the effective skill: skill 3 plus one gives 4 and 0.020. In the new
    // balance 1.625 fits a straight line from 1 at skill 1 to 3.5 at skill 5, 1 + 2.5 / 4, which
    // gives 0.008125. The speed factor enlarges the step, it does not shorten the pause.
    const Case cases[] = {
        {"skill 1", CharacterName::Rollie, 0, 0, 0, 1, 0.005f},
        {"skill 5", CharacterName::Razzy, 0, 0, 0, 1, 0.025f},
        {"skill 3 plus one", CharacterName::Suk, 1, 0, 0, 1, 0.020f},
        {"skill 3 plus two cards", CharacterName::Suk, 0, 2, 0, 1, 0.025f},
        {"new balance: skill 2 of 5 is 1.625 of 3.5", CharacterName::Suk, 0, 0, 1002, 1, 0.008125f},
        {"new balance: skill 5 is 3.5", CharacterName::Razzy, 0, 0, 1002, 1, 0.0175f},
        {"twice as fast", CharacterName::Rollie, 0, 0, 0, 2, 0.010f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->Character = c.character;
        game->TechMod = c.techMod;
        game->StackCards.assign(static_cast<size_t>(c.techCards), Cards::TechPlus);
        game->SetVar(c.var);
        MakeMachine([&](Machine& m) { m.SpeedMod = c.speedMod; });
        trait->Press();
        EXPECT_NEAR(NextStep().second, c.step, 1e-6);
        // The trait lets go of the machine before it is destroyed, so that no later tick works a
        // machine that is gone.
        trait->Cancel();
        Engine::Destroy(&machine->gameObject());
        Frames(1);
    }
}

TEST_F(MachineTest, AtTheFinishTheYieldGoesToTheRunAndTheMachineRefusesFromThenOn) {
    // A balance other than zero shows that the yield is added to what the run already holds: 5 +
    // 10 = 15.
    game->UnsafeOil = 5;
    MakeMachine();
    // One plain step of 0.005 takes this to 1.001, just over the finish, so the work ends with its
    // first step.
    state->SetProgress(0.996f);
    Testing::BusRecorder bus(EventEmitter::OnMachineFinish, EventEmitter::OnPickup, EventEmitter::OnStateChange);
    trait->Press();
    WorkToTheEnd();
    EXPECT_TRUE(state->GetIsFinished());
    EXPECT_TRUE(machine->IsProcessFinished());
    EXPECT_EQ(game->UnsafeOil, 15);
    EXPECT_EQ(game->FinishedMachines, 1);
    EXPECT_EQ(game->state, State::Play);
    // OnPickup is recorded too, so its absence here shows that the oil is in the run at the finish
    // while the pickup event comes later.
    EXPECT_EQ(bus.Texts(),
              (std::vector<std::string>{"OnStateChange(Machine)", "OnMachineFinish()", "OnStateChange(Play)"}));
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"machine_start", "machine_finish"}));

    // The pickup half a second later, the counter a second after that.
    bus.Clear();
    // The silent frames and the two after them bracket the delay from both sides: 24 frames are
    // just under half a second and 26 just over. The 48 and 2 frames further down do the same for
    // the second after the pickup.
    Frames(24);
    EXPECT_TRUE(bus.Texts().empty());
    Frames(2);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnPickup(Oil, 10)"});
    Frames(48);
    EXPECT_EQ(Core::CountersController::Get(Counter::CompletedMachines), 0);
    Frames(2);
    EXPECT_EQ(Core::CountersController::Get(Counter::CompletedMachines), 1);

    // By now the half second in which a machine counts as in use is long over, so the refusal can
    // only come from the finish.
    Frames(50);
    EXPECT_EQ(trait->Press(), InteractParams{});
    EXPECT_EQ(game->FinishedMachines, 1);
}

TEST_F(MachineTest, ACancelledMachineRefusesAStartForHalfASecondThenStartsAfreshFromTheSharedProgress) {
    MakeMachine();
    trait->Press();
    Frames(40);  // in the pause after the second step
    const float worked = state->GetProgress();
    ASSERT_EQ(machine->GetState(), Machine::State::DELAY);
    trait->Cancel();
    EXPECT_EQ(game->state, State::Play);
    int refused = 0;
    // Pressing every frame finds the first moment a start is accepted. That last press does start
    // the work, so the loop ends with the character working and the ticks below count from there.
    // The cap of 100 keeps a machine that never accepts from hanging the test.
    while (trait->Press() == InteractParams{} && refused < 100) {
        Frames(1);
        ++refused;
    }
    EXPECT_NEAR(refused * STEP, Machine::OCCUPIED_DELAY, 0.05);
    EXPECT_EQ(state->GetProgress(), worked) << "progress applied stays";
    // The cancel left the pause: a step is chosen and applied on the first two ticks.
    const auto [ticks, step] = NextStep();
    EXPECT_EQ(ticks, 2);
    EXPECT_NEAR(step, Machine::PROGRESS_D, 1e-6);

    // Another player moved the shared progress on meanwhile: the work goes on from there.
    trait->Cancel();
    // 30 frames are 0.6 seconds, more than the half second of refusal, so the next press is
    // accepted.
    Frames(30);
    state->SetProgress(0.5f);
    trait->Press();
    NextStep();
    // The machine adds its step to the shared value it finds, 0.5 to 0.505. A private copy of the
    // progress would have thrown away the other player's work.
    EXPECT_NEAR(state->GetProgress(), 0.5f + Machine::PROGRESS_D, 1e-6);
}

TEST_F(MachineTest, BeingSeenStopsTheWorkWithoutTellingTheMachineWhichResumesWhereItStopped) {
    MakeMachine();
    trait->Press();
    Frames(40);  // in the pause after the second step
    const float worked = state->GetProgress();
    trait->Seen = true;
    Frames(1);
    EXPECT_EQ(game->state, State::Play);
    // A cancel resets the tick state, but being seen ends only the character's side, so the
    // machine keeps the pause it was in. The next start relies on that.
    EXPECT_EQ(machine->GetState(), Machine::State::DELAY);
    Frames(100);
    EXPECT_EQ(state->GetProgress(), worked);
    EXPECT_LE(state->GetOccupiedDelay(), 0) << "nobody works it now";

    trait->Seen = false;
    trait->Press();
    // The pause goes on where it stopped: the next step comes sooner than a whole cycle.
    EXPECT_LT(NextStep().first, 20);
}

TEST_F(MachineTest, RandomChecksKeepClearOfTheEndsAndStopAfterChecksCount) {
    struct Case {
        int checksCount;
        std::uint64_t seed;
    };
    // The largest number of checks seen in a run allowed three. Without it the upper bound below
    // would also pass if random checks never fired at all.
    size_t most = 0;
    for (const Case c : {Case{3, 1}, Case{3, 2}, Case{3, 3}, Case{3, 4}, Case{1, 5}, Case{1, 6}, Case{0, 7}}) {
        SCOPED_TRACE("checks " + std::to_string(c.checksCount) + ", seed " + std::to_string(c.seed));
        // Seeded before the machine exists, so every random choice of the run repeats for the same
        // seed.
        Engine::Random::SetBaseSeed(c.seed);
        game->Character = CharacterName::Razzy;
        MakeMachine([&](Machine& m) { m.ChecksCount = c.checksCount; });
        trait->Press();
        const std::vector<float> checkedAt = WorkRecordingChecks();
        // An upper bound only: each check depends on chance, and a run may finish before it has
        // had all of them.
        EXPECT_LE(checkedAt.size(), static_cast<size_t>(c.checksCount));
        for (float p : checkedAt) {
            EXPECT_GE(p, Machine::CHECK_MARGIN);
            EXPECT_LE(p, 1 - Machine::CHECK_MARGIN);
        }
        if (c.checksCount == 3) most = std::max(most, checkedAt.size());
        Engine::Destroy(&machine->gameObject());
        Frames(1);
    }
    EXPECT_EQ(most, 3u) << "no run reached its three checks: the chance of a check is too low";
}

TEST_F(MachineTest, ManualChecksFireOnceEachJustAfterTheirLimits) {
    game->Character = CharacterName::Razzy;  // steps of 0.025
    MakeMachine([](Machine& m) {
        m.ManualChecksEnabled = true;
        m.ManualChecksLimits = {0.2f, 0.5f};
        m.ChecksCount = 0;  // not a limit in manual mode
    });
    trait->Press();
    const std::vector<float> checkedAt = WorkRecordingChecks();
    ASSERT_EQ(checkedAt.size(), 2u);
    EXPECT_GT(checkedAt[0], 0.2f);
    // A limit is noticed only after a step has passed it, so the check opens at most one step
    // beyond: between 0.2 and 0.225 here. The 1e-6 absorbs the rounding of many added floats.
    EXPECT_LE(checkedAt[0], 0.2f + 0.025f + 1e-6f);
    EXPECT_GT(checkedAt[1], 0.5f);
    EXPECT_LE(checkedAt[1], 0.5f + 0.025f + 1e-6f);
}

TEST_F(MachineTest, ACheckRunsOnWhileTheCharacterIsAwayAndASecondWaitsForASecondOfWork) {
    game->Character = CharacterName::Razzy;
    MakeMachine([](Machine& m) {
        m.ManualChecksEnabled = true;
        m.ManualChecksLimits = {0.2f, 0.21f};  // the second is due as soon as the first allows
    });
    // Already past both limits, so nothing but the required second of work holds the second check
    // back.
    state->SetProgress(0.22f);
    Testing::BusRecorder bus(EventEmitter::OnCheckToggle, EventEmitter::OnCheckEffect, EventEmitter::OnWarning);
    trait->Press();
    RunUntil([&] { return machine->GetState() == Machine::State::CHECK_WAIT; }, 10);
    // The trait's ticks count work, not frames. They stand still while the character is away,
    // which is how the test tells a second of work from a second of time.
    const int firstCheck = trait->Ticks();

    // Seen at once: the character leaves, the check goes on, the bar runs out untouched.
    trait->Seen = true;
    RunUntil([&] { return machine->GetState() != Machine::State::CHECK_WAIT; }, 1000);
    EXPECT_EQ(trait->Ticks(), firstCheck);
    // A bar that runs out reports the check it was on, here 1, and raises the warning before the
    // dial closes. No grade is involved, since nothing was tapped.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnCheckToggle(Bar, true)", "OnCheckEffect(Bar, 1, false)",
                                                     "OnWarning((1, 0, 2))", "OnCheckToggle(Bar, false)"}));
    EXPECT_EQ(machine->GetState(), Machine::State::APPLY_PROGRESS_D) << "left ready to apply the step";

    trait->Seen = false;
    trait->Press();
    const float before = state->GetProgress();
    Frames(1);
    EXPECT_NEAR(state->GetProgress() - before, 0.025f, 1e-6) << "the check's step lands on the first tick of work";
    RunUntil([&] { return machine->GetState() == Machine::State::CHECK_WAIT; }, 500);
    EXPECT_GE((trait->Ticks() - firstCheck) * STEP, Machine::CHECK_DELAY - 1e-6);
    // Once the second is over, the check still waits until the machine next chooses a step, which
    // can take almost a whole cycle of about 0.54 seconds; hence the 0.6.
    EXPECT_LE((trait->Ticks() - firstCheck) * STEP, Machine::CHECK_DELAY + 0.6);
}

// A check outlives the work that opened it (a cancel or being seen lets it run on), but not a restart:
// the next work stops it, so the player's taps feed one check and the dial shows one.
TEST_F(MachineTest, ARestartStopsTheCheckStillRunningSoTwoChecksNeverShareTheTaps) {
    // Both ways of leaving are tried because they leave the machine differently: a cancel is
    // passed on to it, being seen is not. In either case the check must survive until the restart.
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "seen");
        MakeMachine([](Machine& m) {
            m.ManualChecksEnabled = true;
            m.ManualChecksLimits = {0.2f, 0.21f};  // the second is due a second of work after the first
        });
        state->SetProgress(0.22f);
        trait->Press();
        RunUntil([&] { return machine->IsChecking(); }, 10);
        Frames(5);
        if (cancelled) {
            trait->Cancel();
        } else {
            trait->Seen = true;
            Frames(1);
            trait->Seen = false;
        }
        // A restart while the machine still counts as in use would be refused and would not stop
        // the check, so the delay has to run out first.
        RunUntil([&] { return state->GetOccupiedDelay() <= 0; }, 100);
        ASSERT_TRUE(machine->IsChecking()) << "the first check runs on while nobody works";

        // Connected only now, so it hears nothing of the first check except its closing by the
        // restart.
        Testing::BusRecorder bus(EventEmitter::OnCheckToggle, EventEmitter::OnCheckEffect);
        ASSERT_TRUE(trait->Press().HasProcess);
        EXPECT_FALSE(machine->IsChecking());
        EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnCheckToggle(Bar, false)"})
            << "the stopped check's dial closes";

        Overlay overlay(*game, {Tap::Perfect, Tap::Perfect, Tap::Perfect});
        // The restart has already closed one dial. Counting from this mark on makes the condition
        // wait for the second check's own closing.
        const auto mark = static_cast<std::ptrdiff_t>(bus.Texts().size());
        RunUntil(
            [&] {
                const std::vector<std::string> texts = bus.Texts();
                return std::count(texts.begin() + mark, texts.end(), "OnCheckToggle(Bar, false)") == 1;
            },
            2000, &overlay);
        Frames(300);  // anything left of the first check would have spoken by now
        std::vector<std::string> effects;
        for (const auto& entry : bus.Entries()) {
            if (entry.event == "OnCheckEffect") effects.push_back(entry.Text());
        }
        // One clean chain, 1 to 3. Were the first check still alive, the same taps would feed it
        // too and its effects would show up as extra or repeated entries.
        EXPECT_EQ(effects, (std::vector<std::string>{"OnCheckEffect(Bar, 1, true)", "OnCheckEffect(Bar, 2, true)",
                                                     "OnCheckEffect(Bar, 3, true)"}));
        Engine::Destroy(&machine->gameObject());
        Frames(1);
    }
}

// The "world" trace tells a work's story: each start and its answer, the cancel, the tick states,
// the check with its target, each tap's offset and grade and the chain's grade, the finish and the
// yield with its pickup.
TEST_F(MachineTest, TheWorldTraceShowsTheWorkItsCheckAndItsYield) {
    std::vector<std::string> lines;
    Engine::Trace::Enable("world");
    Engine::Trace::SetOutput([&lines](std::string_view line) { lines.emplace_back(line); });
    MakeCheckedMachine();
    Overlay overlay(*game, {Tap::Perfect, Tap::Perfect, Tap::Perfect});
    trait->Press();
    WorkToTheEnd(&overlay);
    // Long enough for the pickup, half a second after the finish, to reach the trace before the
    // next start is logged.
    Frames(30);
    trait->Press();
    MakeMachine();
    trait->Press();
    Frames(1);
    trait->Cancel();
    trait->Press();  // in use for half a second: refused

    // Returns the raw text after a key up to the next comma or closing brace, so strings keep
    // their quotes and an absent key gives "-". The 3 skips the two quotes and the colon: from
    // "oil":14} it takes 14. A value that itself contains a comma would be cut short.
    auto field = [](const std::string& line, const std::string& key) {
        const size_t at = line.find("\"" + key + "\":");
        if (at == std::string::npos) return std::string("-");
        const size_t from = at + key.size() + 3;
        return line.substr(from, line.find_first_of(",}", from) - from);
    };
    std::vector<std::string> story;
    for (const std::string& line : lines) {
        const std::string event = field(line, "event");
        if (event == "\"machine_state\"") continue;  // checked below
        std::string entry = event;
        // Fields are looked up in this fixed order, so the story does not depend on the order in
        // which a trace line writes them; fields with changing numbers are left out.
        for (const char* key : {"accepted", "reason", "grade", "success", "oil", "kind", "amount"}) {
            if (field(line, key) != "-") entry += " " + std::string(key) + "=" + field(line, key);
        }
        story.push_back(entry);
        if (event == "\"check_tap\"") {
            EXPECT_NEAR(std::stof(field(line, "offset")),
                        std::abs(std::stof(field(line, "pointer")) - std::stof(field(line, "target"))), 1e-5);
            // Every tap was planned as perfect, so each offset must lie within the half width of
            // the inner band.
            EXPECT_LE(std::stof(field(line, "offset")), Machine::REACTION_SUPER_HIT_W_HALF);
        }
    }
    EXPECT_EQ(story,
              (std::vector<std::string>{
                  "\"interact_start\" accepted=true", "\"check_start\"", "\"check_tap\" grade=\"C\" success=true",
                  "\"check_next\"", "\"check_tap\" grade=\"B\" success=true", "\"check_next\"",
                  "\"check_tap\" grade=\"A\" success=true", "\"check_end\" grade=\"A\"", "\"interact_finish\"",
                  "\"yield\" oil=14", "\"pickup\" kind=\"Oil\" amount=14",
                  "\"interact_start\" accepted=false reason=\"finished\"", "\"interact_start\" accepted=true",
                  "\"interact_cancel\"", "\"interact_start\" accepted=false reason=\"in use\""}));
    // A chain of three taps enters CHECK_WAIT only once: the later checks run inside the same
    // state.
    const auto states = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return field(line, "event") == "\"machine_state\"" && field(line, "to") == "\"CHECK_WAIT\"";
    });
    EXPECT_EQ(states, 1);
}

// Effects and grades are listed apart because they need not match: a bar that runs out gives a
// failed effect without a grade, and a tap after the bar gives neither.
struct GradeCase {
    const char* what;
    std::vector<Tap> taps;
    std::vector<std::string> effects;  // chain index and success of each OnCheckEffect
    std::vector<int> grades;           // each OnCheckGrade
    int warnings;
    int grade;  // of the chain
};

// Makes the test framework print the case's name in place of its raw bytes.
void PrintTo(const GradeCase& c, std::ostream* os) { *os << c.what; }

class MachineGradesTest : public MachineTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(MachineGradesTest, TheTapsGradeTheChainWhichEnlargesTheNextStepAndAddsToTheYield) {
    const GradeCase& c = GetParam();
    MakeCheckedMachine();
    Overlay overlay(*game, c.taps);
    Testing::BusRecorder bus(EventEmitter::OnCheckEffect, EventEmitter::OnCheckGrade);
    Testing::BusRecorder warnings(EventEmitter::OnWarning);
    trait->Press();
    const float before = state->GetProgress();
    // The progress stands still for the whole chain, so its first change is the step that the
    // chain's grade has enlarged.
    RunUntil([&] { return state->GetProgress() != before; }, 2000, &overlay);

    std::vector<std::string> expected;
    for (const std::string& effect : c.effects) expected.push_back("OnCheckEffect(Bar, " + effect + ")");
    std::vector<std::string> texts;
    for (const auto& entry : bus.Entries()) {
        if (entry.event == "OnCheckEffect") texts.push_back(entry.Text());
    }
    EXPECT_EQ(texts, expected);
    std::vector<int> grades;
    for (const auto& entry : bus.Entries()) {
        if (entry.event != "OnCheckGrade") continue;
        const int g = std::stoi(entry.args[0]);
        grades.push_back(g);
        // The event carries the bonuses of the grade reached at that tap. They are read from the
        // machine's own tables, so new balance numbers need no change here.
        EXPECT_EQ(entry.args[1], std::to_string(Machine::CheckOilBonus[static_cast<size_t>(g)]));
        EXPECT_EQ(entry.args[2], std::to_string(Machine::CheckProgressBonus[static_cast<size_t>(g)]));
    }
    EXPECT_EQ(grades, c.grades);
    EXPECT_EQ(warnings.Texts(), std::vector<std::string>(static_cast<size_t>(c.warnings), "OnWarning((1, 0, 2))"));

    const auto g = static_cast<size_t>(c.grade);
    // The bonus is a percentage on top of the plain step: 1000 for grade A makes it eleven times
    // as large, 0.005 to 0.055.
    const float enlarged = Machine::PROGRESS_D * (1 + Machine::CheckProgressBonus[g] / 100.0f);
    EXPECT_NEAR(state->GetProgress() - before, enlarged, 1e-6);
    EXPECT_EQ(Core::CountersController::Get(Counter::AGrade), c.grade == 3 ? 1 : 0);
    EXPECT_EQ(Core::CountersController::Get(Counter::FGrade), c.grade == 0 ? 1 : 0);
    WorkToTheEnd(&overlay);
    // Whole-number rounding up of a percentage of the base yield of 10. For grade A, 33 * 10 + 99
    // = 429, and 429 / 100 = 4, so 14 in all; for grade F, 99 / 100 = 0 and nothing is added.
    EXPECT_EQ(game->UnsafeOil, 10 + (Machine::CheckOilBonus[g] * 10 + 99) / 100);
}

using enum Tap;
// The expected grades fit a perfect tap counted as 1 and a near one as a half, rounded down: three
// near taps run 0.5, 1, 1.5 and give 0, 1, 1. A miss ends the chain at grade 0 and reports index 3
// whichever tap it was. Running out keeps the grade reached so far, and a late tap only loses its
// own point.
INSTANTIATE_TEST_SUITE_P(
    Chains, MachineGradesTest,
    ::testing::Values(
        GradeCase{
            "three perfect taps", {Perfect, Perfect, Perfect}, {"1, true", "2, true", "3, true"}, {1, 2, 3}, 0, 3},
        GradeCase{"two perfect, then the bar runs out",
                  {Perfect, Perfect, None},
                  {"1, true", "2, true", "3, false"},
                  {1, 2},
                  1,
                  2},
        GradeCase{
            "two perfect, then far off", {Perfect, Perfect, Miss}, {"1, true", "2, true", "3, false"}, {1, 2, 0}, 1, 0},
        GradeCase{"three near", {Near, Near, Near}, {"1, true", "2, true", "3, true"}, {0, 1, 1}, 0, 1},
        GradeCase{
            "near then two perfect", {Near, Perfect, Perfect}, {"1, true", "2, true", "3, true"}, {0, 1, 2}, 0, 2},
        GradeCase{"a first miss", {Miss}, {"3, false"}, {0}, 1, 0},
        GradeCase{"no tap at all", {None}, {"1, false"}, {}, 1, 0},
        GradeCase{
            "a late tap is neither graded nor failed", {Perfect, Late, Perfect}, {"1, true", "3, true"}, {1, 2}, 0, 2},
        GradeCase{"a late last tap", {Perfect, Perfect, Late}, {"1, true", "2, true"}, {1, 2}, 0, 2}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces and commas are
        // dropped from the description. Two descriptions that differ only in those would collide.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            // The cast matters: isalnum is undefined for negative values, which a plain char can
            // have.
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        }
        return name;
    });

TEST_F(MachineTest, TheBusHearsAChainInOrder) {
    MakeCheckedMachine();
    Overlay overlay(*game, {Perfect, Perfect, Perfect});
    Testing::BusRecorder bus(EventEmitter::OnCheckGradeReset, EventEmitter::OnCheckToggle, EventEmitter::OnCheckEffect,
                             EventEmitter::OnCheckGrade);
    // Both are overwritten by each event, so at the end they hold the time of the last graded tap
    // and of the dial's closing.
    double lastGrade = 0, closed = 0;
    EventEmitter::OnCheckGrade.Add(Engine::ListenerId::Keyed(this, 3),
                                   [&](int, int, int) { lastGrade = Engine::Time::timeAsDouble(); });
    EventEmitter::OnCheckToggle.Add(Engine::ListenerId::Keyed(this, 4), [&](CheckType, bool on) {
        if (!on) closed = Engine::Time::timeAsDouble();
    });
    trait->Press();
    RunUntil([&] { return machine->GetState() == Machine::State::APPLY_PROGRESS_D; }, 2000, &overlay);
    EXPECT_NEAR(closed - lastGrade, Machine::CHECK_END_WAIT, 0.03) << "the dial stays a second after the last tap";
    // The grade display is reset at both ends of the chain, and every check is announced by its
    // own "on" before it can be tapped. Listeners may rely on the effect coming before the grade.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{
                               "OnCheckGradeReset()", "OnCheckToggle(Bar, true)", "OnCheckEffect(Bar, 1, true)",
                               "OnCheckGrade(1, 7, 200)", "OnCheckToggle(Bar, true)", "OnCheckEffect(Bar, 2, true)",
                               "OnCheckGrade(2, 15, 500)", "OnCheckToggle(Bar, true)", "OnCheckEffect(Bar, 3, true)",
                               "OnCheckGrade(3, 33, 1000)", "OnCheckToggle(Bar, false)", "OnCheckGradeReset()"}));
}

TEST_F(MachineTest, ThePointerShakesThenSweepsUpAndBackFasterAfterEachTap) {
    for (std::uint64_t seed : {11, 12, 13, 14, 15}) {
        for (int speedCards : {0, 2}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", speed cards " + std::to_string(speedCards));
            Engine::Random::SetBaseSeed(seed);
            game->StackCards.assign(static_cast<size_t>(speedCards), Cards::CheckSpeed);
            MakeCheckedMachine();
            Overlay overlay(*game, {Perfect, Perfect, Perfect});
            trait->Press();
            RunUntil([&] { return overlay.tapsAt.size() == 3; }, 2000, &overlay);

            // Per check: its target, the first sample, and every move of the pointer once it runs.
            std::vector<float> targets, firstMove;
            std::vector<std::vector<float>> moves(3);
            int shakeFrames = 0;
            float last = 0;
            for (const Overlay::Sample& s : overlay.samples) {
                const size_t k = static_cast<size_t>(s.check - 1);
                // Samples come in order of checks, so the first sample of a new check is the
                // moment its target is added, and targets[k] belongs to check k + 1.
                if (targets.size() <= k) targets.push_back(s.target);
                // Before the first sweep the pointer only trembles near zero. Those frames are
                // counted apart, or their small moves would pass for the sweep's speed; once a
                // real move is stored, no frame counts as shaking any more.
                if (s.check == 1 && s.pointer <= 0.01f && moves[0].empty() && last <= 0.01f) {
                    ++shakeFrames;
                    last = s.pointer;
                    continue;
                }
                // Frames in which the pointer stands still are waits between checks and say
                // nothing about its speed.
                if (s.pointer != last) moves[k].push_back(s.pointer - last);
                last = s.pointer;
            }
            EXPECT_GE(shakeFrames, 19);
            EXPECT_LE(shakeFrames, 31);
            EXPECT_GE(targets[0], 0.3f);
            EXPECT_LT(targets[0], 0.7f);
            const float base = Machine::REACTION_CHECK_D + Machine::REACTION_CHECK_ROOM_D * speedCards;
            ASSERT_FALSE(moves[0].empty());
            // The first sweep's speed is drawn between the base and one and a half times the base,
            // and each speed card raises that base by the same amount.
            EXPECT_GE(moves[0].back(), base - 1e-6f);
            EXPECT_LE(moves[0].back(), base * 1.5f + 1e-6f);
            for (size_t k = 1; k < 3; ++k) {
                ASSERT_FALSE(moves[k].empty());
                // Each tap turns the pointer round and makes it a quarter faster: v, then -1.25v,
                // then 1.5625v. The last move is compared because a check's first difference is
                // taken from the previous check's final position.
                EXPECT_NEAR(moves[k].back(), -1.25f * moves[k - 1].back(), 1e-5) << "check " << k + 1;
                // The new target lies ahead of the reversed pointer, at least 0.1 away, inside the bar.
                const float from = overlay.tapsAt[k - 1];
                EXPECT_GE(std::abs(targets[k] - from), 0.1f - 1e-6f);
                // A target above the tap needs an upward sweep and one below it a downward sweep;
                // otherwise the pointer would leave the bar without ever reaching it.
                EXPECT_EQ(targets[k] > from, moves[k].back() > 0);
                EXPECT_GE(targets[k], 0.1f - 1e-6f);
                EXPECT_LT(targets[k], 0.9f);
            }
            trait->Cancel();
            Engine::Destroy(&machine->gameObject());
            Frames(1);
        }
    }
}

TEST_F(MachineTest, APausedCheckHoldsThePointerAtZeroAndATapThenMisses) {
    MakeCheckedMachine();
    game->CheckPaused = true;
    Testing::BusRecorder bus(EventEmitter::OnCheckEffect, EventEmitter::OnCheckGrade, EventEmitter::OnWarning);
    trait->Press();
    // Three seconds, far longer than the shake, so a pointer still at zero is held by the pause
    // and not merely waiting to start.
    Frames(150);
    EXPECT_EQ(game->BarCheckProgres, 0);
    EXPECT_TRUE(bus.Texts().empty());
    // Sets the click in the game state directly. It is kept through the pause and graded as soon
    // as the pause ends.
    game->CheckClicked = true;
    Frames(50);
    EXPECT_TRUE(bus.Texts().empty()) << "graded while paused";
    game->CheckPaused = false;
    Frames(3);
    // The pointer is still at zero and the first target is at least 0.3, so the kept click is a
    // miss: index 3, grade 0 and no bonuses.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnWarning((1, 0, 2))", "OnCheckEffect(Bar, 3, false)",
                                                     "OnCheckGrade(0, 0, 0)"}));
    EXPECT_EQ(game->BarCheckProgres, 0);
}

TEST_F(MachineTest, CheckBonusesAddUpExactlyBeforeTheYieldIsRoundedUp) {
    struct Case {
        const char* what;
        int neuthCards;
        bool cardsEnabled;
        int roomIndex;
        int checks;
        std::vector<Tap> chain;  // the taps of every check
        int yield;
    };
    // Named after the grade each chain ends with: B stops at two perfect taps and lets the third
    // bar run out, which keeps the grade.
    const std::vector<Tap> B = {Perfect, Perfect, None}, A = {Perfect, Perfect, Perfect}, C = {Near, Near, Near};
    // Each card adds 10 to the base of 10, so four cards make 50. Two B on 50 add 7.5 twice, 15 in
    // all, giving 65; rounding each check on its own would give 66. One B on 100 adds exactly 15,
    // a case where a slight float excess would round up to 116. With cards off, room index 2 gives
    // 30.
    const Case cases[] = {
        {"no check, no cards", 0, true, 0, 0, {}, 10},
        {"one card doubles the oil", 1, true, 0, 0, {}, 20},
        {"cards off: by the floor", 3, false, 2, 0, {}, 30},
        {"one A on 10: 3.3 rounds up", 0, true, 0, 1, A, 14},
        {"two B on 50: 7.5 and 7.5", 4, true, 0, 2, B, 65},
        {"two B on 90: 13.5 and 13.5", 8, true, 0, 2, B, 117},
        {"one B on 100", 9, true, 0, 1, B, 115},
        {"two C on 50: 3.5 and 3.5", 4, true, 0, 2, C, 57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->UnsafeOil = 0;
        game->RoomIndex = c.roomIndex;
        game->StackCards.assign(static_cast<size_t>(c.neuthCards), Cards::NeuthPlus);
        MakeMachine([&](Machine& m) {
            m.CardsEnabled = c.cardsEnabled;
            m.ManualChecksEnabled = true;
            // The same limit for every check, already passed at 0.86, so all are due at once and
            // only the second of work between checks keeps them apart.
            m.ManualChecksLimits.assign(static_cast<size_t>(c.checks), 0.85f);
        });
        state->SetProgress(0.86f);
        Overlay overlay(*game, c.chain);
        Testing::BusRecorder bus(EventEmitter::OnCheckGradeReset);
        trait->Press();
        WorkToTheEnd(&overlay);
        // One reset as a check opens and one as it closes. The count therefore also proves that
        // each planned check really took place before the finish.
        EXPECT_EQ(bus.Texts().size(), static_cast<size_t>(2 * c.checks));
        EXPECT_EQ(game->UnsafeOil, c.yield);
        Engine::Destroy(&machine->gameObject());
        Frames(1);
    }
}

TEST_F(MachineTest, ExtendedLogsAddTheFirstCheckAndEveryGradedTap) {
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        // Switched off before it is destroyed so that it stops recording at once, even if the
        // removal waits for the end of the frame. The new recorder starts with an empty log.
        logs->gameObject().SetActive(false);
        Engine::Destroy(&logs->gameObject());
        logs = Testing::AddAnalytics(*GameObject::Create("Analytics"));
        MakeMachine([&](Machine& m) {
            m.ExtendedLogs = extended;
            m.ManualChecksEnabled = true;
            m.ManualChecksLimits = {0.85f, 0.85f};
        });
        state->SetProgress(0.86f);
        Overlay overlay(*game, {Perfect, Near, Miss});
        trait->Press();
        WorkToTheEnd(&overlay);
        const std::vector<std::string> plain = {"machine_start", "machine_finish"};
        // The check event appears once although two checks run, while each of the six taps logs
        // its grade. Perfect, near and miss give C, C and F: the near tap adds too little to reach
        // B.
        const std::vector<std::string> all = {"machine_start",       "machine_check",       "check_grade value=C",
                                              "check_grade value=C", "check_grade value=F", "check_grade value=C",
                                              "check_grade value=C", "check_grade value=F", "machine_finish"};
        EXPECT_EQ(Analytics(), extended ? all : plain);
        Engine::Destroy(&machine->gameObject());
        Frames(1);
    }
}

TEST_F(MachineTest, WhileAnyoneWorksItTheMachineShowsItsFillSoundHandleAndSteam) {
    MakeMachine();
    Engine::Transform& handle = machine->Handle->transform();
    // Asks for the renderer's own material, not the shared one the tank was given; the two are
    // compared further down.
    auto fill = [&] { return machine->OilRenderer->material()->GetFloat("_Fill"); };
    tankMaterial->SetFloat("_Fill", 0);

    // Worked by a player on another peer: only the shared state says so.
    state->SetProgress(0.4f);
    state->SetOccupiedDelay(0.5f);
    Frames(1);
    // Each step closes a fixed share of the gap between the shown fill and the progress, so the
    // first one from 0 shows 0.4 times that share.
    EXPECT_NEAR(fill(), 0.4f * Machine::FILL_EASE, 1e-6);
    EXPECT_TRUE(machine->Steam->activeSelf());
    EXPECT_TRUE(machine->Source->isPlaying());
    EXPECT_GE(machine->Source->pitch(), 0.9f);
    EXPECT_LE(machine->Source->pitch(), 1.0f);
    const Engine::Quaternion turned = handle.localRotation();
    Frames(9);
    // After one frame and nine more, the gap has shrunk ten times by the factor 1 - FILL_EASE. The
    // handle's angle was taken after the first frame and so turns nine degrees.
    EXPECT_NEAR(fill(), 0.4f * (1 - std::pow(1 - Machine::FILL_EASE, 10.0f)), 1e-5);
    EXPECT_NEAR(Engine::Quaternion::Angle(turned, handle.localRotation()), 9, 0.01) << "one degree a step";
    EXPECT_EQ(tankMaterial->GetFloat("_Fill"), 0) << "the fill is shown on the machine's own material copy";

    // Idle (the delay ran out, the runner counts it down): everything stops, the fill stays.
    state->SetOccupiedDelay(0);
    Frames(2);
    const float kept = fill();
    const Engine::Quaternion still = handle.localRotation();
    // The progress moves while the machine is idle, to show that the fill holds because nobody
    // works it, not because there was nothing to follow.
    state->SetProgress(0.9f);
    Frames(20);
    EXPECT_FALSE(machine->Steam->activeSelf());
    EXPECT_FALSE(machine->Source->isPlaying());
    EXPECT_EQ(fill(), kept);
    EXPECT_EQ(handle.localRotation(), still);
    // 22 frames take the delay from 0 to about -0.44. It has no floor at zero, so readers must
    // test for "not above zero", not for equality.
    EXPECT_LT(state->GetOccupiedDelay(), -0.3f) << "the delay keeps falling while nobody works it";

    // Worked here: in use from the first tick until half a second after the last.
    trait->Press();
    Frames(10);
    EXPECT_TRUE(machine->Steam->activeSelf());
    trait->Cancel();
    int shown = 0;
    while (machine->Steam->activeSelf() && shown < 100) {
        Frames(1);
        ++shown;
    }
    EXPECT_NEAR(shown * STEP, Machine::OCCUPIED_DELAY, 0.05);
}

class BarCheckTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // The holder is a separate object from the scene it shows and hides, so the dial keeps
        // listening while the scene is off. It is inactive until all the parts are wired.
        GameObject* holder = GameObject::Create("Dial Holder", nullptr, false);
        dial = holder->AddComponent<Machines::BarCheck>();
        dial->Scene = GameObject::Create("Dial");
        dial->Bar = GameObject::Create("Bar", &dial->Scene->transform());
        dial->Pointer = GameObject::Create("Pointer", &dial->Scene->transform());
        dial->Hit = GameObject::Create("Hit", &dial->Scene->transform());
        // The pointer and the target get different ranges, 80 to -80 and 60 to -60 degrees, so a
        // dial that mixed them up would show the wrong angle.
        dial->PointerFromAngles = {0, 0, 80};
        dial->PointerToAngles = {0, 0, -80};
        dial->HitFromAngles = {0, 0, 60};
        dial->HitToAngles = {0, 0, -60};
        GameObject* sparks = GameObject::Create("Sparks", &holder->transform());
        dial->ParticleSystem = sparks->AddComponent<Engine::ParticleSystem>();
        // Without this the system could emit on its own, and the particle count would no longer be
        // that of a single success.
        dial->ParticleSystem->playOnAwake = false;
        dial->Source = holder->AddComponent<Engine::AudioSource>();
        dial->SuccessClip = Engine::AudioClip::Create("Ding", 1, 8000, std::vector<int16_t>(8000, 0));
        dial->FailClip = Engine::AudioClip::Create("Buzz", 1, 8000, std::vector<int16_t>(8000, 0));
        dial->Scene->SetActive(false);
        holder->SetActive(true);
    }
    float PointerAngle() const { return Signed(dial->Pointer->transform().localEulerAngles().z); }
    float HitAngle() const { return Signed(dial->Hit->transform().localEulerAngles().z); }
    // Euler angles read back between 0 and 360, so the right half of the dial comes as large
    // values: 280 becomes -80.
    static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

    Machines::BarCheck* dial = nullptr;
};

TEST_F(BarCheckTest, TheDialShowsTheRunningCheckItsPointerAndTarget) {
    game->BarCheckHit = 0.25f;
    game->BarCheckProgres = 0.5f;
    EventEmitter::EmitCheckToggle(CheckType::Switch, true);
    EXPECT_FALSE(dial->Scene->activeSelf()) << "another kind of check";
    EventEmitter::EmitCheckToggle(CheckType::Bar, true);
    EXPECT_TRUE(dial->Scene->activeSelf());
    // The target at 0.25 stands at 60 - 120 * 0.25 = 30 degrees, and the pointer at 0.5 in the
    // middle of its range, at 0.
    EXPECT_NEAR(HitAngle(), 30, 0.01);
    EXPECT_NEAR(PointerAngle(), 0, 0.01);

    // The pointer follows every fixed step, clamped to the bar; the target moves only on a toggle.
    for (float progress : {0.75f, 1.4f, -0.2f}) {
        game->BarCheckProgres = progress;
        // A new target is written while the check runs and must not show yet. The next toggle
        // picks it up: 60 - 120 * 0.9 = -48 degrees.
        game->BarCheckHit = 0.9f;
        Frames(1);
        EXPECT_NEAR(PointerAngle(), 80 - 160 * std::clamp(progress, 0.0f, 1.0f), 0.01) << progress;
        EXPECT_NEAR(HitAngle(), 30, 0.01);
    }
    EventEmitter::EmitCheckToggle(CheckType::Bar, true);
    EXPECT_NEAR(HitAngle(), -48, 0.01);

    struct Change {
        State state;
        bool shown;
    };
    // The order matters: the dial has to be still open when Play arrives. A hint over the machine
    // leaves it open, while going back to play closes it even without a toggle.
    for (const Change change : {Change{State::Machine, true}, Change{State::Hint, true}, Change{State::Play, false}}) {
        EventEmitter::EmitStateChange(change.state);
        EXPECT_EQ(dial->Scene->activeSelf(), change.shown) << Engine::ToString(change.state);
    }
    EventEmitter::EmitCheckToggle(CheckType::Bar, true);
    EventEmitter::EmitCheckToggle(CheckType::Bar, false);
    EXPECT_FALSE(dial->Scene->activeSelf());
}

TEST_F(BarCheckTest, SuccessesRingHigherAlongTheChainAndAFailureShakesTheBar) {
    EventEmitter::EmitCheckToggle(CheckType::Bar, true);
    struct Effect {
        int chainI;
        bool success;
        float pitch;
    };
    for (const Effect e : {Effect{1, true, 1.0f}, Effect{2, true, 1.1f}, Effect{3, true, 1.2f}}) {
        // Cleared each time, so the count below is one success's burst and not the sum of several.
        dial->ParticleSystem->Clear();
        EventEmitter::EmitCheckEffect(CheckType::Bar, e.chainI, e.success);
        EXPECT_EQ(dial->Source->clip(), dial->SuccessClip);
        EXPECT_FLOAT_EQ(dial->Source->pitch(), e.pitch) << e.chainI;
        EXPECT_TRUE(dial->Source->isPlaying());
        EXPECT_EQ(dial->ParticleSystem->particleCount(), Machines::BarCheck::SUCCESS_PARTICLES);
    }
    EventEmitter::EmitCheckEffect(CheckType::Switch, 1, false);
    EXPECT_EQ(dial->Source->clip(), dial->SuccessClip) << "another kind of check";

    // A miss after the third tap reports index 3: the fail sound at pitch 1, and the bar wobbles out.
    EventEmitter::EmitCheckEffect(CheckType::Bar, 3, false);
    EXPECT_EQ(dial->Source->clip(), dial->FailClip);
    EXPECT_FLOAT_EQ(dial->Source->pitch(), 1);
    float early = 0, late = 0;
    for (int step = 1; step <= 50; ++step) {
        Frames(1);
        const float x = std::abs(dial->Bar->transform().localPosition().x);
        if (step <= 5) early = std::max(early, x);
        // The last step is left out of the late window, because the shake ends about there. In the
        // window the bar must still move a little, which shows a fading wobble and not one cut off
        // early.
        if (step >= 40 && step < 50) late = std::max(late, x);
        EXPECT_EQ(dial->Bar->transform().localPosition().y, 0);
    }
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, 0.01f);
    EXPECT_GT(late, 0);
    Frames(1);
    // Exactly zero, so repeated failures cannot push the bar away from its place bit by bit.
    EXPECT_EQ(dial->Bar->transform().localPosition(), Vector3::Zero());
}

// Every machine has its dial: working one shows its own check, and no other dial stirs.
TEST_F(BarCheckTest, AMachinesDialAnswersOnlyThatMachinesChecks) {
    GameObject* idle = GameObject::Create("Idle Machine", nullptr, false);
    auto* idleMachine = idle->AddComponent<Machine>();
    idleMachine->MachineState = idle->AddComponent<Machines::SpMachineState>();
    idle->SetActive(true);
    GameObject* otherScene = GameObject::Create("Other Dial", nullptr, false);
    GameObject* otherHolder = GameObject::Create("Other Holder", nullptr, false);
    auto* other = otherHolder->AddComponent<Machines::BarCheck>();
    // Only the parts a wrongly answered check would touch first are set, enough to show whether
    // this dial opened or sounded.
    other->Scene = otherScene;
    other->Source = otherHolder->AddComponent<Engine::AudioSource>();
    other->FailClip = dial->FailClip;
    other->Machine = idleMachine;
    otherHolder->SetActive(true);

    Machine* worked = MakeCheckedMachine();
    // Assigned while the dial is already active, so the dial has to compare machines when an event
    // arrives, not when it wakes.
    dial->Machine = worked;
    // Emitted by the test, so no machine stands behind it. A dial without a machine answers such
    // an event, as the tests above rely on; a dial bound to one must not.
    EventEmitter::EmitCheckToggle(CheckType::Bar, true);
    EXPECT_FALSE(dial->Scene->activeSelf() || other->Scene->activeSelf()) << "a check of no machine";

    trait->Press();
    RunUntil([&] { return worked->IsChecking(); }, 10);
    EXPECT_TRUE(dial->Scene->activeSelf());
    EXPECT_FALSE(other->Scene->activeSelf());
    // Untapped, the bar runs out: the fail sound comes from the worked machine's dial alone.
    RunUntil([&] { return dial->Source->isPlaying(); }, 2000);
    EXPECT_EQ(dial->Source->clip(), dial->FailClip);
    EXPECT_FALSE(other->Source->isPlaying());
    // The check events do not name their machine, so the dials learn it from here during delivery.
    // Code that asks later gets null.
    EXPECT_EQ(Machine::CheckRaiser(), nullptr) << "only while a check event is delivered";
}

TEST_F(BarCheckTest, ADialInsideItsOwnSceneIsRefused) {
    // Announced before the activation below, since that is what makes the dial look at its scene
    // and log the error. A dial inside its own scene would be switched off together with it.
    ExpectLogError("put it on an object outside the dial");
    GameObject* scene = GameObject::Create("Dial", nullptr, false);
    auto* inside = scene->AddComponent<Machines::BarCheck>();
    inside->Scene = scene;
    scene->SetActive(true);
}

}  // namespace
