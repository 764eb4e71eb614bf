#include "game/core/Core/CoreReducer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "game/characters/Skins/MaterialResetter.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/VarController.h"
#include "game/core/Metrics/FPSController.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/LogsController.h"

namespace Core {

using Types::State;

namespace {

constexpr const char* TRACE = "state";

// A value that was never declared maps to the spare last slot, which never holds an action.
size_t Index(State state) { return Engine::EnumNames<State>::IndexOf(state); }

std::string Name(State state) { return std::string(Engine::ToString(state)); }

}  // namespace

void CoreReducer::RegisterTrace() {
    Engine::Trace::Register(TRACE, "every game-flow transition: from, to, redirects");
}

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
        if (auto* logs = External::LogsController::Current()) logs->LogIntEvent("config_var", "var", drawn);
        const bool exitPending = gameState && gameState->MpExitReason != Types::MpExitReason::None;
        EventEmitter::EmitStateChange(exitPending ? State::MpExitReason : InitialState);
    });
    Common::Jobs::Add(this, [] {
        if (auto* ads = External::AdsController::Current()) ads->Init();
    });
    Common::Jobs::Add(this, [] {
        if (auto* resetter = Skins::MaterialResetter::Current()) resetter->Init();
    });

    StartRoutine(Common::Coroutines::WithDelay(
        [] {
            if (auto* board = External::LeaderboardController::Current()) board->InitLeaderboard();
        },
        1.0f));
    StartRoutine(Common::Coroutines::WithDelay(
        [] {
            if (auto* logs = External::LogsController::Current()) {
                logs->LogIntEvent("fps", "value", static_cast<int>(std::trunc(Metrics::FPSController::FPS)));
            }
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
        if (const Action& enter = _enterActions[Index(requested)]) enter();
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
    FillMenuStates();
    FillOtherStates();
}

// The run, online, tutorial and challenge states come with the floors, the online play and the
// story; until then only the ones that just show a screen or redirect are here.
void CoreReducer::FillOtherStates() {
    OnEnter(State::Play, [] { Render(Types::UIName::Play); });
    OnEnter(State::Machine, [] { Render(Types::UIName::Machine); });
    OnEnter(State::Death, [] {
        if (auto* logs = External::LogsController::Current()) logs->LogEvent("death");
        GameState& game = *GameState::Current();
        // Coming back to the death screen from the shop keeps the price.
        if (game.state != State::Store) {
            game.RespawnPrice += 1;
            game.CurrentRespawnPrice = game.RespawnPrice;
        }
        Render(Types::UIName::Death);
    });
    OnEnter(State::Win, [] {
        if (auto* logs = External::LogsController::Current()) logs->LogEvent("win");
        Render(Types::UIName::Win);
    });
    OnEnter(State::Scoreboard, [] { Render(Types::UIName::Scoreboard); });
    OnEnter(State::ScoreboardAuth, [] { Render(Types::UIName::ScoreboardAuth); });
    OnEnter(State::ElevatorSelect, [] { Render(Types::UIName::ElevatorSelect); });
    OnEnter(State::ElevatorKey, [] { Render(Types::UIName::ElevatorKey); });
    OnEnter(State::MultiplayerStart, [] { Render(Types::UIName::Loading); });
    OnEnter(State::Init, [this] {
        SetNextState(GameState::Current()->IsTutorialV3Passed() ? State::BattlepassInit : State::TutorialV3Init);
    });
    OnEnter(State::ZurezorChallenge, [] { Render(Types::UIName::ZurezorChallenge); });
    OnEnter(State::ZurezorFail, [] { Render(Types::UIName::ZurezorFail); });
}

void CoreReducer::MakePart(Engine::Ref<Engine::GameObject>& part, const std::string& name) {
    if (Engine::GameObject* previous = part.Get(); previous && !previous->IsDestroying()) {
        // Destruction waits for the end of the frame; deactivating now stops the old copy's
        // listeners before the new one starts hearing the same events.
        previous->SetActive(false);
        Engine::Destroy(previous);
    }
    part = Engine::Templates::Instantiate(name);
}

void CoreReducer::DestroyPart(Engine::Ref<Engine::GameObject>& part) {
    if (Engine::GameObject* object = part.Get()) Engine::Destroy(object);
    part.Reset();
}

void CoreReducer::SetCharacterPickSceneActive(bool active) {
    if (Engine::GameObject* scene = CharacterPickScene.Get()) scene->SetActive(active);
}

void CoreReducer::AfterFrames(std::vector<Action> steps) { StartRoutine(Common::Coroutines::AfterFrames(std::move(steps))); }

void CoreReducer::Render(Types::UIName ui) {
    if (UI::UIController* screens = UI::UIController::Current()) {
        screens->Render(ui);
    } else {
        Engine::Log::Error("CoreReducer: no screen manager to render " + std::string(Engine::ToString(ui)));
    }
}

}  // namespace Core
