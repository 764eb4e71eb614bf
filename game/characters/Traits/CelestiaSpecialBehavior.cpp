/*
 * Runs a save-and-return ability as three timed actions on the base class's timer. A save event
 * stores the pose and clicks the shutter; a load event starts LoadStart, which shrinks the field
 * of view, and its end moves the object and chains LoadEnd, which widens it again. The recharge
 * and the has-save flag live in the game state while the pose stays in this component, so both
 * requests need a current game state.
 */
#include "game/characters/Traits/CelestiaSpecialBehavior.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/Traits/AbilityRecharge.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

using Core::EventEmitter;

namespace {

std::string Id(CelestiaSpecialBehavior::Actions action) { return std::string(Engine::ToString(action)); }

}  // namespace

// Registered on waking, not at the first frame: a button press may come before it.
void CelestiaSpecialBehavior::Awake() {
    // The curve's output is clamped as well as its input, so one that overshoots to 1.2 still
    // stops the shutter at ShutterTo. Start and end both place it at 0, so it comes to rest there
    // whatever the curve's last value.
    AddTimerAction(
        Id(Actions::ShutterMove),
        [this](float t) { PlaceShutter(Engine::Mathf::Clamp01(Curve.Evaluate(Engine::Mathf::Clamp01(t)))); },
        [this] { PlaceShutter(0); }, SHUTTER_MOVE_TIME, false, [this] { PlaceShutter(0); });
    // With an original field of view of 60 the view is at 30 halfway through and 0 at the end.
    // StartLoad has to read the original first, since each tick scales from it.
    AddTimerAction(
        Id(Actions::LoadStart), [this](float t) { SetFov(_cameraOriginalFov * (1.0f - Engine::Mathf::Clamp01(t))); },
        [this] { FinishLoad(); }, LOAD_START_TIME, false, [this] { StartLoad(); });
    AddTimerAction(
        Id(Actions::LoadEnd), [this](float t) { SetFov(_cameraOriginalFov * Engine::Mathf::Clamp01(t)); },
        [this] { SetFov(_cameraOriginalFov); }, LOAD_END_TIME);
}

void CelestiaSpecialBehavior::OnEnable() {
    EventEmitter::OnCelestiaSave.Add(this, &CelestiaSpecialBehavior::ListenCelestiaSave);
    EventEmitter::OnCelestiaLoad.Add(this, &CelestiaSpecialBehavior::ListenCelestiaLoad);
}

void CelestiaSpecialBehavior::OnDisable() {
    EventEmitter::OnCelestiaSave.Remove(this, &CelestiaSpecialBehavior::ListenCelestiaSave);
    EventEmitter::OnCelestiaLoad.Remove(this, &CelestiaSpecialBehavior::ListenCelestiaLoad);
}

void CelestiaSpecialBehavior::FixedUpdate() {
    TimerBehaviour::FixedUpdate();
    if (Core::GameState* game = Core::GameState::Current()) {
        CountDownSpecial(game->CelestiaSpecialDelay, Engine::Time::fixedDeltaTime());
    }
}

void CelestiaSpecialBehavior::ListenCelestiaSave(int id) {
    Core::GameState* game = Core::GameState::Current();
    // A pending return blocks a save, which would otherwise overwrite the pose it is about to jump
    // to.
    if (id != gameObject().GetInstanceID() || !game || game->CelestiaSpecialDelay > 0 || _loadStarted) return;
    _savedPosition = transform().position() + Engine::Vector3{0, SAVE_LIFT, 0};
    _savedRotation = transform().rotation();
    game->CelestiaHasSave = true;
    Engine::Log::Info("ListenCelestiaSave");
    EventEmitter::EmitSpecialAvailableSet();
    ExecuteAction(Id(Actions::ShutterMove));
}

// Without a saved pose there is nowhere to go back to: the request would cost the recharge and put
// her at the world's origin.
void CelestiaSpecialBehavior::ListenCelestiaLoad(int id) {
    Core::GameState* game = Core::GameState::Current();
    if (id != gameObject().GetInstanceID() || !game || game->CelestiaSpecialDelay > 0 || !game->CelestiaHasSave) {
        return;
    }
    ExecuteAction(Id(Actions::LoadStart));
}

// Spends the save and starts the recharge as the view begins to close, not at the jump, so a
// second load request during the closing is refused.
void CelestiaSpecialBehavior::StartLoad() {
    _loadStarted = true;
    if (Core::GameState* game = Core::GameState::Current()) {
        game->CelestiaHasSave = false;
        game->CelestiaSpecialDelay = Attributes::CharactersAttributes::CELESITA_DELAY;
    }
    EventEmitter::EmitSpecialAvailableSet();
    if (Camera) _cameraOriginalFov = Camera->fieldOfView;
}

void CelestiaSpecialBehavior::FinishLoad() {
    transform().SetPositionAndRotation(_savedPosition, _savedRotation);
    // Cleared before the view reopens, so IsLoading covers only the closing half.
    _loadStarted = false;
    ExecuteAction(Id(Actions::LoadEnd));
}

void CelestiaSpecialBehavior::PlaceShutter(float travel) {
    if (Shutter) Shutter->transform().SetLocalPosition(ShutterFrom + (ShutterTo - ShutterFrom) * travel);
}

void CelestiaSpecialBehavior::SetFov(float fov) {
    if (Camera) Camera->fieldOfView = fov;
}

}  // namespace Traits
