// Sam grows faster, better at the machines and angrier with every heart lost; Roro melts while she
// plays, ends the run or is downed when she is gone, and falls for a while when hit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/RoroAttackedBehavior.h"
#include "game/characters/Traits/RoroTimeBehavior.h"
#include "game/characters/Traits/SamBehavior.h"
#include "game/characters/Traits/SamMatBehavior.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/EventEmitter.h"
#include "tests/game/characters/AbilityFixture.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::State;

namespace {

using Testing::AbilityFixture;
using MaterialPtr = std::shared_ptr<Engine::Material>;

// --- Sam ----------------------------------------------------------------------------------------

class SamTest : public AbilityFixture {
protected:
    void SetUp() override {
        AbilityFixture::SetUp();
        own = character->AddComponent<Traits::SpSamStateBehavior>();
        body = GameObject::Create("Body", &character->transform())->AddComponent<Engine::MeshRenderer>();
        // The slot order matters: the look tests expect slot 0 to take a Colour material and slot
        // 1 a Smile material, while slot 2, the eyes, keeps its own.
        body->SetSharedMaterials({Named("Plain"), Named("PlainSmile"), Named("Eyes")});
    }
    static MaterialPtr Named(const std::string& name) {
        MaterialPtr material = Engine::Material::Create("Lit");
        material->SetName(name);
        return material;
    }
    // Wired while dormant and woken whole, as a template is.
    Traits::SamMatBehavior* AddLook(Traits::IStateBehavior* access) {
        character->SetActive(false);
        auto* look = character->AddComponent<Traits::SamMatBehavior>();
        look->StateBehavior = access;
        look->SamStateBehavior = own;
        look->Renderer = body;
        // Both lists run from three hearts down to one, so the entry for a heart count sits at
        // index 3 - hearts: two hearts means index 1, Colour2 and Smile2. Reordering them would
        // give Sam the wrong look for his hearts.
        for (const char* hearts : {"3", "2", "1"}) {
            look->ColorMaterialList.push_back(Named(std::string("Colour") + hearts));
            look->SmileMaterialList.push_back(Named(std::string("Smile") + hearts));
        }
        character->SetActive(true);
        return look;
    }
    void Hearts(int hearts) {
        // The event carries no number, so the new count has to be stored before it is raised for
        // listeners to find it.
        game->Hearts = hearts;
        EventEmitter::EmitHeartsUpdate();
    }
    std::vector<std::string> Slots() const {
        std::vector<std::string> names;
        // An empty slot is given as an empty name rather than skipped, so the positions in the
        // result stay those of the renderer's slots.
        for (const MaterialPtr& material : body->sharedMaterials()) names.push_back(material ? material->name() : "");
        return names;
    }

    // Holds the hearts that Sam's own peer publishes; a test can also set them by hand to play the
    // part of a remote Sam.
    Traits::SpSamStateBehavior* own = nullptr;
    Engine::MeshRenderer* body = nullptr;
};

TEST_F(SamTest, EachHeartLostAddsOneToBothModifiersAndNoHeartsLeftKeepsThem) {
    Testing::BusRecorder bus(EventEmitter::OnModsUpdate);
    game->Hearts = 3;
    // Starting from 5 shows that the 0 expected after waking was written by the rule and is not
    // just the default.
    game->SpeedMod = game->TechMod = 5;
    // Wired while dormant and woken whole, as a template is.
    character->SetActive(false);
    character->AddComponent<Traits::SamBehavior>()->StateBehavior = state;
    character->SetActive(true);
    EXPECT_EQ(game->SpeedMod, 0) << "read once when the rule starts";
    struct Case {
        int hearts;
        int mods;
    };
    // From one to three hearts the modifiers are 3 - hearts; other counts leave them alone. The
    // order of the rows matters: 0, -1 and 4 come straight after one heart, so the 2 they must
    // keep differs both from a reset to 0 and from the 3 that the formula would give for no
    // hearts.
    for (const Case& c : {Case{2, 1}, Case{1, 2}, Case{0, 2}, Case{-1, 2}, Case{4, 2}, Case{3, 0}}) {
        Hearts(c.hearts);
        EXPECT_EQ(game->SpeedMod, c.mods) << c.hearts << " hearts";
        EXPECT_EQ(game->TechMod, c.mods) << c.hearts << " hearts";
    }
    // The four are the one at waking and those for 2, 1 and 3 hearts; the rows for 0, -1 and 4
    // raise nothing. The recorder has to exist before the rule wakes, or the first would be
    // missed.
    EXPECT_EQ(bus.Entries().size(), 4u) << "raised only when the modifiers are set";
}

TEST_F(SamTest, WithoutAccessTheModifiersAreLeftToThePeerThatPlaysSam) {
    game->Hearts = 1;
    character->AddComponent<Traits::SamBehavior>()->StateBehavior = character->AddComponent<Testing::WatchingState>();
    Hearts(2);
    // With access, two hearts would have set the modifier to 1.
    EXPECT_EQ(game->SpeedMod, 0);
}

TEST_F(SamTest, TheLookFollowsTheHeartsHereAndOnWatchingPeers) {
    // Set without raising the event, so the first look has to come from the look's own waking.
    game->Hearts = 2;
    AddLook(state);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"Colour2", "Smile2", "Eyes"}));
    EXPECT_EQ(own->GetHearts(), 2) << "published for the other peers";
    Hearts(1);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"Colour1", "Smile1", "Eyes"}));
    Hearts(0);
    // No hearts is still published, although the materials do not change for it.
    EXPECT_EQ(own->GetHearts(), 0);
    EXPECT_EQ(Slots()[0], "Colour1") << "no look for no hearts: the last one stays";
}

TEST_F(SamTest, AWatchingPeerRedrawsSamFromTheNetworkedHearts) {
    AddLook(character->AddComponent<Testing::WatchingState>());
    Hearts(1);
    EXPECT_EQ(Slots()[0], "Plain") << "the local hearts are not the watched Sam's";
    // Storing the networked value does not redraw by itself; the event below has to follow, and it
    // has to carry this character's id. Another id leaves the plain look in place even though the
    // stored hearts are already 2.
    own->SetHearts(2);
    EventEmitter::EmitSamHeartsUpdate(Id() + 1);
    EXPECT_EQ(Slots()[0], "Plain");
    EventEmitter::EmitSamHeartsUpdate(Id());
    EXPECT_EQ(Slots(), (std::vector<std::string>{"Colour2", "Smile2", "Eyes"}));
}

// --- Roro's time --------------------------------------------------------------------------------

class RoroTimeTest : public AbilityFixture {
protected:
    void SetUp() override {
        AbilityFixture::SetUp();
        // Lets a state announced on the bus reach the game state, so a Death raised by the rule is
        // also what later ticks read.
        EventEmitter::OnStateChange.Add(&ApplyState);
        bone = GameObject::Create("Bone", &character->transform());
        roro = character->AddComponent<Traits::RoroTimeBehavior>();
        roro->Bone = bone;
        roro->StateBehavior = state;
        roro->BigScale = {1, 1, 1};
        roro->SmallScale = {0.5f, 0.2f, 0.5f};
        character->AddComponent<Common::SpRunner>()->Behaviors = {roro};
    }
    void TearDown() override {
        // The bus is shared by the whole process, so a handler left on it would go on writing the
        // game state in later tests.
        EventEmitter::OnStateChange.Remove(&ApplyState);
        AbilityFixture::TearDown();
    }
    // Static, so that one plain address serves both to add the handler and to remove it.
    static void ApplyState(State next) { Core::GameState::Current()->state = next; }

    GameObject* bone = nullptr;
    Traits::RoroTimeBehavior* roro = nullptr;
};

TEST_F(RoroTimeTest, TheTimeRunsInPlayAtMachinesAndInTheWardrobeAndSlowerOnAFridgeFloor) {
    struct Case {
        State state;
        Types::Rooms room;
        float melted;  // seconds of time gone in one second
    };
    const std::vector<Case> cases = {
        {State::Play, Types::Rooms::Library, 1},     {State::Machine, Types::Rooms::Library, 1},
        {State::Wardrobe, Types::Rooms::Library, 1}, {State::Play, Types::Rooms::Fridge, 0.5f},
        {State::Lobby, Types::Rooms::Library, 0},    {State::Menu, Types::Rooms::Library, 0},
    };
    for (const Case& c : cases) {
        game->state = c.state;
        game->Room = c.room;
        // Refilled for each row, so that each loss is measured alone: a second in the fridge
        // leaves 99.5, a second in the lobby 100.
        game->RoroTime = 100;
        Seconds(1);
        EXPECT_NEAR(100 - game->RoroTime, c.melted, 1e-3)
            << Engine::ToString(c.state) << " " << Engine::ToString(c.room);
    }
}

TEST_F(RoroTimeTest, TheBodyShrinksWithTheTimeLeft) {
    // The extra 0.02 s is used up by the step that follows, leaving exactly half. Halfway between
    // the two scales, x and z are 0.5 + 0.5 * 0.5 = 0.75 and y is 0.2 + 0.8 * 0.5 = 0.6.
    game->RoroTime = Attributes::CharactersAttributes::RORO_TIME / 2 + 0.02f;
    Seconds(0.02f);
    Testing::ExpectNear(bone->transform().localScale(), {0.75f, 0.6f, 0.75f}, "half the time left");
    // More time than RORO_TIME counts as full, so the scale stops at BigScale instead of growing
    // past it.
    game->RoroTime = 400;
    Seconds(0.02f);
    Testing::ExpectNear(bone->transform().localScale(), {1, 1, 1}, "no bigger than at full time");
}

TEST_F(RoroTimeTest, OutOfTimeInPlayTheRunEndsButAtAMachineItWaitsForTheReturn) {
    Testing::BusRecorder bus(EventEmitter::OnStateChange);
    game->state = State::Machine;
    // Ten times as long passes as she has left, so the exact 0 below shows that the time stops
    // there and does not go on to -0.9.
    game->RoroTime = 0.1f;
    Seconds(1);
    EXPECT_EQ(game->RoroTime, 0);
    EXPECT_TRUE(character->activeSelf());
    EXPECT_TRUE(bus.Entries().empty());
    game->state = State::Play;
    // No time is left to lose here: finding it at 0 in play is enough to end the run, and the end
    // is announced once.
    Seconds(0.02f);
    EXPECT_FALSE(character->activeSelf());
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnStateChange(Death)"});
}

TEST_F(RoroTimeTest, OnlineOutOfTimeSheIsDownedOnEveryTickInstead) {
    Testing::BusRecorder bus(EventEmitter::OnStateChange);
    roro->DownedEnabled = true;
    // Runs out within the 0.04 s that follow. With DownedEnabled she then stays active and no
    // Death is announced, unlike the test above.
    game->RoroTime = 0.01f;
    Seconds(0.04f);
    EXPECT_TRUE(state->GetIsDowned());
    EXPECT_EQ(character->tag(), "PlayerDowned");
    // The time is still 0, so the next tick downs her again: the rule looks at the time left, not
    // at the moment it ran out.
    state->SetIsDowned(false);  // a revive that brings no time
    Seconds(0.02f);
    EXPECT_TRUE(state->GetIsDowned());
    EXPECT_TRUE(character->activeSelf());
    EXPECT_TRUE(bus.Entries().empty());
}

// --- Roro's hits --------------------------------------------------------------------------------

class RoroHitTest : public AbilityFixture {
protected:
    void SetUp() override {
        AbilityFixture::SetUp();
        AddTraits();
    }
    // Kept apart from SetUp because a test that rebuilds the character has to add the traits again
    // and point fall and hit at the new ones.
    void AddTraits() {
        fall = character->AddComponent<Traits::FallBehavior>();
        hit = character->AddComponent<Traits::RoroAttackedBehavior>();
        hit->FallBehavior = fall;
        game->Hearts = 3;
    }
    // A target of 0 stands for her own id, so a plain Hit() strikes her and a real id of 0 cannot
    // be aimed at.
    void Hit(int target = 0) { EventEmitter::EmitAttack(0, target ? target : Id(), Types::AttackType::Normal, 2); }

    Traits::FallBehavior* fall = nullptr;
    Traits::RoroAttackedBehavior* hit = nullptr;
};

TEST_F(RoroHitTest, AHitFellsHerForFiveSecondsWithoutCostingHeartsAndNotAgainUntilShesBeenUpAMoment) {
    Hit(Id() + 1);
    EXPECT_FALSE(fall->HasFallen) << "someone else's hit";
    Hit();
    EXPECT_TRUE(fall->HasFallen);
    EXPECT_EQ(game->Hearts, 3);
    // Counted from the first hit: the second comes at 4 s and is ignored, she is up by 5.1 s, the
    // third at 5.1 s is too early, and the fourth at 5.6 s fells her. Had the second restarted the
    // fall, she would have lain until 9 s.
    Seconds(4);
    Hit();  // while down
    Seconds(1.1f);
    EXPECT_FALSE(fall->HasFallen) << "the second hit did not restart the fall";
    Hit();  // up, but within 5.5 s of the first
    EXPECT_FALSE(fall->HasFallen);
    Seconds(0.5f);
    Hit();
    EXPECT_TRUE(fall->HasFallen) << "5.5 s after the first hit she can be felled again";
}

TEST_F(RoroHitTest, AHitAndABananaPeelMakeOneFallThatLastsFromTheLaterOfThem) {
    struct Case {
        const char* what;
        bool hitFirst;
    };
    for (const Case& c : {Case{"hit, then a peel", true}, Case{"peel, then a hit", false}}) {
        // Each order needs a new character, since the time of the last hit would otherwise carry
        // over into the next case and could swallow its hit.
        ResetEngine();
        BuildCharacter();
        AddTraits();
        // The peel's fall is the fall trait's own.
        if (c.hitFirst)
            Hit();
        else
            fall->Fall();
        Seconds(3);
        // The later fall starts at 3 s and so ends at 8 s: she is still down at 6 s, past the
        // first one's end at 5 s, and at 7.9 s, and up at 8.1 s. A hit counts here although she is
        // already lying from a peel; what blocks a hit is an earlier hit, not the fall itself.
        if (c.hitFirst)
            fall->Fall();
        else
            Hit();
        Seconds(3);
        EXPECT_TRUE(fall->HasFallen) << c.what << ": the first one's end does not get her up";
        Seconds(1.9f);
        EXPECT_TRUE(fall->HasFallen) << c.what;
        Seconds(0.2f);
        EXPECT_FALSE(fall->HasFallen) << c.what << ": up five seconds after the later one";
    }
}

}  // namespace
