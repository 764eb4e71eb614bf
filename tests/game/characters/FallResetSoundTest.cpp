// Falls on banana peels and earthquakes, the reset volume, and the footsteps.
#include <gtest/gtest.h>

#include <string>

#include "content/templates/RunItems.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/SoundBehavior.h"
#include "game/characters/Traits/SpeedBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/world/Pools/ItemsFactory.h"
#include "game/world/Pools/ItemsPool.h"
#include "game/world/RunItems/BananaPeel.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::Vector3;

namespace {

// Drives a spawned character through peels, earthquakes, a reset volume and water, and checks how
// falling, speed, turning and footsteps respond. SetUp builds a small item pool that hands out
// only banana peels, and the tests lay a peel and then drop the character on it. Input and
// earthquakes arrive as events on the global emitter, while running is switched directly on the
// game state. Results show only after fixed ticks, so the tests count ticks at 50 a second to pin
// down when something starts or ends.
class FallResetSoundTest : public Testing::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        Content::RegisterRunItemTemplates();
        // Created inactive so that the factory's lists and the pool's link to it are filled in
        // before activation; the two lists pair an item with its template by index.
        Engine::GameObject* items = Engine::GameObject::Create("Items", nullptr, false);
        auto* factory = items->AddComponent<Pools::ItemsFactory>();
        factory->Items = {Types::Items::Banana};
        factory->Templates = {Content::BANANA_TEMPLATE};
        pool = items->AddComponent<Pools::ItemsPool>();
        pool->ItemsFactory = factory;
        items->SetActive(true);
    }
    // An armed peel from the run items' pool, laid by `ownerId` at `position`.
    Engine::GameObject* Peel(Vector3 position, int ownerId) {
        Engine::GameObject* peel = pool->Get(Types::Items::Banana, position);
        peel->GetComponent<RunItems::BananaPeel>()->OwnerId = ownerId;
        FixedSteps(30);  // armed after half a second
        EXPECT_EQ(peel->tag(), "Banana");
        return peel;
    }
    Pools::ItemsPool* pool = nullptr;
    void StepOnto(Vector3 position) {
        // The character is placed above the spot, not walked there, so the stick and walking speed
        // play no part; two ticks let the contact register.
        character->transform().SetPosition(position + Vector3{0, 1.1f, 0});
        FixedSteps(2);
    }
};

TEST_F(FallResetSoundTest, APeelKnocksTheCharacterDownForFiveSecondsAndTellsWhoLaidIt) {
    Content::CharacterTraits traits = Spawn();
    Peel({4, 0, 0}, 77);
    Testing::BusRecorder bus(EventEmitter::OnBananaFall);
    StepOnto({4, 0, 0});
    ASSERT_TRUE(traits.Fall->HasFallen);
    EXPECT_EQ(bus.Texts(),
              (std::vector<std::string>{"OnBananaFall(77, " + std::to_string(character->GetInstanceID()) + ")"}));

    // Fallen: no speed, no turning, the stick does not move it.
    EventEmitter::EmitMovement({1, 0, 0});
    // Taken after the stick is pushed, so any movement over the next second would show against it.
    const Vector3 down = Position();
    const Engine::Quaternion facing = character->transform().rotation();
    FixedSteps(50);
    EXPECT_EQ(traits.Speed->Speed, 0.0f);
    EXPECT_NEAR(Vector3::Distance(Position(), down), 0.0f, 1e-3f);
    EXPECT_TRUE(character->transform().rotation() == facing);

    // An earthquake two seconds later restarts the five seconds.
    EventEmitter::EmitEarthquake();
    // The fall has already lasted about 50 ticks, so without a restart it would end some 200 ticks
    // from here. Still being down after 249 ticks (4.98 s) and up after 251 (5.02 s) pins the end
    // to five seconds from the earthquake.
    FixedSteps(249);
    EXPECT_TRUE(traits.Fall->HasFallen);
    FixedSteps(2);
    EXPECT_FALSE(traits.Fall->HasFallen);
    // Speed is looked at one tick after getting up, leaving it a tick to be worked out again.
    FixedSteps(1);
    EXPECT_GT(traits.Speed->Speed, 0.0f);
}

TEST_F(FallResetSoundTest, ACharacterImmuneToPeelsIsStillShakenByAnEarthquake) {
    Content::CharacterTraits traits = Spawn();
    traits.Fall->Disabled = true;
    Engine::GameObject* peel = Peel({4, 0, 0}, 1);
    Testing::BusRecorder bus(EventEmitter::OnBananaFall);
    StepOnto({4, 0, 0});
    EXPECT_FALSE(traits.Fall->HasFallen);
    EXPECT_TRUE(bus.Texts().empty());
    // A peel that knocks nobody down is not used up: it stays active and stays in the pool's live
    // list.
    EXPECT_TRUE(peel->activeSelf());
    EXPECT_EQ(pool->Live(Types::Items::Banana).size(), 1u);
    // The same character with the same flag still falls, so Disabled covers peels only.
    EventEmitter::EmitEarthquake();
    EXPECT_TRUE(traits.Fall->HasFallen);
}

TEST_F(FallResetSoundTest, AResetVolumePutsTheCharacterBackAtTheOrigin) {
    Spawn(Types::CharacterName::Rollie, {6, 0, 6});
    // Turned away first, otherwise the identity check at the end would hold even if the reset left
    // the rotation alone.
    character->transform().SetRotation(Engine::Quaternion::Euler(0, 120, 0));
    Box("Reset", {6, -30, 6}, {10, 2, 10}, 0, true)->SetTag("Reset");
    character->transform().SetPosition({6, -30, 6});
    FixedSteps(1);
    EXPECT_TRUE(Position() == (Vector3{0, 0.05f, 0}));
    EXPECT_TRUE(character->transform().rotation() == Engine::Quaternion::Identity());
}

TEST_F(FallResetSoundTest, FootstepsFollowTheGroundWaterPaceAndFalls) {
    Content::CharacterTraits traits = Spawn();
    Engine::AudioSource& source = *traits.Sound->Source;
    ASSERT_FALSE(traits.Sound->Steps.empty());
    ASSERT_FALSE(traits.Sound->WaterSteps.empty());
    auto isOneOf = [](const Engine::AudioClipPtr& clip, const std::vector<Engine::AudioClipPtr>& clips) {
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    };

    // No input has come yet, so standing still must be silent.
    FixedSteps(2);
    EXPECT_FALSE(source.isPlaying());

    EventEmitter::EmitMovement({0, 0, 1});
    FixedSteps(1);
    ASSERT_TRUE(source.isPlaying());
    EXPECT_TRUE(isOneOf(source.clip(), traits.Sound->Steps));
    EXPECT_GE(source.pitch(), 0.9f);
    EXPECT_LT(source.pitch(), 1.0f);

    // Running steps are higher; each new step draws its pitch afresh.
    game->IsRunning = true;
    // Stopping the source makes the next tick begin a new step, which draws a new pitch. The
    // walking range, 0.9 to 1.0, and the running range, 1.5 to 1.6, do not overlap, so a pitch
    // left over from walking would fail here.
    source.Stop();
    FixedSteps(1);
    EXPECT_GE(source.pitch(), 1.5f);
    EXPECT_LT(source.pitch(), 1.6f);
    game->IsRunning = false;

    Box("Pool", Position(), {6, 4, 6}, 0, true)->SetTag("Water");
    // The source is not stopped this time: entering the water has to change the clip by itself.
    FixedSteps(2);
    EXPECT_EQ(traits.Sound->state(), Traits::SoundBehavior::State::Water);
    EXPECT_TRUE(isOneOf(source.clip(), traits.Sound->WaterSteps));

    // The stick is still held forward from above, so the silence that follows comes from the fall
    // and not from a lack of input.
    EventEmitter::EmitEarthquake();
    FixedSteps(1);
    EXPECT_EQ(traits.Sound->state(), Traits::SoundBehavior::State::Idle);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
