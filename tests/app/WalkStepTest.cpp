// The walk step in the real game booted in-process, on a ride's first floor: a walk to an exit ends
// once the floor moves on under it, as an online floor's elevator takes whoever is on board to the
// next floor in the same scene and state, maybe before the walker stands on its spot.
#include <gtest/gtest.h>

#include <string>

#include "app/CharacterSteps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "tests/app/GameStepsSupport.h"

using Types::State;

namespace {

class WalkStepTest : public Testing::GameStepsFixture {
protected:
    void SetUp() override {
        GameStepsFixture::SetUp();
        App::RegisterCharacterSteps(scenario);
        Request(State::LobbyInit);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
        Request(State::BpNext);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Play; }));
    }
    // Plays the loaded file until `until` holds (at most `limit` frames); whether it did.
    template <class Until>
    bool PlayUntil(Until until, int limit) {
        for (int frame = 0; frame < limit && scenario.Advance(); ++frame) {
            Frames(1);
            if (until()) return true;
        }
        return false;
    }
    static Engine::Vector3 At() {
        Engine::GameObject* character = Registries::ControlledCharacterRegistry::First();
        return character ? character->transform().position() : Engine::Vector3::Zero();
    }
};

}  // namespace

TEST_F(WalkStepTest, AWalkToAnExitEndsOnceTheFloorMovesOnUnderIt) {
    ASSERT_TRUE(scenario.LoadText(R"([{"walk_to": "NextLevelTrigger", "within": 30}])", "t").IsOk());
    const int room = Game().RoomIndex;
    const Engine::Vector3 start = At();
    // Under way, a step or so across the floor from where it stood.
    ASSERT_TRUE(PlayUntil(
        [&] {
            Engine::Vector3 moved = At() - start;
            moved.y = 0;
            return moved.Magnitude() > 0.2f;
        },
        300));
    ASSERT_TRUE(lines.empty()) << "already over: " << lines[0].dump();
    // What the floor peer's next-floor routine does as the elevator leaves.
    Game().RoomIndex = room + 1;
    PlayUntil([&] { return !lines.empty(); }, 3);
    ASSERT_EQ(lines.size(), 1u) << "the walk goes on on the new floor";
    EXPECT_TRUE(lines[0]["ok"].get<bool>()) << lines[0].dump();
    EXPECT_EQ(lines[0]["details"].value("floor", ""), std::to_string(room + 2)) << lines[0].dump();
}
