// The run state: one GameState for the whole process, the defaults, the four resets and the state
// that a screen goes back to.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/Format.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/Core/GameState.h"
#include "tests/support/EngineFixture.h"

using Core::GameState;
using Engine::GameObject;

namespace {

// The Text overloads turn each kind of field into a string, so that one table can hold and compare
// fields of different types.
std::string Text(int value) { return std::to_string(value); }
// Goes through the engine's formatting, which drops trailing zeros: 12.5f gives "12.5" and 100
// gives "100". std::to_string would give "12.500000".
std::string Text(float value) { return Engine::ToString(Engine::FormatArg(value)); }
std::string Text(bool value) { return value ? "true" : "false"; }
// The quotes make an empty string visible as "". Pass a std::string and not a literal: a bare
// literal would choose the bool overload, because pointer to bool is a built-in conversion and
// wins over building a string.
std::string Text(const std::string& value) { return '"' + value + '"'; }
template <Engine::NamedEnum E>
std::string Text(E value) {
    return std::string(Engine::ToString(value));
}
// Calls Text on the key, so the enum version has to stay above it: a later one in this unnamed
// namespace would not be found through an enum from Types. The brace counts as one character, so a
// space goes before every entry but the first, as in "{Beans:0 Alarm:2}".
template <typename K>
std::string Text(const std::map<K, int>& map) {
    std::string text = "{";
    for (const auto& [key, value] : map) text += (text.size() > 1 ? " " : "") + Text(key) + ":" + Text(value);
    return text + "}";
}
std::string Text(const std::vector<Types::Cards>& cards) {
    std::string text = "[";
    for (Types::Cards card : cards) text += (text.size() > 1 ? " " : "") + Text(card);
    return text + "]";
}

// The order matters only for reading failures, which print the value as a number: 0 is Reset, 3 is
// ResetBallLevel.
enum class Op { Reset, ResetPartial, ResetMp, ResetBallLevel };

// One run-state field: its value at creation, a value a run leaves in it, and what each reset
// that clears it sets. Reset also clears everything ResetPartial clears.
struct FieldCase {
    const char* name;
    std::function<std::string(const GameState&)> read;
    std::function<void(GameState&)> dirty;
    // Compared right after creation, before any field is written.
    std::string initial;
    // Has to differ from the value that a reset sets, or a reset that misses the field would pass.
    std::string dirtyText;
    // A reset without an entry here is expected to leave the field alone, unless the entry for
    // ResetPartial applies to Reset.
    std::map<Op, std::string> cleared;
};

// Builds a case from a single member name, so the label, the reader and the writer cannot drift
// apart. Everything after the fourth argument becomes the entries of the cleared map. Braces do
// not shield commas from the preprocessor, so a value such as a filled map has to stand in
// parentheses.
#define FIELD(member, dirtyValue, initialText, dirtyText, ...)                                                         \
    FieldCase {                                                                                                        \
#member,                                                                                                       \
            [](const GameState& g) { return Text(g.member); }, [](GameState & g) { g.member = dirtyValue; },           \
                                                                                                          initialText, \
                                                                                                          dirtyText, { \
            __VA_ARGS__                                                                                                \
        }                                                                                                              \
    }

// The dirty values depend on each other, as they are all set together. RespawnPrice is dirtied to
// 4 and CurrentRespawnPrice to 9: ResetPartial puts the current price back to that 4, while Reset
// clears both to 0. Changing the first dirty value means changing the second field's expected text
// as well.
std::vector<FieldCase> RunState() {
    using namespace Types;
    using enum Op;
    // Reset does not empty the item map but fills it with a zero for each of the four items, so
    // "{Alarm:2}" turns into this text.
    const std::string fullItems = "{Beans:0 HorseMilk:0 Alarm:0 Banana:0}";
    return {
        FIELD(prevState, State::Lobby, "None", "Lobby"),
        FIELD(state, State::Store, "None", "Store"),
        // Roro: the hearts that Reset gives come from the chosen character.
        FIELD(Character, CharacterName::Roro, "Rollie", "Roro"),
        FIELD(CurrentSkin, 2, "0", "2"),
        FIELD(Hearts, 1, "3", "1", {Reset, "5"}),
        FIELD(Stamina, 12.5f, "100", "12.5", {ResetPartial, "100"}),
        FIELD(IsRunning, true, "false", "true", {ResetPartial, "false"}),
        FIELD(IsDowned, true, "false", "true", {ResetPartial, "false"}),
        FIELD(EyeCount, 2, "0", "2", {ResetPartial, "0"}),
        FIELD(PlayerInWater, true, "false", "true", {ResetPartial, "false"}),
        FIELD(HorseMilkActive, 2, "0", "2", {ResetPartial, "0"}),
        FIELD(SlowDebuffActive, 2, "0", "2", {ResetPartial, "0"}),
        FIELD(SpeedMod, 1, "0", "1", {Reset, "0"}),
        FIELD(TechMod, -1, "0", "-1", {Reset, "0"}),
        FIELD(ChordySpecialDelay, 3.5f, "0", "3.5", {ResetPartial, "0"}),
        FIELD(RazzySpecialDelay, 3.5f, "0", "3.5", {ResetPartial, "0"}),
        FIELD(CelestiaSpecialDelay, 3.5f, "0", "3.5", {ResetPartial, "0"}),
        FIELD(CelestiaHasSave, true, "false", "true", {ResetPartial, "false"}),
        FIELD(IsSnapAvailable, false, "true", "false", {ResetPartial, "true"}),
        FIELD(RoroTime, 1.0f, "180", "1", {ResetPartial, "180"}),
        FIELD(FreezeTime, 1.0f, "15", "1", {ResetPartial, "15"}),
        FIELD(BlizzardActive, true, "false", "true", {ResetPartial, "false"}),
        FIELD(IsLightOn, false, "true", "false", {ResetPartial, "true"}),
        FIELD(TotalMachines, 4, "0", "4", {ResetPartial, "0"}),
        FIELD(FinishedMachines, 3, "0", "3", {ResetPartial, "0"}),
        FIELD(UnsafeOil, 30, "0", "30", {Reset, "0"}),
        FIELD(AnimationUnsafeOil, 30, "0", "30"),
        FIELD(AnimationHomeOil, 30, "0", "30"),
        FIELD(RoomIndex, 6, "0", "6", {Reset, "0"}),
        FIELD(Room, Rooms::Aqua, "Library", "Aqua"),
        FIELD(ItemsCount, (std::map<Items, int>{{Items::Alarm, 2}}), fullItems, "{Alarm:2}", {Reset, fullItems}),
        FIELD(PreviewItem, Items::Banana, "Beans", "Banana"),
        FIELD(StackCards, (std::vector<Cards>{Cards::TV}), "[]", "[TV]", {Reset, "[]"}),
        FIELD(HandCards, (std::vector<Cards>{Cards::Blizzard}), "[]", "[Blizzard]", {Reset, "[]"}),
        FIELD(Stats, (std::map<Types::Stats, int>{{Types::Stats::Floors, 3}}), "{}", "{Floors:3}", {Reset, "{}"}),
        FIELD(RespawnPrice, 4, "0", "4", {Reset, "0"}),
        FIELD(CurrentRespawnPrice, 9, "0", "9", {Reset, "0"}, {ResetPartial, "4"}),
        FIELD(CheckClicked, true, "false", "true"),
        FIELD(CheckPaused, true, "false", "true"),
        FIELD(BarCheckHit, 0.5f, "0", "0.5"),
        FIELD(BarCheckProgres, 0.5f, "0", "0.5"),
        FIELD(HasSubmit, true, "false", "true", {Reset, "false"}),
        FIELD(HasScoreboard, true, "false", "true", {Reset, "false"}),
        FIELD(ScoreboardName, "Blue Fox", "\"\"", "\"Blue Fox\""),
        FIELD(Hint, "Run", "\"\"", "\"Run\""),
        FIELD(CinematicFrame, 3, "0", "3"),
        FIELD(EncountersCount, 3, "0", "3"),
        FIELD(ZurezorLevelStage, ZurezorLevelStage::Stage10, "Stage1", "Stage10", {ResetBallLevel, "Stage1"}),
        FIELD(ZurezorChallengeFailsCount, 3, "0", "3", {ResetBallLevel, "0"}),
        FIELD(BpRoom, BpRoomName::DepartmentC, "DepartmentA", "DepartmentC"),
        FIELD(RabubaMenuIndex, 3, "0", "3"),
        FIELD(IsMultiplayer, true, "false", "true", {ResetMp, "false"}),
        FIELD(IsPrivateSession, true, "false", "true", {ResetMp, "false"}),
        FIELD(IsJoiningSession, true, "false", "true", {ResetMp, "false"}),
        FIELD(SessionKey, "eu-1-234", "\"\"", "\"eu-1-234\"", {ResetMp, "\"\""}),
        FIELD(MpExitReason, MpExitReason::Fail, "None", "Fail", {ResetMp, "None"}),
    };
}

#undef FIELD

std::string Expected(const FieldCase& field, Op op) {
    // A field's own entry goes first. CurrentRespawnPrice has one for Reset, so 0 is expected
    // there and not the 4 of ResetPartial.
    if (auto it = field.cleared.find(op); it != field.cleared.end()) return it->second;
    // Works one way only. Stamina names just ResetPartial, and "100" is expected after Reset too;
    // Hearts names just Reset, so ResetPartial must leave the dirty 1.
    if (op == Op::Reset) {
        if (auto it = field.cleared.find(Op::ResetPartial); it != field.cleared.end()) return it->second;
    }
    return field.dirtyText;
}

class GameStateTest : public Testing::EngineFixture {};

}  // namespace

TEST_F(GameStateTest, RunStateStartsAtItsDefaultsAndEachResetClearsExactlyItsFields) {
    const std::vector<FieldCase> fields = RunState();
    GameState* gameState = GameObject::Create("GameState")->AddComponent<GameState>();
    for (const FieldCase& field : fields) EXPECT_EQ(field.read(*gameState), field.initial) << field.name;

    const std::pair<Op, void (GameState::*)()> resets[] = {
        {Op::Reset, &GameState::Reset},
        {Op::ResetPartial, &GameState::ResetPartial},
        {Op::ResetMp, &GameState::ResetMp},
        {Op::ResetBallLevel, &GameState::ResetBallLevel},
    };
    // One object serves all four resets. Each round dirties every field again, so nothing cleared
    // by the round before can hide a reset that does too little.
    for (auto [op, reset] : resets) {
        for (const FieldCase& field : fields) field.dirty(*gameState);
        // Stops the test if a value did not take, or if writing one field disturbed another.
        // Without this check, "unchanged by the reset" would prove nothing.
        for (const FieldCase& field : fields) ASSERT_EQ(field.read(*gameState), field.dirtyText) << field.name;
        (gameState->*reset)();
        // Reads the fields that the reset should leave alone as well, so a reset that clears too
        // much fails just like one that clears too little.
        for (const FieldCase& field : fields) {
            EXPECT_EQ(field.read(*gameState), Expected(field, op)) << field.name << " after reset " << int(op);
        }
    }
}

TEST_F(GameStateTest, GoingBackEntersTheSettingUpStatesOfLobbyBattlepassAndRooms) {
    using Types::State;
    // Three states are swapped for their Init partners, and the others come back as they are.
    // LobbyInit is listed to show that a state which is already an Init one is not changed again,
    // and None to show that having no earlier state is allowed.
    const std::pair<State, State> cases[] = {
        {State::Lobby, State::LobbyInit},     {State::Battlepass, State::BattlepassInit},
        {State::BpRooms, State::BpRoomsInit}, {State::Play, State::Play},
        {State::LobbyInit, State::LobbyInit}, {State::None, State::None},
    };
    GameState* gameState = GameObject::Create("GameState")->AddComponent<GameState>();
    for (auto [previous, expected] : cases) {
        gameState->prevState = previous;
        // None of the cases expects Store, so an answer taken from the current state instead of
        // the previous one would fail.
        gameState->state = State::Store;
        EXPECT_EQ(gameState->GetPrevState(), expected) << Engine::ToString(previous);
    }
}

TEST_F(GameStateTest, TheFirstGameStateOutlivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    Engine::SceneManager::Register("Main", [] { GameObject::Create("GameState")->AddComponent<GameState>(); });
    // The copy has a name of its own, so that it can be looked up apart from the first one. The
    // marker shows that the scene function ran to its end; without it, a load that did not happen
    // would pass as well.
    Engine::SceneManager::Register("Other", [] {
        GameObject::Create("CopiedGameState")->AddComponent<GameState>();
        GameObject::Create("Marker");
    });
    ASSERT_TRUE(Engine::SceneManager::LoadSceneImmediate("Main"));
    GameState* first = GameState::Current();
    ASSERT_NE(first, nullptr);
    // A mark to recognise later: the same pointer alone would not show that the fields have kept
    // their values.
    first->Hint = "kept";

    ASSERT_TRUE(Engine::SceneManager::LoadScene("Other"));
    // LoadScene, unlike LoadSceneImmediate, is given steps to finish; the scene is loaded and the
    // copy gone after two.
    Step(2);
    ASSERT_NE(Engine::World::Current().Find("Marker"), nullptr) << "the other scene is loaded";
    EXPECT_EQ(GameState::Current(), first);
    EXPECT_EQ(first->Hint, "kept");
    EXPECT_EQ(Engine::World::Current().Find("CopiedGameState"), nullptr) << "the copy destroyed its object";
    // Counts by type, which would also catch a surviving copy whose object has another name.
    EXPECT_EQ(Engine::World::Current().FindObjectsOfType<GameState>().size(), 1u);
}
