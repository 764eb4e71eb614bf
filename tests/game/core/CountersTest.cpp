// Services over the profile: counters and their announcements, flags, the experiment variant with
// its toggles and balance tables, and the unlock checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/World.h"
#include "game/core/Common/ChanceToggle.h"
#include "game/core/Common/Helper.h"
#include "game/core/Common/VarToggle.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/FlagsController.h"
#include "game/core/Core/VarController.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"

using Common::Helper;
using Core::CountersController;
using Core::GameState;
using Engine::GameObject;
using Types::CharacterName;
using Types::Counter;
using Types::Skin;

namespace {

class CountersTest : public Testing::ProfileFixture {
protected:
    // The counters as the profile holds them.
    static std::string SavedCounters() { return Raw().GetString("Counters", ""); }
};

}  // namespace

// A counter is announced when its value changed and the new value is within its show limit; both
// must hold. AGrade 29 to 30 is announced, 30 to 31 is counted silently, and MaxFloorFinished 4 to
// 4 is silent because nothing changed.
TEST_F(CountersTest, ChangesAreSavedAndAnnouncedUpToTheShowLimit) {
    enum class Op { Inc, Set, SetIfMax };
    struct Case {
        Counter counter;
        std::optional<int> before;  // none: never counted
        Op op;
        // Read by Set and SetIfMax; Inc takes no amount, so its rows carry 0 here.
        int argument;
        int after;
        bool announced;
    };
    // The last row pins the upper end: Inc on the largest int leaves it there instead of wrapping
    // to a negative number, and since nothing changed there is neither an announcement nor a new
    // saved text.
    const Case cases[] = {
        {Counter::AGrade, 29, Op::Inc, 0, 30, true},  // reaches the limit of 30
        {Counter::AGrade, 30, Op::Inc, 0, 31, false},
        {Counter::PlaceAlarm, 5000, Op::Inc, 0, 5001, true},  // no limit
        {Counter::Evade, {}, Op::Inc, 0, 1, true},            // created at 0 on the first change
        {Counter::RedFloppyDisk, 0, Op::Inc, 0, 1, true},     // limit 1
        {Counter::RedFloppyDisk, 1, Op::Inc, 0, 2, false},
        {Counter::AGrade, 40, Op::Set, 10, 10, true},  // may go down, and back within the limit
        {Counter::BallLevelComplete, {}, Op::Set, 1, 1, true},
        {Counter::MaxFloorFinished, 4, Op::SetIfMax, 4, 4, false},
        {Counter::MaxFloorFinished, 4, Op::SetIfMax, 3, 4, false},
        {Counter::MaxFloorFinished, 4, Op::SetIfMax, 5, 5, true},
        {Counter::MaxFloorFinished, 6, Op::SetIfMax, 7, 7, false},  // past the limit of 6
        {Counter::FGrade, std::numeric_limits<int>::max(), Op::Inc, 0, std::numeric_limits<int>::max(), false},
    };
    GameState* gameState = MakeGameState();
    for (const Case& c : cases) {
        const std::string name(Engine::ToString(c.counter));
        SCOPED_TRACE(name);
        // With the map emptied per case, the saved text holds one entry at most, which lets the
        // check below compare the whole JSON text instead of searching in it.
        gameState->Counters.clear();
        if (c.before) gameState->Counters[name] = *c.before;
        // The seed goes through SetCounters before the saved text is read, so savedBefore is the
        // state just ahead of the operation and not what the previous case left.
        gameState->SetCounters(gameState->Counters);
        const std::string savedBefore = SavedCounters();

        // Built after the seeding and once per case, so the recorder holds just what this
        // operation announces.
        Testing::BusRecorder bus(Core::EventEmitter::OnCounterShow);
        if (c.op == Op::Inc) CountersController::Inc(c.counter);
        if (c.op == Op::Set) CountersController::Set(c.counter, c.argument);
        if (c.op == Op::SetIfMax) CountersController::SetIfMax(c.counter, c.argument);

        EXPECT_EQ(CountersController::Get(c.counter), c.after);
        EXPECT_EQ(bus.Texts(),
                  c.announced ? std::vector<std::string>{"OnCounterShow(" + name + ")"} : std::vector<std::string>{});
        // A counter without an entry counts as 0 here, so Evade going from none to 1 is a change
        // and must be saved as {"Evade":1}. An operation that leaves the value alone must leave
        // the saved text alone too.
        if (c.after != c.before.value_or(0)) {
            EXPECT_EQ(SavedCounters(), "{\"" + name + "\":" + std::to_string(c.after) + "}");
        } else {
            EXPECT_EQ(SavedCounters(), savedBefore);
        }
    }
}

TEST_F(CountersTest, CaptionsUseTheCurrentValue) {
    MakeGameState();
    CountersController::Set(Counter::Evade, 4);
    // Both sides get the same two trailing arguments, and the right one gets the 4 by hand. The
    // test thus checks that GetString feeds in the stored value, and stays valid when the caption
    // wording changes.
    EXPECT_EQ(CountersController::GetString(Counter::Evade, true, 15),
              Attributes::CountersAttributes::GetCounterText(Counter::Evade, 4, true, 15));
    EXPECT_EQ(CountersController::Get(Counter::FGrade), 0) << "never counted";
}

TEST_F(CountersTest, FlagsReadFalseUntilSetAndAreSavedWhole) {
    GameState* gameState = MakeGameState();
    EXPECT_FALSE(Core::FlagsController::Get(Types::Flags::JoystickHintShown));
    Core::FlagsController::Set(Types::Flags::JoystickHintShown, true);
    // Setting a flag to false still stores an entry. Get reads false for it just as for a flag
    // that was not set, but the saved text and the size of 2 below tell them apart.
    Core::FlagsController::Set(Types::Flags::GotSpOneMachine, false);
    EXPECT_TRUE(Core::FlagsController::Get(Types::Flags::JoystickHintShown));
    EXPECT_FALSE(Core::FlagsController::Get(Types::Flags::GotSpOneMachine));
    // The names come out in alphabetical order although JoystickHintShown was set first; the exact
    // comparison depends on that order.
    EXPECT_EQ(Raw().GetString("Flags", ""), R"({"GotSpOneMachine":false,"JoystickHintShown":true})");
    EXPECT_EQ(gameState->Flags.size(), 2u);
}

TEST_F(CountersTest, TheVariantIsDrawnOnceFromTheSceneListAndKept) {
    struct Case {
        // 0 stands for no variant yet, so it is the value that lets Init draw.
        int saved;
        std::vector<int> vars;
        // The draw is random, so a row lists the acceptable results. With {43, 44} either one
        // passes; the other rows leave a single possible outcome.
        std::vector<int> allowed;
    };
    const Case cases[] = {
        {0, {43, 44}, {43, 44}},  // the default list
        {0, {7}, {7}},
        {0, {}, {0}},      // nothing to draw: 0, tried again next start
        {44, {43}, {44}},  // a saved variant stays even when the list lost it
    };
    for (const Case& c : cases) {
        // Each case gets its own GameState over the same profile. SetVar then overwrites the
        // variant that the previous case kept there, or later rows would find it already drawn.
        GameState* gameState = Restart();
        gameState->SetVar(c.saved);
        auto* controller = GameObject::Create("Var")->AddComponent<Core::VarController>();
        // The component registers itself when it is added, ahead of Init.
        EXPECT_EQ(Core::VarController::Current(), controller);
        // The first row leaves Vars untouched, so what it draws from is the component's own
        // default list.
        if (c.vars != std::vector<int>{43, 44}) controller->Vars = c.vars;

        Testing::LogRecorder log;
        controller->Init();
        const int drawn = gameState->Var();
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), drawn), c.allowed.end()) << drawn;
        EXPECT_NE(log.Find(Engine::LogLevel::Info, "VAR " + std::to_string(drawn)), "");
        EXPECT_TRUE(Core::VarController::IsVar(drawn));
        // IsVar compares with the drawn number and not with the list: when 43 was drawn, 44 must
        // read false although it was a candidate.
        EXPECT_FALSE(Core::VarController::IsVar(drawn + 1));

        GameState* next = Restart();
        EXPECT_EQ(next->Var(), drawn) << "kept in the profile";
        auto* again = GameObject::Create("Var")->AddComponent<Core::VarController>();
        // 1000 is in none of the lists above, so a second draw would be visible at once. A kept 43
        // stays 43, while the row that drew nothing has 0 saved and takes 1000 now.
        again->Vars = {1000};
        again->Init();
        EXPECT_EQ(next->Var(), drawn == 0 ? 1000 : drawn) << "drawn once per installation";
    }
}

TEST_F(CountersTest, TheNewBalanceTablesServeVariant1002Only) {
    GameState* gameState = MakeGameState();
    using Attributes::CharactersAttributes;
    for (int var : {43, 44, 1002}) {
        gameState->SetVar(var);
        const bool fresh = var == 1002;
        // Addresses are compared, not contents. The getters must return a reference to the table
        // itself, and two tables with equal entries would still be told apart.
        EXPECT_EQ(&Helper::GET_SPEED(), fresh ? &CharactersAttributes::SPEED_NEW : &CharactersAttributes::SPEED);
        EXPECT_EQ(&Helper::GET_TECH(), fresh ? &CharactersAttributes::TECH_NEW : &CharactersAttributes::TECH);
        EXPECT_EQ(&Helper::GET_HEARTS(), fresh ? &CharactersAttributes::HEARTS_NEW : &CharactersAttributes::HEARTS);
    }
    // The loop ends on 1002, so this value is read from SPEED_NEW. Reordering the variants above
    // would change which table is checked here.
    EXPECT_EQ(Helper::GET_SPEED()[CharacterName::Rollie], 2);
}

TEST_F(CountersTest, CharactersAreFreeBoughtOrLocked) {
    struct Case {
        CharacterName character;
        Core::GameState::BoolMap bought;
        Core::GameState::IntMap counters;
        bool unlocked;
    };
    // Purchases are looked up by the character's name, so Celestia stays locked when Eg was
    // bought. Ssanik stays locked with FGrade at 30, because a reached goal is no purchase.
    const Case cases[] = {
        {CharacterName::Rollie, {}, {}, true},  // costs nothing
        {CharacterName::Suk, {}, {}, true},     // has a price but starts unlocked
        {CharacterName::Eg, {}, {}, false},
        {CharacterName::Eg, {{"Eg", true}}, {}, true},
        {CharacterName::Eg, {{"Eg", false}}, {}, true},        // a name that is present counts as bought
        {CharacterName::Ssanik, {}, {{"FGrade", 30}}, false},  // free, but the goal only lets it be bought
        {CharacterName::Celestia, {{"Eg", true}}, {}, false},
    };
    GameState* gameState = MakeGameState();
    for (const Case& c : cases) {
        // Both maps are replaced whole, so no purchase or count from the previous row can unlock
        // this one.
        gameState->CharactersUnlocked = c.bought;
        gameState->Counters = c.counters;
        // The call without a character reads this field, so it has to be set before the second
        // check and must give the same answer as the explicit call.
        gameState->Character = c.character;
        EXPECT_EQ(Helper::IsCharacterUnlocked(*gameState, c.character), c.unlocked) << Engine::ToString(c.character);
        EXPECT_EQ(Helper::IsCharacterUnlocked(*gameState), c.unlocked) << "the chosen character";
    }
}

// A character the price tables do not hold is not taken for a free one: it is locked, and said so.
TEST_F(CountersTest, ACharacterWithoutPricesIsLockedAndLogged) {
    GameState* gameState = MakeGameState();
    for (CharacterName unpriced : {CharacterName::Vexlo, CharacterName::Bananimo}) {
        // The error is announced before the call that logs it, once per character, because the
        // text starts with the character's name.
        ExpectLogError(std::string(Engine::ToString(unpriced)) + " has no oil or mind price");
        EXPECT_FALSE(Helper::IsCharacterUnlocked(*gameState, unpriced)) << Engine::ToString(unpriced);
    }
}

TEST_F(CountersTest, SkinsArePlainBoughtOrFreeWithTheirGoal) {
    struct Case {
        Skin skin;
        Core::GameState::BoolMap bought;
        Core::GameState::IntMap counters;
        bool unlocked;
    };
    // For GlitterBallie the two conditions are tried separately: BallLevelComplete at 1 without a
    // purchase is locked, a purchase with no count at all is unlocked. Owning TonyCat does nothing
    // for ElephantGeorge.
    const Case cases[] = {
        {Skin::None, {}, {}, true},
        {Skin::TonyCat, {}, {}, false},  // price 7, no goal
        {Skin::TonyCat, {{"TonyCat", true}}, {}, true},
        {Skin::GlitterBallie, {}, {{"BallLevelComplete", 1}}, false},  // goal reached, not bought
        {Skin::GlitterBallie, {{"GlitterBallie", true}}, {}, true},
        {Skin::ElephantGeorge, {{"TonyCat", true}}, {}, false},
    };
    GameState* gameState = MakeGameState();
    for (const Case& c : cases) {
        gameState->SkinsUnlocked = c.bought;
        gameState->Counters = c.counters;
        EXPECT_EQ(Helper::IsSkinUnlocked(*gameState, c.skin), c.unlocked) << Engine::ToString(c.skin);
    }
}

TEST_F(CountersTest, VarToggleKeepsItsObjectOnlyInItsVariant) {
    struct Case {
        int saved;
        int var;
        bool inverse;
        bool kept;
    };
    // The four rows cover both values of match and inverse: the object is kept when exactly one of
    // "saved equals var" and "inverse" is true. So 43 against 44 with inverse on keeps it.
    const Case cases[] = {{44, 44, false, true}, {43, 44, false, false}, {44, 44, true, false}, {43, 44, true, true}};
    GameState* gameState = MakeGameState();
    for (const Case& c : cases) {
        gameState->SetVar(c.saved);
        // Created inactive, because the toggle must not wake before Var and Inverse are set;
        // SetActive(true) then starts it with the finished values.
        GameObject* object = GameObject::Create("Toggled", nullptr, false);
        auto* toggle = object->AddComponent<Common::VarToggle>();
        toggle->Var = c.var;
        toggle->Inverse = c.inverse;
        object->SetActive(true);
        // The Ref turns false when its object is destroyed. The raw pointer would dangle after the
        // step and could not be tested.
        Engine::Ref<GameObject> ref(object);
        Step();
        EXPECT_EQ(static_cast<bool>(ref), c.kept) << c.saved << " " << c.var << " " << c.inverse;
    }
}

TEST_F(CountersTest, ChanceToggleKeepsItsObjectWithItsChance) {
    // Just the ends of the range and values beyond them are used, since their outcome does not
    // depend on the random number: 2 behaves as 1, -1 behaves as 0. A chance in between would make
    // the test fail now and then.
    const std::pair<float, bool> cases[] = {{1.0f, true}, {2.0f, true}, {0.0f, false}, {-1.0f, false}};
    for (auto [chance, kept] : cases) {
        // Inactive until Chance is set, for the same reason as in the VarToggle test.
        GameObject* object = GameObject::Create("Chance", nullptr, false);
        object->AddComponent<Common::ChanceToggle>()->Chance = chance;
        object->SetActive(true);
        Engine::Ref<GameObject> ref(object);
        Step();
        EXPECT_EQ(static_cast<bool>(ref), kept) << chance;
    }
}
