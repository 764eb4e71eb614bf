/*
 * Generates one floor of rooms for a given theme and views it from above, with one scene
 * registered for each value of the theme enum. Build sets the theme's lighting, the camera and a
 * slab in place of the elevator, then configures a generator and runs it to its full depth. The
 * fixed seed makes the themes comparable and repeatable.
 */
#include "content/showcase/RoomsScene.h"

#include "content/templates/rooms/Rooms.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Render.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/SpGeneratorState.h"

namespace Content {
namespace {

using namespace Engine;

// The widest floor of the first three hundred seeds: nineteen rooms round the first one.
constexpr std::uint64_t SEED = 22;

void Build(Types::Rooms theme) {
    // A theme with no entry keeps the first one's look, so the list must not be empty. The pointer
    // is read again further down for the light's colour.
    const RoomLight* look = &RoomLights().front();
    for (const RoomLight& entry : RoomLights()) {
        if (entry.room == theme) look = &entry;
    }
    RenderSettings::SetAmbientSkyColor(Color(0.46f, 0.48f, 0.54f));
    RenderSettings::SetAmbientEquatorColor(look->equator);
    RenderSettings::SetAmbientGroundColor(Color(0.22f, 0.2f, 0.2f));
    auto sky = Material::Create("Sky");
    sky->SetColor("_TopColor", Color(0.1f, 0.11f, 0.16f));
    sky->SetColor("_HorizonColor", Color(0.2f, 0.21f, 0.27f));
    sky->SetColor("_BottomColor", Color(0.08f, 0.08f, 0.1f));
    RenderSettings::SetSkybox(sky);

    GameObject* light = GameObject::Create("LevelLight");
    light->transform().SetRotation(Quaternion::Euler(55, -35, 0));
    Light* sun = light->AddComponent<Light>(LightType::Directional);
    sun->color = look->light;
    sun->intensity = 0.7f;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 26, 12});
    cameraObject->transform().LookAt({0, 0, -9});
    cameraObject->AddComponent<Camera>()->fieldOfView = 62;

    // The elevator's place at the entrance: its floor.
    auto steel = Material::Create("Lit");
    steel->SetColor(Color(0.55f, 0.58f, 0.62f));
    GameObject* elevator = CreatePrimitive(PrimitiveType::Box, "Elevator", nullptr, steel);
    // Half of the thickness 0.2 is 0.1, so the slab's top lies at y = 0.
    elevator->transform().SetPosition({0, -0.1f, 0});
    elevator->transform().SetLocalScale({5, 0.2f, 5});

    GameObject* floor = GameObject::Create("Generator");
    auto* state = floor->AddComponent<Level::SpGeneratorState>();
    auto* generator = floor->AddComponent<Level::Generator>();
    generator->State = state;
    SetUpRoomGenerator(*generator, theme);
    // The seed has to be in place before Generate draws from the source; set any later, it would
    // not affect this floor.
    generator->RandomSource() = Random(SEED);
    generator->Generate(Level::Generator::MAX_DEPTH);
}

}  // namespace

std::string RoomsSceneName(Types::Rooms theme) { return "Rooms" + std::string(ToString(theme)); }

void RegisterRoomsScenes() {
    for (Types::Rooms theme : EnumValues<Types::Rooms>()) {
        // The theme is captured by value because the builder runs after this loop has moved on.
        SceneManager::Register(RoomsSceneName(theme), [theme] { Build(theme); });
    }
}

}  // namespace Content
