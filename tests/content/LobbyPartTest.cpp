// The lobby as the real game makes it on LobbyInit: the stand-in for the player's character rides the
// inner elevator from a pad, walks out of the run elevator and back in to start a ride, and a player
// whose run reached a new battle-pass level watches that level's lock open once the lobby is shown.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "content/templates/lobby/Figures.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/world/Encounters/EncounterController.h"
#include "game/world/Lobby/ElEnterTrigger.h"
#include "game/world/Lobby/ElExitTrigger.h"
#include "game/world/Lobby/FloorLock.h"
#include "game/world/Lobby/FloorTrigger.h"
#include "game/world/Lobby/LobbyEl.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/GameHarness.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::State;

namespace {

// Experience at battle-pass levels 1 and 3 under either level curve.
constexpr int LEVEL_1 = 60;
constexpr int LEVEL_3 = 320;

class LobbyPartTest : public Testing::GameHarness {
protected:
    // Boots to the menu and goes into the lobby, once `profile` has set the profile up.
    template <class Profile>
    void EnterLobby(Profile profile) {
        Boot();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
        profile(Game());
        Request(State::LobbyInit);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
        Frames(1);
    }
    void EnterLobby() {
        EnterLobby([](Core::GameState&) {});
    }

    template <class T>
    static std::vector<T*> All() {
        return Engine::World::Current().FindObjectsOfType<T>();
    }
    static Lobby::FloorLock* LockOf(int level) {
        for (Lobby::FloorLock* lock : All<Lobby::FloorLock>()) {
            if (lock->Floor == level) return lock;
        }
        return nullptr;
    }
};

TEST_F(LobbyPartTest, WalkingOutOfTheRunElevatorAndBackInStartsARide) {
    EnterLobby();
    ASSERT_EQ(All<Lobby::ElExitTrigger>().size(), 1u);
    ASSERT_EQ(All<Lobby::ElEnterTrigger>().size(), 1u);
    const Vector3 cabin = All<Lobby::ElEnterTrigger>().front()->transform().position();
    const Vector3 doorway = All<Lobby::ElExitTrigger>().front()->transform().position();
    GameObject* player = StandIn();
    Testing::BusRecorder bus(EventEmitter::OnStateChange);
    MoveTo(*player, cabin);
    EXPECT_EQ(State(), State::Lobby) << "starting inside does not ride off";
    MoveTo(*player, doorway);
    MoveTo(*player, cabin);
    ASSERT_FALSE(bus.Texts().empty());
    EXPECT_EQ(bus.Texts().front(), "OnStateChange(BpNext)");
    EXPECT_TRUE(FramesUntil([] { return State() == State::Play; })) << "the ride's first floor";
    EXPECT_TRUE(All<Lobby::LobbyEl>().empty()) << "the lobby goes as the ride begins";
}

// On arrival the player's camera and the character both look out of the shaft toward the run
// elevator's doorway, where the next ride starts, not at a wall of the hub (a returning player: the
// first visit's hint flies its own camera first).
TEST_F(LobbyPartTest, TheLobbyOpensWithTheWayToTheRunElevatorInView) {
    EnterLobby([](Core::GameState& game) { game.SetIsLobbyHintShown(true); });
    Frames(2);
    GameObject* camera = Registries::CameraRegistry::First();
    GameObject* character = Registries::ControlledCharacterRegistry::First();
    ASSERT_NE(camera, nullptr) << "the lobby character brings its camera";
    ASSERT_NE(character, nullptr);
    const auto flat = [](Vector3 v) {
        v.y = 0;
        return v.Normalized();
    };
    const Vector3 look = flat(camera->transform().forward());
    const Vector3 from = All<Lobby::LobbyEl>().front()->transform().position();
    const Vector3 doorway = All<Lobby::ElExitTrigger>().front()->transform().position();
    EXPECT_GT(Vector3::Dot(look, flat(doorway - from)), std::cos(35.0f * 3.14159265f / 180.0f))
        << "the camera looks along " << look.x << ", " << look.z;
    EXPECT_GT(Vector3::Dot(flat(character->transform().forward()), look), 0.95f)
        << "the character turns its back to the camera";
}

TEST_F(LobbyPartTest, APadOfTheInnerElevatorTakesThePlatformToItsFloorAndTheFloorIsKept) {
    EnterLobby();
    ASSERT_EQ(All<Lobby::LobbyEl>().size(), 1u);
    Lobby::LobbyEl* el = All<Lobby::LobbyEl>().front();
    EXPECT_FLOAT_EQ(el->HeightInFloors(), 0);
    Vector3 pad;
    for (Lobby::FloorTrigger* trigger : All<Lobby::FloorTrigger>()) {
        if (trigger->Floor == 2) pad = trigger->transform().position();
    }
    GameObject* player = StandIn();
    MoveTo(*player, pad);
    EXPECT_TRUE(FramesUntil([el] { return el->HeightInFloors() == 2; }, 60));
    EXPECT_EQ(Game().LobbyFloor(), 2);

    // The next visit finds the platform where it was left.
    Request(State::Menu);
    Frames(2);
    Request(State::LobbyInit);
    ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
    ASSERT_EQ(All<Lobby::LobbyEl>().size(), 1u);
    EXPECT_FLOAT_EQ(All<Lobby::LobbyEl>().front()->HeightInFloors(), 2);
}

TEST_F(LobbyPartTest, TheLevelARunReachedOpensItsLockOnceTheLobbyIsShownAndStaysOpenAfter) {
    EnterLobby([](Core::GameState& game) {
        game.SetExp(LEVEL_3);
        game.PrevExp = LEVEL_1;
    });
    ASSERT_NE(LockOf(1), nullptr);
    ASSERT_NE(LockOf(3), nullptr);
    ASSERT_NE(LockOf(5), nullptr);
    EXPECT_TRUE(LockOf(1)->IsUnlocked);
    EXPECT_FALSE(LockOf(5)->IsUnlocked);
    std::vector<std::string> shown;
    ASSERT_TRUE(FramesUntil(
        [&shown] {
            if (shown.empty() || shown.back() != ShownName()) shown.push_back(ShownName());
            return LockOf(3)->IsUnlocked;
        },
        300));
    EXPECT_EQ(shown, (std::vector<std::string>{"LobbyNew", "LobbyUnlock", "LobbyNew"}));
    EXPECT_FALSE(LockOf(5)->IsUnlocked);
    EXPECT_EQ(All<Encounters::EncounterController>().size(), 1u);
    EXPECT_NE(All<Encounters::EncounterController>().front()->Figure(), nullptr) << "a figure waits in the lobby";

    // Leaving the lobby catches the experience up: the next visit finds the lock open at once.
    Request(State::Menu);
    Frames(2);
    EXPECT_EQ(Game().PrevExp, LEVEL_3);
    Request(State::LobbyInit);
    ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
    EXPECT_TRUE(LockOf(3)->IsUnlocked);
}

// Roro has no hearts to lose: a hit fells her for a moment and her clock ends her run. Her figure must
// not talk of hearts.
TEST(LobbyFigures, RorosFigureSpeaksOfHerClockAndHerFallsNeverOfHearts) {
    const std::vector<std::string>& lines = Content::Lobby::FigureLines(Types::Encounter::Roro);
    ASSERT_FALSE(lines.empty());
    bool clock = false;
    for (const std::string& line : lines) {
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lower.find("heart"), std::string::npos) << line;
        clock = clock || lower.find("clock") != std::string::npos || lower.find("melt") != std::string::npos;
    }
    EXPECT_TRUE(clock) << "one of her lines tells of what does end her";
}

}  // namespace
