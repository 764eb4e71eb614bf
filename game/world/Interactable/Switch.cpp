/*
 * Starts a spell of darkness, counts it down and poses the lever. StartInteract and RunnerUpdate
 * only write the time to State; the lever is turned by HandleLightToggle when the light event
 * arrives, so it also follows a change begun at another switch.
 */
#include "game/world/Interactable/Switch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/world/Interactable/ISwitchState.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Interactable {

void Switch::Awake() {
    if (!State) Engine::Log::Error("Switch on '" + name() + "': no State; the switch does nothing until one is set");
}

void Switch::OnEnable() { Core::EventEmitter::OnLightToggle.Add(this, &Switch::HandleLightToggle); }

void Switch::OnDisable() { Core::EventEmitter::OnLightToggle.Remove(this, &Switch::HandleLightToggle); }

InteractParams Switch::StartInteract() {
    if (!State) return {};
    if (State->GetLightsOffTime() > 0) {
        Trace("interact_refused", {Engine::Field("object", name()), Engine::Field("reason", "dark"),
                                   Engine::Field("left", State->GetLightsOffTime())});
        return {};
    }
    State->SetLightsOffTime(LIGHT_OFF_TIME);
    Trace("lights_off", {Engine::Field("object", name()), Engine::Field("seconds", LIGHT_OFF_TIME)});
    Core::IAnalytics::Current().LogEvent("lights_off");
    return {};
}

void Switch::RunnerUpdate(float deltaTime) {
    if (!State) return;
    const float left = State->GetLightsOffTime();
    // The write that reaches zero or below ends the darkness: 0.01 left with a 0.02 tick stores
    // -0.01, and later ticks then leave the time alone.
    if (left > 0) State->SetLightsOffTime(left - deltaTime);
}

void Switch::HandleLightToggle() {
    if (!Handle) return;
    const Core::GameState* game = Core::GameState::Current();
    // With no current game the lights count as on.
    const bool on = !game || game->IsLightOn;
    Handle->transform().SetLocalEulerAngles(on ? LightOnAngles : LightOffAngles);
}

}  // namespace Interactable
