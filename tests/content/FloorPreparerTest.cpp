// A theme's room pieces are drawn when it is first needed: none at start-up, the first ride's theme
// alone (and its rooms' navigation) while the lobby is shown, of it the pieces the floor lays alone,
// and a floor whose theme nobody prepared draws its pieces and builds their rooms' navigation before
// its rooms are laid.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/Content.h"
#include "content/templates/FloorObjects.h"
#include "content/templates/rooms/RoomKit.h"
#include "content/templates/rooms/Rooms.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/MeshFilter.h"
#include "game/core/Core/GameState.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/LevelController.h"
#include "tests/support/GameHarness.h"

namespace {

using Types::Rooms;

class FloorPreparerTest : public Testing::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Content::ForgetRoomPieces();
    }
    void TearDown() override {
        Engine::Trace::DisableAll();
        Engine::Trace::SetOutput(nullptr);
        GameHarness::TearDown();
        Engine::Random::SetBaseSeed(std::nullopt);
    }

    static int Left(Rooms theme) { return Content::PrepareRoomPieces(theme, 0); }
    static int All() { return static_cast<int>(Content::RoomPieceCodes().size()); }
    // The themes with any piece drawn.
    static std::vector<std::string> Drawn() {
        std::vector<std::string> drawn;
        for (Rooms theme : Engine::EnumValues<Rooms>()) {
            if (Left(theme) < All()) drawn.emplace_back(Engine::ToString(theme));
        }
        return drawn;
    }
};

TEST_F(FloorPreparerTest, NoneAreDrawnAtStartUpAndTheLobbyDrawsTheFirstRidesThemeAlone) {
    Boot();
    ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Menu; }));
    Frames(10);
    EXPECT_EQ(Drawn(), std::vector<std::string>{}) << "the menu needs no room";

    Request(Types::State::LobbyInit);
    ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Lobby; }));
    // A first session's ride plays the fourth theme.
    const Rooms first = Engine::EnumValues<Rooms>()[3];
    ASSERT_TRUE(FramesUntil([&] { return Left(first) == 0; }, 60)) << "the lobby did not prepare the ride's theme";
    Frames(30);
    EXPECT_EQ(Drawn(), std::vector<std::string>{std::string(Engine::ToString(first))});
    EXPECT_EQ(Content::PrepareFloorModels(0), 0) << "the floor's one-time models were left to its start";

    Request(Types::State::BpNext);
    ASSERT_TRUE(FramesUntil(FloorStands));
    EXPECT_EQ(Game().Room, first);
    EXPECT_EQ(Drawn(), std::vector<std::string>{std::string(Engine::ToString(first))});
    // The lobby built the rooms' navigation too: the floor's start only assembled it, building at
    // most the elevator's piece, which is no room.
    Engine::NavMeshSurface* navigation = Level::LevelController::Current()->NavMeshList.front().Get();
    ASSERT_NE(navigation, nullptr);
    EXPECT_GT(navigation->lastBuild().pieces, 1);
    EXPECT_LE(navigation->lastBuild().kindsWarmed + navigation->lastBuild().kindsBuilt, 1);
}

// A floor lays some of its theme's pieces: the lobby draws those, and the floor then stands on them
// without drawing any in its start, while the pieces none of its rooms use were never drawn to be held.
TEST_F(FloorPreparerTest, TheLobbyDrawsThePiecesTheFloorLaysAndNoOthers) {
    Engine::Random::SetBaseSeed(7);
    Boot();
    const Rooms first = Engine::EnumValues<Rooms>()[3];
    auto drawn = [first] {
        std::set<std::string> codes;
        for (Level::Generator::R code : Content::RoomPieceCodes()) {
            if (Content::Rooms::IsDrawn(first, code)) codes.emplace(Engine::ToString(code));
        }
        return codes;
    };
    ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Menu; }));
    Request(Types::State::LobbyInit);
    ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Lobby; }));
    ASSERT_TRUE(FramesUntil([&] { return Left(first) == 0; }, 60)) << "the lobby did not prepare the ride's pieces";
    Frames(30);
    const std::set<std::string> prepared = drawn();

    std::set<std::string> laid;
    Engine::Trace::Enable("world");
    Engine::Trace::SetOutput([&](std::string_view line) {
        if (line.find("\"event\":\"room\"") == std::string_view::npos) return;
        const size_t name = line.find("\"name\":\"");
        if (name == std::string_view::npos) return;
        const size_t from = name + 8;
        laid.emplace(line.substr(from, line.find('"', from) - from));
    });
    Request(Types::State::BpNext);
    ASSERT_TRUE(FramesUntil(FloorStands));
    EXPECT_EQ(Game().Room, first);
    EXPECT_EQ(prepared, laid);
    EXPECT_EQ(drawn(), laid) << "the floor's start drew pieces the lobby had not";
    EXPECT_LT(laid.size(), Content::RoomPieceCodes().size()) << "this floor lays every piece: it shows nothing";
    // Once it stands the next floor is not known: a floor of the theme nobody planned draws the rest.
    Frames(2);
    EXPECT_EQ(Left(first), All() - static_cast<int>(laid.size()));
}

// A player who leaves the lobby another way than to the floor it prepared leaves no expectation
// behind: a floor of that theme laid later draws every piece it lacks before its rooms are laid.
TEST_F(FloorPreparerTest, LeavingTheLobbyAnotherWayForgetsThePiecesItExpected) {
    Engine::Random::SetBaseSeed(7);
    Boot();
    const Rooms first = Engine::EnumValues<Rooms>()[3];
    ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Menu; }));
    Request(Types::State::LobbyInit);
    ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Lobby; }));
    ASSERT_TRUE(FramesUntil([&] { return Left(first) == 0; }, 60));
    Request(Types::State::Menu);
    ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Menu; }));
    Frames(2);
    EXPECT_GT(Left(first), 0) << "the pieces the lobby did not draw still count as drawn";
}

TEST_F(FloorPreparerTest, AFloorWhoseThemeWasNotPreparedDrawsItsPiecesAndTheirNavigationBeforeItsRoomsAreLaid) {
    // When the generate job runs, how many of the floor's pieces are still to be drawn.
    int leftAtGenerate = -1;
    Boot(Content::FLOOR_SCENE);
    Engine::Trace::Enable("world");
    Engine::Trace::SetOutput([&](std::string_view line) {
        if (line.find("\"event\":\"job\"") == std::string_view::npos) return;
        if (line.find("\"job\":\"generate\"") == std::string_view::npos) return;
        Level::LevelController* level = Level::LevelController::Current();
        const int next = level ? level->NextGenerator(Game().SpSessionsCount()) : -1;
        leftAtGenerate = next >= 0 ? Left(level->Rooms[static_cast<size_t>(next)]) : -2;
    });
    ASSERT_TRUE(FramesUntil(FloorStands));
    EXPECT_EQ(leftAtGenerate, 0) << "the rooms were laid while their pieces were drawn in the same frame";
    EXPECT_EQ(Drawn(), std::vector<std::string>{std::string(Engine::ToString(Game().Room))});
    // Its rooms' navigation was built before them too: the start only assembled it, as after a lobby.
    Engine::NavMeshSurface* navigation = Level::LevelController::Current()->NavMeshList.front().Get();
    ASSERT_NE(navigation, nullptr);
    EXPECT_GT(navigation->lastBuild().pieces, 1);
    EXPECT_LE(navigation->lastBuild().kindsWarmed + navigation->lastBuild().kindsBuilt, 1);
}

TEST_F(FloorPreparerTest, ARideThroughEveryThemeKeepsThePiecesOfTheLastThemeAlone) {
    const auto& themes = Engine::EnumValues<Rooms>();
    ASSERT_GT(themes.size(), 3u);
    // A piece of the first theme stands while the ride goes on through the others.
    Content::RegisterRoomTemplates();
    Engine::GameObject* standing =
        Engine::Templates::Instantiate(Content::RoomTemplateName(themes.front(), Content::RoomPieceCodes().front()));
    ASSERT_NE(standing, nullptr);
    for (Rooms theme : themes) {
        Content::PrepareRoomPieces(theme, Content::EVERY_PIECE);
        EXPECT_EQ(Left(theme), 0) << Engine::ToString(theme);
    }
    EXPECT_EQ(Drawn(), std::vector<std::string>{std::string(Engine::ToString(themes.back()))});
    // What stands of a forgotten theme keeps the meshes it shares.
    const auto* look = standing->GetComponentInChildren<Engine::MeshFilter>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->sharedMesh(), nullptr);
    EXPECT_GT(look->sharedMesh()->vertexCount(), 0);

    // A theme used again is drawn afresh.
    Content::PrepareRoomPieces(themes.front(), Content::EVERY_PIECE);
    EXPECT_EQ(Drawn(), std::vector<std::string>{std::string(Engine::ToString(themes.front()))});
}

}  // namespace
