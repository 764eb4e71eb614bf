/*
 * Runs a machine's work as a small state machine that InteractTick advances: a NONE tick opens a
 * skill check or sets a step, APPLY_PROGRESS_D adds the step, and DELAY spaces the steps out.
 * StartInteract first copies the shared progress into _progress, which the ticks grow and write
 * back. A check is a coroutine that holds the work in CHECK_WAIT and leaves its own step behind;
 * pointer, target and tap pass through GameState. FinishProcess pays out the oil. The display
 * reads the shared state alone, so it also works on a peer that does no work.
 */
#include "game/world/Machines/Machine.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/Attributes/MachineStats.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Helper.h"
#include "game/core/Common/MyMath.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Core/VarController.h"
#include "game/progression/Cards/CardsModifiers.h"
#include "game/world/Interactable/WorldTrace.h"
#include "game/world/Machines/IMachineState.h"

namespace Machines {

namespace {

using Core::EventEmitter;
using Types::CheckType;

// Refusals are traced with their reason, so a script can tell a used machine from a full one.
void TraceStart(const Engine::Component& machine, const char* refusal) {
    // Leaves before the fields are built, so a start costs next to nothing while tracing is off.
    if (!Interactable::Tracing()) return;
    std::vector<Engine::TraceField> fields{Engine::Field("object", machine.name()),
                                           Engine::Field("accepted", refusal == nullptr)};
    if (refusal) fields.push_back(Engine::Field("reason", refusal));
    Interactable::Trace("interact_start", std::move(fields));
}

}  // namespace

int Machine::GetMachineOil() const {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return Attributes::MachineStats::MACHINE_OIL;
    return CardsEnabled ? Cards::CardsModifiers::GetMachineOil(game->StackCards)
                        : Attributes::MachineStats::GetMachineOil(game->RoomIndex);
}

// Worked out anew at each call, so a change to StackCards during the work moves the finish value
// from the next tick on.
float Machine::GetFinishProgress() const {
    const Core::GameState* game = Core::GameState::Current();
    if (!CardsEnabled || !game) return 1;
    return 1 + Cards::CardsModifiers::GetMachineComplexityModifier(game->StackCards);
}

float Machine::GetCharacterTech() const {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return 0;
    float tech = static_cast<float>(Common::Helper::GET_TECH()[game->Character] + game->TechMod +
                                    Cards::CardsModifiers::GetCardsCount(game->StackCards, Types::Cards::TechPlus));
    // The top of the range shrinks while the bottom stays: a skill of 5 becomes 3.5, a skill of 1
    // remains 1.
    if (Core::VarController::IsVar(Common::Helper::NEW_BALANCE_VAR)) tech = Common::MyMath::Remap(tech, 1, 5, 1, 3.5f);
    return tech;
}

void Machine::OnEnable() { EventEmitter::OnCheckTap.Add(this, &Machine::HandleCheckTap); }

void Machine::OnDisable() { EventEmitter::OnCheckTap.Remove(this, &Machine::HandleCheckTap); }

void Machine::HandleCheckTap() {
    // Each enabled machine hears the same tap, but CheckClicked is shared through GameState, so
    // only the machine whose check runs may set it.
    if (!_checkRunning) return;
    if (Core::GameState* game = Core::GameState::Current()) game->CheckClicked = true;
}

void Machine::Start() {
    if (!MachineState) {
        Engine::Log::Error("Machine on '" + name() + "': no MachineState; it refuses every start until one is set");
    }
    // Its own copy, so that each machine shows its own fill.
    if (OilRenderer) OilMaterial = OilRenderer->material();
}

// Keeps the shared in-use delay. A work tick since the last call sets it back to OCCUPIED_DELAY
// less this step; otherwise it counts down. With steps of 0.02 a worked machine holds 0.48. The
// value may run below zero, which readers treat like zero, since they test for above zero.
void Machine::RunnerUpdate(float deltaTime) {
    if (!MachineState) return;
    const float delay = MachineState->GetOccupiedDelay();
    MachineState->SetOccupiedDelay(_hasInteractTick ? OCCUPIED_DELAY - deltaTime : delay - deltaTime);
    _hasInteractTick = false;
}

Interactable::InteractParams Machine::StartInteract() {
    // The first reason that applies wins. The state test must stay first, because the later tests
    // read through MachineState.
    const char* refusal = nullptr;
    if (!MachineState || !Core::GameState::Current()) {
        refusal = "no state";
    } else if (MachineState->GetIsFinished()) {
        refusal = "finished";
    } else if (MachineState->GetOccupiedDelay() > 0) {
        refusal = "in use";
    } else if (MachineState->GetProgress() >= GetFinishProgress()) {
        refusal = "full";
    }
    TraceStart(*this, refusal);
    if (refusal) return {};
    // The check of the work before may still run (a cancel or being seen lets it go on): its taps
    // would be read by the next check too, so it ends here, ungraded.
    if (_checkRunning) StopCheck();
    // The shared value replaces the local one, so the work goes on from what another peer may have
    // added since.
    _progress = MachineState->GetProgress();
    Core::IAnalytics::Current().LogEvent("machine_start");
#ifdef HALVANE_DEV_BUILD
    Common::Timestamp::MarkStart("machine");
#endif
    return {true, Types::State::Machine, true};
}

void Machine::InteractTick(float deltaTime) {
    // Set before the early return, so ticks that arrive after the finish still keep the machine in
    // use.
    _hasInteractTick = true;
    if (_isProcessFinished || !MachineState) return;
    // Counts down in work ticks only; time away from the machine does not bring the next check
    // closer.
    if (_checkDelay > 0) _checkDelay -= deltaTime;
    // Tested ahead of the state switch, so a step that reaches the finish value is noticed on the
    // tick after it, without waiting for DELAY to end.
    if (_progress >= GetFinishProgress()) {
        MachineState->SetIsFinished(true);
        Core::IAnalytics::Current().LogEvent("machine_finish");
#ifdef HALVANE_DEV_BUILD
        Engine::Log::Info(Engine::Format("TIMER MACHINE {0:F2}", Common::Timestamp::MarkEnd("machine")));
#endif
        _isProcessFinished = true;
        Interactable::Trace("interact_finish", {Engine::Field("object", name()), Engine::Field("progress", _progress)});
        return;
    }
    switch (_state) {
        // No progress is added while the check runs; ReactionCheck itself moves the state on when
        // it ends.
        case State::CHECK_WAIT:
            break;
        case State::DELAY:
            _delay -= deltaTime;
            // The switch has already been entered, so the NONE work starts on the following tick.
            if (_delay <= 0) SetState(State::NONE);
            break;
        case State::APPLY_PROGRESS_D:
            // Frozen time (the snapshot ability) adds nothing, even on a tick that comes through.
            _progress += _progressD * SpeedMod * Engine::Time::timeScale();
            MachineState->SetProgress(_progress);
            _delay = MACHINE_TICK;
            SetState(State::DELAY);
            break;
        case State::NONE:
            if (CheckCheck()) {
                if (ExtendedLogs) {
                    Core::IAnalytics::Current().LogEventOnce("machine_check");
                }
                // The routine sets CHECK_WAIT and later _progressD by itself, so this branch sets
                // neither. The check counts toward ChecksCount from here, even if StopCheck ends
                // it early.
                _check = StartRoutine(ReactionCheck());
                ++_checksCount;
                _checkDelay = CHECK_DELAY;
            } else {
                // A skill of 3 gives a step of 3 * 0.005 = 0.015, before SpeedMod and the time
                // scale.
                _progressD = GetCharacterTech() * PROGRESS_D;
                SetState(State::APPLY_PROGRESS_D);
            }
            break;
    }
}

// Drops what is left of the delay or an unapplied step. Progress already written to the shared
// state stays, and _checkRunning is left alone so that the next start can find the old check.
void Machine::FinishInteract() {
    if (!_isProcessFinished) {
        Interactable::Trace("interact_cancel", {Engine::Field("object", name()), Engine::Field("progress", _progress),
                                                Engine::Field("checking", _checkRunning)});
    }
    SetState(State::NONE);
}

void Machine::SetState(State state) {
    // Setting the current state again does nothing, so the trace holds real changes only.
    if (state == _state) return;
    if (Interactable::Tracing()) {
        Interactable::Trace("machine_state",
                            {Engine::Field("object", name()), Engine::Field("from", Engine::ToString(_state)),
                             Engine::Field("to", Engine::ToString(state))});
    }
    _state = state;
}

// Does the clean-up that the end of ReactionCheck would have done, because a stopped routine never
// gets there: the dial is hidden, the grade reset and a pending tap cleared. It gives no step, no
// oil bonus and no grade counter.
void Machine::StopCheck() {
    StopRoutine(_check);
    _check = {};
    _checkRunning = false;
    if (Core::GameState* game = Core::GameState::Current()) game->CheckClicked = false;
    RaiseCheckToggle(false);
    EventEmitter::EmitCheckGradeReset();
    Interactable::Trace("check_stopped", {Engine::Field("object", name())});
    SetState(State::NONE);
}

// Listeners can ask CheckRaiser() only while the emit is running, so the raiser is set just around
// it. Bar toggles must go through here, or a dial bound to a machine could not tell whose check it
// is.
void Machine::RaiseCheckToggle(bool isEnabled) {
    // Restored, not cleared: a listener may set off another machine's raise inside this one.
    const Machine* outer = std::exchange(s_checkRaiser, this);
    EventEmitter::EmitCheckToggle(CheckType::Bar, isEnabled);
    s_checkRaiser = outer;
}

void Machine::RaiseCheckEffect(int chainI, bool success) {
    const Machine* outer = std::exchange(s_checkRaiser, this);
    EventEmitter::EmitCheckEffect(CheckType::Bar, chainI, success);
    s_checkRaiser = outer;
}

// Decides whether this NONE tick opens a check. Manual limits ignore ChecksCount, the margins and
// the chance; the pause after the previous check holds for both kinds.
bool Machine::CheckCheck() {
    if (_checkDelay > 0) return false;
    if (ManualChecksEnabled) {
        // One passed flag per limit, false until its check has fired.
        if (_manualChecksPassed.size() < ManualChecksLimits.size()) {
            _manualChecksPassed.resize(ManualChecksLimits.size());
        }
        // Returns at the first limit that is due. If the progress of 0.4 has passed both 0.3 and
        // 0.35, the first fires now and the second at a later call, after _checkDelay has run out.
        for (size_t i = 0; i < ManualChecksLimits.size(); ++i) {
            if (_progress > ManualChecksLimits[i] && !_manualChecksPassed[i]) {
                _manualChecksPassed[i] = true;
                return true;
            }
        }
        return false;
    }
    // With a finish value of 1, random checks open between 0.1 and 0.9 only.
    if (_progress > GetFinishProgress() - CHECK_MARGIN || _progress < CHECK_MARGIN || _checksCount >= ChecksCount) {
        return false;
    }
    return static_cast<float>(_random.NextDouble()) < CHECK_CHANCE;
}

// Plays one check: the bar trembles, then the pointer sweeps up to three times, turning back at
// each hit. A close hit earns 1 point, a wider one 0.5, and the whole part of the sum is the
// grade: 1 + 0.5 + 0.5 gives 2, a B, while a single wide hit stays at F. A miss clears the points;
// a pointer that runs out untapped keeps them.
Engine::Routine Machine::ReactionCheck() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) co_return;
    int chainedChecks = CHAIN_CHECKS_COUNT;
    float checkGradeF = 0;
    _checkRunning = true;
    SetState(State::CHECK_WAIT);

    const int speedCards = Cards::CardsModifiers::GetCardsCount(game->StackCards, Types::Cards::CheckSpeed);
    float speed = ReactionCheckSpeed + REACTION_CHECK_ROOM_D * static_cast<float>(speedCards);
    // Adds up to half again at random. Two CheckSpeed cards on the default speed make 0.008, so
    // the first sweep moves by 0.008 to 0.012 each time.
    speed = speed + speed * static_cast<float>(_random.NextDouble()) * 0.5f;
    const float bonus = GetCharacterTech() * PROGRESS_D;
    // Lies between 0.3 and 0.7, so the hit zone of 0.1 to each side fits inside the bar.
    game->BarCheckHit = 0.3f + 0.4f * static_cast<float>(_random.NextDouble());
    if (Interactable::Tracing()) {
        Interactable::Trace("check_start", {Engine::Field("object", name()), Engine::Field("target", game->BarCheckHit),
                                            Engine::Field("speed", speed)});
    }
    EventEmitter::EmitCheckGradeReset();
    // Comes after BarCheckHit is set, because the dial places its target marker when it hears the
    // toggle.
    RaiseCheckToggle(true);

    // The bar trembles at its start before the pointer sets off.
    const int shakeFrames = _random.Range(20, 30);
    for (int frame = 0; frame < shakeFrames; ++frame) {
        game->BarCheckProgres = 0.01f * static_cast<float>(_random.NextDouble());
        co_await Engine::EndOfFrame{};
    }
    // Forgets taps made during the trembling, which would otherwise be graded at the very start of
    // the bar.
    game->CheckClicked = false;
    game->BarCheckProgres = 0;
    float i = 0;
    int sign = 1;
    co_await Engine::WaitUntil([game] { return !game->CheckPaused; });

    // The count drops before the body runs, so the first sweep sees 2 and CHAIN_CHECKS_COUNT -
    // chainedChecks numbers it 1.
    while (chainedChecks-- > 0) {
        while (sign > 0 ? i < 1 : i >= 0) {
            // Read once per pointer move. The flag stays set after the break, since the test below
            // the sweep uses it to tell a tap from a run-out.
            if (game->CheckClicked) {
                const float d = std::abs(i - game->BarCheckHit);
                bool success = true;
                // With the target at 0.5, a tap at 0.46 is 0.04 off and earns 1, one at 0.42 earns
                // 0.5, and one at 0.38 misses.
                if (d <= REACTION_SUPER_HIT_W_HALF) {
                    checkGradeF += 1;
                } else if (d <= REACTION_HIT_W_HALF) {
                    checkGradeF += 0.5f;
                } else {
                    success = false;
                    chainedChecks = 0;
                    checkGradeF = 0;
                    EventEmitter::EmitWarning(transform().position());
                }
                RaiseCheckEffect(CHAIN_CHECKS_COUNT - chainedChecks, success);
                // Three hits of at most 1 point keep this within 0 to 3, the indexes of the grade
                // tables. It is the grade so far; the step and oil bonus are settled after the
                // chain.
                const auto grade = static_cast<size_t>(checkGradeF);
                if (Interactable::Tracing()) {
                    Interactable::Trace("check_tap",
                                        {Engine::Field("object", name()), Engine::Field("pointer", i),
                                         Engine::Field("target", game->BarCheckHit), Engine::Field("offset", d),
                                         Engine::Field("success", success), Engine::Field("grade", GradeName[grade])});
                }
                EventEmitter::EmitCheckGrade(static_cast<int>(grade), CheckOilBonus[grade], CheckProgressBonus[grade]);
                if (ExtendedLogs) {
                    Core::IAnalytics::Current().LogStringEvent("check_grade", "value", GradeName[grade]);
                }
                break;
            }
            i += speed * static_cast<float>(sign);
            game->BarCheckProgres = i;
            co_await Engine::WaitForSeconds(CHECK_STEP);
        }
        if (!game->CheckClicked) {
            // The pointer left the bar untouched: the chain ends with what the earlier taps earned.
            RaiseCheckEffect(CHAIN_CHECKS_COUNT - chainedChecks, false);
            EventEmitter::EmitWarning(transform().position());
            Interactable::Trace("check_run_out", {Engine::Field("object", name()),
                                                  Engine::Field("check", CHAIN_CHECKS_COUNT - chainedChecks)});
            break;
        }
        if (chainedChecks != 0) {
            // The next target lies ahead of the reversed pointer, at least 0.1 from it.
            const float r = static_cast<float>(_random.NextDouble());
            // Uses the old sign, so it must precede the reversal. Going up and tapped at 0.5, the
            // next target falls in 0.1 to 0.4; going down and tapped at 0.3, in 0.4 to 0.9. That
            // also leaves 0.1 to the end of the bar.
            const float target = sign > 0 ? 0.1f + (i - 0.2f) * r : (i + 0.1f) + (1 - i - 0.2f) * r;
            sign = -sign;
            speed *= 1.25f;
            // Without this the next sweep would read the same tap again at once.
            game->CheckClicked = false;
            game->BarCheckHit = target;
            if (Interactable::Tracing()) {
                Interactable::Trace("check_next", {Engine::Field("object", name()), Engine::Field("target", target),
                                                   Engine::Field("speed", speed)});
            }
            RaiseCheckToggle(true);
        }
    }
    // Nothing has been credited yet, so a StopCheck during this pause still drops the grade.
    co_await Engine::WaitForSeconds(CHECK_END_WAIT);

    const auto grade = static_cast<size_t>(checkGradeF);
    // At a skill of 3 the plain step is 0.015; an A makes it 0.015 * 11 = 0.165.
    _progressD = bonus * (1 + static_cast<float>(CheckProgressBonus[grade]) / 100);
    _checksOilBonus += CheckOilBonus[grade] * GetMachineOil();
    RaiseCheckToggle(false);
    if (grade == 0) Core::CountersController::Inc(Types::Counter::FGrade);
    if (grade == 3) Core::CountersController::Inc(Types::Counter::AGrade);
    EventEmitter::EmitCheckGradeReset();
    _checkRunning = false;
    Interactable::Trace("check_end", {Engine::Field("object", name()), Engine::Field("grade", GradeName[grade])});
    // If the work was cancelled meanwhile, the step waits in this state and the first tick of the
    // next work applies it.
    SetState(State::APPLY_PROGRESS_D);
}

// Keeps no record of having paid, so the caller must call it once per finish.
void Machine::FinishProcess() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // Whole oil, the check bonuses rounded up.
    const int oil = GetMachineOil() + (_checksOilBonus + 99) / 100;
    game->GainOil(oil);
    game->FinishedMachines += 1;
    Interactable::Trace("yield", {Engine::Field("object", name()), Engine::Field("oil", oil),
                                  Engine::Field("unbanked", game->UnsafeOil)});
    EventEmitter::EmitMachineFinish();
    // The amount is captured by value because the event is raised after this method has returned.
    StartRoutine(Common::Coroutines::WithDelay(
        [oil] {
            Interactable::Trace("pickup", {Engine::Field("kind", "Oil"), Engine::Field("amount", oil)});
            EventEmitter::EmitPickup(Types::Pickup::Oil, oil);
        },
        PICKUP_DELAY));
    StartRoutine(Common::Coroutines::WithDelay([] { Core::CountersController::Inc(Types::Counter::CompletedMachines); },
                                               COUNTER_DELAY));
}

void Machine::FixedUpdate() { UpdateDisplay(); }

void Machine::UpdateDisplay() {
    if (!MachineState) return;
    const bool inUse = MachineState->GetOccupiedDelay() > 0;
    if (inUse) {
        // Closes 30 percent of the gap per step: toward 0.5 from 0 it shows 0.15, then 0.255. Once
        // the machine is idle the fill stays where it was.
        _viewProgress += (MachineState->GetProgress() - _viewProgress) * FILL_EASE;
        if (OilMaterial) OilMaterial->SetFloat("_Fill", _viewProgress);
        // Started again whenever the clip has ended, each time at a slightly different pitch from
        // 0.9 to 1.
        if (Source && !Source->isPlaying()) {
            Source->SetPitch(0.9f + 0.1f * static_cast<float>(_random.NextDouble()));
            Source->Play();
        }
        if (Handle) {
            Engine::Transform& handle = Handle->transform();
            handle.SetLocalRotation(handle.localRotation() * Engine::Quaternion::Euler(0, 1, 0));
        }
    } else if (Source && Source->isPlaying()) {
        Source->Stop();
    }
    // Switches the object only when its state differs, not on every fixed step.
    if (Steam && Steam->activeSelf() != inUse) Steam->SetActive(inUse);
}

}  // namespace Machines
