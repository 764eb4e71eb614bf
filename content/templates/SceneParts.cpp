// The templates of the scene parts the state machine makes behind the menu, lobby and pass
// screens, and of the pooled effect sprites. The parts whose own content is not built yet are
// empty objects under their names, so every state that makes one works end to end.
#include "content/scenes/SceneParts.h"
#include "content/scenes/BattlepassPart.h"
#include "content/scenes/CharacterIntroPart.h"
#include "content/scenes/LobbyPart.h"
#include "content/scenes/MultiplayerPart.h"
#include "content/scenes/StoryParts.h"
#include "content/scenes/TutorialPart.h"
#include "content/templates/Exits.h"
#include "content/templates/FloorObjects.h"
#include "content/templates/RunItems.h"
#include "content/templates/altered/Altereds.h"
#include "content/templates/characters/Characters.h"
#include "content/templates/rooms/Rooms.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Effects/Effect.h"

namespace Content {

void RegisterTemplates() {
    using Engine::GameObject;
    using Engine::Templates;
    for (const char* name : {"SettingsScene", "BpRoomsScene", "RabubuScene"}) {
        Templates::Register(name, [](GameObject&) {});
    }
    Templates::Register("CharacterIntro", BuildCharacterIntroPart);
    Templates::Register("BattlepassScene", BuildBattlepassPart);
    RegisterBattlepassModelTemplates();
    Templates::Register("EffectSprite", [](GameObject& root) {
        auto* renderer = root.AddComponent<Engine::SpriteRenderer>();
        renderer->SetEnabled(false);
        root.AddComponent<Effects::Effect>()->Renderer = renderer;
    });
    RegisterRunItemTemplates();
    RegisterFloorObjectTemplates();
    RegisterOnlineFloorTemplates();
    RegisterRoomTemplates();
    RegisterExitTemplates();
    RegisterCharacterTemplates();
    RegisterAlteredTemplates();
    RegisterLobbyTemplates();
    RegisterStoryTemplates();
    RegisterTutorialTemplates();
}

}  // namespace Content
