// The battle pass's rewards, in the order of the battle-pass strip (GameState::BpIndex indexes it).
#pragma once

#include <array>
#include <span>

#include "game/core/Types/BpItem.h"

namespace Battlepass {

// Rows of the reward table; the members a row does not use stay at 0.
namespace BpRows {

// Filled by position, so the values must keep the member order of Types::BpItem: level, type,
// character, skin, mechanic. Empty braces give the enumerator value 0, which can look like a real
// choice, so go by the type before reading any other member.
constexpr Types::BpItem Character(int level, Types::CharacterName character) {
    return {level, Types::BpType::Character, character, {}, {}};
}
constexpr Types::BpItem Skin(int level, Types::Skin skin) { return {level, Types::BpType::Skin, {}, skin, {}}; }
constexpr Types::BpItem Mechanic(int level, Types::BpMechanic mechanic) {
    return {level, Types::BpType::Mechanic, {}, {}, mechanic};
}
// The custom-texture skin of `character`.
constexpr Types::BpItem CustomSkin(int level, Types::CharacterName character) {
    // Fills the character slot, not the skin one, so a character alone does not identify a row:
    // Rollie has a Character row at level 0 and a CustomSkin row at level 3.
    return {level, Types::BpType::CustomSkin, character, {}, {}};
}

}  // namespace BpRows

// Rows ascend by level and a level may have several, so an index is not a level: indexes 2, 3 and
// 4 are all level 2. Each custom skin comes at a later level than its character. The array size is
// written out and must be raised with each added row, or the list does not compile.
class BpItemList {
public:
    BpItemList() = delete;

    // Level 11 reaches no row.
    static constexpr std::array<Types::BpItem, 25> ListNew = {
        BpRows::Character(0, Types::CharacterName::Rollie),
        BpRows::Character(1, Types::CharacterName::Suk),
        BpRows::Mechanic(2, Types::BpMechanic::Vending),
        BpRows::Mechanic(2, Types::BpMechanic::Switch),
        BpRows::Character(2, Types::CharacterName::Eg),
        BpRows::CustomSkin(3, Types::CharacterName::Rollie),
        BpRows::CustomSkin(3, Types::CharacterName::Suk),
        BpRows::Character(3, Types::CharacterName::Snappy),
        BpRows::Skin(4, Types::Skin::TonyCat),
        BpRows::Skin(4, Types::Skin::ElephantGeorge),
        BpRows::Character(4, Types::CharacterName::Ballie),
        BpRows::Mechanic(5, Types::BpMechanic::Rabubas),
        BpRows::CustomSkin(5, Types::CharacterName::Eg),
        BpRows::Character(5, Types::CharacterName::Chordy),
        BpRows::CustomSkin(6, Types::CharacterName::Ballie),
        BpRows::Character(6, Types::CharacterName::Pigi),
        BpRows::CustomSkin(6, Types::CharacterName::Chordy),
        BpRows::Skin(7, Types::Skin::GlitterBallie),
        BpRows::Character(7, Types::CharacterName::Razzy),
        BpRows::Character(8, Types::CharacterName::Sam),
        BpRows::CustomSkin(9, Types::CharacterName::Razzy),
        BpRows::CustomSkin(9, Types::CharacterName::Pigi),
        BpRows::Character(9, Types::CharacterName::Ssanik),
        BpRows::Character(9, Types::CharacterName::Roro),
        BpRows::Character(10, Types::CharacterName::Celestia),
    };

    // Keeps the array's size out of the callers' types; the span views static storage, so it stays
    // valid.
    static std::span<const Types::BpItem> GetList() { return ListNew; }
};

}  // namespace Battlepass
