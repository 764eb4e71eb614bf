// A machine that yields oil when the player's character works it.
//
// Work comes as simulation ticks from the character's interact trait (InteractTick). The machine
// adds a progress step about every MACHINE_TICK seconds (the character's skill times PROGRESS_D),
// and now and then opens a skill check instead: a bar on which up to CHAIN_CHECKS_COUNT taps are
// graded F, C, B or A (ReactionCheck, shown by BarCheck and the machine overlay, which talk to it
// through GameState and the bus). The grade enlarges the step after the check and adds a share of
// the machine's oil to its yield. At the finish value the machine counts as finished, and
// FinishProcess adds its oil to the run's unbanked oil and raises OnMachineFinish.
//
// The progress, the finished flag and the in-use delay live in the shared IMachineState; the tick
// state, the running check and the yield belong to this component, so work that stops (a cancel,
// being seen) resumes where it stopped. While anyone works it (in-use delay above zero) every peer
// shows the fill ("_Fill" on its own copy of OilRenderer's material), the working sound, the
// turning handle and the steam. The check routine and the delayed yield events run on this
// component and end with it. One check runs at a time: a start while the check of an earlier work
// still runs stops that check, so no two checks read the same taps. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/world/Interactable/IInteractable.h"

namespace Engine {
class AudioSource;
class GameObject;
class Material;
class Renderer;
}  // namespace Engine

namespace Machines {

class IMachineState;

class Machine : public Interactable::IInteractable {
public:
    ENGINE_NAMED_NESTED_ENUM(State, NONE, CHECK_WAIT, APPLY_PROGRESS_D, DELAY);

    static constexpr float CHECK_DELAY = 1;      // seconds of work between the start of two checks
    static constexpr float MACHINE_TICK = 0.5f;  // seconds after each applied step
    static constexpr int CHAIN_CHECKS_COUNT = 3;
    static constexpr float PROGRESS_D = 0.005f;  // step per point of skill
    static constexpr float REACTION_CHECK_D = 0.006f;
    static constexpr float REACTION_CHECK_ROOM_D = 0.001f;  // pointer step added per CheckSpeed card
    static constexpr float REACTION_SUPER_HIT_W_HALF = 0.05f;
    static constexpr float REACTION_HIT_W_HALF = 0.1f;
    // Random checks: none this close to the start or the finish; one per NONE tick with this chance.
    static constexpr float CHECK_MARGIN = 0.1f;
    static constexpr float CHECK_CHANCE = 0.15f;
    // Seconds the pointer waits between its moves, and the pause after the last tap.
    static constexpr float CHECK_STEP = 0.02f;
    static constexpr float CHECK_END_WAIT = 1;
    // Seconds the machine keeps counting as worked after the last tick of work.
    static constexpr float OCCUPIED_DELAY = 0.5f;
    // Seconds after the finish to the oil pickup event and to the completed-machines counter.
    static constexpr float PICKUP_DELAY = 0.5f;
    static constexpr float COUNTER_DELAY = 1.5f;
    // Share of the way to the shared progress the fill moves on each fixed step.
    static constexpr float FILL_EASE = 0.3f;

    // By grade 0 to 3: its name, the percent it adds to the step after the check, and the percent of
    // the machine's oil it adds to the yield.
    static constexpr std::array<const char*, 4> GradeName{"F", "C", "B", "A"};
    static constexpr std::array<int, 4> CheckProgressBonus{0, 200, 500, 1000};
    static constexpr std::array<int, 4> CheckOilBonus{0, 7, 15, 33};

    // Authored.
    bool CardsEnabled = true;  // oil and finish value follow the run's cards
    float SpeedMod = 1;        // factor on every step
    int ChecksCount = 3;       // most random checks this machine starts
    float ReactionCheckSpeed = REACTION_CHECK_D;
    // Checks at fixed progress values instead of at random: one each, the first time the progress
    // exceeds the value.
    bool ManualChecksEnabled = false;
    std::vector<float> ManualChecksLimits;
    bool ExtendedLogs = false;  // also log "machine_check" and "check_grade"
    Engine::Ref<IMachineState> MachineState;
    Engine::Ref<Engine::Renderer> OilRenderer;  // its material has the float "_Fill"
    Engine::Ref<Engine::AudioSource> Source;    // the working sound
    Engine::Ref<Engine::GameObject> Handle;     // turned while worked
    Engine::Ref<Engine::GameObject> Steam;      // shown while worked

    // Oil this machine yields before check bonuses: by the NeuthPlus cards with CardsEnabled, by the
    // floor otherwise.
    int GetMachineOil() const;
    // The progress at which the work is done: 1, plus 0.25 per MachineComplexityPlus card with
    // CardsEnabled.
    float GetFinishProgress() const;
    // The working character's skill: its table rating plus GameState::TechMod plus the TechPlus
    // cards, squeezed from 1..5 onto 1..3.5 under the new-balance variant.
    float GetCharacterTech() const;

    void RunnerUpdate(float deltaTime) override;
    // Refused while finished, worked within the last half second (by anyone), or full. An accepted
    // start stops a check still running from the work before.
    Interactable::InteractParams StartInteract() override;
    void InteractTick(float deltaTime) override;
    // Back to NONE; a check that runs goes on to its end.
    void FinishInteract() override;
    bool IsProcessFinished() override { return _isProcessFinished; }
    void FinishProcess() override;
    // A new check routine, as the work starts it.
    Engine::Routine GetCheck() { return ReactionCheck(); }

    State GetState() const { return _state; }
    // A check routine of this machine is running.
    bool IsChecking() const { return _checkRunning; }
    // The machine whose check raises the check event (OnCheckToggle, OnCheckEffect) being delivered
    // now; null outside such a raise. The bus events name no machine, and every machine carries its
    // own dial: a dial asks this to answer only its own machine's check.
    static const Machine* CheckRaiser() { return s_checkRaiser; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // The overlay's tap reaches the check through the bus; a machine without a check ignores it.
    void HandleCheckTap();
    bool CheckCheck();
    Engine::Routine ReactionCheck();
    void StopCheck();
    void RaiseCheckToggle(bool isEnabled);
    void RaiseCheckEffect(int chainI, bool success);
    void SetState(State state);
    void UpdateDisplay();

    Engine::Random _random;
    int _checksCount = 0;
    float _checkDelay = 0;
    State _state = State::NONE;
    float _viewProgress = 0;
    float _progress = 0;
    float _progressD = 0;
    float _delay = 0;
    bool _isProcessFinished = false;
    bool _hasInteractTick = false;
    // Check bonuses in hundredths of oil, summed exactly; the yield rounds the sum up once.
    int _checksOilBonus = 0;
    std::shared_ptr<Engine::Material> OilMaterial;
    std::vector<bool> _manualChecksPassed;
    Engine::RoutineHandle _check;
    bool _checkRunning = false;

    static inline const Machine* s_checkRaiser = nullptr;
};

}  // namespace Machines
