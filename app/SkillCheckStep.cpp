// The skill_check step: a machine's check played as a player plays it, by watching the dial's pointer
// and target and tapping the overlay when the pointer is where the asked grade is earned.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CharacterSteps.h"
#include "app/GameSteps.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "game/characters/Traits/InteractBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/online/Multiplayer/MpMachineState.h"
#include "game/world/Machines/IMachineState.h"
#include "game/world/Machines/Machine.h"

namespace App {
namespace {

using Machines::Machine;

// Where on its way to the target a tap goes, by the distance between pointer and target. The
// windows sit well inside the machine's grading bands (0.05 and 0.1) and are wider than the fastest
// pointer step (about 0.014 after two speed-ups), so a pointer watched every frame always shows
// inside one.
struct TapWindow {
    float nearest;
    float farthest;
};
constexpr TapWindow SUPER_HIT{0.0f, 0.03f};
constexpr TapWindow HIT{0.06f, 0.09f};
// A tap this far off is a miss: the target is never nearer than 0.3 to where the pointer starts.
constexpr TapWindow MISS{0.15f, 1.0f};
// Shaking before it sets off, the pointer stays below this.
constexpr float SHAKE_TOP = 0.01f;
// A check is over in well under this (three sweeps, the pause after them); a longer one is stuck.
constexpr double CHECK_LONGEST = 60.0;
constexpr double DEFAULT_WITHIN = 30.0;
constexpr double DEFAULT_WORK_WITHIN = 120.0;
// Seconds a finished machine's shared flag may take to reach the peer that worked it.
constexpr double FINISH_ARRIVES = 10.0;

struct Plan {
    const char* asked;   // as the file names it
    const char* earned;  // the grade the machine gives for it
    std::vector<TapWindow> taps;
};

// A: three super hits (3). B: two and a hit (2.5). C: three hits (1.5). F: a tap off the zone.
// miss: no tap at all; the pointer runs off the bar and the check ends at F.
const Plan PLANS[] = {
    {"A", "A", {SUPER_HIT, SUPER_HIT, SUPER_HIT}},
    {"B", "B", {SUPER_HIT, SUPER_HIT, HIT}},
    {"C", "C", {HIT, HIT, HIT}},
    {"F", "F", {MISS}},
    {"miss", "F", {}},
};

const Plan* FindPlan(const std::string& name) {
    for (const Plan& plan : PLANS) {
        if (name == plan.asked) return &plan;
    }
    return nullptr;
}

// One check played: it waits for the next check to open, then taps along the plan until the
// machine closes the check.
class CheckPlay : public std::enable_shared_from_this<CheckPlay> {
public:
    CheckPlay(const Plan& plan, double within) : _plan(plan), _waitEnd(Engine::Time::unscaledTimeAsDouble() + within) {}
    ~CheckPlay() { Unsubscribe(); }
    CheckPlay(const CheckPlay&) = delete;
    CheckPlay& operator=(const CheckPlay&) = delete;

    void Subscribe() {
        const Engine::ListenerId id = Id();
        std::weak_ptr<CheckPlay> self = weak_from_this();
        Core::EventEmitter::OnCheckToggle.Add(id, [self](Types::CheckType type, bool enabled) {
            if (auto play = self.lock()) play->OnToggle(type, enabled);
        });
        Core::EventEmitter::OnCheckGrade.Add(id, [self](int grade, int, int) {
            if (auto play = self.lock()) play->OnGrade(grade);
        });
        _subscribed = true;
    }

    StepStatus Tick() {
        if (_ended) return Finish();
        Core::GameState* game = Core::GameState::Current();
        if (!game) return Fail("there is no GameState");
        const double now = Engine::Time::unscaledTimeAsDouble();
        if (!_machine) {
            const bool working = game->state == Types::State::Machine;
            if (_working && !working) {
                return Fail(std::string("the work ended (state ") + std::string(Engine::ToString(game->state)) +
                            ") before a check began");
            }
            _working = working;
            if (now > _waitEnd) {
                return Fail(std::string("no check began in time (state ") + std::string(Engine::ToString(game->state)) +
                            ")");
            }
            return StepStatus::Running();
        }
        if (now > _checkStart + CHECK_LONGEST) return Fail("the check did not end");
        if (_pending || _taps >= _plan.taps.size()) return StepStatus::Running();
        const float pointer = game->BarCheckProgres;
        // Taps in the shake are thrown away when the pointer sets off: the first waits for its way.
        if (_taps == 0 && !_underWay) {
            if (pointer < SHAKE_TOP) return StepStatus::Running();
            _underWay = true;
        }
        const float distance = std::abs(pointer - game->BarCheckHit);
        const TapWindow window = _plan.taps[_taps];
        if (distance < window.nearest || distance > window.farthest) return StepStatus::Running();
        StepStatus tapped = TapVisible("SkillCheck");
        if (tapped.kind == StepStatus::Kind::Failed) return Fail(tapped.error);
        for (const auto& [key, value] : tapped.details) {
            if (key == "hit") return Fail("the tap on SkillCheck landed on " + value);
        }
        _pending = true;
        ++_taps;
        _offsets += (_offsets.empty() ? "" : ",") + Engine::Format("{0:F3}", distance);
        return StepStatus::Running();
    }

private:
    Engine::ListenerId Id() const { return Engine::ListenerId::Keyed(this, 0); }

    void Unsubscribe() {
        if (!_subscribed) return;
        _subscribed = false;
        Core::EventEmitter::OnCheckToggle.Remove(Id());
        Core::EventEmitter::OnCheckGrade.Remove(Id());
    }

    void OnToggle(Types::CheckType type, bool enabled) {
        if (type != Types::CheckType::Bar) return;
        const Machine* raiser = Machine::CheckRaiser();
        if (!_machine) {
            // A check opens; the later opens of the same check are its chained taps.
            if (!enabled || !raiser) return;
            _machine = raiser;
            _checkStart = Engine::Time::unscaledTimeAsDouble();
            return;
        }
        if (raiser != _machine) return;
        if (enabled) {
            // The next tap of the chain: the target has moved and the last tap has been read.
            _pending = false;
        } else {
            _ended = true;
        }
    }

    void OnGrade(int grade) {
        if (_machine) _grade = grade;
    }

    StepStatus Finish() {
        Unsubscribe();
        const std::string earned = _grade >= 0 && static_cast<size_t>(_grade) < Machine::GradeName.size()
                                       ? Machine::GradeName[static_cast<size_t>(_grade)]
                                       : "F";
        if (earned != _plan.earned) {
            return Fail("earned " + earned + ", not " + _plan.earned + " (taps at " +
                        (_offsets.empty() ? std::string("none") : _offsets) + " from the target)");
        }
        std::vector<std::pair<std::string, std::string>> details = {{"grade", earned}, {"taps", std::to_string(_taps)}};
        if (!_offsets.empty()) details.emplace_back("offsets", _offsets);
        return StepStatus::Done(std::move(details));
    }

    StepStatus Fail(const std::string& why) {
        Unsubscribe();
        return StepStatus::Failed(std::string("skill_check ") + _plan.asked + ": " + why);
    }

    const Plan& _plan;
    double _waitEnd;
    double _checkStart = 0;
    const Machine* _machine = nullptr;  // only compared, never followed: the check's raiser
    bool _subscribed = false;
    bool _underWay = false;
    bool _pending = false;  // tapped; the machine has not yet moved on to the next target
    bool _ended = false;
    size_t _taps = 0;
    int _grade = -1;  // the last grade raised; none means the pointer ran out before any tap
    std::string _offsets;
    bool _working = false;  // the machine overlay was up while waiting
};

// A machine worked to its end: every check that opens on the way is played with one plan. A machine
// gives a varying number of checks, so a player does not count them: it plays each as it comes.
class WorkPlay {
public:
    WorkPlay(const Plan& plan, double within, float wary)
        : _plan(plan), _end(Engine::Time::unscaledTimeAsDouble() + within), _wary(wary) {}

    StepStatus Tick() {
        Core::GameState* game = Core::GameState::Current();
        if (!game) return StepStatus::Failed("work: there is no GameState");
        const bool working = game->state == Types::State::Machine;
        if (!_machine.IsAlive()) {
            if (Machine* held = HeldMachine()) _machine = held;
        }
        if (_machine.IsAlive() && _machine->MachineState.IsAlive() && _machine->MachineState->GetIsFinished() &&
            !working) {
            std::vector<std::pair<std::string, std::string>> details = {{"machine", _machine->name()},
                                                                        {"checks", std::to_string(_checks)}};
            // Online, the machine as every peer names it.
            if (auto* shared = dynamic_cast<Multiplayer::MpMachineStateBehavior*>(_machine->MachineState.Get());
                shared && shared->State) {
                details.emplace_back("id", std::to_string(shared->State->Id()));
            }
            return StepStatus::Done(std::move(details));
        }
        const double now = Engine::Time::unscaledTimeAsDouble();
        if (!working) {
            // Online the finished flag is the machine's authority's to write: it comes a moment later.
            // Work broken off (being seen) has nothing to wait for.
            if (_leftAt < 0) _leftAt = now;
            if (_machine.IsAlive() && _machine->IsProcessFinished() && now - _leftAt <= FINISH_ARRIVES) {
                return StepStatus::Running();
            }
            if (_brokeOff) return StepStatus::Failed("work: left the machine as an altered character came near");
            return StepStatus::Failed(std::string("work: the work ended (state ") +
                                      std::string(Engine::ToString(game->state)) + ") with the machine unfinished");
        }
        _leftAt = -1;
        if (now > _end) return StepStatus::Failed("work: the machine is not finished in time");
        // A wary worker leaves the machine by the overlay's Exit when an altered character comes into
        // view that near in the dark; in the middle of a check there is no Exit, and the check is
        // played out.
        if (_wary > 0 && !_brokeOff && AlteredInTheDark(_wary)) {
            _brokeOff = TapVisible("Exit").kind == StepStatus::Kind::Done;
            if (_brokeOff) return StepStatus::Running();
        }
        if (!_check) {
            _check = std::make_shared<CheckPlay>(_plan, CHECK_LONGEST * 100);
            _check->Subscribe();
        }
        const StepStatus played = _check->Tick();
        if (played.kind == StepStatus::Kind::Failed) return StepStatus::Failed("work: " + played.error);
        if (played.kind == StepStatus::Kind::Done) {
            ++_checks;
            _check.reset();
        }
        return StepStatus::Running();
    }

private:
    static Machine* HeldMachine() {
        Engine::GameObject* character = Registries::ControlledCharacterRegistry::First();
        auto* interact = character ? character->GetComponent<Traits::InteractBehavior>() : nullptr;
        return interact ? dynamic_cast<Machine*>(interact->Held()) : nullptr;
    }

    const Plan& _plan;
    double _end;
    Engine::Ref<Machine> _machine;
    std::shared_ptr<CheckPlay> _check;
    int _checks = 0;
    double _leftAt = -1;  // when the machine's overlay went, while its finish is awaited
    float _wary;          // metres within which an altered character in view makes the worker leave
    bool _brokeOff = false;
};

}  // namespace

void RegisterSkillCheckStep(Scenario& scenario) {
    scenario.Register("work", [](StepFields& step) -> StepStart {
        const std::string name = step.Text("work");
        const Plan* plan = FindPlan(name);
        if (!name.empty() && !plan) step.Fault("'work' '" + name + "' is not a grade (one of A, B, C, F, miss)");
        const double within = step.Has("within") ? step.Number("within", 0, MAX_SECONDS) : DEFAULT_WORK_WITHIN;
        const auto wary = static_cast<float>(step.Has("wary") ? step.Number("wary", 0, MAX_WARY) : 0.0);
        return [plan, within, wary] {
            auto work = std::make_shared<WorkPlay>(*plan, within, wary);
            return StepRun([work] { return work->Tick(); });
        };
    });
    scenario.Register("skill_check", [](StepFields& step) -> StepStart {
        const std::string name = step.Text("skill_check");
        const Plan* plan = FindPlan(name);
        if (!name.empty() && !plan) {
            step.Fault("'skill_check' '" + name + "' is not a grade (one of A, B, C, F, miss)");
        }
        const double within = step.Has("within") ? step.Number("within", 0, MAX_SECONDS) : DEFAULT_WITHIN;
        return [plan, within] {
            auto play = std::make_shared<CheckPlay>(*plan, within);
            play->Subscribe();
            return StepRun([play] { return play->Tick(); });
        };
    });
}

}  // namespace App
