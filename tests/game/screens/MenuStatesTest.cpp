// The state machine's states between runs, as the screens (menu, lobby, settings) and the
// progression (the passes, the companion picker) register them: the frame at which each step of
// the loading states happens, that a loading state left early leaves no part behind, when the
// experience shown as already earned catches up, and the carousel and skin index of the menu
// screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Battlepass/PassStates.h"
#include "game/screens/UIComponents/MenuStates.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/PlainScreens.h"

using Engine::GameObject;
using Types::State;
using Types::UIName;

namespace {

// Experience below the first battle-pass level, and well past the level that opens DepartmentB
// on either level curve.
constexpr int EXP_ROOMS_LOCKED = 40;
constexpr int EXP_ROOMS_OPEN = 1000;

std::string Join(const std::vector<std::string>& parts) {
    if (parts.empty()) return "-";
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "+") + part;
    return text;
}

// Marks the root of a scene part made from a template (some screens share the parts' names).
class Part : public Engine::Component {};

// A manual main scene (no start-up jobs): GameState over a temporary profile, the job queue, a
// screen per UIName, the carousel, and templates for every scene part the states make, each
// noting the frame it was made in.
class MenuStatesTest : public Testing::ProfileFixture {
protected:
    void Build() {
        UIComponents::MenuStates::Register();
        Battlepass::PassStates::Register();
        frame = 0;
        made.clear();
        for (const char* part : PARTS) {
            Engine::Templates::Register(part, [this, part](GameObject& root) {
                root.AddComponent<Part>();
                made.push_back(std::string(part) + "@" + std::to_string(frame));
                if (onMake) onMake(part);
            });
        }
        GameObject::Create("GameState")->AddComponent<Core::GameState>();
        GameObject::Create("Jobs")->AddComponent<Common::Jobs>();

        GameObject* screens = &Testing::BuildPlainScreens()->gameObject();
        screens->SetActive(true);

        GameObject* go = GameObject::Create("CoreReducer", nullptr, false);
        reducer = go->AddComponent<Core::CoreReducer>();
        reducer->IsManual = true;
        carousel = GameObject::Create("CharacterPickScene", nullptr, false);
        reducer->SceneObjects[UIComponents::MenuStates::CHARACTER_PICK_SCENE] = carousel;
        go->SetActive(true);
        Step();  // the machine starts and fills its actions
    }

    // A fresh scene, settled in `state`.
    void StartIn(State state) {
        ResetEngine();
        Common::Jobs::ClearForTests();
        Build();
        Request(state);
        Settle();
    }

    // "<state> | <screens shown> | <scene parts alive>".
    static std::string Snapshot() {
        std::vector<std::string> shown;
        for (auto* screen : Engine::World::Current().FindObjectsOfType<UI::UIComponent>()) {
            shown.push_back(std::string(Engine::ToString(screen->UIName)));
        }
        std::vector<std::string> parts;
        for (auto* part : Engine::World::Current().FindObjectsOfType<Part>(true))
            parts.push_back(part->gameObject().name());
        return std::string(Engine::ToString(Game().state)) + " | " + (shown.empty() ? "none" : Join(shown)) + " | " +
               Join(parts);
    }

    // Runs one frame in whose Update `state` is requested, as a tap or a trigger would; returns the
    // snapshots taken right after the request and at the end of that frame.
    std::vector<std::string> RequestInFrame(State state) {
        std::vector<std::string> snapshots;
        Engine::Subscription hook = Engine::World::Current().OnPhase(Engine::FramePhase::Update, [&] {
            Request(state);
            snapshots.push_back(Snapshot());
        });
        NextFrame();
        hook.Reset();
        snapshots.push_back(Snapshot());
        return snapshots;
    }
    void NextFrame() {
        ++frame;
        Step();
    }
    // Long enough for every loading state to reach its screen and run its jobs.
    static void Settle() { Step(6); }

    static Core::GameState& Game() { return *Core::GameState::Current(); }
    static void Request(State state) { Core::EventEmitter::EmitStateChange(state); }

    static constexpr const char* PARTS[] = {"Lobby",           "SettingsScene", "CharacterIntro",
                                            "BattlepassScene", "BpRoomsScene",  "RabubuScene"};

    Core::CoreReducer* reducer = nullptr;
    GameObject* carousel = nullptr;
    int frame = 0;                  // 0 before the request, then the frames from it, from 1
    std::vector<std::string> made;  // "<part>@<frame>"
    std::function<void(const std::string&)> onMake;
};

}  // namespace

TEST_F(MenuStatesTest, LoadingStatesRunEachStepAtItsFrame) {
    struct Case {
        const char* name;
        State from;  // entered and settled before the request
        State request;
        // [0] right after the request, inside its frame; [n] at the end of the n-th frame from it.
        std::vector<std::string> timeline;
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {"character introduction",
         State::CharacterUnlock,
         State::CharacterIntroScene,
         {"CharacterIntroScene | Loading | -", "CharacterIntroScene | Loading | CharacterIntro",
          "CharacterIntroScene | none | CharacterIntro", "CharacterIntroScene | none | CharacterIntro"},
         {"CharacterIntro@1"}},
        {"lobby",
         State::Menu,
         State::LobbyInit,
         {"LobbyInit | Loading | -", "LobbyInit | Loading | Lobby", "Lobby | LobbyNew | Lobby",
          "Lobby | LobbyNew | Lobby"},
         {"Lobby@1"}},
        // The experience migration is the second step; Battlepass renders from its first job.
        {"battle pass",
         State::Rabubas,
         State::BattlepassInit,
         {"BattlepassInit | Loading | -", "BattlepassInit | Loading | BattlepassScene",
          "BattlepassInit | Loading | BattlepassScene", "Battlepass | Loading | BattlepassScene",
          "Battlepass | Battlepass | BattlepassScene", "Battlepass | Battlepass | BattlepassScene"},
         {"BattlepassScene@1"}},
        {"rooms pass",
         State::Battlepass,
         State::BpRoomsInit,
         {"BpRoomsInit | Loading | -", "BpRoomsInit | Loading | BpRoomsScene", "BpRooms | BpRooms | BpRoomsScene",
          "BpRooms | BpRooms | BpRoomsScene"},
         {"BpRoomsScene@1"}},
        {"companion picker, one job a frame",
         State::Battlepass,
         State::RabubasInit,
         {"RabubasInit | Loading | -", "RabubasInit | Loading | RabubuScene", "Rabubas | Rabubas | RabubuScene",
          "Rabubas | Rabubas | RabubuScene"},
         {"RabubuScene@1"}},
        // Leaving SettingsScene destroys its scene; it is made again, new, at the end of the frame.
        {"settings reset",
         State::SettingsScene,
         State::SettingsReset,
         {"SettingsReset | Loading | -", "SettingsScene | SettingsScene | SettingsScene",
          "SettingsScene | SettingsScene | SettingsScene"},
         {"SettingsScene@0", "SettingsScene@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartIn(c.from);
        std::vector<std::string> timeline = RequestInFrame(c.request);
        while (timeline.size() < c.timeline.size()) {
            NextFrame();
            timeline.push_back(Snapshot());
        }
        EXPECT_EQ(timeline, c.timeline);
        EXPECT_EQ(made, c.made);
    }
}

TEST_F(MenuStatesTest, LoadingStateLeftBeforeItsPartIsMadeLeavesNoPartBehind) {
    // The state is left in the frame it was entered, before the deferred step that makes its part;
    // the exit action then had nothing to destroy, so a part made afterwards would stay for good.
    struct Case {
        const char* name;
        State from;
        State request;
    };
    const Case cases[] = {
        {"character introduction", State::CharacterUnlock, State::CharacterIntroScene},
        {"lobby", State::Menu, State::LobbyInit},
        {"battle pass", State::Rabubas, State::BattlepassInit},
        {"rooms pass", State::Battlepass, State::BpRoomsInit},
        {"companion picker", State::Battlepass, State::RabubasInit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartIn(c.from);
        made.clear();
        Request(c.request);
        Request(State::Store);
        Settle();
        EXPECT_EQ(made, std::vector<std::string>{});
        EXPECT_TRUE(Engine::World::Current().FindObjectsOfType<Part>(true).empty());
    }
}

TEST_F(MenuStatesTest, LobbyInitClearsTheRunAndTheSessionBeforeTheLobbyIsMade) {
    Build();
    Request(State::Menu);
    Game().UnsafeOil = 9;
    Game().RoomIndex = 4;
    Game().RespawnPrice = 3;
    Game().StackCards = {Types::Cards{}};
    Game().IsMultiplayer = true;
    Game().IsPrivateSession = true;
    Game().SessionKey = "K7";
    Game().MpExitReason = Types::MpExitReason::Fail;
    const auto runAndSession = [] {
        const Core::GameState& g = Game();
        return "oil " + std::to_string(g.UnsafeOil) + ", floor " + std::to_string(g.RoomIndex) + ", respawn " +
               std::to_string(g.RespawnPrice) + ", cards " + std::to_string(g.StackCards.size()) + ", mp " +
               std::to_string(g.IsMultiplayer) + ", private " + std::to_string(g.IsPrivateSession) + ", key '" +
               g.SessionKey + "', exit " + std::string(Engine::ToString(g.MpExitReason));
    };
    const std::string clear = "oil 0, floor 0, respawn 0, cards 0, mp 0, private 0, key '', exit None";
    std::string atMake;
    onMake = [&](const std::string& part) {
        if (part == "Lobby") atMake = runAndSession();
    };
    Request(State::LobbyInit);
    EXPECT_EQ(runAndSession(), clear) << "cleared in the enter action";
    NextFrame();
    EXPECT_EQ(made, (std::vector<std::string>{"Lobby@1"}));
    EXPECT_EQ(atMake, clear);
}

TEST_F(MenuStatesTest, ShownExperienceCatchesUpOnLeavingTheLobbyTheRoomsPassOrALockedBattlePass) {
    struct Case {
        const char* name;
        int exp;
        std::vector<State> requests;        // each one settled before the next
        std::vector<std::string> expected;  // "<state> <PrevExp>" after each
    };
    const Case cases[] = {
        {"leaving the lobby", EXP_ROOMS_LOCKED, {State::LobbyInit, State::Menu}, {"Lobby 7", "Menu 40"}},
        {"leaving the lobby for the star claim",
         EXP_ROOMS_LOCKED,
         {State::LobbyInit, State::StarsClaim},
         {"Lobby 7", "StarsClaim 40"}},
        {"leaving the battle pass while the rooms pass is locked",
         EXP_ROOMS_LOCKED,
         {State::BattlepassInit, State::BpNext},
         {"Battlepass 7", "BpSpInit 40"}},
        {"leaving the battle pass for the rooms pass keeps it; leaving the rooms pass sets it",
         EXP_ROOMS_OPEN,
         {State::BattlepassInit, State::BpNext, State::BpSpInit},
         {"Battlepass 7", "BpRooms 7", "BpSpInit 1000"}},
        {"leaving the battle pass for the settings, rooms pass open",
         EXP_ROOMS_OPEN,
         {State::BattlepassInit, State::SettingsScene},
         {"Battlepass 7", "SettingsScene 7"}},
        {"leaving the battle pass for the settings, rooms pass locked",
         EXP_ROOMS_LOCKED,
         {State::BattlepassInit, State::SettingsScene},
         {"Battlepass 7", "SettingsScene 40"}},
        {"the other screens leave it alone",
         EXP_ROOMS_LOCKED,
         {State::Menu, State::Store, State::RabubasInit, State::SettingsScene, State::Menu},
         {"Menu 7", "Store 7", "Rabubas 7", "SettingsScene 7", "Menu 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Build();
        Game().SetExp(c.exp);
        Game().PrevExp = 7;
        std::vector<std::string> seen;
        for (State state : c.requests) {
            Request(state);
            Settle();
            seen.push_back(std::string(Engine::ToString(Game().state)) + " " + std::to_string(Game().PrevExp));
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(MenuStatesTest, MenuScreensShowTheCarouselAndOnlyTheMenuGoesBackToTheFirstSkin) {
    struct Case {
        const char* name;
        std::vector<State> requests;        // before each, the player is on skin 4
        std::vector<std::string> expected;  // "<state> skin <n> carousel <on|off>" after each
    };
    const Case cases[] = {
        {"menu", {State::Menu, State::Store}, {"Menu skin 0 carousel on", "Store skin 4 carousel off"}},
        {"skins", {State::SkinsMenu, State::Store}, {"SkinsMenu skin 4 carousel on", "Store skin 4 carousel off"}},
        {"unlock to introduction",
         {State::CharacterUnlock, State::CharacterIntroScene},
         {"CharacterUnlock skin 4 carousel on", "CharacterIntroScene skin 4 carousel off"}},
        // Exit before enter: going between two carousel screens leaves it shown.
        {"menu, skins and back, then the lobby",
         {State::Menu, State::SkinsMenu, State::Menu, State::LobbyInit},
         {"Menu skin 0 carousel on", "SkinsMenu skin 4 carousel on", "Menu skin 0 carousel on",
          "Lobby skin 4 carousel off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Build();
        std::vector<std::string> seen;
        for (State state : c.requests) {
            Game().CurrentSkin = 4;
            Request(state);
            Settle();
            seen.push_back(std::string(Engine::ToString(Game().state)) + " skin " + std::to_string(Game().CurrentSkin) +
                           " carousel " + (carousel->activeSelf() ? "on" : "off"));
        }
        EXPECT_EQ(seen, c.expected);
    }
}
