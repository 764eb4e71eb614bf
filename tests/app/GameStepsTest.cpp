// The expect step on GameState fields, in the real game booted in-process: comparisons that hold and
// that fail with what was there, waiting up to "within", and files refused before anything runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSteps.h"
#include "app/Scenario.h"
#include "engine/input/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/AdsController.h"
#include "tests/app/GameStepsSupport.h"

namespace {

class GameStepsTest : public Testing::GameStepsFixture {
protected:
    // Plays the loaded file to its end, a frame after each advance as the executable does.
    void Play(int limit = 600) {
        for (int frame = 0; frame < limit && scenario.Advance(); ++frame) Frames(1);
    }
};

}  // namespace

TEST_F(GameStepsTest, FieldsAreComparedByNameAndAFailureSaysWhatWasThere) {
    struct Case {
        const char* expect;                         // the step's "expect" object
        std::function<void(Core::GameState&)> set;  // what the game holds when it runs
        const char* error;                          // empty: the step passes
    };
    const Case cases[] = {
        {R"({"field": "TotalMachines", "equals": 3})", [](auto& g) { g.TotalMachines = 3; }, ""},
        {R"({"field": "TotalMachines", "equals": 3})", [](auto& g) { g.TotalMachines = 2; },
         "TotalMachines is 2, not 3"},
        {R"({"field": "TotalMachines", "atLeast": 1})", [](auto& g) { g.TotalMachines = 1; }, ""},
        {R"({"field": "TotalMachines", "atLeast": 1})", [](auto& g) { g.TotalMachines = 0; },
         "TotalMachines is 0, not at least 1"},
        {R"({"field": "RoomIndex", "atMost": 4})", [](auto& g) { g.RoomIndex = 4; }, ""},
        {R"({"field": "RoomIndex", "atMost": 4})", [](auto& g) { g.RoomIndex = 5; }, "RoomIndex is 5, not at most 4"},
        {R"({"field": "Hearts", "atLeast": 1, "atMost": 2})", [](auto& g) { g.Hearts = 3; },
         "Hearts is 3, not at most 2"},
        {R"({"field": "Room", "equals": "Gardens"})", [](auto& g) { g.Room = Types::Rooms::Gardens; }, ""},
        {R"({"field": "Room", "equals": "Gardens"})", [](auto& g) { g.Room = Types::Rooms::Office; },
         "Room is Office, not Gardens"},
        {R"({"field": "state", "equals": "Menu"})", [](auto&) {}, ""},
        {R"({"field": "IsLightOn", "equals": false})", [](auto& g) { g.IsLightOn = false; }, ""},
        {R"({"field": "IsLightOn", "equals": false})", [](auto& g) { g.IsLightOn = true; },
         "IsLightOn is true, not false"},
        // A float field against the number written in the file, which is a double.
        {R"({"field": "BarCheckHit", "equals": 0.3})", [](auto& g) { g.BarCheckHit = 0.3f; }, ""},
        {R"({"field": "Stamina", "atLeast": 99.5})", [](auto& g) { g.Stamina = 99.25f; },
         "Stamina is 99.25, not at least 99.5"},
        // Saved values are read through their accessors.
        {R"({"field": "Oil", "equals": 120})", [](auto& g) { g.SetOil(120); }, ""},
        {R"({"field": "Hint", "equals": "Find the lever"})", [](auto& g) { g.Hint = "Find the lever"; }, ""},
        // A field and a state in one step: both must hold, and both are said when neither does.
        {R"({"state": "Store", "field": "UnsafeOil", "equals": 7})", [](auto& g) { g.UnsafeOil = 6; },
         "state is Menu, not Store; UnsafeOil is 6, not 7"},
    };
    for (const Case& c : cases) {
        lines.clear();
        c.set(Game());
        const std::string file = std::string(R"([{"expect": )") + c.expect + "}]";
        ASSERT_TRUE(scenario.LoadText(file, "t").IsOk()) << file;
        Play();
        ASSERT_EQ(lines.size(), 1u) << file;
        EXPECT_EQ(lines[0]["ok"].get<bool>(), std::string(c.error).empty()) << file << " -> " << lines[0].dump();
        EXPECT_EQ(lines[0].value("error", ""), c.error) << file;
    }
}

TEST_F(GameStepsTest, ALabelIsReadOnTheShownScreenAsThePlayerSeesIt) {
    // Whichever named label the menu shows, given a text of the test's own.
    Engine::UI::TextElement* label = nullptr;
    for (Engine::UI::VisualElement* e : UI::UIController::Current()->Shown()->Root()->Query()) {
        label = dynamic_cast<Engine::UI::Label*>(e);
        if (label && !label->name().empty()) break;
        label = nullptr;
    }
    ASSERT_NE(label, nullptr) << "the menu shows no named label";
    label->SetText("Floor 7");
    const std::string name = label->name();
    struct Case {
        std::string expect;
        std::string error;
    };
    const Case cases[] = {
        {R"({"label": ")" + name + R"(", "text": "Floor 7"})", ""},
        {R"({"label": ")" + name + R"(", "text": "Floor 8"})", "label " + name + " reads 'Floor 7', not 'Floor 8'"},
        {R"({"label": "NoSuchLabel", "text": "x"})", "no visible label 'NoSuchLabel' on the Menu screen"},
    };
    for (const Case& c : cases) {
        lines.clear();
        ASSERT_TRUE(scenario.LoadText(R"([{"expect": )" + c.expect + "}]", "t").IsOk()) << c.expect;
        Play();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].value("error", ""), c.error) << c.expect;
    }
}

TEST_F(GameStepsTest, AShownTextIsReadOnAnyVisibleLabelOfTheScreenAndNotOnAHiddenOne) {
    // Two named labels of the menu, given texts of the test's own.
    std::vector<Engine::UI::TextElement*> labels;
    for (Engine::UI::VisualElement* e : UI::UIController::Current()->Shown()->Root()->Query()) {
        auto* label = dynamic_cast<Engine::UI::Label*>(e);
        if (label && !label->name().empty() && label->IsVisibleInHierarchy()) labels.push_back(label);
    }
    ASSERT_GE(labels.size(), 2u) << "the menu shows fewer than two named labels";
    labels[0]->SetText("Alice");
    labels[1]->SetText("Bob");
    struct Case {
        std::string expect;
        bool passes;
    };
    const Case cases[] = {
        {R"({"shows": "Alice"})", true},
        {R"({"shows": "Bob"})", true},
        {R"({"shows": "Carol"})", false},
        {R"({"screen": "Menu", "shows": "Bob"})", true},
        {R"({"screen": "Store", "shows": "Bob"})", false},
    };
    for (const Case& c : cases) {
        lines.clear();
        ASSERT_TRUE(scenario.LoadText(R"([{"expect": )" + c.expect + "}]", "t").IsOk()) << c.expect;
        Play();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["ok"].get<bool>(), c.passes) << c.expect << " -> " << lines[0].dump();
    }
    // The failure says what the screen reads instead; a hidden label is not read.
    UI::UIComponent::Hide(labels[1]);
    lines.clear();
    ASSERT_TRUE(scenario.LoadText(R"([{"expect": {"shows": "Bob"}}])", "t").IsOk());
    Play();
    ASSERT_EQ(lines.size(), 1u);
    const std::string error = lines[0].value("error", "");
    EXPECT_NE(error.find("no visible label of the Menu screen reads 'Bob'"), std::string::npos) << error;
    EXPECT_NE(error.find("'Alice'"), std::string::npos) << error;
}

TEST_F(GameStepsTest, WhileAnAdPlaysTapsLandOnTheAdvertOverTheScreen) {
    External::AdsController::Current()->RewardAtOnce = false;
    App::RegisterInputSteps(scenario);
    // Past the start-up jobs, which set the ads up.
    Frames(10);
    ASSERT_TRUE(scenario
                    .LoadText(R"([{"request": "Store"}, {"expect": {"screen": "Store"}, "within": 1},
                                  {"tap": "GetCoin"}, {"wait": 0.5}, {"tap": "GetCoin"}, {"tap": "Skip"},
                                  {"wait": 5}, {"tap": "Skip"}, {"expect": {"field": "Coins", "equals": 1}, "within": 1},
                                  {"tap": "GetCoin"}])",
                              "t")
                    .IsOk());
    Play(1200);
    std::vector<std::string> seen;
    for (const auto& line : lines) {
        seen.push_back(line["ok"].get<bool>() ? line.value("details", nlohmann::json::object()).value("screen", "ok")
                                              : line.value("error", ""));
    }
    const std::string counting = " on the HouseAd screen (visible: HouseAd, Safe, Timer, Countdown)";
    EXPECT_EQ(seen, (std::vector<std::string>{"ok", "ok", "Store", "ok",
                                              // The advert covers the store, and may not be closed before its time.
                                              "no visible element 'GetCoin'" + counting,
                                              "no visible element 'Skip'" + counting, "ok", "HouseAd", "ok",
                                              // Closed, it uncovers the store.
                                              "Store"}));
}

TEST_F(GameStepsTest, APassingFieldShowsItsValueOnTheResultLine) {
    Game().UnsafeOil = 42;
    ASSERT_TRUE(scenario.LoadText(R"([{"expect": {"field": "UnsafeOil", "atLeast": 40}}])", "t").IsOk());
    Play();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["details"]["UnsafeOil"], "42");
}

TEST_F(GameStepsTest, WithinWaitsForTheFieldAndGivesUpWhenTheTimeIsOut) {
    ASSERT_TRUE(scenario
                    .LoadText(R"([{"expect": {"field": "FinishedMachines", "atLeast": 2}, "within": 1},
                                  {"expect": {"field": "FinishedMachines", "equals": 5}, "within": 0.5}])",
                              "t")
                    .IsOk());
    // The count reaches 2 half a second in: the first step passes then, the second never sees 5.
    for (int frame = 0; frame < 120 && scenario.Advance(); ++frame) {
        if (frame == 30) Game().FinishedMachines = 2;
        Frames(1);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0]["ok"].get<bool>());
    EXPECT_NEAR(lines[0]["time"].get<double>() - lines[1]["time"].get<double>(), -0.5, 0.05);
    EXPECT_FALSE(lines[1]["ok"].get<bool>());
    EXPECT_EQ(lines[1]["error"], "FinishedMachines is 2, not 5");
}

TEST_F(GameStepsTest, AFileNamingWhatTheGameDoesNotKnowIsRefusedNamingIt) {
    struct Case {
        const char* expect;
        const char* mustMention;
    };
    const Case cases[] = {
        {R"({"field": "TotalMachinez", "atLeast": 1})", "names no GameState field 'TotalMachinez'"},
        {R"({"field": "ItemsCount", "equals": 1})", "names no GameState field 'ItemsCount'"},
        {R"({"field": "Room", "equals": "Gardenz"})", "'Gardenz' is not a value of Room"},
        {R"({"field": "Room", "atLeast": 1})", "compare numbers, and Room is a name"},
        {R"({"field": "IsLightOn", "atMost": 1})", "IsLightOn is a flag"},
        {R"({"field": "RoomIndex", "equals": "two"})", "'expect.equals' must be a whole number"},
        {R"({"field": "RoomIndex", "equals": 1.5})", "'expect.equals' must be a whole number"},
        {R"({"field": "IsLightOn", "equals": 1})", "'expect.equals' must be true or false"},
        {R"({"field": "RoomIndex"})", "RoomIndex needs 'equals', 'atLeast' or 'atMost'"},
        {R"({"atLeast": 1})", "compare a 'field'"},
        {R"({"field": "RoomIndex", "atleast": 1})", "RoomIndex needs 'equals', 'atLeast' or 'atMost'"},
        {R"({"field": "RoomIndex", "equals": 1, "within": 2})", "unknown field 'expect.within'"},
        {R"({"label": "Floors"})", "Floors needs the 'text' it reads"},
        {R"({"text": "2"})", "'expect.text' is what a 'label' reads"},
        {R"({})", "must name a 'state', a 'screen', a 'field' and/or a 'label'"},
    };
    for (const Case& c : cases) {
        const std::string file = std::string(R"([{"frames": 1}, {"expect": )") + c.expect + "}]";
        Engine::Status loaded = scenario.LoadText(file, "t");
        ASSERT_FALSE(loaded.IsOk()) << file;
        EXPECT_NE(loaded.Error().find("step 1 ('expect')"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.mustMention), std::string::npos) << file << " -> " << loaded.Error();
    }
    EXPECT_TRUE(scenario.Finished()) << "nothing of a refused file is kept to run";

    // None names no state: asking for it would take the game out of the one it is in.
    Engine::Status none = scenario.LoadText(R"([{"request": "Menu"}, {"request": "None"}])", "t");
    EXPECT_EQ(none.Error(), "t: step 1 ('request'): 'request' 'None' is not a state the game can be asked for");
}

TEST_F(GameStepsTest, TypingTapsTheFieldAndPressesItsKeysOneAFrameAsAPlayerDoes) {
    App::RegisterInputSteps(scenario);
    Core::EventEmitter::EmitStateChange(Types::State::MultiplayerInit);
    ASSERT_TRUE(FramesUntil([] { return ShownName() == "ElevatorSelect"; })) << ShownName();
    struct Case {
        const char* step;
        const char* value;  // what the field holds after it; empty: the step fails
        const char* error;
    };
    const Case cases[] = {
        // Emptied first, a backspace a character; capitals with Shift held.
        {R"({"type": "eu-1A2B3C4D-015", "into": "ElevatorKeyField", "clear": true})", "eu-1A2B3C4D-015", ""},
        // Without clearing it types after what is there; a key pressed twice in a row counts twice.
        {R"({"type": "aa 11", "into": "ElevatorKeyField"})", "PASTE_ELEVATOR_KEY_HEREaa 11", ""},
        {R"({"type": "x", "into": "VersionLabel"})", "",
         "no visible text field 'VersionLabel' on the ElevatorSelect screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        lines.clear();
        auto* field = Shown()->Root()->Q<Engine::UI::TextField>("ElevatorKeyField");
        ASSERT_NE(field, nullptr);
        field->SetValueWithoutNotify("PASTE_ELEVATOR_KEY_HERE");
        const int coins = Game().Coins();
        ASSERT_TRUE(scenario.LoadText(std::string("[") + c.step + "]", "t").IsOk());
        Play();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].value("error", ""), c.error);
        if (*c.value) {
            EXPECT_EQ(lines[0]["details"]["value"], std::string(c.value));
            EXPECT_EQ(field->value(), c.value);
        }
        // Typed letters are no game keys (a development build has one for a coin, C).
        EXPECT_EQ(ShownName(), "ElevatorSelect");
        EXPECT_EQ(Game().Coins(), coins);
    }

    // Typing cut short by the field losing the focus fails, and no key it pressed stays held.
    lines.clear();
    ASSERT_TRUE(scenario.LoadText(R"([{"type": "wwww", "into": "ElevatorKeyField"}])", "t").IsOk());
    for (int frame = 0; frame < 3 && scenario.Advance(); ++frame) Frames(1);
    ASSERT_TRUE(Engine::Input::GetKey(Engine::KeyCode::W)) << "the step is between a press and its release";
    Shown()->Root()->Q<Engine::UI::TextField>("ElevatorKeyField")->panel()->Focus(nullptr);
    Play();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value("error", ""), "'ElevatorKeyField' lost the focus with 2 keys still to press");
    Frames(1);
    EXPECT_FALSE(Engine::Input::GetKey(Engine::KeyCode::W));

    // What a player reads off the screen comes back on the result line.
    lines.clear();
    ASSERT_TRUE(scenario.LoadText(R"([{"read": "VersionLabel"}, {"read": "NoSuchLabel", "within": 0.2}])", "t").IsOk());
    Play();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["details"]["text"], "MULTIPLAYER VERSION 35");
    EXPECT_EQ(lines[1]["error"], "no visible label 'NoSuchLabel' on the ElevatorSelect screen");

    // Only what the keys type there can be typed.
    const Engine::Status refused = scenario.LoadText(R"([{"type": "eu_1", "into": "ElevatorKeyField"}])", "t");
    ASSERT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find("cannot type '_'"), std::string::npos) << refused.Error();
}
