/*
 * Decides from the game state and the static character tables whether a character or skin is
 * unlocked, and picks the balance tables for the active variant. Holds looks up purchases and
 * CounterOf reads progress, both keyed by the enum's string form, so those strings must match the
 * keys in the state's maps. Nothing is cached or written to the state: each call reads it afresh.
 */
#include "game/core/Common/Helper.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/VarController.h"

namespace Common {
namespace {

using Attributes::CharactersAttributes;

bool Holds(const Core::GameState::BoolMap& map, std::string_view name) {
    return map.find(std::string(name)) != map.end();
}

// A counter with no entry reads as 0, and the lookup adds none.
int CounterOf(const Core::GameState& gameState, Types::Counter counter) {
    auto found = gameState.Counters.find(std::string(Engine::ToString(counter)));
    return found == gameState.Counters.end() ? 0 : found->second;
}

}  // namespace

bool Helper::IsCharacterUnlocked(const Core::GameState& gameState) {
    return IsCharacterUnlocked(gameState, gameState.Character);
}

bool Helper::IsCharacterUnlocked(const Core::GameState& gameState, Types::CharacterName character) {
    if (CharactersAttributes::DEBUG_ALL_UNLOCKED) return true;
    // A name that is present counts as bought, whatever its value.
    if (Holds(gameState.CharactersUnlocked, Engine::ToString(character))) return true;
    // Free only when both prices are listed as nothing: a character the tables do not price is not
    // given away.
    const int* oil = CharactersAttributes::PRICE_NEW.Find(character);
    const int* mind = CharactersAttributes::MIND_PRICE_NEW.Find(character);
    if (!oil || !mind) {
        Engine::Log::Error("Helper::IsCharacterUnlocked: " + std::string(Engine::ToString(character)) +
                           " has no oil or mind price; it counts as locked");
        return false;
    }
    // A row in COUNTERS_NEW alone rules out the free case; its goal is not compared here, so such
    // a character, Suk aside, needs an entry in CharactersUnlocked.
    if (*oil == 0 && *mind == 0 && !CharactersAttributes::COUNTERS_NEW.Contains(character)) return true;
    return character == Types::CharacterName::Suk;
}

bool Helper::IsSkinUnlocked(const Core::GameState& gameState, Types::Skin skin) {
    if (skin == Types::Skin::None) return true;
    if (Holds(gameState.SkinsUnlocked, Engine::ToString(skin))) return true;
    const bool free = CharactersAttributes::SKINS_PRICE[skin] == 0;
    const Attributes::CounterGoal* goal = CharactersAttributes::SKINS_COUNTERS.Find(skin);
    if (!goal) return free;
    // With price 0 and goal 10, a count of 9 stays locked and 10 unlocks; a priced skin that is
    // not bought stays locked at any count.
    return free && CounterOf(gameState, goal->Counter) >= goal->Goal;
}

const Helper::PerCharacter& Helper::GET_HEARTS() {
    return Core::VarController::IsVar(NEW_BALANCE_VAR) ? CharactersAttributes::HEARTS_NEW
                                                       : CharactersAttributes::HEARTS;
}

const Helper::PerCharacter& Helper::GET_SPEED() {
    return Core::VarController::IsVar(NEW_BALANCE_VAR) ? CharactersAttributes::SPEED_NEW : CharactersAttributes::SPEED;
}

const Helper::PerCharacter& Helper::GET_TECH() {
    return Core::VarController::IsVar(NEW_BALANCE_VAR) ? CharactersAttributes::TECH_NEW : CharactersAttributes::TECH;
}

}  // namespace Common
