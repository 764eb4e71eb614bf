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
// the end of the third. Scene parts made from templates are owned here: making one whose previous
// instance is still alive deactivates and destroys that one first, and destroying a part that does
// not exist does nothing. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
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

    // Redirects one request may make before the chain is cut off as a loop.
    static constexpr int MAX_REDIRECTS = 16;

    // The "state" trace category: one line per request that changed the state,
    // `{"event":"transition","from":"Battlepass","to":"BpNext","redirects":"BpSpInit","state":"BpSpInit"}`
    // (redirects: the states entered after `to`, comma-separated, empty when none). Call once at
    // start-up, before trace categories are switched on.
    static void RegisterTrace();

    // --- Authored settings ------------------------------------------------------------------

    // When true the start-up jobs and delays are not queued; the scene's own components request
    // its first state.
    bool IsManual = false;
    // The first state the start-up requests when no online exit reason is pending.
    Types::State InitialState = Types::State::Menu;

    // The character carousel behind the menu screens; only activated and deactivated (may be unset).
    Engine::Ref<Engine::GameObject> CharacterPickScene;
    // Template names of the scene parts the menu, lobby and pass states make.
    std::string LobbyPrefab = "Lobby";
    std::string SettingsScenePrefab = "SettingsScene";
    std::string CharacterIntroPrefab = "CharacterIntro";
    std::string BattlepassScenePrefab = "BattlepassScene";
    std::string BpRoomsScenePrefab = "BpRoomsScene";
    std::string RabubuScenePrefab = "RabubuScene";

    // --- For enter actions ------------------------------------------------------------------

    // Asks for `state` to be entered right after the running enter action, in the same call.
    void SetNextState(Types::State state);

    // Whether a state has an enter or an exit action (filled when the component starts).
    bool HasEnterAction(Types::State state) const;
    bool HasExitAction(Types::State state) const;

    // The scene parts alive now (null when not made or already destroyed): tests and automation.
    Engine::GameObject* Lobby() const { return Alive(_lobby); }
    Engine::GameObject* SettingsScene() const { return Alive(_settingsScene); }
    Engine::GameObject* CharacterIntro() const { return Alive(_characterIntro); }
    Engine::GameObject* BattlepassScene() const { return Alive(_battlepassScene); }
    Engine::GameObject* BpRoomsScene() const { return Alive(_bpRoomsScene); }
    Engine::GameObject* RabubuScene() const { return Alive(_rabubuScene); }

protected:
    // Sets the action of `state`, replacing any. The action tables are filled when the component
    // starts; the states of later features add theirs the same way.
    void OnEnter(Types::State state, Action action);
    void OnExit(Types::State state, Action action);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static Engine::GameObject* Alive(const Engine::Ref<Engine::GameObject>& part) {
        return part.IsAlive() ? part.Get() : nullptr;
    }
    static constexpr size_t STATE_COUNT = Engine::EnumNames<Types::State>::COUNT;

    void HandleStateChange(Types::State requested);
    void QueueStartUp();

    void FillActions();
    // The menu, lobby and pass states; the run, online and tutorial states add theirs beside.
    void FillMenuStates();
    void FillOtherStates();

    // Makes `part` from template `name` at the scene root, destroying a previous instance first.
    void MakePart(Engine::Ref<Engine::GameObject>& part, const std::string& name);
    // Destroys `part` when it exists (at the end of the frame, as every destruction).
    static void DestroyPart(Engine::Ref<Engine::GameObject>& part);
    void SetCharacterPickSceneActive(bool active);
    // Runs `steps` at the end of consecutive frames, the first at the end of this one.
    void AfterFrames(std::vector<Action> steps);
    // Renders `ui` with an empty context on the scene's screen manager.
    static void Render(Types::UIName ui);

    std::array<Action, STATE_COUNT + 1> _enterActions;
    std::array<Action, STATE_COUNT + 1> _exitActions;
    bool _actionsFilled = false;
    bool _nextStateSet = false;
    Types::State _nextState = Types::State::None;

    Engine::Ref<Engine::GameObject> _lobby;
    Engine::Ref<Engine::GameObject> _settingsScene;
    Engine::Ref<Engine::GameObject> _characterIntro;
    Engine::Ref<Engine::GameObject> _battlepassScene;
    Engine::Ref<Engine::GameObject> _bpRoomsScene;
    Engine::Ref<Engine::GameObject> _rabubuScene;
};

}  // namespace Core
