/*
 * Plays a timed camera zoom when a scare event names this object, then asks for the state change
 * that follows it. Awake registers the timed action with its update, end and start steps, and
 * HandleScare only has to launch it by name.
 */
#include "game/characters/AlteredTraits/ScareBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace AlteredTraits {

void ScareBehavior::Awake() {
    AddTimerAction(
        SCARE,
        [this](float t) {
            // Narrowing the view makes the zoom: t = 0.5 gives 60 - 50 * 0.5 = 35 degrees, and t =
            // 1 gives 10.
            if (Camera) Camera->fieldOfView = FROM_FOV - ZOOM * Engine::Mathf::Clamp01(t);
        },
        [this] {
            if (Camera) Camera->gameObject().SetActive(false);
            const Core::GameState* state = Core::GameState::Current();
            // Online, the scare's end is the session's business.
            if (!state || state->IsMultiplayer) return;
            // The tutorial restarts instead of ending in death.
            Core::EventEmitter::EmitStateChange(
                state->state == Types::State::TutorialV3 ? Types::State::TutorialV3Restart : Types::State::Death);
        },
        Attributes::AlteredsStats::SCARE_TIME, false,
        [this] {
            if (!Camera) return;
            // Set before the camera is switched on, since the previous scare left it zoomed in.
            Camera->fieldOfView = FROM_FOV;
            Camera->gameObject().SetActive(true);
        });
}

void ScareBehavior::OnEnable() { Core::EventEmitter::OnScare.Add(this, &ScareBehavior::HandleScare); }

void ScareBehavior::OnDisable() { Core::EventEmitter::OnScare.Remove(this, &ScareBehavior::HandleScare); }

void ScareBehavior::HandleScare(int id) {
    if (id != gameObject().GetInstanceID()) return;
    if (Tracing()) TraceAltered(gameObject(), "altered_scare");
    ExecuteAction(SCARE);
}

}  // namespace AlteredTraits
