// The battle-pass scene's presenter: on its podium, the 3D model of the reward the strip focuses.
// When enabled it fills its maps from the authored lists paired by index, shows the focused row
// and listens to OnBpIndexSet; each raise shows the row focused then. A reward of a level just
// reached (PrevExp's level below the current one, the row at the current level) rises from
// PodiumFrom to PodiumTo over a second turning twice, with the flute, and its effects come on at
// the end; any other stands on PodiumTo at once with the effects off.
//
// A row whose model is missing from the lists shows nothing and is logged. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Common/TimerBehaviour.h"
#include "game/core/Types/BpItem.h"

namespace Engine {
class GameObject;
}

namespace Battlepass {

class BattlepassRenderer : public Common::TimerBehaviour {
public:
    static constexpr float RISE_SECONDS = 1.0f;
    static constexpr float RISE_TURN_DEGREES = 720.0f;

    // Authored: the model templates of each kind of reward, paired by index with their keys.
    std::vector<Types::CharacterName> CharactersNames;
    std::vector<std::string> CharactersTemplates;
    std::vector<Types::Skin> SkinsNames;
    std::vector<std::string> SkinsTemplates;
    std::vector<Types::BpMechanic> MechanicsNames;
    std::vector<std::string> MechanicsTemplates;
    std::vector<Types::CharacterName> CustomSkinCharacters;
    std::vector<std::string> CustomSkinTemplates;

    Engine::Ref<Engine::GameObject> SpawnPoint;
    Engine::Ref<Engine::GameObject> Podium;
    Engine::Ref<Engine::GameObject> PodiumFrom;
    Engine::Ref<Engine::GameObject> PodiumTo;
    Engine::Ref<Engine::GameObject> Effects;

    void Render();
    // The model shown now (null before the first render, or for a row without a model).
    Engine::GameObject* Shown() const { return _shown.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string TemplateOf(const Types::BpItem& row) const;
    Engine::Routine Rise();
    void SetEffects(bool on);

    std::map<Types::CharacterName, std::string> _characters;
    std::map<Types::Skin, std::string> _skins;
    std::map<Types::BpMechanic, std::string> _mechanics;
    std::map<Types::CharacterName, std::string> _customSkins;
    Engine::Ref<Engine::GameObject> _shown;
};

}  // namespace Battlepass
