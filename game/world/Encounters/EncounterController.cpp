/*
 * Picks which friendly figure a scene part gets and builds it from its template. Awake turns the
 * authored lists into _encounterMap, and OnEnable calls SetEncounter, which draws from that map,
 * so the pairs must be in place before the first enable. Candidates are tried in random order
 * against a table of conditions that read the current GameState, and the first that passes is
 * built.
 */
#include "game/world/Encounters/EncounterController.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/GameState.h"

namespace Encounters {
namespace {

using Types::CharacterName;
using Types::Encounter;

// A figure of another character than the one played, once that character is unlocked.
std::function<bool()> Other(CharacterName character) {
    // The character is captured by value because the function outlives this call in the static
    // table. The game is looked up on each call, so a later change of character or unlock counts;
    // with no current game the answer is false.
    return [character] {
        const Core::GameState* game = Core::GameState::Current();
        return game && game->Character != character && Common::Helper::IsCharacterUnlocked(*game, character);
    };
}

const std::map<Encounter, std::function<bool()>>& Conditions() {
    static const std::map<Encounter, std::function<bool()>> conditions = {
        {Encounter::Brummo, [] { return true; }},
        {Encounter::Tony,
         [] {
             // Unlike the figures made with Other, this one needs no unlock: playing anyone but
             // Rollie is enough.
             const Core::GameState* game = Core::GameState::Current();
             return game && game->Character != CharacterName::Rollie;
         }},
        {Encounter::George, Other(CharacterName::Suk)},
        {Encounter::Eggbert, Other(CharacterName::Eg)},
        {Encounter::Zurezor, Other(CharacterName::Ballie)},
        {Encounter::Marco, Other(CharacterName::Chordy)},
        {Encounter::Razzy, Other(CharacterName::Razzy)},
        {Encounter::Picasso, Other(CharacterName::Pigi)},
        {Encounter::Sam, Other(CharacterName::Sam)},
        {Encounter::Spike, Other(CharacterName::Ssanik)},
        {Encounter::Roro, Other(CharacterName::Roro)},
        {Encounter::Celestia, Other(CharacterName::Celestia)},
    };
    return conditions;
}

}  // namespace

bool EncounterController::Condition(Encounter encounter) {
    const auto& conditions = Conditions();
    auto it = conditions.find(encounter);
    // An encounter without an entry in the table answers false, so a new enum value is not met
    // until it gets a condition.
    return it != conditions.end() && it->second();
}

void EncounterController::Awake() {
    if (Encounters.size() != Templates.size()) {
        Engine::Log::Error("EncounterController on '" + name() + "': " + std::to_string(Encounters.size()) +
                           " encounters but " + std::to_string(Templates.size()) +
                           " templates; the unpaired ones are left out. Give each encounter its template");
    }
    // The shorter list sets the number of pairs: three encounters with two templates give two
    // pairs.
    const size_t count = std::min(Encounters.size(), Templates.size());
    _encounterMap.clear();
    for (size_t i = 0; i < count; ++i) {
        const Encounter encounter = Encounters[i];
        const bool listed = std::any_of(_encounterMap.begin(), _encounterMap.end(),
                                        [encounter](const auto& entry) { return entry.first == encounter; });
        if (listed) {
            Engine::Log::Error("EncounterController on '" + name() + "': the encounter " +
                               std::string(Engine::ToString(encounter)) +
                               " is listed twice; its second template is refused. List each encounter once");
            continue;
        }
        // The first pairing of an encounter is kept. After a refused duplicate, positions here no
        // longer match those in the authored lists.
        _encounterMap.emplace_back(encounter, Templates[i]);
    }
}

void EncounterController::OnEnable() { SetEncounter(); }

void EncounterController::SetEncounter() {
    if (_figure) return;
    const Core::GameState* game = Core::GameState::Current();
    if (!game || game->EncountersCount > 0) return;
    // A random order: one key each, ascending.
    std::vector<std::pair<double, size_t>> order;
    order.reserve(_encounterMap.size());
    // Keys 0.7, 0.2 and 0.5 for entries 0, 1 and 2 give the order 1, 2, 0. Taking the first entry
    // that passes gives the eligible figures equal chances without counting them beforehand.
    for (size_t i = 0; i < _encounterMap.size(); ++i) order.emplace_back(_random.NextDouble(), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, index] : order) {
        const auto& [encounter, figureTemplate] = _encounterMap[index];
        if (!Condition(encounter)) continue;
        // Without a SpawnPoint the figure is placed under the controller itself.
        Engine::Transform* parent = SpawnPoint ? &SpawnPoint->transform() : &transform();
        _figure = Engine::Templates::Instantiate(figureTemplate, parent);
        // The search ends here even if no object came back; _figureEncounter is then left unset.
        if (_figure) _figureEncounter = encounter;
        return;
    }
}

}  // namespace Encounters
