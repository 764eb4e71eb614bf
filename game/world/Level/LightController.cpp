/*
 * Drives the look of a floor through the two light objects and the global render settings: light
 * colour, ambient equator colour, fog density and skybox. While enabled it listens to two events,
 * one leading to ToggleLights and the other to SetSkybox; SetLight and ResetLight are called
 * directly. SetLight and ToggleLights both write the ambient equator colour, so whichever runs
 * last decides it.
 */
#include "game/world/Level/LightController.h"

#include <algorithm>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Level {
namespace {

// Without a game state the lights count as on, so a scene that has none is still lit.
bool LightsOn() {
    const Core::GameState* gameState = Core::GameState::Current();
    return !gameState || gameState->IsLightOn;
}

}  // namespace

void LightController::Awake() {
    if (!BecomeCurrent()) return;
    for (const Engine::Ref<Engine::Light>& light : {LevelLight, ChacterLight}) {
        // Switching such a light off would also disable this controller, whose OnDisable drops the
        // toggle subscription, so the next toggle could not bring the light back. The check only
        // logs; the light stays in use.
        if (light && transform().IsChildOf(&light->transform())) {
            Engine::Log::Error("LightController on '" + gameObject().name() + "': the light '" +
                               light->gameObject().name() +
                               "' sits on this object or above it, so switching the light off would switch the "
                               "controller off too; give the light an object of its own");
        }
    }
}

void LightController::OnEnable() {
    Core::EventEmitter::OnLightToggle.Add(this, &LightController::ToggleLights);
    Core::EventEmitter::OnStateChange.Add(this, &LightController::SetSkybox);
}

void LightController::OnDisable() {
    Core::EventEmitter::OnLightToggle.Remove(this, &LightController::ToggleLights);
    Core::EventEmitter::OnStateChange.Remove(this, &LightController::SetSkybox);
}

void LightController::ResetLight() {
    if (LevelLight) LevelLight->color = Engine::Color::White();
    Engine::RenderSettings::SetAmbientEquatorColor(Engine::Color::White());
    ToggleLights();
}

void LightController::SetLight() {
    const Core::GameState* gameState = Core::GameState::Current();
    const Types::Rooms room = gameState ? gameState->Room : Types::Rooms::Library;
    const auto found = std::find(RoomsList.begin(), RoomsList.end(), room);
    // The three lists are parallel and may differ in length. With three rooms but two colours, the
    // third room gives index 2, which fails 2 >= 2 and falls back to white instead of reading past
    // the end.
    const auto index = static_cast<size_t>(found - RoomsList.begin());
    Engine::Color color = Engine::Color::White(), equator = Engine::Color::White();
    if (found == RoomsList.end() || index >= ColorList.size() || index >= EquatorColorList.size()) {
        // A floor of an unlisted theme still shows, in plain white light.
        Engine::Log::Error("LightController on '" + gameObject().name() + "': no colours for the room theme " +
                           std::string(Engine::ToString(room)) +
                           "; list it in RoomsList with a colour in ColorList and EquatorColorList. Lit white");
    } else {
        color = ColorList[index];
        equator = EquatorColorList[index];
    }
    if (LevelLight) LevelLight->color = color;
    Engine::RenderSettings::SetAmbientEquatorColor(equator);
}

// Takes no argument from the event but reads the flag afresh, so IsLightOn must be set before the
// event is raised.
void LightController::ToggleLights() {
    const bool on = LightsOn();
    Engine::RenderSettings::SetAmbientEquatorColor(on ? LIGHT_ON_COLOR : LIGHT_OFF_COLOR);
    Engine::RenderSettings::SetFogDensity(on ? LIGHT_ON_FOG : LIGHT_OFF_FOG);
    SetLightsActive(on);
}

void LightController::SetSkybox(Types::State state) {
    const bool dark =
        std::find(DARK_SKYBOX_STATES.begin(), DARK_SKYBOX_STATES.end(), state) != DARK_SKYBOX_STATES.end();
    Engine::RenderSettings::SetSkybox(dark ? SkyboxBattlepass : SkyboxDefault);
}

void LightController::SetLightsActive(bool active) {
    for (const Engine::Ref<Engine::Light>& light : {LevelLight, ChacterLight}) {
        if (light) light->gameObject().SetActive(active);
    }
}

}  // namespace Level
