#include "content/showcase/LobbyScenes.h"

#include <string>

#include "content/scenes/SceneParts.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/core/Core/GameState.h"
#include "game/screens/UIComponents/MenuStates.h"
#include "game/world/Encounters/EncounterBehavior.h"
#include "game/world/Encounters/EncounterController.h"

namespace Content {
namespace {

using namespace Engine;

// A player at level 3 with the first characters bought: the first two upper floors open, the top one
// locked, the stands of what is owned open.
void BuildProfile() {
    GameObject* go = GameObject::Create("GameState");
    auto* game = go->AddComponent<Core::GameState>();
    game->SetExp(350);
    game->PrevExp = game->Exp();
    Core::GameState::BoolMap unlocked = game->CharactersUnlocked;
    for (Types::CharacterName character : {Types::CharacterName::Suk, Types::CharacterName::Eg}) {
        unlocked[std::string(ToString(character))] = true;
    }
    game->SetCharactersUnlocked(unlocked);
}

// Speaks to the lobby's figure once everything has woken, as a player pressing Interact beside it.
class SpeakToFigure : public Component {
protected:
    void Start() override {
        auto* controller = World::Current().FindObjectOfType<Encounters::EncounterController>();
        GameObject* figure = controller ? controller->Figure() : nullptr;
        auto* behavior = figure ? figure->GetComponent<Encounters::EncounterBehavior>() : nullptr;
        if (!behavior) {
            Log::Error("LobbyDialog: the lobby built no figure to speak");
            return;
        }
        behavior->Speak();
    }
};

void BuildHubScene(bool dialog) {
    BuildProfile();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(45, 200, 0));
    sun->AddComponent<Light>(LightType::Directional)->intensity = 0.55f;
    Templates::Instantiate(UIComponents::MenuStates::LOBBY);
    if (!dialog) return;
    BuildScreens();
    GameObject::Create("Speaker")->AddComponent<SpeakToFigure>();
}

}  // namespace

void RegisterLobbyScenes() {
    SceneManager::Register(LOBBY_HUB_SCENE, [] { BuildHubScene(false); });
    SceneManager::Register(LOBBY_DIALOG_SCENE, [] { BuildHubScene(true); });
}

}  // namespace Content
