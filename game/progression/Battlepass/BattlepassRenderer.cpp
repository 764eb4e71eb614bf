/*
 * Shows the focused reward's model on the podium and chooses between a rising entrance and a still
 * one. Enabling builds the lookup maps, renders once and then subscribes, so each later index
 * change runs Render again. Render clears the previous model and routine before it reads
 * GameState, and the Rise routine moves the podium over the following frames. The podium's pose
 * and the effects are shared by both paths.
 */
#include "game/progression/Battlepass/BattlepassRenderer.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Battlepass/BpItemList.h"

namespace Battlepass {

namespace {

// Extra entries of the longer list are dropped: three keys with two templates give two pairs. For
// a repeated key the first template stays, as emplace does not overwrite.
template <class K>
void Fill(std::map<K, std::string>& map, const std::vector<K>& keys, const std::vector<std::string>& templates,
          const char* what) {
    map.clear();
    if (keys.size() != templates.size()) {
        Engine::Log::Error(std::string("BattlepassRenderer: ") + what + " and their templates differ in length");
    }
    for (size_t i = 0; i < std::min(keys.size(), templates.size()); ++i) map.emplace(keys[i], templates[i]);
}

// A missing key gives an empty name, which Render takes as nothing to instantiate.
template <class K>
std::string Find(const std::map<K, std::string>& map, K key, const char* what) {
    const auto found = map.find(key);
    if (found != map.end()) return found->second;
    Engine::Log::Error(std::string("BattlepassRenderer: no ") + what + " model for " +
                       std::string(Engine::ToString(key)));
    return {};
}

}  // namespace

void BattlepassRenderer::OnEnable() {
    // The maps must be filled before Render, which looks templates up in them. Fill clears first,
    // so enabling again rebuilds them.
    Fill(_characters, CharactersNames, CharactersTemplates, "characters");
    Fill(_skins, SkinsNames, SkinsTemplates, "skins");
    Fill(_mechanics, MechanicsNames, MechanicsTemplates, "mechanics");
    Fill(_customSkins, CustomSkinCharacters, CustomSkinTemplates, "custom skins");
    Render();
    Core::EventEmitter::OnBpIndexSet.Add(this, &BattlepassRenderer::Render);
}

void BattlepassRenderer::OnDisable() { Core::EventEmitter::OnBpIndexSet.Remove(this, &BattlepassRenderer::Render); }

std::string BattlepassRenderer::TemplateOf(const Types::BpItem& row) const {
    switch (row.Type) {
        case Types::BpType::Character:
            return Find(_characters, row.Character, "character");
        case Types::BpType::Skin:
            return Find(_skins, row.Skin, "skin");
        case Types::BpType::Mechanic:
            return Find(_mechanics, row.Mechanic, "mechanic");
        // Custom skins are keyed by their character, in a map apart from the characters' own
        // models.
        case Types::BpType::CustomSkin:
            return Find(_customSkins, row.Character, "custom skin");
    }
    return {};
}

void BattlepassRenderer::SetEffects(bool on) {
    if (Effects) Effects->SetActive(on);
}

void BattlepassRenderer::Render() {
    // Stops a rise still in progress, which would otherwise go on moving the podium under the new
    // model.
    StopAllRoutines();
    if (_shown) Engine::Destroy(_shown.Get());
    _shown = nullptr;
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    const auto& list = BpItemList::ListNew;
    // The index is clamped into the list, so -1 shows the first row and one past the end shows the
    // last. The list must not be empty.
    const Types::BpItem row =
        list[static_cast<size_t>(std::clamp(game->BpIndex(), 0, static_cast<int>(list.size()) - 1))];
    const std::string name = TemplateOf(row);
    if (!name.empty() && SpawnPoint) {
        _shown = Engine::Templates::Instantiate(name, &SpawnPoint->transform());
        if (!_shown) Engine::Log::Error("BattlepassRenderer: the model template '" + name + "' is not registered");
    }
    const int level = BattlepassController::GetLevel();
    // Only the row of the level now reached rises: after a jump from level 3 to 5, a level 5 row
    // does and a level 4 row stands still.
    if (BattlepassController::GetLevel(game->PrevExp) < level && row.Level == level) {
        StartRoutine(Rise());
        return;
    }
    if (Podium && PodiumTo) {
        Podium->transform().SetPosition(PodiumTo->transform().position());
        Podium->transform().SetRotation(PodiumTo->transform().rotation());
    }
    SetEffects(false);
}

Engine::Routine BattlepassRenderer::Rise() {
    Core::EventEmitter::EmitSound(Types::SClip::Flute);
    SetEffects(false);
    float elapsed = 0;
    // The references are tested again each frame, as the objects can go while the routine waits.
    while (elapsed < RISE_SECONDS && Podium && PodiumFrom && PodiumTo) {
        const float t = std::clamp(elapsed / RISE_SECONDS, 0.0f, 1.0f);
        Podium->transform().SetPosition(
            Engine::Vector3::Lerp(PodiumFrom->transform().position(), PodiumTo->transform().position(), t));
        // The angle runs down from 720 to 0 degrees; halfway it is 360, one full turn done.
        Podium->transform().SetRotation(Engine::Quaternion::Euler(0, RISE_TURN_DEGREES * (1 - t), 0));
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    // The loop ends without drawing t = 1, so the final pose is set here exactly.
    if (Podium && PodiumTo) {
        Podium->transform().SetPosition(PodiumTo->transform().position());
        Podium->transform().SetRotation(Engine::Quaternion::Identity());
    }
    SetEffects(true);
}

}  // namespace Battlepass
