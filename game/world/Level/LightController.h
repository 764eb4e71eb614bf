// Owns the look of a floor and of the hub: the main light's colour after the room theme, the
// darkness while the light switch has the lights off (ambient, fog, both lights), and the dark
// sky of the battle-pass, rooms-pass and companion scenes.
//
// One per scene; Current is the one made last. While enabled it follows OnLightToggle (reading
// GameState::IsLightOn) and OnStateChange. Theme colours change only in SetLight; the lights-on
// look sets the ambient equator colour to white, so a floor shows its theme's equator colour
// from SetLight until the next toggle. The lights are switched by their objects' active flags:
// they must not sit on this controller's own object or above it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/Rooms.h"
#include "game/core/Types/State.h"

namespace Engine {
class Light;
class Material;
}  // namespace Engine

namespace Level {

class LightController : public Engine::Component, public Common::SceneSingleton<LightController> {
public:
    static constexpr Engine::Color LIGHT_ON_COLOR{1, 1, 1, 1};
    static constexpr Engine::Color LIGHT_OFF_COLOR{0.25f, 0.25f, 0.25f, 1};
    static constexpr float LIGHT_ON_FOG = 0;
    static constexpr float LIGHT_OFF_FOG = 0.5f;
    static constexpr std::array<Types::State, 3> DARK_SKYBOX_STATES = {Types::State::Battlepass, Types::State::BpRooms,
                                                                       Types::State::Rabubas};

    // Authored. RoomsList, ColorList and EquatorColorList are parallel: entry i of each colour
    // list belongs to the theme RoomsList[i].
    Engine::Ref<Engine::Light> LevelLight;
    Engine::Ref<Engine::Light> ChacterLight;
    std::vector<Types::Rooms> RoomsList;
    std::vector<Engine::Color> ColorList;
    std::vector<Engine::Color> EquatorColorList;
    std::shared_ptr<Engine::Material> SkyboxDefault;
    std::shared_ptr<Engine::Material> SkyboxBattlepass;

    // The level light and the ambient equator colour back to white, then the look of the lights'
    // current state. Called when a run is cleaned up.
    void ResetLight();
    // The level light and the ambient equator colour of GameState::Room's theme; fog and the
    // lights' active flags stay as they are. A theme missing from the lists gets white, with a
    // log error naming it. Called when a floor has been built.
    void SetLight();
    // The lights-on or lights-off look, after GameState::IsLightOn.
    void ToggleLights();
    // The dark sky in DARK_SKYBOX_STATES, the default sky in every other state.
    void SetSkybox(Types::State state);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetLightsActive(bool active);
};

}  // namespace Level
