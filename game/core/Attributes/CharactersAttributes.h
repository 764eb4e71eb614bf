// Balance and display data of the playable characters and their skins.
#pragma once

#include "game/core/Attributes/CounterGoal.h"
#include "game/core/Attributes/CountersAttributes.h"
#include "game/core/Attributes/EnumMap.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Counter.h"
#include "game/core/Types/Skin.h"

#include <optional>
#include <span>
#include <string_view>

namespace Attributes {

// Vexlo and Bananimo have no entry in any per-character map; the unlock and balance code never asks
// about them.
class CharactersAttributes {
    using enum Types::CharacterName;
    using enum Types::Counter;
    using enum Types::Skin;

    // The character table is kept as rows, one per character, and served as one map per column.
    struct CharacterRow {
        Types::CharacterName Character;
        std::string_view Name;
        int Price;
        int MindPrice;
        std::optional<CounterGoal> Goal;
        int Speed;
        int SpeedNew;
        int Tech;
        int TechNew;
        int Hearts;
        int HeartsNew;
        int SkinsCount;
        std::optional<bool> UnlockableByCoins;
        std::optional<int> CoinsPrice;
    };

    // Goals come from the counter table, so that a counter's goal and its display limit stay one number.
    static constexpr CounterGoal BALLIE_GOAL{BananaSlip, CountersAttributes::BALLIE_BANANA_SLIP};
    static constexpr CounterGoal CHORDY_GOAL{Evade, CountersAttributes::CHORDY_EVADES};
    static constexpr CounterGoal RAZZY_GOAL{MaxFloorFinished, CountersAttributes::RAZZY_MAX_FLOOR_FINISHED};
    static constexpr CounterGoal PIGI_GOAL{FullTvWatch, CountersAttributes::PIGI_FULL_TV_WATCH};
    static constexpr CounterGoal SAM_GOAL{AGrade, CountersAttributes::SAM_A_GRADES};
    static constexpr CounterGoal SSANIK_GOAL{FGrade, CountersAttributes::SSANIK_F_GRADES};

    static constexpr CharacterRow CHARACTERS[] = {
        // character, display name, oil, mind, goal, speed, speed new, tech, tech new, hearts, hearts new,
        // skin slots, unlockable by coins, coins price
        {Rollie, "Tony", 0, 0, {}, 3, 2, 1, 1, 3, 3, 4, {}, {}},
        {Suk, "George", 10, 0, {}, 1, 1, 3, 2, 3, 3, 3, false, 6},
        {Eg, "Eggbert", 10, 0, {}, 5, 4, 2, 2, 1, 1, 2, false, 8},
        {Ballie, "Zurezor", 750, 750, BALLIE_GOAL, 4, 4, 2, 2, 3, 3, 3, true, 10},
        {Chordy, "Marco", 300, 300, CHORDY_GOAL, 3, 2, 2, 3, 3, 3, 2, true, 12},
        {Razzy, "Razzy", 1000, 1000, RAZZY_GOAL, 2, 2, 5, 5, 2, 2, 2, true, 16},
        {Pigi, "Dr Picasso", 150, 150, PIGI_GOAL, 1, 2, 3, 4, 3, 3, 2, true, 16},
        {Sam, "Sam", 500, 0, SAM_GOAL, 1, 1, 1, 1, 3, 3, 0, true, 8},
        {Ssanik, "Spike", 0, 0, SSANIK_GOAL, 5, 5, 5, 5, 3, 3, 0, false, 0},
        {Roro, "Juanito", 1000, 1000, {}, 2, 2, 2, 2, 5, 5, 0, true, 12},
        {Celestia, "Celestia", 2000, 2000, {}, 2, 2, 2, 2, 4, 4, 0, false, 0},
        {Snappy, "Cameron", 100, 0, {}, 3, 2, 2, 1, 3, 3, 0, true, 8},
    };

    struct SkinRow {
        Types::Skin Skin;
        int Price;
        std::optional<Types::CharacterName> Character;
        std::optional<int> Index;
        std::optional<std::string_view> Name;
        std::optional<CounterGoal> Goal;
    };

    static constexpr SkinRow SKINS[] = {
        // skin, price, owner, slot in the owner's list, display name, counter goal
        {None, 0, {}, {}, {}, {}},
        {TonyCat, 7, Rollie, 2, "Tony Cat", {}},
        {ElephantGeorge, 7, Suk, 2, "Elephant George", {}},
        {GlitterBallie, 14, Ballie, 2, "Sparkly Zurezor", {{BallLevelComplete, 1}}},
    };

    static constexpr Types::Skin ROLLIE_SKINS[] = {None, None, TonyCat, TonyCat};
    static constexpr bool ROLLIE_CUSTOM[] = {false, true, false, true};
    static constexpr Types::Skin SUK_SKINS[] = {None, None, ElephantGeorge};
    static constexpr Types::Skin BALLIE_SKINS[] = {None, None, GlitterBallie};
    static constexpr bool THREE_SLOTS_CUSTOM[] = {false, true, false};
    static constexpr Types::Skin TWO_PLAIN_SKINS[] = {None, None};
    static constexpr bool TWO_SLOTS_CUSTOM[] = {false, true};

    struct SlotsRow {
        Types::CharacterName Character;
        std::span<const Types::Skin> Skins;
        std::span<const bool> Custom;
    };

    static constexpr SlotsRow SLOTS[] = {
        {Rollie, ROLLIE_SKINS, ROLLIE_CUSTOM},
        {Suk, SUK_SKINS, THREE_SLOTS_CUSTOM},
        {Eg, TWO_PLAIN_SKINS, TWO_SLOTS_CUSTOM},
        {Ballie, BALLIE_SKINS, THREE_SLOTS_CUSTOM},
        {Chordy, TWO_PLAIN_SKINS, TWO_SLOTS_CUSTOM},
        {Razzy, TWO_PLAIN_SKINS, TWO_SLOTS_CUSTOM},
        {Pigi, TWO_PLAIN_SKINS, TWO_SLOTS_CUSTOM},
        {Sam, {}, {}},
        {Ssanik, {}, {}},
        {Roro, {}, {}},
        {Celestia, {}, {}},
        {Snappy, {}, {}},
    };

public:
    template <typename V>
    using PerCharacter = EnumMap<Types::CharacterName, V>;
    template <typename V>
    using PerSkin = EnumMap<Types::Skin, V>;

    CharactersAttributes() = delete;

    static constexpr float MAX_STAMINA = 100.0f;
    static constexpr float STAMINA_CONS = -10.0f;  // per second running, and while slowed
    static constexpr float JUMP_CONS = -200.0f;    // per second, charged for the one tick of a jump
    static constexpr float STAMINA_REST = 10.0f;   // per second standing still
    static constexpr float BASE_WALK_SPEED = 1.0f;
    static constexpr float BASE_RUN_SPEED = 2.0f;
    static constexpr float WATER_MODIFIER = 0.5f;
    static constexpr float SLOW_MODIFIER = 0.5f;
    static constexpr float FALL_TIME = 5.0f;
    static constexpr float RORO_TIME = 180.0f;
    static constexpr float RORO_TIME_SMALL = 60.0f;  // given back on a paid respawn or an online revive
    static constexpr float CELESITA_DELAY = 60.0f;
    static constexpr float FREZE_TIME = 15.0f;
    static constexpr bool DEBUG_ALL_UNLOCKED = false;

    static constexpr PerCharacter<std::string_view> NAMES_MAP =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::Name);

    // Unlocking costs oil and mind together, once the counter goal (if any) is reached. Prices and
    // goals have no variant twin.
    static constexpr PerCharacter<int> PRICE_NEW =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::Price);
    static constexpr PerCharacter<int> MIND_PRICE_NEW =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::MindPrice);
    static constexpr PerCharacter<CounterGoal> COUNTERS_NEW =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::Goal);

    // Ratings from 1 to 5; the experiment variant picks a map or its _NEW twin.
    static constexpr PerCharacter<int> SPEED = MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::Speed);
    static constexpr PerCharacter<int> SPEED_NEW =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::SpeedNew);
    static constexpr PerCharacter<int> TECH = MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::Tech);
    static constexpr PerCharacter<int> TECH_NEW =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::TechNew);
    static constexpr PerCharacter<int> HEARTS = MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::Hearts);
    static constexpr PerCharacter<int> HEARTS_NEW =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::HeartsNew);

    // The length of the character's SKINS_MAP list.
    static constexpr PerCharacter<int> SKINS_COUNT =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::SkinsCount);

    // Rollie is free from the start and has no entry in either.
    static constexpr PerCharacter<bool> IS_UNLOCKABLE_BY_COINS =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::UnlockableByCoins);
    static constexpr PerCharacter<int> COINS_PRICE =
        MapColumn(CHARACTERS, &CharacterRow::Character, &CharacterRow::CoinsPrice);

    // One-line credits under the character's name; characters without an entry show none.
    static constexpr PerCharacter<std::string_view> CREDITS{
        {Razzy, "Razzy was dreamt up by our players in a community contest"},
        {Sam, "Sam was designed together with our community"},
        {Celestia, "Celestia was drawn by a guest artist"},
    };

    // The skin of each slot, slot 0 being the plain look; IS_CUSTOM_SKIN runs in step and tells which
    // slots take a custom texture.
    static constexpr PerCharacter<std::span<const Types::Skin>> SKINS_MAP =
        MapColumn(SLOTS, &SlotsRow::Character, &SlotsRow::Skins);
    static constexpr PerCharacter<std::span<const bool>> IS_CUSTOM_SKIN =
        MapColumn(SLOTS, &SlotsRow::Character, &SlotsRow::Custom);

    // The skins menu charges this in stars, the battle-pass and lobby screens in coins.
    static constexpr PerSkin<int> SKINS_PRICE = MapColumn(SKINS, &SkinRow::Skin, &SkinRow::Price);
    static constexpr PerSkin<Types::CharacterName> SKIN_TO_CHARACTER =
        MapColumn(SKINS, &SkinRow::Skin, &SkinRow::Character);
    // The skin's slot in its owner's SKINS_MAP list.
    static constexpr PerSkin<int> SKIN_TO_INDEX = MapColumn(SKINS, &SkinRow::Skin, &SkinRow::Index);
    static constexpr PerSkin<std::string_view> SKINS_NAMES = MapColumn(SKINS, &SkinRow::Skin, &SkinRow::Name);
    // A skin with a goal is sold only once the goal is reached.
    static constexpr PerSkin<CounterGoal> SKINS_COUNTERS = MapColumn(SKINS, &SkinRow::Skin, &SkinRow::Goal);
    static constexpr PerSkin<std::string_view> SKINS_CREDITS{
        {ElephantGeorge, "Elephant George was drawn by a guest artist"},
    };
};

}  // namespace Attributes
