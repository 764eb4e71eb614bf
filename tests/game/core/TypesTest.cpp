/*
 * Guards the numbers and names of the game's enumerations, and the plain value type BpItem that is
 * built from some of them. A typed suite runs the same rules over a list of enumerations: values
 * without gaps from zero, and names that convert both ways and match exactly. Those rules take
 * their expectations from the enumeration itself, so they still pass after two entries swap
 * places. The tests with literal counts, numbers and names are there to catch that kind of change.
 * The last tests check that BpItem starts its unset fields at zero and compares by its whole
 * content.
 */
#include "game/core/Types/AlteredName.h"
#include "game/core/Types/AttackType.h"
#include "game/core/Types/AuthState.h"
#include "game/core/Types/BallAnimationAction.h"
#include "game/core/Types/BpItem.h"
#include "game/core/Types/BpMechanic.h"
#include "game/core/Types/BpRoomName.h"
#include "game/core/Types/BpStat.h"
#include "game/core/Types/BpType.h"
#include "game/core/Types/Cards.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/CheckResult.h"
#include "game/core/Types/CheckType.h"
#include "game/core/Types/Counter.h"
#include "game/core/Types/DailyCounter.h"
#include "game/core/Types/Debuff.h"
#include "game/core/Types/Effect.h"
#include "game/core/Types/Encounter.h"
#include "game/core/Types/Flags.h"
#include "game/core/Types/HumanoidAnimationAction.h"
#include "game/core/Types/Items.h"
#include "game/core/Types/MpExitReason.h"
#include "game/core/Types/Pickup.h"
#include "game/core/Types/Rabuba.h"
#include "game/core/Types/Rooms.h"
#include "game/core/Types/SClip.h"
#include "game/core/Types/ScoreSubmitState.h"
#include "game/core/Types/Skin.h"
#include "game/core/Types/State.h"
#include "game/core/Types/Stats.h"
#include "game/core/Types/Store.h"
#include "game/core/Types/Trigger.h"
#include "game/core/Types/TutorialStage.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/Types/UIName.h"
#include "game/core/Types/ZurezorLevelStage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <type_traits>

namespace {

using Types::BpItem;
using Types::BpMechanic;
using Types::BpType;
using Types::CharacterName;
using Types::Skin;

// The fixture holds nothing; it only carries the enumeration type into the typed tests as
// TypeParam.
template <typename E>
class NamedEnumeration : public testing::Test {};

using AllEnumerations =
    testing::Types<Types::State, Types::UIName, Types::Store, Types::AlteredName, Types::AttackType, Types::AuthState,
                   Types::BallAnimationAction, Types::BpMechanic, Types::BpRoomName, Types::BpStat, Types::BpType,
                   Types::Cards, Types::CharacterName, Types::CheckResult, Types::CheckType, Types::Counter,
                   Daily::DailyCounter, Types::Debuff, Types::Effect, Types::Encounter, Types::Flags,
                   Types::HumanoidAnimationAction, Types::Items, Types::MpExitReason, Types::Pickup, Types::Rabuba,
                   Types::Rooms, Types::SClip, Types::ScoreSubmitState, Types::Skin, Types::Stats, Types::Trigger,
                   Tutorial::TutorialStage, Types::UIContextStrings, Types::ZurezorLevelStage>;
// Both typed tests are built once for each type in the list, so a new enumeration is checked only
// after it has been added there.
TYPED_TEST_SUITE(NamedEnumeration, AllEnumerations);

// Saved maps, profile keys and analytics all depend on these: every value is its position, and its
// name reads back into it.
TYPED_TEST(NamedEnumeration, ValuesRunFromZeroAndNamesReadBack) {
    using E = TypeParam;
    const auto& values = Engine::EnumValues<E>();
    for (std::size_t i = 0; i < values.size(); ++i) {
        E value = values[i];
        std::string_view name = Engine::ToString(value);
        // A gap, a repeated number or a start other than zero makes some value differ from its
        // index. The index is what the next two checks rely on to turn numbers and names back into
        // the same value.
        EXPECT_EQ(Engine::ToInt(value), static_cast<int>(i)) << name;
        EXPECT_EQ(Engine::Parse<E>(name), value) << name;
        EXPECT_EQ(Engine::FromInt<E>(Engine::ToInt(value)), value) << name;
    }
    // As the values have no gaps, -1 and the count are the nearest numbers outside the range. Both
    // have to give no value, not a clamped or cast one.
    EXPECT_EQ(Engine::FromInt<E>(-1), std::nullopt);
    EXPECT_EQ(Engine::FromInt<E>(static_cast<int>(values.size())), std::nullopt);
}

TYPED_TEST(NamedEnumeration, TextThatIsNotANameIsRejected) {
    using E = TypeParam;
    EXPECT_EQ(Engine::Parse<E>(""), std::nullopt);
    EXPECT_EQ(Engine::Parse<E>("NotAName"), std::nullopt);
    for (std::string_view name : Engine::EnumNames<E>::Names()) {
        std::string lower(name), upper(name);
        // The cast to unsigned char is needed because std::tolower is undefined for a negative
        // char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Four near misses for each name: for "Store" they are "store", "STORE", "Store " and "
        // Store". Parsing neither folds case nor trims spaces.
        for (const std::string& text : {lower, upper, std::string(name) + " ", " " + std::string(name)}) {
            if (text == name) continue;  // an all-capitals name such as TV
            EXPECT_EQ(Engine::Parse<E>(text), std::nullopt) << '"' << text << '"';
        }
    }
}

// The counts agree with the last values pinned below: State ends at 57, UIName at 37 and Store at
// 38, one less than each count. An entry added at the end moves no pinned number, so only this
// test notices it.
TEST(Types, TheLargeEnumerationsHaveTheirFullCount) {
    EXPECT_EQ(Engine::EnumCount<Types::State>(), 58u);
    EXPECT_EQ(Engine::EnumCount<Types::UIName>(), 38u);
    EXPECT_EQ(Engine::EnumCount<Types::Store>(), 39u);
}

// Numbers and names that saved profiles, network messages and analytics carry.
TEST(Types, PinnedValuesAndNames) {
    // Values are held as plain integers so that entries of different enumeration types fit in one
    // table.
    struct Case {
        int value;
        std::string_view name;
        int expectedValue;
        std::string_view expectedName;
    };
// Takes the number and the name from the code and sets the literals beside them, so
// CASE(Types::Store::Flags, 29, "Flags") fails if either has changed. A failure here means that
// data already written would be read differently.
#define CASE(value, number, text) \
    { Engine::ToInt(value), Engine::ToString(value), number, text }
    const Case cases[] = {
        CASE(Types::State::None, 0, "None"),
        CASE(Types::State::MpExitReason, 23, "MpExitReason"),
        CASE(Types::State::Store, 29, "Store"),
        CASE(Types::State::Stats, 46, "Stats"),
        CASE(Types::State::Rabubas, 57, "Rabubas"),
        CASE(Types::UIName::MpExitReason, 16, "MpExitReason"),
        CASE(Types::UIName::VevezCup, 18, "VevezCup"),
        CASE(Types::UIName::Rabubas, 37, "Rabubas"),
        CASE(Types::Store::Var, 0, "Var"),
        CASE(Types::Store::Counters, 11, "Counters"),
        CASE(Types::Store::Flags, 29, "Flags"),
        CASE(Types::Store::PickedRabuba, 38, "PickedRabuba"),
        CASE(CharacterName::Rollie, 2, "Rollie"),
        CASE(CharacterName::Sam, 9, "Sam"),
        CASE(CharacterName::Snappy, 13, "Snappy"),
        CASE(Types::AlteredName::Edgar, 7, "Edgar"),
        CASE(Types::AlteredName::None, 8, "None"),
        CASE(Types::AlteredName::Sam, 9, "Sam"),
        CASE(Types::AlteredName::Ssanik, 10, "Ssanik"),
        CASE(Types::Counter::RedFloppyDisk, 10, "RedFloppyDisk"),
        CASE(Types::Counter::BallLevelComplete, 13, "BallLevelComplete"),
        CASE(Types::Encounter::Celestia, 11, "Celestia"),
        CASE(Types::Rooms::Aqua, 7, "Aqua"),
        CASE(Types::Rooms::Office, 9, "Office"),
        CASE(Types::ZurezorLevelStage::Stage1, 0, "Stage1"),
        CASE(Types::ZurezorLevelStage::Stage10, 9, "Stage10"),
        CASE(Types::ZurezorLevelStage::Last, 15, "Last"),
        CASE(Types::Items::HorseMilk, 1, "HorseMilk"),
        CASE(Types::BpRoomName::DepartmentA, 1, "DepartmentA"),
        CASE(Types::Rabuba::None, 0, "None"),
        CASE(Tutorial::TutorialStage::FinishFloor, 3, "FinishFloor"),
        CASE(Daily::DailyCounter::RoomFinished, 3, "RoomFinished"),
    };
#undef CASE
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, c.expectedValue) << c.expectedName;
        EXPECT_EQ(c.name, c.expectedName);
    }
}

// Carried whole through the bus and compared by the lobby's reward stands.
static_assert(sizeof(BpItem) == 5 * sizeof(std::int32_t) && std::is_trivially_copyable_v<BpItem>);

TEST(BpItem, UnusedMembersHoldZero) {
    // Character and Mechanic are left out on purpose. Zero in both means that two items built this
    // way do not differ in a field nobody set.
    BpItem item{.Level = 4, .Type = BpType::Skin, .Skin = Skin::TonyCat};
    EXPECT_EQ(Engine::ToInt(item.Character), 0);
    EXPECT_EQ(Engine::ToInt(item.Mechanic), 0);
}

TEST(BpItem, EqualityCoversAllFiveFields) {
    const BpItem base{3, BpType::Character, CharacterName::Eg, Skin::None, BpMechanic::Vending};
    // Each variant changes one field of the base, in the order of declaration: level, type,
    // character, skin, mechanic. A comparison that skipped a field would take exactly that variant
    // for equal.
    const BpItem variants[] = {
        {4, BpType::Character, CharacterName::Eg, Skin::None, BpMechanic::Vending},
        {3, BpType::CustomSkin, CharacterName::Eg, Skin::None, BpMechanic::Vending},
        {3, BpType::Character, CharacterName::Sam, Skin::None, BpMechanic::Vending},
        {3, BpType::Character, CharacterName::Eg, Skin::TonyCat, BpMechanic::Vending},
        {3, BpType::Character, CharacterName::Eg, Skin::None, BpMechanic::Rabubas},
    };
    BpItem copy = base;
    EXPECT_EQ(copy, base);
    for (const BpItem& other : variants) {
        EXPECT_NE(other, base);
    }
}

}  // namespace
