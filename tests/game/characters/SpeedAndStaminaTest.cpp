// The walking character's speed and stamina from the run toggle, water, slows, the dash, falls and
// Eg's rules; the water and ice volumes it is counted in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/SpeedBehavior.h"
#include "game/characters/Traits/StaminaBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "tests/game/characters/CharacterFixture.h"

using Core::EventEmitter;
using Types::CharacterName;

namespace {

// Step length the expectations are built on: one tick of it leaves 0.08 s of the 0.1 s dash, and a
// stamina rate of -200 per second takes 4 points.
constexpr float DT = 0.02f;

class SpeedAndStaminaTest : public Testing::CharacterFixture {
protected:
    // The speed one runner tick computes after `arrange`, starting from a walking character.
    float SpeedAfter(const Content::CharacterTraits& traits, const std::function<void()>& arrange) {
        game->IsRunning = false;
        traits.Speed->RunnerUpdate(DT);  // the run toggle seen off, so a run starts with its dash
        // A dash left over from the previous case would multiply this one's speed, so the timer
        // starts at 0 and a dash can come from the arranged tick alone.
        traits.Speed->AccelerationTime = 0;
        arrange();
        traits.Speed->RunnerUpdate(DT);
        // Taken before the clean-up below, because the result belongs to the arranged state.
        const float speed = traits.Speed->Speed;
        // Put back what the cases change.
        game->IsRunning = false;
        // The case without stamina leaves this at 0, and with 0 a run counts as a walk.
        game->Stamina = 100;
        // Two cards left in the stack would add 0.2 to the rows that follow.
        game->StackCards.clear();
        game->SpeedMod = 0;
        game->SlowDebuffActive = 0;
        game->HorseMilkActive = 0;
        traits.State->SetInWater(false);
        traits.State->SetIsDowned(false);
        traits.Fall->HasFallen = false;
        return speed;
    }
};

// The rows share one character, so SpeedAfter has to undo whatever a row sets; a new row that
// touches another field needs its reset added there.
TEST_F(SpeedAndStaminaTest, SpeedTable) {
    Content::CharacterTraits traits = Spawn(CharacterName::Rollie);  // speed rating 3
    // Rating 3 gives 1.3 and rating 5, checked at the end, gives 1.5: a tenth per point above 1.
    // Running doubles the walk.
    const float walk = 1.3f, run = 2.6f;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        float expected;
    };
    auto running = [this] { game->IsRunning = true; };
    const Case cases[] = {
        {"walking", [] {}, walk},
        {"running, first tick: the dash is 8x, falling to 1x within 0.1 s", running, run * (7 * (0.08f / 0.1f) + 1)},
        {"running, dash over",
         [&] {
             running();
             // A single tick of 0.2 s outlasts the 0.1 s dash. The measured tick then finds the
             // toggle already on, starts no new dash and gives the plain 2.6.
             traits.Speed->RunnerUpdate(0.2f);
         },
         run},
        {"running without stamina walks",
         [&] {
             running();
             // Emptied while the toggle stays on, so the expected 1.3 shows that the toggle alone
             // does not make a run.
             game->Stamina = 0;
             traits.Speed->RunnerUpdate(0.2f);
         },
         walk},
        {"each speed card adds a tenth",
         [this] {
             // Two cards on a rating of 3 give 1.3 + 2 * 0.1 = 1.5.
             game->StackCards = {Types::Cards::SpeedPlus, Types::Cards::SpeedPlus};
         },
         1.5f},
        {"Sam's bonus adds like a card", [this] { game->SpeedMod = 1; }, 1.4f},
        {"in water half speed", [&] { traits.State->SetInWater(true); }, walk * 0.5f},
        {"slowed: half speed", [this] { game->SlowDebuffActive = 1; }, walk * 0.5f},
        {"horse milk cancels the slow",
         [this] {
             // Two slows against one milk: the milk lifts the slow whatever its count, so the
             // speed is the full 1.3 and not a half.
             game->SlowDebuffActive = 2;
             game->HorseMilkActive = 1;
         },
         walk},
        {"fallen stands still", [&] { traits.Fall->HasFallen = true; }, 0.0f},
        {"downed stands still", [&] { traits.State->SetIsDowned(true); }, 0.0f},
    };
    // The row's text is added to a failure, since the line number is the same for all rows.
    for (const Case& c : cases) EXPECT_NEAR(SpeedAfter(traits, c.arrange), c.expected, 1e-4f) << c.what;

    // Placed 5 units from the first character, which is still in the world, so that the two bodies
    // do not overlap.
    Content::CharacterTraits eg = Spawn(CharacterName::Eg, {5, 0, 0});  // rating 5
    EXPECT_NEAR(SpeedAfter(eg, [] {}), 1.5f, 1e-4f);
}

// Rate() is read straight after the arrangement with no tick in between, so the rows set inputs,
// flags and timers directly and the stamina itself is not spent.
TEST_F(SpeedAndStaminaTest, StaminaRatePerSecond) {
    struct Case {
        const char* what;
        CharacterName character;
        Types::State state;
        Engine::Vector3 input;
        bool running;
        std::function<void(const Content::CharacterTraits&)> arrange;
        float expected;
    };
    auto none = [](const Content::CharacterTraits&) {};
    auto jump = [](const Content::CharacterTraits&) { EventEmitter::EmitJump(); };
    // Sets the timer to its full length by hand, as no tick runs here to start a dash; the rate is
    // then seen at its peak: -10 for the run and 80 more, -90.
    auto dash = [](const Content::CharacterTraits& t) { t.Speed->AccelerationTime = t.Speed->FullAccelerationTime; };
    using Types::State;
    const Engine::Vector3 still{0, 0, 0}, ahead{0, 0, 1};
    // Eg's rows combine two rules: a run costs 20 instead of 10 and walking on the ground gives
    // back 10, so running ends at -20 + 10 = -10. A jump stops the recovery, which leaves the full
    // -200.
    const Case cases[] = {
        {"standing rests", CharacterName::Rollie, State::Play, still, false, none, 10},
        {"walking neither gains nor loses", CharacterName::Rollie, State::Play, ahead, false, none, 0},
        {"running spends", CharacterName::Rollie, State::Play, ahead, true, none, -10},
        {"the run toggle alone spends nothing", CharacterName::Rollie, State::Play, still, true, none, 10},
        {"the dash spends eight times more at its start", CharacterName::Rollie, State::Play, ahead, true, dash, -90},
        {"a jump costs 200 per second for its tick", CharacterName::Rollie, State::Play, ahead, false, jump, -200},
        {"slowed spends", CharacterName::Rollie, State::Play, ahead, false,
         [this](const Content::CharacterTraits&) { game->SlowDebuffActive = 1; }, -10},
        {"horse milk restores", CharacterName::Rollie, State::Play, ahead, false,
         [this](const Content::CharacterTraits&) { game->HorseMilkActive = 1; }, 20},
        {"nothing changes in the lobby", CharacterName::Rollie, State::Lobby, ahead, true, none, 0},
        {"nothing changes while fallen", CharacterName::Rollie, State::Play, still, false,
         [](const Content::CharacterTraits& t) { t.Fall->HasFallen = true; }, 0},
        {"nor while downed (a refused jump is not charged)", CharacterName::Rollie, State::Play, still, false,
         [](const Content::CharacterTraits& t) {
             // Downed before the jump is raised, so the jump is refused; had it been charged, the
             // rate would be -200 and not 0.
             t.State->SetIsDowned(true);
             EventEmitter::EmitJump();
         },
         0},
        {"Eg walking on the ground recovers", CharacterName::Eg, State::Play, ahead, false, none, 10},
        {"Eg running pays twice and recovers", CharacterName::Eg, State::Play, ahead, true, none, -10},
        {"Eg does not recover while jumping", CharacterName::Eg, State::Play, ahead, false, jump, -200},
        {"Eg does not recover walking outside the working states", CharacterName::Eg, State::Menu, ahead, false, none,
         0},
    };
    int i = 0;
    for (const Case& c : cases) {
        game->Character = c.character;
        // Lays the characters out five to a row, 3 units apart: i = 7 gives x = 2 * 3 - 6 = 0 and,
        // by integer division, z = 1 * 3 = 3.
        Content::CharacterTraits traits = Spawn(c.character, {(i % 5) * 3.0f - 6, 0, (i / 5) * 3.0f});
        ++i;
        // Eg's recovery depends on standing on the ground, so a body still in the air would make
        // the expected rates meaningless.
        ASSERT_TRUE(traits.Move->IsGrounded()) << c.what;
        game->state = c.state;
        game->IsRunning = c.running;
        traits.Move->InputMovement = c.input;
        c.arrange(traits);
        EXPECT_NEAR(traits.Stamina->Rate(), c.expected, 1e-4f) << c.what;
        // Takes this row's character out before the next row raises its events and spawns its own.
        character->SetActive(false);
        // Slow and milk belong to the run and not to the character, so a fresh character would
        // inherit them.
        game->SlowDebuffActive = game->HorseMilkActive = 0;
        game->IsRunning = false;
    }
}

// Both ends of the range are approached with less room than one tick needs, so an unclamped value
// would overshoot.
TEST_F(SpeedAndStaminaTest, StaminaStaysWithinItsRangeAndARunAtZeroWalks) {
    Content::CharacterTraits traits = Spawn();
    game->Stamina = 0.1f;
    game->IsRunning = true;
    EventEmitter::EmitMovement({0, 0, 1});
    // Running costs at least 10 * 0.02 = 0.2 per tick, so 0.1 is gone in the first one; the other
    // steps show it staying at 0 with the toggle on.
    FixedSteps(10);
    EXPECT_EQ(game->Stamina, 0.0f);
    EXPECT_FALSE(traits.Speed->IsRunning());
    EXPECT_NEAR(traits.Speed->Speed, 1.3f, 1e-4f);
    // A jump refused for want of stamina is still charged, down to 0 and no further.
    EventEmitter::EmitJump();
    // Unclamped, this tick's charge of 200 * 0.02 = 4 would take stamina to -4.
    FixedSteps(1);
    EXPECT_EQ(game->Stamina, 0.0f);

    game->IsRunning = false;
    EventEmitter::EmitMovement({0, 0, 0});
    // Resting gives 0.2 per tick, so the first tick would reach 100.1; exact equality is right
    // because the value must sit on the limit.
    game->Stamina = 99.9f;
    FixedSteps(5);
    EXPECT_EQ(game->Stamina, 100.0f);
}

TEST_F(SpeedAndStaminaTest, WaterAndIceVolumesAreCountedOneByOne) {
    Engine::GameObject* poolA = Box("PoolA", {0, 0.5f, 0}, {4, 3, 4}, 0, true);
    Engine::GameObject* poolB = Box("PoolB", {0, 0.5f, 0}, {6, 3, 6}, 0, true);
    Engine::GameObject* ice = Box("Ice", {0, 0.5f, 0}, {6, 3, 6}, 0, true);
    // The tag tells water from ice, so it is set before the character spawns inside the volumes.
    poolA->SetTag("Water");
    poolB->SetTag("Water");
    ice->SetTag("Ice");
    Content::CharacterTraits traits = Spawn();
    EXPECT_TRUE(traits.Speed->InWater);
    EXPECT_TRUE(game->PlayerInWater);
    EXPECT_EQ(traits.State->GetIceCount(), 1);

    // Out of one of two overlapping pools: still wet.
    poolA->SetActive(false);
    // The character never moves: a volume switched off around it must count as left, and that is
    // noticed within one step.
    FixedSteps(1);
    EXPECT_TRUE(traits.Speed->InWater);
    EXPECT_TRUE(traits.State->GetInWater());
    poolB->SetActive(false);
    ice->SetActive(false);
    FixedSteps(1);
    EXPECT_FALSE(traits.Speed->InWater);
    EXPECT_FALSE(traits.State->GetInWater());
    EXPECT_FALSE(game->PlayerInWater);
    EXPECT_EQ(traits.State->GetIceCount(), 0);
}

}  // namespace
