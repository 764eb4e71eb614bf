// The game-flow state machine: hears every state request on the bus, runs the exit action of the
// state being left and the enter action of the one requested, then records the change in GameState.
//
// One per scene that runs game flow (main, online, ball challenge), each with its own authored
// settings. A transition runs to its end inside the bus call that requested it: an enter action may
// redirect with SetNextState, and the redirect is entered in the same call without a new bus event,
// so other listeners hear only the first state. Redirects of one request are bounded by
// MAX_REDIRECTS: an authored mapping that loops is logged as an error and the chain stops in the
// last state entered. Every later change an action causes goes through a deferred step (a job, a
// frame wait, a delay), so transitions never nest.
//
// Unless IsManual, Start queues the five start-up jobs (one runs at the end of each frame) and the
// 1 s and 5 s delays; with no other jobs queued the scene shows Loading at the end of its first
// frame, has the profile at the end of the second and is in InitialState (or MpExitReason) from
// the end of the third. It logs through IAnalytics and reaches the ads, the skin pictures and the
// leaderboard through StartUpServices, which their subsystems fill.
//
// The core fills the actions of its own states (loading, the run's screens, the entry state).
// Every other subsystem registers its states at start-up, from its own folder (RegisterStates):
// the menu states come from the screens, the pass states from the progression; a machine that
// starts hands itself to each registered set, so the core links none of them.
//
// Scene parts made from templates are owned here, by name: making one whose previous instance is
// still alive deactivates and destroys that one first, destroying a part that does not exist does
// nothing, and a part made for a state that is no longer current (a deferred step that runs after
// the state was left) is not made at all, so that nothing is left behind listening. Main thread
// only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Types/State.h"
#include "game/core/Types/UIName.h"

namespace Core {

class CoreReducer : public Engine::Component {
public:
    using Action = std::function<void()>;
    // A subsystem's share of the game flow: sets the actions of the states it owns on a machine
    // that is starting.
    using StateSet = std::function<void(CoreReducer&)>;

    // Redirects one request may make before the chain is cut off as a loop.
    static constexpr int MAX_REDIRECTS = 16;
    // How long the word on an ended online session shows before the statistics.
    static constexpr float EXIT_REASON_TIME = 1.0f;  // seconds

    // The "state" trace category: one line per request that changed the state,
    // `{"event":"transition","from":"Battlepass","to":"BpNext","redirects":"BpSpInit","state":"BpSpInit"}`
    // (redirects: the states entered after `to`, comma-separated, empty when none). Call once at
    // start-up, before trace categories are switched on.
    static void RegisterTrace();

    // Registers `states` under `owner`, replacing an earlier set of the same owner: every machine
    // that starts from now on runs the sets in the order they were first registered, after filling
    // the core's own states (so a set may replace one of those). Call at start-up.
    static void RegisterStates(std::string owner, StateSet states);
    // Forgets the set of `owner`; machines that already started keep its actions.
    static void UnregisterStates(std::string_view owner);
    // Tests: forgets every set, as a process that registered none.
    static void ResetStatesForTests();

    // --- Authored settings ------------------------------------------------------------------

    // When true the start-up jobs and delays are not queued; the scene's own components request
    // its first state.
    bool IsManual = false;
    // The first state the start-up requests when no online exit reason is pending.
    Types::State InitialState = Types::State::Menu;

    // Scene objects that states only activate and deactivate, by the name the states use (the
    // character carousel behind the menu screens); a name not set is skipped.
    std::map<std::string, Engine::Ref<Engine::GameObject>, std::less<>> SceneObjects;
    // The template of a scene part that is not made from the template of its own name.
    std::map<std::string, std::string, std::less<>> PartTemplates;

    // --- For the actions of states ----------------------------------------------------------

    // Sets the action of `state`, replacing any; null removes it. Filled when the machine starts.
    void OnEnter(Types::State state, Action action);
    void OnExit(Types::State state, Action action);
    // Whether a state has an enter or an exit action (filled when the component starts).
    bool HasEnterAction(Types::State state) const;
    bool HasExitAction(Types::State state) const;

    // Asks for `state` to be entered right after the running enter action, in the same call.
    void SetNextState(Types::State state);

    // Makes scene part `part` at the scene root from its template, destroying a live previous
    // instance first, as the part of `state`: when `state` is neither being entered nor current
    // (it was left before the deferred step that makes the part ran) nothing is made.
    void MakePart(std::string_view part, Types::State state);
    // Destroys `part` when it exists (at the end of the frame, as every destruction).
    void DestroyPart(std::string_view part);
    // The scene part alive now under that name (null when not made or already destroyed).
    Engine::GameObject* Part(std::string_view part) const;
    // Activates or deactivates the scene object set under `name`, if any.
    void SetSceneObjectActive(std::string_view name, bool active);
    // Runs `steps` at the end of consecutive frames, the first at the end of this one.
    void AfterFrames(std::vector<Action> steps);
    // Renders `ui` with an empty context on the scene's screen manager.
    static void Render(Types::UIName ui);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static constexpr size_t STATE_COUNT = Engine::EnumNames<Types::State>::COUNT;

    void HandleStateChange(Types::State requested);
    void QueueStartUp();

    void FillActions();
    // The states of the core: loading, the run and end-of-run screens, the entry state, the
    // online and challenge screens; the run, online and tutorial states add theirs beside.
    void FillCoreStates();
    void FillOnlineStates();

    std::array<Action, STATE_COUNT + 1> _enterActions;
    std::array<Action, STATE_COUNT + 1> _exitActions;
    bool _actionsFilled = false;
    bool _nextStateSet = false;
    Types::State _nextState = Types::State::None;
    // The state whose enter action is running; None outside one.
    Types::State _entering = Types::State::None;

    std::map<std::string, Engine::Ref<Engine::GameObject>, std::less<>> _parts;
};

}  // namespace Core
