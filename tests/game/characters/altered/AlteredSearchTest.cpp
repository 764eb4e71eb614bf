// What an altered character sees: the sight ranges with the lights on and off, the close range
// behind it, walls and downed players, the nearest of several, the follow ray, the sight report,
// the coordination warning and the turn toward its prey.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/characters/altered/AlteredTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;

namespace {

// Positions and ids are compared as text here, because the bus recorder hands event arguments over
// as strings.
class AlteredSearchTest : public Testing::AlteredFixture {
public:
    // Formats a vector just as the recorder formats an event argument, so the result can be
    // matched against a recorded event as well as against another Key.
    static std::string Key(Vector3 v) { return Testing::BusRecorder::ArgText(v); }

    // Steps until `a` has looked once more (a look every half second).
    void Look(const Testing::Altered& a) {
        // A new recorder for each call, so a report sent before the call cannot pass for the new
        // look.
        Testing::BusRecorder eyes(EventEmitter::OnEyesUpdate);
        // 40 frames of 0.02 s make 0.8 s, which leaves room for a look that comes every half
        // second.
        for (int i = 0; i < 40; ++i) {
            Frames();
            // The first argument of the report is the id of the one that looked; reports from
            // other altered characters are passed over.
            for (const auto& entry : eyes.Entries()) {
                if (entry.args[0] == std::to_string(a.id())) return;
            }
        }
        // FAIL leaves only this helper. The calling test goes on with its next line, already
        // marked as failed.
        FAIL() << "no search within 0.8 s";
    }
};

TEST_F(AlteredSearchTest, TheSightTable) {
    struct Case {
        const char* what;
        Vector3 player;
        bool lightOn;
        bool downed;
        bool wall;
        bool seen;
    };
    // Lit, a player at 4 is seen and one at 6 is not; dark, 4 is already too far but 0.8 is not.
    // Behind, the collider counts and not the position: a player at -1 with a capsule radius of
    // 0.3 has its near side at 0.7, within the close range of 1, while at -2 the near side is
    // still 1.7 away.
    const Case cases[] = {
        {"4 in front, lights on", {0, 0, 4}, true, false, false, true},
        {"4 in front, lights off", {0, 0, 4}, false, false, false, false},
        {"0.8 in front, lights off", {0, 0, 0.8f}, false, false, false, true},
        {"6 in front, lights on", {0, 0, 6}, true, false, false, false},
        {"behind, its collider hit within 1", {0, 0, -1.0f}, true, false, false, true},
        {"2 behind", {0, 0, -2}, true, false, false, false},
        {"downed in front", {0, 0, 3}, true, true, false, false},
        {"behind a wall", {0, 0, 4}, true, false, true, false},
    };
    for (const Case& c : cases) {
        // Made without an agent, so no ground has to be built; the destination can be read all the
        // same.
        Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
        game->IsLightOn = c.lightOn;
        GameObject* player = MakePlayer(c.player);
        // Only the tag changes. The player must still have its entry in the report checked below,
        // though it may not be seen.
        if (c.downed) player->SetTag("PlayerDowned");
        // With a depth of 0.3 around z = 2 the wall fills 1.85 to 2.15, between the watcher at 0
        // and the player at 4.
        GameObject* wall = c.wall ? Wall({0, 1, 2}, {3, 2, 0.3f}) : nullptr;
        Testing::BusRecorder eyes(EventEmitter::OnEyesUpdate);
        // The first look falls in the first frame, so one frame must give exactly one report.
        Frames();
        EXPECT_EQ(a.search->SeePlayer, c.seen) << c.what;
        ASSERT_EQ(eyes.Entries().size(), 1u) << c.what;
        EXPECT_EQ(eyes.Entries()[0].args[0], std::to_string(a.id()));
        // The second argument is the text of a map from player id to whether that player is seen.
        const std::string map = eyes.Entries()[0].args[1];
        EXPECT_NE(map.find(std::to_string(player->GetInstanceID())), std::string::npos)
            << c.what << ": every living character has an entry: " << map;
        if (c.seen) {
            EXPECT_EQ(a.search->PlayerId, player->GetInstanceID()) << c.what;
            EXPECT_EQ(Key(a.move->Destination()), Key(c.player)) << c.what << ": the chase goes there";
        } else {
            // With nobody seen the distance holds the NOBODY marker, not a measured value.
            EXPECT_EQ(a.search->Distance, AlteredTraits::SearchBehavior::NOBODY) << c.what;
        }
        // Each row puts a new character at the same origin, so this row's objects go first, and a
        // frame runs before the next row begins.
        Engine::Destroy(a.object);
        player->SetActive(false);
        Engine::Destroy(player);
        if (wall) Engine::Destroy(wall);
        Frames();
    }
}

TEST_F(AlteredSearchTest, TheNearestByStrictDistanceIsChasedAndAnUnlistedPlayerHitStillCounts) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    // Measured from the origin, this one stands about 3.16 away, the near one about 2.24 and the
    // unlisted one about 1.58.
    GameObject* far = MakePlayer({-1, 0, 3}, "Far");
    GameObject* near = MakePlayer({1, 0, 2}, "Near");
    // Tagged "Player" but never listed: seen all the same when a ray hits it first.
    GameObject* unlisted = GameObject::Create("Unlisted");
    unlisted->SetTag("Player");
    // Exactly halfway along the line from the origin to the far player at (-1, 0, 3), so the look
    // toward the far one meets this capsule first.
    unlisted->transform().SetPosition({-0.5f, 0, 1.5f});
    unlisted->AddComponent<Engine::CapsuleCollider>(0.3f, 1.3f, Engine::CapsuleCollider::Axis::Y, Vector3(0, 0.65f, 0));
    Testing::BusRecorder eyes(EventEmitter::OnEyesUpdate);
    Frames();
    EXPECT_EQ(a.search->PlayerId, unlisted->GetInstanceID()) << "it stood nearest, in the far one's line";
    ASSERT_EQ(eyes.Entries().size(), 1u);
    const std::string map = eyes.Entries()[0].args[1];
    for (GameObject* seen : {near, unlisted}) {
        // The unlisted one gets an entry as well, though the registry does not know it: being hit
        // is enough.
        EXPECT_NE(map.find(std::to_string(seen->GetInstanceID()) + ": true"), std::string::npos) << map;
    }
    // The far player keeps its entry as a listed one, but the hit on its line belongs to somebody
    // else.
    EXPECT_NE(map.find(std::to_string(far->GetInstanceID()) + ": false"), std::string::npos) << map;

    unlisted->SetActive(false);
    Look(a);
    EXPECT_EQ(a.search->PlayerId, near->GetInstanceID());
    // The two positions are about 2.24 apart, so a plain distance between them would fail here;
    // the near side of the capsule is closer.
    EXPECT_LT(a.search->Distance, 2.2f);
    EXPECT_EQ(Key(a.move->Destination()), Key({1, 0, 2}));
}

TEST_F(AlteredSearchTest, ALostPlayerIsFollowedAlongItsLineToTheFirstObstacleOrTenUnitsThenNoFurther) {
    for (bool wall : {true, false}) {
        Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
        GameObject* player = MakePlayer({0, 0, 4});
        // Behind the player, so it does not hide it. Its front face is at 7 - 0.5 = 6.5, and
        // stopping 0.05 short gives the 6.45 expected below.
        GameObject* block = wall ? Wall({0, 1, 7}, {3, 3, 1}) : nullptr;
        Frames();
        ASSERT_TRUE(a.search->SeePlayer);
        player->SetActive(false);
        Look(a);
        EXPECT_FALSE(a.search->SeePlayer);
        EXPECT_EQ(a.search->PlayerId, player->GetInstanceID()) << "kept from the last search that saw one";
        // Without a wall the ten units count from the watcher at the origin, not from the player's
        // last place, which would give 14.
        const Vector3 expected = wall ? Vector3(0, 0, 6.45f) : Vector3(0, 0, 10);
        EXPECT_LT(Vector3::Distance(a.move->Destination(), expected), 0.01f)
            << (wall ? "0.05 short of the wall" : "ten units on") << ": " << Key(a.move->Destination());
        // A destination of the test's own, so that any write by the second look would show.
        a.move->SetDestination({2, 0, 2});
        Look(a);
        EXPECT_EQ(Key(a.move->Destination()), Key({2, 0, 2})) << "a second search that sees nobody sends it nowhere";
        Engine::Destroy(a.object);
        Engine::Destroy(player);
        if (block) Engine::Destroy(block);
        Frames();
    }
}

TEST_F(AlteredSearchTest, WithTheCoordinationCardEveryAlteredCharacterHeadsForAPlayerOneOfThemSees) {
    game->StackCards = {Types::Cards::AlteredsCoordination};
    Testing::Altered watcher = MakeAltered({0, 0, 0}, {}, false);
    // Facing away, too far to see anyone itself.
    Testing::Altered other = MakeAltered(
        {0, 0, -8},
        [](Testing::Altered& x) { x.object->transform().SetRotation(Engine::Quaternion::Euler(0, 180, 0)); }, false);
    // 3 units from the watcher but 11 from the other one, which also faces the opposite way.
    MakePlayer({0, 0, 3});
    Testing::BusRecorder warnings(EventEmitter::OnWarning);
    Frames();
    ASSERT_TRUE(watcher.search->SeePlayer);
    EXPECT_FALSE(other.search->SeePlayer);
    ASSERT_EQ(warnings.Texts(), std::vector<std::string>{"OnWarning(" + Key({0, 0, 3}) + ")"});
    // Sighting, warning and new destination all happen within the single frame run above, so the
    // flag is already cleared here.
    EXPECT_FALSE(other.state->GetHasWarningPosition()) << "heard, written into its state and carried out";
    EXPECT_EQ(Key(other.move->Destination()), Key({0, 0, 3}));
}

TEST_F(AlteredSearchTest, ItTurnsTowardItsPreyAndAPreyGoneIsLeftAlone) {
    Testing::Altered a = MakeAltered({0, 0, 0}, {}, false);
    GameObject* player = MakePlayer({3, 0, 1});
    Seconds(1);
    // It starts facing +z with x = 0. The full turn toward (3, 0, 1) would give x of about 0.95,
    // so 0.5 asks for a good part of it.
    EXPECT_GT(a.object->transform().forward().x, 0.5f) << "turned toward the player on its right";
    // The prey gone: the turn is skipped without error.
    player->SetActive(false);
    Engine::Destroy(player);
    Seconds(1);
}

}  // namespace
