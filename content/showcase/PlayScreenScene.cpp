/*
 * Builds a run's in-game display over a stretch of lab corridor and registers it as a scene. The
 * builder makes the game state and the character registry first, then the corridor, the screens
 * and the state machine, and last an object whose Start fills in the run and enters Play.
 * BuildLabCorridor is open to other files, so that further screens can stand over the same
 * backdrop.
 */
#include "content/showcase/PlayScreenScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Render.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::GameObject;

// Puts a run in full swing and enters Play: a character with its special, items, a modifier,
// marks, a machine in reach, and a pickup and the floor's theme just announced.
class PlayScreenRun : public Engine::Component {
protected:
    void Start() override {
        // Current() is dereferenced unchecked, so the scene must already hold a GameState; the
        // builder creates it before anything else.
        Core::GameState& game = *Core::GameState::Current();
        game.Character = Types::CharacterName::Chordy;
        game.Hearts = 2;
        game.Stamina = 64;
        game.UnsafeOil = 120;
        game.FinishedMachines = 2;
        game.TotalMachines = 5;
        game.SpeedMod = 2;
        game.TechMod = 1;
        game.HorseMilkActive = 1;
        game.PlayerInWater = true;
        game.ItemsCount[Types::Items::Beans] = 2;
        game.ItemsCount[Types::Items::HorseMilk] = 1;
        game.ItemsCount[Types::Items::Banana] = 3;
        // Sent only once the fields above are set, so a listener that draws on entering Play finds
        // the run's numbers in place. The reach, pickup and room events follow it because they
        // belong to a run already under way.
        Core::EventEmitter::EmitStateChange(Types::State::Play);
        Core::EventEmitter::EmitReach(true);
        Core::EventEmitter::EmitPickup(Types::Pickup::Oil, 25);
        Core::EventEmitter::EmitAnnounceRoom(Types::Rooms::Library);
    }
};

}  // namespace

// Needs a ControlledCharacterRegistry in the scene beforehand, since the last step adds the player
// through a static call and nothing here creates the registry.
void BuildLabCorridor() {
    Engine::RenderSettings::SetAmbientSkyColor(Color(0.5f, 0.55f, 0.62f));
    Engine::RenderSettings::SetAmbientEquatorColor(Color(0.38f, 0.38f, 0.42f));
    Engine::RenderSettings::SetAmbientGroundColor(Color(0.2f, 0.18f, 0.16f));
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 3.4f, -7.5f});
    cameraObject->transform().LookAt({0, 0.8f, 3.0f});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.12f, 0.13f, 0.16f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Engine::Quaternion::Euler(55, 25, 0));
    sun->AddComponent<Engine::Light>(Engine::LightType::Directional)->intensity = 0.8f;

    // Makes a new material on each call, so recolouring one object later leaves the others as they
    // are.
    auto lit = [](Color color) {
        auto m = Engine::Material::Create("Lit");
        m->SetColor(color);
        return m;
    };
    Engine::CreatePrimitive(Engine::PrimitiveType::Plane, "Floor", nullptr, lit(Color(0.62f, 0.58f, 0.5f)))
        ->transform()
        .SetLocalScale({1.2f, 1, 3});
    // The two passes mirror one wall about x = 0: centres at -4.5 and 4.5, each 0.4 thick, which
    // leaves the corridor clear from -4.3 to 4.3. Half of the height 3 is 1.5, so the walls stand
    // on the floor.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* wall =
            Engine::CreatePrimitive(Engine::PrimitiveType::Box, "Wall", nullptr, lit(Color(0.55f, 0.7f, 0.78f)));
        wall->transform().SetPosition({side * 4.5f, 1.5f, 4});
        wall->transform().SetLocalScale({0.4f, 3, 22});
    }
    GameObject* machine =
        Engine::CreatePrimitive(Engine::PrimitiveType::Box, "Machine", nullptr, lit(Color(0.85f, 0.45f, 0.2f)));
    machine->transform().SetPosition({1.6f, 0.7f, 3});
    machine->transform().SetLocalScale({1.2f, 1.4f, 1});
    GameObject* player =
        Engine::CreatePrimitive(Engine::PrimitiveType::Capsule, "Player", nullptr, lit(Color(0.95f, 0.85f, 0.3f)));
    player->transform().SetPosition({0, 1, 0});
    Registries::ControlledCharacterRegistry::Add(player);
}

namespace {

// The main scene's in-run display as a run shows it, over a corridor, for screenshots and by eye.
void BuildPlayScreen() {
    GameObject* state = GameObject::Create("GameState");
    state->AddComponent<Core::GameState>();
    GameObject::Create("ControlledCharacterRegistry")->AddComponent<Registries::ControlledCharacterRegistry>();
    BuildLabCorridor();
    BuildScreens();
    BuildStateMachine(true);
    // The run's values wait for this component's Start instead of being set here, so the screens
    // and the state machine exist when the events go out.
    GameObject::Create("Run")->AddComponent<PlayScreenRun>();
}

}  // namespace

void RegisterPlayScreenScene() { Engine::SceneManager::Register("PlayScreen", BuildPlayScreen); }

}  // namespace Content
