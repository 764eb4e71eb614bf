#include "game/core/Core/CoreReducer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "game/core/Attributes/MultiplayerAttributes.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Core/StartUpServices.h"
#include "game/core/Core/VarController.h"
#include "game/core/Metrics/FPSController.h"
#include "game/core/Triggers/BallTrigger.h"
#include "game/core/Triggers/MpTrigger.h"
#include "game/core/UI/UIController.h"

namespace Core {

using Types::State;

namespace {

constexpr const char* TRACE = "state";

// A value that was never declared maps to the spare last slot, which never holds an action.
size_t Index(State state) { return Engine::EnumNames<State>::IndexOf(state); }

std::string Name(State state) { return std::string(Engine::ToString(state)); }

// The sets of the subsystems, in the order first registered.
std::vector<std::pair<std::string, CoreReducer::StateSet>>& StateSets() {
    static std::vector<std::pair<std::string, CoreReducer::StateSet>> sets;
    return sets;
}

void Call(const std::function<void()>& service) {
    if (service) service();
}

}  // namespace

void CoreReducer::RegisterTrace() { Engine::Trace::Register(TRACE, "every game-flow transition: from, to, redirects"); }

void CoreReducer::RegisterStates(std::string owner, StateSet states) {
    auto& sets = StateSets();
    for (auto& [name, set] : sets) {
        if (name == owner) {
            set = std::move(states);
            return;
        }
    }
    sets.emplace_back(std::move(owner), std::move(states));
}

void CoreReducer::UnregisterStates(std::string_view owner) {
    std::erase_if(StateSets(), [&](const auto& entry) { return entry.first == owner; });
}

void CoreReducer::ResetStatesForTests() { StateSets().clear(); }

void CoreReducer::OnEnable() { EventEmitter::OnStateChange.Add(this, &CoreReducer::HandleStateChange); }

void CoreReducer::OnDisable() { EventEmitter::OnStateChange.Remove(this, &CoreReducer::HandleStateChange); }

void CoreReducer::Start() {
    FillActions();
    if (IsManual) return;
    QueueStartUp();
}

void CoreReducer::QueueStartUp() {
    // Each job names this component as its owner: when the scene is replaced before the queue
    // reaches them they are skipped rather than run against a scene that is gone.
    Common::Jobs::Add(this, [] { EventEmitter::EmitStateChange(State::Loading); });
    Common::Jobs::Add(this, [] {
        if (GameState* gameState = GameState::Current()) gameState->Init();
    });
    Common::Jobs::Add(this, [this] {
        // VarController::Init writes the "VAR {0}" console line itself.
        if (VarController* var = VarController::Current()) var->Init();
        GameState* gameState = GameState::Current();
        const int drawn = gameState ? gameState->Var() : 0;
        IAnalytics::Current().LogIntEvent("config_var", "var", drawn);
        // A session that ended without a reason (a lost connection) still comes back through the
        // exit reason's state, which banks its oil and clears the online flags.
        const bool exitPending =
            gameState && (gameState->MpExitReason != Types::MpExitReason::None || gameState->IsMultiplayer);
        EventEmitter::EmitStateChange(exitPending ? State::MpExitReason : InitialState);
    });
    Common::Jobs::Add(this, [] { Call(StartUpServices::InitAds); });
    Common::Jobs::Add(this, [] { Call(StartUpServices::ResetSkinMaterials); });

    StartRoutine(Common::Coroutines::WithDelay([] { Call(StartUpServices::InitLeaderboard); }, 1.0f));
    StartRoutine(Common::Coroutines::WithDelay(
        [] {
            IAnalytics::Current().LogIntEvent("fps", "value",
                                              static_cast<int>(std::trunc(Metrics::FPSController::FPS)));
            Metrics::FPSController::Enabled = false;
        },
        5.0f));
}

void CoreReducer::HandleStateChange(State requested) {
    GameState* gameState = GameState::Current();
    if (!gameState) {
        Engine::Log::Error("CoreReducer: state " + Name(requested) + " requested with no GameState; ignored");
        return;
    }
    const State from = gameState->state;
    const State firstRequested = requested;
    std::string redirects;
    bool changed = false;
    for (int redirectCount = 0;; ++redirectCount) {
        const State current = gameState->state;
        if (requested == current) break;
        if (const Action& exit = _exitActions[Index(current)]) exit();
        if (const Action& enter = _enterActions[Index(requested)]) {
            _entering = requested;
            enter();
            _entering = State::None;
        }
        gameState->prevState = current;
        gameState->state = requested;
        changed = true;
        if (!_nextStateSet) break;
        requested = _nextState;
        _nextState = State::None;
        _nextStateSet = false;
        if (redirectCount + 1 > MAX_REDIRECTS) {
            // An authored mapping that loops would otherwise hold the frame for ever.
            Engine::Log::Error("CoreReducer: more than " + std::to_string(MAX_REDIRECTS) + " redirects after " +
                               Name(firstRequested) + " (" + redirects + "); stopped in " + Name(gameState->state) +
                               ", " + Name(requested) + " not entered");
            break;
        }
        redirects += (redirects.empty() ? "" : ",") + Name(requested);
    }
    if (changed && Engine::Trace::Enabled(TRACE)) {
        Engine::Trace::Emit(TRACE, "transition",
                            {Engine::Field("from", Name(from)), Engine::Field("to", Name(firstRequested)),
                             Engine::Field("redirects", redirects), Engine::Field("state", Name(gameState->state))});
    }
}

void CoreReducer::SetNextState(State state) {
    _nextState = state;
    _nextStateSet = true;
}

bool CoreReducer::HasEnterAction(State state) const { return static_cast<bool>(_enterActions[Index(state)]); }

bool CoreReducer::HasExitAction(State state) const { return static_cast<bool>(_exitActions[Index(state)]); }

void CoreReducer::OnEnter(State state, Action action) { _enterActions[Index(state)] = std::move(action); }

void CoreReducer::OnExit(State state, Action action) { _exitActions[Index(state)] = std::move(action); }

void CoreReducer::FillActions() {
    if (_actionsFilled) return;
    _actionsFilled = true;
    FillCoreStates();
    // A copy: a set may register another while it runs.
    const auto sets = StateSets();
    for (const auto& [owner, fill] : sets) fill(*this);
}

// Loading, which the start-up shows first. The run, online, tutorial and challenge states come
// with the floors, the online play and the story; until then only the ones that just show a
// screen or redirect are here.
void CoreReducer::FillCoreStates() {
    OnEnter(State::Loading, [] { Render(Types::UIName::Loading); });
    OnEnter(State::Play, [] { Render(Types::UIName::Play); });
    OnEnter(State::Machine, [] { Render(Types::UIName::Machine); });
    OnEnter(State::Death, [] {
        IAnalytics::Current().LogEvent("death");
        GameState& game = *GameState::Current();
        // Coming back to the death screen from the shop keeps the price.
        if (game.state != State::Store) {
            game.RespawnPrice += 1;
            game.CurrentRespawnPrice = game.RespawnPrice;
        }
        Render(Types::UIName::Death);
    });
    OnEnter(State::Win, [] {
        IAnalytics::Current().LogEvent("win");
        Render(Types::UIName::Win);
    });
    OnEnter(State::Scoreboard, [] { Render(Types::UIName::Scoreboard); });
    OnEnter(State::ScoreboardAuth, [] { Render(Types::UIName::ScoreboardAuth); });
    FillOnlineStates();
    OnEnter(State::Init, [this] {
        SetNextState(GameState::Current()->IsTutorialV3Passed() ? State::BattlepassInit : State::TutorialV3Init);
    });
    OnEnter(State::ZurezorChallengeInit, [] {
        if (GameState* gameState = GameState::Current()) gameState->ResetBallLevel();
        Engine::SceneManager::LoadScene(Triggers::BallTrigger::BALL_LEVEL_SCENE);
    });
    OnEnter(State::ZurezorChallenge, [] { Render(Types::UIName::ZurezorChallenge); });
    OnEnter(State::ZurezorFail, [] { Render(Types::UIName::ZurezorFail); });
}

// The way into online play and back: the online scene, its elevator screens and, in the main scene
// again, the word on how the session ended.
void CoreReducer::FillOnlineStates() {
    OnEnter(State::MultiplayerInit, [] {
        GameState& game = *GameState::Current();
        // Leaving the lobby destroyed it, and the scene load takes everything else of the main scene.
        const auto& allowed = Attributes::MultiplayerAttributes::MultiplayerCharacters;
        if (std::find(allowed.begin(), allowed.end(), game.Character) == allowed.end()) {
            game.Character = Types::CharacterName::Rollie;
        }
        // After the change, so that the hearts are the online character's.
        game.Reset();
        game.IsMultiplayer = true;
        Engine::SceneManager::LoadScene(Triggers::MpTrigger::MULTIPLAYER_SCENE);
    });
    OnEnter(State::ElevatorSelect, [] { Render(Types::UIName::ElevatorSelect); });
    OnEnter(State::ElevatorKey, [this] {
        GameState& game = *GameState::Current();
        // The private ride's coin is paid once its key exists, as the key's making hands over to
        // this screen: a key that could not be made has cost nothing.
        if (game.state == State::MultiplayerGenerateKey && game.IsPrivateSession &&
            (game.SessionKey.empty() || !game.SpendCoins(1))) {
            IAnalytics::Current().LogEvent("ride_private_elevator_fail");
            game.IsPrivateSession = false;
            game.SessionKey.clear();
            SetNextState(State::ElevatorSelect);
            return;
        }
        Render(Types::UIName::ElevatorKey);
    });
    OnEnter(State::MultiplayerStart, [] { Render(Types::UIName::Loading); });
    OnEnter(State::MpExitReason, [this] {
        GameState& game = *GameState::Current();
        // The run's oil is banked whatever ended the session.
        game.BankOil(1);
        // The screen reads the reason as it is shown; only then is it cleared.
        Render(Types::UIName::MpExitReason);
        game.ResetMp();
        StartRoutine(
            Common::Coroutines::WithDelay([] { EventEmitter::EmitStateChange(State::Stats); }, EXIT_REASON_TIME));
    });
}

void CoreReducer::MakePart(std::string_view part, State state) {
    const GameState* gameState = GameState::Current();
    const bool current = _entering != State::None ? _entering == state : gameState && gameState->state == state;
    // Left before this deferred step ran: the exit action that destroys the part has run already,
    // so a part made now would outlive its state and go on listening.
    if (!current) return;
    auto found = _parts.find(part);
    if (found == _parts.end()) found = _parts.emplace(std::string(part), Engine::Ref<Engine::GameObject>()).first;
    if (Engine::GameObject* previous = found->second.Get(); previous && !previous->IsDestroying()) {
        // Destruction waits for the end of the frame; deactivating now stops the old copy's
        // listeners before the new one starts hearing the same events.
        previous->SetActive(false);
        Engine::Destroy(previous);
    }
    const auto authored = PartTemplates.find(part);
    found->second = Engine::Templates::Instantiate(authored != PartTemplates.end() ? authored->second : found->first);
}

void CoreReducer::DestroyPart(std::string_view part) {
    const auto found = _parts.find(part);
    if (found == _parts.end()) return;
    if (Engine::GameObject* object = found->second.Get()) Engine::Destroy(object);
    found->second.Reset();
}

Engine::GameObject* CoreReducer::Part(std::string_view part) const {
    const auto found = _parts.find(part);
    return found != _parts.end() && found->second.IsAlive() ? found->second.Get() : nullptr;
}

void CoreReducer::SetSceneObjectActive(std::string_view name, bool active) {
    const auto found = SceneObjects.find(name);
    if (found == SceneObjects.end()) return;
    if (Engine::GameObject* object = found->second.Get()) object->SetActive(active);
}

void CoreReducer::AfterFrames(std::vector<Action> steps) {
    StartRoutine(Common::Coroutines::AfterFrames(std::move(steps)));
}

void CoreReducer::Render(Types::UIName ui) {
    if (UI::UIController* screens = UI::UIController::Current()) {
        screens->Render(ui);
    } else {
        Engine::Log::Error("CoreReducer: no screen manager to render " + std::string(Engine::ToString(ui)));
    }
}

}  // namespace Core
