// The development keys: in a development build each key does its one thing on the frame it goes
// down (Space also while held), F outside Play ends the keys' frame, and a release build reads none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextField.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/InputController.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::Input;
using Engine::KeyCode;
using Types::State;

namespace {

// A GameState over a profile, the controlled character's registry with one character in it, and
// the input component, with everything the keys raise recorded.
class DevelopmentKeysTest : public Testing::ProfileFixture {
protected:
    // The order matters. Input is installed before the component that reads it, and the registry
    // exists before the player is added. The step lets the components have their first frame, and
    // the bus is watched last, so nothing raised during the setup is recorded.
    void SetUp() override {
        ProfileFixture::SetUp();
        Input::Install();
        game = MakeGameState();
        Engine::GameObject::Create("Registry")->AddComponent<Registries::ControlledCharacterRegistry>();
        Engine::GameObject* player = Engine::GameObject::Create("Player");
        Registries::ControlledCharacterRegistry::Add(player);
        // Kept as text because the expected events are compared as text with the id inside.
        playerId = std::to_string(player->GetInstanceID());
        Engine::GameObject::Create("Input")->AddComponent<Core::InputController>();
        Step();
        // Events not watched here do not show up in the recording. A key that raises another event
        // needs a line here, or the tests below cannot see it.
        bus.Watch(EventEmitter::OnBrake);
        bus.Watch(EventEmitter::OnDebugNextLevel);
        bus.Watch(EventEmitter::OnBallRespawn);
        bus.Watch(EventEmitter::OnStateChange);
        bus.Watch(EventEmitter::OnDebugMpExit);
        bus.Watch(EventEmitter::OnItemsUpdate);
        bus.Watch(EventEmitter::OnDebuff);
        bus.Watch(EventEmitter::OnJump);
        bus.Watch(EventEmitter::OnEarthquake);
        bus.Watch(EventEmitter::OnCelestiaLoad);
        bus.Watch(EventEmitter::OnSpecial);
    }

    // Presses `keys` together for one frame, then lets them go.
    void Press(const std::vector<KeyCode>& keys) {
        // Queued together before the step, so the keys go down in the same frame; the F and R rows
        // depend on that.
        for (KeyCode key : keys) Input::QueueKey(key, true);
        Step();
        // The release gets a frame of its own, so a later Press of the same key counts as going
        // down again. One Press therefore takes two frames.
        for (KeyCode key : keys) Input::QueueKey(key, false);
        Step();
    }

    // The values the keys change, by name.
    std::map<std::string, std::string> Values() const {
        // Numbers become text so that whole counts and the fractional time scale can be compared
        // and printed alike.
        std::map<std::string, std::string> values = {
            {"Exp", std::to_string(game->Exp())},     {"Oil", std::to_string(game->Oil())},
            {"Mind", std::to_string(game->Mind())},   {"Coins", std::to_string(game->Coins())},
            {"Stars", std::to_string(game->Stars())}, {"timeScale", Engine::Format("{0}", Engine::Time::timeScale())},
        };
        // Items are listed under their enum names beside the fixed values.
        for (const auto& [item, count] : game->ItemsCount)
            values[std::string(Engine::ToString(item))] = std::to_string(count);
        return values;
    }
    // "name=value" for each value that differs from `before`.
    std::vector<std::string> ChangedSince(const std::map<std::string, std::string>& before) const {
        // The names come out in alphabetical order. `before` has to be an earlier result of
        // Values() with the same names, since at() throws for a name it does not hold.
        std::vector<std::string> changed;
        for (const auto& [name, value] : Values()) {
            if (before.at(name) != value) changed.push_back(name + "=" + value);
        }
        return changed;
    }

    Core::GameState* game = nullptr;
    std::string playerId;
    Testing::BusRecorder bus;
};

}  // namespace

#ifdef HALVANE_DEV_BUILD

TEST_F(DevelopmentKeysTest, EachKeyDoesItsOneThingOnTheFrameItGoesDown) {
    struct Case {
        std::vector<KeyCode> keys;
        State state;
        // Compared in order, so the Space row also fixes that the brake is raised before the jump.
        std::vector<std::string> raised;  // "{player}" stands for the controlled character's id
        // Holds the new value, not the difference. The game is shared by the rows and starts from
        // 0, so "Exp=50" holds because no other row adds Exp; a second row for the same value
        // would have to expect the sum.
        std::vector<std::string> changed;
    };
    // The rows without events check that changing a value raises none of the watched events, and
    // the rows without changes that an event key leaves the values alone.
    const Case cases[] = {
        {{KeyCode::F}, State::Play, {"OnDebugNextLevel()"}, {}},
        // Outside Play, F ends the keys' frame: R, read after it, does nothing.
        {{KeyCode::F, KeyCode::R}, State::Menu, {}, {}},
        {{KeyCode::F, KeyCode::R}, State::Play, {"OnDebugNextLevel()", "OnBallRespawn()"}, {}},
        {{KeyCode::R}, State::Menu, {"OnBallRespawn()"}, {}},
        {{KeyCode::G}, State::Menu, {"OnStateChange(NextRoom)"}, {}},
        {{KeyCode::I}, State::Menu, {"OnStateChange(SpInit)"}, {}},
        {{KeyCode::O}, State::Menu, {"OnStateChange(MultiplayerInit)"}, {}},
        {{KeyCode::P}, State::Menu, {"OnDebugMpExit()"}, {}},
        {{KeyCode::Alpha1}, State::Play, {"OnItemsUpdate()"}, {"Beans=1"}},
        {{KeyCode::Alpha2}, State::Play, {"OnItemsUpdate()"}, {"HorseMilk=1"}},
        {{KeyCode::Alpha3}, State::Play, {"OnItemsUpdate()"}, {"Alarm=1"}},
        {{KeyCode::Alpha5}, State::Play, {"OnItemsUpdate()"}, {"Banana=1"}},
        {{KeyCode::Alpha4}, State::Play, {"OnDebuff(Slow, {player})"}, {}},
        {{KeyCode::Return}, State::Menu, {"OnStateChange(LobbyInit)"}, {}},
        {{KeyCode::Space}, State::Play, {"OnBrake()", "OnJump()"}, {}},
        {{KeyCode::E}, State::Menu, {}, {"Exp=50"}},
        {{KeyCode::N}, State::Play, {"OnEarthquake()"}, {}},
        {{KeyCode::Z}, State::Menu, {}, {"Oil=100"}},
        {{KeyCode::X}, State::Menu, {}, {"Mind=100"}},
        {{KeyCode::C}, State::Menu, {}, {"Coins=1"}},
        {{KeyCode::V}, State::Menu, {}, {"Stars=1"}},
        {{KeyCode::B}, State::Play, {"OnCelestiaLoad({player})"}, {}},
        {{KeyCode::Q}, State::Menu, {"OnStateChange(TutorialV3Finish)"}, {}},
        {{KeyCode::Y}, State::Play, {"OnSpecial()"}, {}},
        {{KeyCode::Equals}, State::Menu, {}, {"timeScale=1.5"}},
        {{KeyCode::Minus}, State::Menu, {}, {"timeScale=0.5"}},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (KeyCode key : c.keys) keys += std::string(Engine::KeyCodeName(key)) + " ";
        SCOPED_TRACE(keys + "in " + std::string(Engine::ToString(c.state)));
        // The Equals row leaves the scale at 1.5. Without this reset the Minus row after it would
        // end at 1 instead of 0.5.
        Engine::Time::SetTimeScale(1);
        game->state = c.state;
        // Taken after the scale is reset and before the keys go down, so the difference is the
        // work of the keys alone.
        const auto before = Values();
        bus.Clear();
        Press(c.keys);
        std::vector<std::string> raised;
        // Copied per event, because the id is written into the text while the table stays
        // constant.
        for (std::string text : c.raised) {
            // 8 is the length of "{player}". With an id of 12 the expected text becomes
            // "OnDebuff(Slow, 12)".
            if (auto at = text.find("{player}"); at != std::string::npos) text.replace(at, 8, playerId);
            raised.push_back(text);
        }
        EXPECT_EQ(bus.Texts(), raised);
        EXPECT_EQ(ChangedSince(before), c.changed);
    }
}

TEST_F(DevelopmentKeysTest, HeldSpaceBrakesEveryFrameAndTheTimerKeyReportsTheSecondPress) {
    game->state = State::Play;
    Input::QueueKey(KeyCode::Space, true);
    // The first frame raises the brake and the jump, the two after it the brake alone: the jump
    // belongs to the press, the brake to the held key. The frame after the release adds nothing.
    Step(3);
    Input::QueueKey(KeyCode::Space, false);
    Step();
    EXPECT_THAT(bus.Texts(), ::testing::ElementsAre("OnBrake()", "OnJump()", "OnBrake()", "OnBrake()"));

    Press({KeyCode::T});
    EXPECT_EQ(Logged().Find(Engine::LogLevel::Info, "TIMER"), "") << "the first press starts the timer";
    // The first press takes two frames, these are 58, and the second press is read in the next
    // one. That is 60 frames from press to press, which is 1.00 second.
    Step(58);
    Press({KeyCode::T});
    EXPECT_EQ(Logged().Find(Engine::LogLevel::Info, "TIMER"), "TIMER 1.00");
}

// With the focus elsewhere C would add a coin, Minus and Equals would change the time scale, and O
// and Return would raise state changes. While the field has the focus they must do none of this.
TEST_F(DevelopmentKeysTest, KeysTypedIntoAFocusedTextFieldAreLettersOnly) {
    auto panel = Engine::UI::Panel::Create();
    auto field = std::make_shared<Engine::UI::TextField>();
    panel->AddDocumentRoot(field, 0);
    panel->Focus(field.get());
    const auto before = Values();
    // A session key's letters, digits and hyphen, then Return to finish typing.
    for (KeyCode key : {KeyCode::O, KeyCode::C, KeyCode::Alpha1, KeyCode::Minus, KeyCode::Equals, KeyCode::Return})
        Press({key});
    // Return adds no character; it ends the typing and gives the keys back, which the C pressed
    // below relies on.
    EXPECT_EQ(field->value(), "oc1-=");
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{});
    EXPECT_EQ(ChangedSince(before), std::vector<std::string>{});
    Press({KeyCode::C});
    EXPECT_EQ(ChangedSince(before), std::vector<std::string>{"Coins=1"}) << "the keys are the game's again";
}

#else

namespace {
// Must hold each key the development tests press, T for the timer included. A new development key
// has to be added here too, or the release test will not try it.
const std::vector<KeyCode> EVERY_KEY = {
    KeyCode::Space,  KeyCode::F,      KeyCode::R,      KeyCode::G,      KeyCode::I,      KeyCode::O,      KeyCode::P,
    KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Return, KeyCode::E,
    KeyCode::N,      KeyCode::Z,      KeyCode::X,      KeyCode::C,      KeyCode::V,      KeyCode::B,      KeyCode::Q,
    KeyCode::Y,      KeyCode::T,      KeyCode::Equals, KeyCode::Minus};
}  // namespace

TEST_F(DevelopmentKeysTest, AReleaseBuildReadsNone) {
    // Play is the state in which F does not end the keys' frame and in which the item and jump
    // keys are tested above, so a key that was still read would have its effect here.
    game->state = State::Play;
    const auto before = Values();
    // Pressed one at a time, so no key can hide the effect of another.
    for (KeyCode key : EVERY_KEY) Press({key});
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{});
    EXPECT_EQ(ChangedSince(before), std::vector<std::string>{});
    EXPECT_EQ(Logged().Find(Engine::LogLevel::Info, "TIMER"), "");
}

#endif
