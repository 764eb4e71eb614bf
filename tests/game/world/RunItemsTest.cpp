// Run items and debuffs: using each item, the timed counts and the per-floor reset, the placed alarm and
// peel over the real templates, and the pool's hand-back rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/templates/RunItems.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Sound/SoundController.h"
#include "game/online/External/LogsController.h"
#include "game/world/Pools/ItemsFactory.h"
#include "game/world/Pools/ItemsPool.h"
#include "game/world/RunItems/Alarm.h"
#include "game/world/RunItems/BananaPeel.h"
#include "game/world/RunItems/BuffController.h"
#include "game/world/Vexlos/DebuffController.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/support/Analytics.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/LogRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::LogLevel;
using Engine::Vector3;
using Testing::RunSeconds;
using Types::Items;

namespace {

// These tests send item and debuff events over the bus and follow what the controllers do to the
// game state, the analytics log and the pooled objects. SetUp builds three things in turn: the
// services with sound and logs, the controlled player, and the items object that holds factory,
// pool and both controllers. Effects run on game time, so most tests step to just before and just
// after a deadline. State held in statics, such as the character registry, is reset on both sides
// of a test.
class RunItemsTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Engine::Audio::SetHeadless(true);
        Registries::ControlledCharacterRegistry::ResetForTests();
        // The factory is given templates by name below, so they have to be registered before an
        // item is asked for.
        Content::RegisterRunItemTemplates();
        game = MakeGameState();
        game->Reset();

        // Built inactive so that the sound controller has its source and clip before it wakes.
        GameObject* services = GameObject::Create("Services", nullptr, false);
        logs = Testing::AddAnalytics(*services);
        fizz = services->AddComponent<Engine::AudioSource>();
        auto* sound = services->AddComponent<Sound::SoundController>();
        sound->Source = fizz;
        // 22050 samples at 22050 per second make one silent second, long enough to be found
        // playing straight after the milk is drunk.
        sound->FizzSound = Engine::AudioClip::Create("Fizz", 1, 22050, std::vector<int16_t>(22050, 0));
        services->SetActive(true);

        GameObject::Create("Controlled")->AddComponent<Registries::ControlledCharacterRegistry>();
        player = GameObject::Create("Player");
        // Placed items are expected here; a spot away from the origin tells a real placement from
        // an object left at its default position.
        player->transform().SetPosition({3, 0, 4});
        Registries::ControlledCharacterRegistry::Add(player);

        GameObject* items = GameObject::Create("Items", nullptr, false);
        factory = items->AddComponent<Pools::ItemsFactory>();
        // Items and Templates are matched by index, so both lists must keep the same order.
        // HorseMilk is left out because it places no object, and a later test relies on the pool
        // refusing it.
        factory->Items = {Items::Alarm, Items::Banana};
        factory->Templates = {Content::ALARM_TEMPLATE, Content::BANANA_TEMPLATE};
        pool = items->AddComponent<Pools::ItemsPool>();
        pool->ItemsFactory = factory;
        items->AddComponent<RunItems::BuffController>();
        items->AddComponent<Vexlos::DebuffController>();
        items->SetActive(true);
    }
    void TearDown() override {
        Registries::ControlledCharacterRegistry::ResetForTests();
        ProfileFixture::TearDown();
    }

public:
    // Public from here on because the reset test's plain functions receive the fixture by
    // reference, and protected members could not be reached that way from a derived test.
    void Use(Items item) { EventEmitter::EmitItemUse(item, player); }
    int Held(Items item) { return game->ItemsCount[item]; }
    std::vector<std::string> Analytics() const {
        std::vector<std::string> texts;
        // Flattens an event to one string, such as "item_used item=Beans", so that whole sequences
        // can be compared at once.
        for (const auto& e : logs->Events()) texts.push_back(e.name + " " + e.param + "=" + e.value);
        return texts;
    }
    // The one placed object of a kind.
    GameObject* PlacedOne(Items item) {
        std::vector<GameObject*> live = pool->Live(item);
        // A wrong count fails the test but lets it run on; null comes back when nothing is live,
        // so callers check before using the result.
        EXPECT_EQ(live.size(), 1u);
        return live.empty() ? nullptr : live.front();
    }

    Core::GameState* game = nullptr;
    External::LogsController* logs = nullptr;
    Engine::AudioSource* fizz = nullptr;
    GameObject* player = nullptr;
    Pools::ItemsFactory* factory = nullptr;
    Pools::ItemsPool* pool = nullptr;
    Testing::LogRecorder log;
};

// The clip a placed alarm is playing, or "nothing".
std::string Playing(GameObject& alarm) {
    auto* source = alarm.GetComponent<Engine::AudioSource>();
    return source && source->isPlaying() ? source->clip()->name() : "nothing";
}

}  // namespace

TEST_F(RunItemsTest, BeansGiveBackOneHeartUpToTheCharactersMostPlusHeartCards) {
    const int most = Common::Helper::GET_HEARTS()[game->Character];
    // The order counts too: the hearts update goes out before the item's effect.
    const std::vector<std::string> healed = {"OnHeartsUpdate()", "OnItemEffect(Beans)"};
    struct Case {
        int hearts;
        int heartCards;
        int heartsAfter;
        int beansAfter;
        std::vector<std::string> events;
    };
    // The ceiling is the character's most plus one for each HeartPlus card. The third row starts
    // at "most", which was full in the second row, and heals because one card lifts the ceiling to
    // most + 1; the fourth is full at that higher ceiling.
    const Case cases[] = {
        {most - 1, 0, most, 1, healed},
        {most, 0, most, 2, {}},  // full: the bean is kept
        {most, 1, most + 1, 1, healed},
        {most + 1, 1, most + 1, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, " << c.heartCards << " HeartPlus");
        // A new recorder for each case starts empty, while the analytics log runs on through the
        // cases and is therefore compared with its size before the use.
        Testing::BusRecorder bus(EventEmitter::OnHeartsUpdate, EventEmitter::OnItemEffect);
        game->Hearts = c.hearts;
        game->StackCards.assign(static_cast<size_t>(c.heartCards), Types::Cards::HeartPlus);
        game->ItemsCount[Items::Beans] = 2;
        const size_t logged = logs->Events().size();
        Use(Items::Beans);
        EXPECT_EQ(game->Hearts, c.heartsAfter);
        EXPECT_EQ(Held(Items::Beans), c.beansAfter);
        EXPECT_EQ(bus.Texts(), c.events);
        // Using a bean is logged even when it heals nothing and is kept. This is an ASSERT because
        // back() on an empty list below would be undefined.
        ASSERT_EQ(logs->Events().size(), logged + 1);
        EXPECT_EQ(Analytics().back(), "item_used item=Beans");
    }
}

TEST_F(RunItemsTest, AnItemThePlayerDoesNotHoldIsNotUsed) {
    game->Hearts = 1;
    for (Items item : {Items::Beans, Items::HorseMilk, Items::Alarm, Items::Banana}) {
        SCOPED_TRACE(std::string(Engine::ToString(item)));
        Use(item);
        EXPECT_NE(log.Find(LogLevel::Warning, "no " + std::string(Engine::ToString(item)) + " left"), "");
        EXPECT_EQ(Held(item), 0);
    }
    // Nothing is logged for an item not held, unlike the bean kept at full hearts, which still
    // counts as a use.
    EXPECT_TRUE(logs->Events().empty());
    EXPECT_EQ(game->Hearts, 1);
    EXPECT_EQ(game->HorseMilkActive, 0);
    EXPECT_TRUE(pool->Live(Items::Alarm).empty());
    EXPECT_TRUE(pool->Live(Items::Banana).empty());
}

TEST_F(RunItemsTest, HorseMilkBoostsForFiveSecondsAndASecondOneMeanwhileOnlyLogs) {
    Testing::BusRecorder bus(EventEmitter::OnItemEffect);
    // Two are held, so that the second use is turned down because of the running boost and not for
    // want of milk.
    game->ItemsCount[Items::HorseMilk] = 2;
    Use(Items::HorseMilk);
    EXPECT_EQ(game->HorseMilkActive, 1);
    EXPECT_EQ(Held(Items::HorseMilk), 1);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnItemEffect(HorseMilk)"}));
    EXPECT_EQ(Core::CountersController::Get(Types::Counter::HorseMilkDrunk), 1);
    ASSERT_TRUE(fizz->isPlaying());
    EXPECT_EQ(fizz->clip()->name(), "Fizz");

    // The second use comes at 2 s. It is logged, but takes no milk, sends no effect and leaves the
    // drunk counter at 1.
    RunSeconds(2);
    Use(Items::HorseMilk);
    EXPECT_EQ(Analytics(), (std::vector<std::string>(2, "item_used item=HorseMilk")));
    EXPECT_EQ(Held(Items::HorseMilk), 1);
    EXPECT_EQ(bus.Texts().size(), 1u);
    EXPECT_EQ(Core::CountersController::Get(Types::Counter::HorseMilkDrunk), 1);

    // Now 4.9 s after the first use, and 5.1 s after the next step. Had the second use restarted
    // the time, the boost would last until 7 s.
    RunSeconds(2.9);
    EXPECT_EQ(game->HorseMilkActive, 1);
    RunSeconds(0.2);
    EXPECT_EQ(game->HorseMilkActive, 0) << "five seconds after the first";
}

TEST_F(RunItemsTest, OverlappingSlowDebuffsStackInCountUntilTheLastEnds) {
    Testing::BusRecorder bus(EventEmitter::OnDebuffEffect);
    const int id = player->GetInstanceID();
    // Each slow lasts five seconds on its own clock: this one ends at 5 s, and the one sent at 2 s
    // ends at 7 s.
    EventEmitter::EmitDebuff(Types::Debuff::Slow, id);
    RunSeconds(1);
    EXPECT_EQ(game->SlowDebuffActive, 1);
    RunSeconds(1);
    EventEmitter::EmitDebuff(Types::Debuff::Slow, id);
    RunSeconds(1);
    EXPECT_EQ(game->SlowDebuffActive, 2);
    // Only the first has ended by now, so the count drops by one and not to zero.
    RunSeconds(2.5);  // 5.5 s
    EXPECT_EQ(game->SlowDebuffActive, 1);
    RunSeconds(1.4);  // 6.9 s
    EXPECT_EQ(game->SlowDebuffActive, 1);
    // At 7.1 s the second has ended as well.
    RunSeconds(0.2);
    EXPECT_EQ(game->SlowDebuffActive, 0);
    // One effect event for each debuff received; their endings send none.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>(2, "OnDebuffEffect(Slow)")));
}

TEST_F(RunItemsTest, ADebuffForAnyoneButTheControlledCharacterDoesNothing) {
    Testing::BusRecorder bus(EventEmitter::OnDebuffEffect);
    GameObject* other = GameObject::Create("Other");
    EventEmitter::EmitDebuff(Types::Debuff::Slow, other->GetInstanceID());
    // An id that is not the player's, standing for no character at all.
    EventEmitter::EmitDebuff(Types::Debuff::Slow, -1);
    // The player object still exists with the same id, but it is no longer registered as
    // controlled, so its debuff is ignored too. This comes last because it leaves nobody
    // controlled.
    Registries::ControlledCharacterRegistry::RemoveDirect(player);
    EventEmitter::EmitDebuff(Types::Debuff::Slow, player->GetInstanceID());
    EXPECT_EQ(game->SlowDebuffActive, 0);
    EXPECT_TRUE(bus.Texts().empty());
}

// The per-floor reset clears the counts while their lowerings are still due; those must not lower
// the next floor's count, nor take it below 0.
TEST_F(RunItemsTest, TheFloorResetDropsTheLoweringsStillDue) {
    struct Case {
        const char* name;
        // A pointer to member lets one timeline run over either count.
        int Core::GameState::*count;
        // Lambdas without captures convert to this plain function pointer, which is why the
        // fixture is passed in.
        void (*start)(RunItemsTest&);
    };
    const Case cases[] = {
        {"horse milk", &Core::GameState::HorseMilkActive,
         [](RunItemsTest& t) {
             // Start is called three times in a case and each use takes one milk, so the supply is
             // set again each time.
             t.game->ItemsCount[Items::HorseMilk] = 1;
             t.Use(Items::HorseMilk);
         }},
        {"slow", &Core::GameState::SlowDebuffActive,
         [](RunItemsTest& t) { EventEmitter::EmitDebuff(Types::Debuff::Slow, t.player->GetInstanceID()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reference into the game state, so it shows the resets and later changes without being
        // read again.
        int& count = game->*c.count;
        c.start(*this);
        RunSeconds(1);
        // The reset comes at 1 s, with the first effect's lowering due at 5 s. The second effect
        // starts at 2 s and is due to end at 7 s.
        game->ResetPartial();
        RunSeconds(1);
        c.start(*this);  // the next floor's effect, at 2 s
        EXPECT_EQ(count, 1);
        // At 5.5 s the count must still be 1: the first lowering was dropped and did not eat into
        // the second effect.
        RunSeconds(3.5);  // past the first effect's end
        EXPECT_EQ(count, 1);
        // At 7.1 s the second effect's own lowering has run and brings the count to 0.
        RunSeconds(1.6);  // past the second's
        EXPECT_EQ(count, 0);

        // The same reset with no new effect after it: a lowering left over at 5 s would take the
        // count from 0 to -1.
        c.start(*this);
        game->ResetPartial();
        RunSeconds(5.2);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(RunItemsTest, APlacedAlarmTicksThenRingsWhereItIsAndGoesBackToThePool) {
    Testing::BusRecorder bus(EventEmitter::OnWarning);
    game->ItemsCount[Items::Alarm] = 1;
    Use(Items::Alarm);
    EXPECT_EQ(Held(Items::Alarm), 0);
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"item_used item=Alarm"}));
    GameObject* alarm = PlacedOne(Items::Alarm);
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->transform().position(), (Vector3{3, 0, 4}));
    EXPECT_EQ(Playing(*alarm), "Clock");

    // Ticking takes five seconds: silent at 4.9 s, and by 5.1 s the warning has gone out with the
    // alarm's position.
    RunSeconds(4.9);
    EXPECT_TRUE(bus.Texts().empty());
    RunSeconds(0.2);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnWarning((3, 0, 4))"}));
    EXPECT_EQ(Playing(*alarm), "Alarm");

    float widest = 0;
    // Sampled frame by frame because a single look could catch the shake near its middle; the loop
    // stops early if the alarm goes back to the pool.
    for (int frame = 0; frame < 40 && alarm->activeSelf(); ++frame) {
        RunSeconds(Testing::STEP);
        const Vector3 at = alarm->transform().position();
        widest = std::max(widest, std::fabs(at.x - 3));
        // The shake moves along x alone, so y and z are compared exactly.
        EXPECT_EQ(at.y, 0);
        EXPECT_EQ(at.z, 4);
    }
    EXPECT_GT(widest, 0.05f) << "it shakes";
    // The small margin covers float rounding at the widest point of the shake.
    EXPECT_LE(widest, RunItems::Alarm::DX + 1e-4f);
    RunSeconds(0.3);
    EXPECT_FALSE(alarm->activeSelf());
    // The exact resting place is restored on the way back, so no part of the shake's offset
    // remains.
    EXPECT_EQ(alarm->transform().position(), (Vector3{3, 0, 4}));
    EXPECT_TRUE(pool->Live(Items::Alarm).empty());
    EXPECT_EQ(factory->CountInactive(Items::Alarm), 1);
    // The warning is sent once when the ringing starts and is not repeated while it lasts.
    EXPECT_EQ(bus.Texts().size(), 1u);
}

TEST_F(RunItemsTest, AnAlarmTakenBackBeforeItRingsTicksAfreshWhenPlacedAgain) {
    Testing::BusRecorder bus(EventEmitter::OnWarning);
    game->ItemsCount[Items::Alarm] = 2;
    Use(Items::Alarm);
    GameObject* alarm = PlacedOne(Items::Alarm);
    ASSERT_NE(alarm, nullptr);
    // Taken back with two seconds of ticking still to go.
    RunSeconds(3);
    pool->ClearAll();
    EXPECT_FALSE(alarm->activeSelf());
    EXPECT_TRUE(pool->Live(Items::Alarm).empty());
    // Runs well past the moment when the first placement would have rung.
    RunSeconds(5);
    EXPECT_TRUE(bus.Texts().empty()) << "its ticking ended with it";

    // A new place makes the second warning distinguishable from one that belongs to the first
    // placement.
    player->transform().SetPosition({-2, 0, 1});
    Use(Items::Alarm);
    EXPECT_EQ(PlacedOne(Items::Alarm), alarm) << "the pool hands the same clock out again";
    EXPECT_EQ(factory->CountAll(Items::Alarm), 1);
    // The reused clock needs its full five seconds again: 4.9 s is too early, although it had
    // already ticked for three.
    RunSeconds(4.9);
    EXPECT_TRUE(bus.Texts().empty());
    RunSeconds(0.2);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnWarning((-2, 0, 1))"}));
}

TEST_F(RunItemsTest, AnAlarmTakenBackWhileShakingStartsStillWhenPlacedAgain) {
    game->ItemsCount[Items::Alarm] = 2;
    Use(Items::Alarm);
    GameObject* alarm = PlacedOne(Items::Alarm);
    ASSERT_NE(alarm, nullptr);
    // Ringing runs from 5 s to 6 s, so the alarm is taken back while its position is offset.
    RunSeconds(5.5);  // half way through the shake
    pool->ClearAll();

    player->transform().SetPosition({-2, 0, 1});
    Use(Items::Alarm);
    ASSERT_EQ(PlacedOne(Items::Alarm), alarm);
    for (int frame = 0; frame < 60; ++frame) {
        RunSeconds(Testing::STEP);
        // Exact equality on each frame: a shake still running would move x, or pull the clock back
        // toward the old place at (3, 0, 4).
        ASSERT_EQ(alarm->transform().position(), (Vector3{-2, 0, 1})) << "frame " << frame;
    }
    ASSERT_TRUE(alarm->activeSelf());
    // Together with the 60 frames above this passes the five seconds of ticking and the one of
    // ringing.
    RunSeconds(5.3);
    EXPECT_FALSE(alarm->activeSelf()) << "it rang its full second and went back";
    EXPECT_EQ(alarm->transform().position(), (Vector3{-2, 0, 1}));
}

TEST_F(RunItemsTest, APlacedPeelTripsNoOneForHalfASecondAndKnowsWhoPlacedIt) {
    game->ItemsCount[Items::Banana] = 2;
    // The second round gets the same object, which was handed back tagged "Banana", so the tag has
    // to be reset when the peel is placed.
    for (int placement = 0; placement < 2; ++placement) {
        SCOPED_TRACE(placement);
        Use(Items::Banana);
        GameObject* peel = PlacedOne(Items::Banana);
        ASSERT_NE(peel, nullptr);
        EXPECT_EQ(peel->transform().position(), (Vector3{3, 0, 4}));
        EXPECT_EQ(peel->GetComponent<RunItems::BananaPeel>()->OwnerId, player->GetInstanceID());
        EXPECT_EQ(peel->tag(), "Untagged");
        // The tag is what marks the peel as able to trip someone. It is still absent at 0.46 s and
        // present at 0.52 s, on either side of the half second.
        RunSeconds(0.46);
        EXPECT_EQ(peel->tag(), "Untagged");
        RunSeconds(0.06);
        EXPECT_EQ(peel->tag(), "Banana");
        pool->Release(Items::Banana, peel);  // as a slip hands it back
        EXPECT_FALSE(peel->activeSelf());
    }
    EXPECT_EQ(Held(Items::Banana), 0);
    // Two placements but one object made: the second came out of the pool.
    EXPECT_EQ(factory->CountAll(Items::Banana), 1);
}

TEST_F(RunItemsTest, GivingBackTwiceOrAsAnotherKindChangesNothing) {
    // The three messages belong to the three misuses below: a second release, a peel released as
    // an alarm, and a request for HorseMilk, for which the factory has no template.
    ExpectLogError("already in the pool");
    ExpectLogError("not made here");
    ExpectLogError("a kind it does not make");
    GameObject* alarm = pool->Get(Items::Alarm, {1, 0, 1});
    GameObject* peel = pool->Get(Items::Banana, {2, 0, 2});
    ASSERT_TRUE(alarm && peel);
    pool->Release(Items::Alarm, alarm);
    pool->Release(Items::Alarm, alarm);
    EXPECT_NE(log.Find(LogLevel::Error, "already in the pool"), "");
    // The refusal must leave both kinds untouched: the peel stays active and live as a banana, and
    // the alarm counts do not move. Otherwise a later request for an alarm could be answered with
    // a peel.
    pool->Release(Items::Alarm, peel);
    EXPECT_NE(log.Find(LogLevel::Error, "not made here"), "");
    EXPECT_EQ(factory->CountInactive(Items::Alarm), 1);
    EXPECT_EQ(factory->CountAll(Items::Alarm), 1);
    EXPECT_TRUE(peel->activeSelf());
    EXPECT_EQ(pool->Live(Items::Banana), (std::vector<GameObject*>{peel}));

    // The one idle clock is handed out first; with none left, the next request has to make a new
    // one.
    EXPECT_EQ(pool->Get(Items::Alarm), alarm);
    GameObject* another = pool->Get(Items::Alarm);
    ASSERT_NE(another, nullptr);
    EXPECT_NE(another->GetComponent<RunItems::Alarm>(), nullptr) << "a new clock, not the peel";
    EXPECT_EQ(pool->Get(Items::HorseMilk), nullptr);
    EXPECT_NE(log.Find(LogLevel::Error, "a kind it does not make"), "");
    // Two clocks and the peel are out at this point, which gives the idle counts of 2 and 1 below.
    pool->ClearAll();
    EXPECT_EQ(factory->CountInactive(Items::Alarm), 2);
    EXPECT_EQ(factory->CountInactive(Items::Banana), 1);
    EXPECT_TRUE(pool->Live(Items::Alarm).empty());
}

TEST_F(RunItemsTest, TheTemplatesCarryTheirPartsSoundsAndTriggerVolume) {
    // Instantiated directly, without factory or pool, so that what is checked comes from the
    // template itself.
    GameObject* alarm = Engine::Templates::Instantiate(Content::ALARM_TEMPLATE);
    ASSERT_NE(alarm, nullptr);
    auto* clock = alarm->GetComponent<RunItems::Alarm>();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->Source && clock->Clock && clock->AlarmSound);
    // The source must be the one on this copy, so that each clock sounds from its own object.
    EXPECT_EQ(clock->Source.Get(), alarm->GetComponent<Engine::AudioSource>());
    // Looping keeps a clip sounding through the ticking even if it is shorter than five seconds.
    EXPECT_TRUE(clock->Source->loop());
    EXPECT_GT(clock->Clock->samples(), 0);
    EXPECT_GT(clock->AlarmSound->samples(), 0);
    // A lower bound and not an exact count, so parts can be added to the model without breaking
    // the test.
    EXPECT_GE(alarm->GetComponentsInChildren<Engine::MeshRenderer>().size(), 8u);

    GameObject* peel = Engine::Templates::Instantiate(Content::BANANA_TEMPLATE);
    ASSERT_NE(peel, nullptr);
    EXPECT_NE(peel->GetComponent<RunItems::BananaPeel>(), nullptr);
    auto* volume = peel->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    // A trigger reports contact without blocking movement, so characters can step onto the peel.
    EXPECT_TRUE(volume->isTrigger());
    EXPECT_GE(peel->GetComponentsInChildren<Engine::MeshRenderer>().size(), 6u);
}
