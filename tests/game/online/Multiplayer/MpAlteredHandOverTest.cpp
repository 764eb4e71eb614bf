// An altered character changing hands between peers: what its copies saw and were in the middle of
// belonged to the peer that ran it. The copy let go neither bites its own player on an old sight nor
// stays stuck in a pause (or a fall) whose timer only the running peer moves; the copy taken over
// starts as a fresh character and bites, through the relay, like one. Whatever a copy meets, only the
// running copy decides: falls on a peel, is put back by a reset volume, or goes into a wardrobe.
//
// Each peer's copies share this process's world (see MpStatePeers.h); a copy's touch of a player is
// made by hand, with that peer's own copy of the player, as that peer's physics would make it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/OnlineForms.h"
#include "content/templates/altered/Altereds.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/AlteredTraits/AttackBehavior.h"
#include "game/characters/AlteredTraits/FallBehavior.h"
#include "game/characters/AlteredTraits/FlyBehavior.h"
#include "game/characters/AlteredTraits/ResetBehavior.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/characters/AlteredTraits/WardrobeBehavior.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/SpawnPointsRegistry.h"
#include "game/online/Multiplayer/MpAlteredState.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/NetworkTransform.h"
#include "game/world/RunItems/BananaPeel.h"
#include "tests/game/online/Multiplayer/MpStatePeers.h"
#include "tests/support/BusRecorder.h"

namespace {

using AlteredTraits::AttackBehavior;
using AlteredTraits::FallBehavior;
using AlteredTraits::SearchBehavior;
using Engine::GameObject;
using Engine::Vector3;
using Multiplayer::MpState;
using Types::State;

// The altered character faces +z from the origin; A's player stands in its sight, out of its reach.
// B's player comes from afar to stand nearer by more than the hand-over margin, in sight as well.
constexpr Vector3 A_SPOT{1, 0, 3};
constexpr Vector3 B_AWAY{10, 0, -10};
constexpr Vector3 B_NEAR{-1, 0, 1.5f};

class MpAlteredHandOverTest : public MpTest::CharacterPeersFixture {
protected:
    void SetUp() override {
        CharacterPeersFixture::SetUp();
        Content::RegisterCharacterTemplates();
        Content::RegisterAlteredTemplates();
    }

    // A's player in the sight of the altered character that A runs, B's player far off.
    void Meet(Types::AlteredName kind = Types::AlteredName::Vexlo, Vector3 aSpot = A_SPOT) {
        JoinPeers(2);
        game->state = State::Play;
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<Engine::BoxCollider>(Vector3{40, 1, 40});
        const std::string rollie =
            Content::OnlineTemplateName(Content::CharacterTemplateName(Types::CharacterName::Rollie));
        pa = Spawn<MpState>(0, rollie, aSpot);
        pb = Spawn<MpState>(1, rollie, B_AWAY);
        x = Spawn<Multiplayer::MpAlteredState>(0, Content::OnlineTemplateName(Content::AlteredTemplate(kind)));
        ASSERT_TRUE(pa[0] && pb[1] && x[0] && x[1]);
        // The other peer's copy of a player only follows the player's own.
        pa[1]->GetComponent<Engine::CharacterController>()->SetEnabled(false);
        pb[0]->GetComponent<Engine::CharacterController>()->SetEnabled(false);
        ASSERT_TRUE(Runs(0));
        ASSERT_TRUE(Until([&] { return Search(0)->SeePlayer; }, 100)) << "A's copy sees A's player";
    }

    // Whether peer `peer` runs the altered character, as both peers see it.
    bool Runs(size_t peer) const {
        const Engine::PlayerId holder = peers[peer].Player();
        return x[0]->StateAuthority() == holder && x[1]->StateAuthority() == holder;
    }
    // B's player walks up (or away): the character goes to the peer whose player is then nearest.
    bool HandTo(size_t peer) {
        pb[1]->GetComponent<Multiplayer::NetworkTransform>()->Teleport(peer == 1 ? B_NEAR : B_AWAY);
        return Until([&] { return Runs(peer); }, 200);
    }

    SearchBehavior* Search(size_t peer) const { return x[peer]->GetComponent<SearchBehavior>(); }
    AttackBehavior* Attack(size_t peer) const { return x[peer]->GetComponent<AttackBehavior>(); }
    Engine::NavMeshAgent* Agent(size_t peer) const { return x[peer]->GetComponent<Engine::NavMeshAgent>(); }
    // Peer `peer`'s copy of the altered character touches that peer's copy of A's player.
    void Touch(size_t peer) { Attack(peer)->OnTriggerEnter(*pa[peer]->GetComponent<Engine::CharacterController>()); }
    // A's hearts, once what was sent has arrived.
    int Hearts() {
        Settle(10);
        EXPECT_EQ(pa[0]->GetLocalHearts(), game->Hearts);
        return game->Hearts;
    }

    MpTest::Copies<MpState> pa, pb;
    MpTest::Copies<Multiplayer::MpAlteredState> x;
};

TEST_F(MpAlteredHandOverTest, TheCopyLetGoBitesNoMoreAndTheCopyTakenOverBitesAsAFreshOne) {
    Meet();
    ASSERT_TRUE(HandTo(1));
    Touch(0);
    EXPECT_EQ(Hearts(), 3) << "A's copy, run by B now, saw A's player when A ran it";
    EXPECT_FALSE(Search(0)->SeePlayer) << "the copy let go sees no one";

    ASSERT_TRUE(Until([&] { return Search(1)->SeePlayer; }, 100)) << "B's copy looks for itself";
    Touch(1);
    EXPECT_EQ(Hearts(), 2) << "B's bite reaches A's game";
    Touch(1);
    EXPECT_EQ(Hearts(), 2) << "in its pause";
    Settle(static_cast<int>(Attributes::AlteredsStats::ATTACK_DELAY / FRAME));
    Touch(1);
    EXPECT_EQ(Hearts(), 1) << "after its pause";
}

// A bite's pause under way when the character changes hands: the copy let go is not left biting (the
// animation, the footsteps) nor its agent stopped, and taken back it bites on its next sight without
// waiting out what was left of the old pause.
TEST_F(MpAlteredHandOverTest, APauseUnderWayEndsWithTheHandOver) {
    Meet();
    Touch(0);
    ASSERT_EQ(Hearts(), 2);
    ASSERT_TRUE(Attack(0)->IsAttacking());
    ASSERT_TRUE(Agent(0)->isStopped());

    ASSERT_TRUE(HandTo(1));
    EXPECT_FALSE(Attack(0)->IsAttacking());
    EXPECT_FALSE(Agent(0)->enabled());
    EXPECT_FALSE(Agent(0)->isStopped()) << "nothing stopped for a bite stays stopped";

    ASSERT_TRUE(HandTo(0));
    ASSERT_LT(Attack(0)->TimerTimeLeft(AttackBehavior::ATTACK), 0.001f);
    EXPECT_TRUE(Agent(0)->enabled());
    EXPECT_FALSE(Agent(0)->isStopped());
    ASSERT_TRUE(Until([&] { return Search(0)->SeePlayer; }, 100));
    Touch(0);
    EXPECT_EQ(Hearts(), 1) << "back with A, it bites as a fresh character";
}

// A peel under the character: every copy takes it up, but only the running copy falls, as only there
// does it get up again; a fall under way when the character changes hands ends with it.
TEST_F(MpAlteredHandOverTest, OnlyTheRunningCopyFallsAndAFallEndsWithTheHandOver) {
    Meet();
    auto slip = [&](size_t peer) {
        GameObject* peel = GameObject::Create("Peel");
        peel->SetTag(RunItems::BananaPeel::TAG);
        peel->transform().SetPosition({20, 0, 20});  // touched by hand only
        auto* volume = peel->AddComponent<Engine::BoxCollider>(Vector3{0.2f, 0.2f, 0.2f});
        volume->SetIsTrigger(true);
        x[peer]->GetComponent<FallBehavior>()->OnTriggerEnter(*volume);
        return x[peer]->GetComponent<FallBehavior>()->HasFallen;
    };
    EXPECT_FALSE(slip(1)) << "B's copy, while A runs the character";
    EXPECT_TRUE(slip(0)) << "A's copy";
    ASSERT_TRUE(HandTo(1));
    EXPECT_FALSE(x[0]->GetComponent<FallBehavior>()->HasFallen) << "the copy let go";
    EXPECT_FALSE(x[1]->GetComponent<FallBehavior>()->HasFallen) << "the copy taken over";
}

// A swoop under way when the character changes hands (here A's player runs off as it takes off, B's
// standing by): the copy let go lands where it is, peels and its bite working again, rather than hang
// in a flight whose timer no longer runs (and carry it on, from where it once took off, when the
// character comes back).
TEST_F(MpAlteredHandOverTest, AFlightUnderWayEndsWithTheHandOver) {
    Meet(Types::AlteredName::Edgar, {0.5f, 0, 2.4f});                                  // within its swoop
    pb[1]->GetComponent<Multiplayer::NetworkTransform>()->Teleport({-2.5f, 0, 2.5f});  // beyond it
    auto* flight = x[0]->GetComponent<AlteredTraits::FlyBehavior>();
    ASSERT_TRUE(Until([&] { return flight->IsFlying(); }, 100));
    ASSERT_TRUE(x[0]->GetComponent<FallBehavior>()->Disabled);

    pa[0]->GetComponent<Multiplayer::NetworkTransform>()->Teleport({-20, 0, -20});
    ASSERT_TRUE(Until([&] { return Runs(1); }, 200)) << "B's player is the nearest now";
    EXPECT_FALSE(flight->IsFlying());
    EXPECT_FALSE(x[0]->GetComponent<FallBehavior>()->Disabled);
    EXPECT_LT(flight->TimerTimeLeft(AlteredTraits::FlyBehavior::FLY), 0.001f);
}

// A reset volume touched by the character: the running copy is put back at a spawn point and the
// other follows it there, its agent still off; the other's own touch moves nothing.
TEST_F(MpAlteredHandOverTest, OnlyTheRunningCopyIsPutBackByAResetVolume) {
    Meet();
    GameObject::Create("Points")->AddComponent<Registries::SpawnPointsRegistry>();
    GameObject* point = GameObject::Create("SpawnPoint");
    point->transform().SetPosition({4, 0, 4});
    Registries::SpawnPointsRegistry::Add(point);
    GameObject* volume = GameObject::Create("Reset volume");
    volume->SetTag("Reset");
    volume->transform().SetPosition({20, 0, -20});  // touched by hand only
    auto* trigger = volume->AddComponent<Engine::BoxCollider>(Vector3{1, 1, 1});
    trigger->SetIsTrigger(true);
    auto apart = [](const Engine::Component* c, Vector3 to) {
        Vector3 at = c->transform().position();
        at.y = 0;
        return Vector3::Distance(at, to);
    };

    x[1]->GetComponent<AlteredTraits::ResetBehavior>()->OnTriggerEnter(*trigger);
    Settle(5);
    EXPECT_FALSE(Agent(1)->enabled()) << "B's copy, while A runs the character";
    EXPECT_LT(apart(x[1], {}), 0.1f);
    EXPECT_LT(apart(x[0], {}), 0.1f);

    x[0]->GetComponent<AlteredTraits::ResetBehavior>()->OnTriggerEnter(*trigger);
    EXPECT_LT(apart(x[0], {4, 0, 4}), 0.1f);
    EXPECT_TRUE(Until([&] { return apart(x[1], {4, 0, 4}) < 0.1f; }, 50)) << "B's copy follows";
    EXPECT_FALSE(Agent(1)->enabled());
}

// A wardrobe touched by the character on the third floor, in no one's sight: whether it goes in is the
// running copy's draw alone. The other copy, sure to go in by its own draw, neither goes in nor starts
// a pause of its own; it only follows the running copy about.
TEST_F(MpAlteredHandOverTest, OnlyTheRunningCopyGoesIntoAWardrobe) {
    Meet();
    game->RoomIndex = 2;
    // A's player steps out of sight, still the nearest.
    pa[0]->GetComponent<Multiplayer::NetworkTransform>()->Teleport({0, 0, 8});
    ASSERT_TRUE(Until([&] { return !Search(0)->SeePlayer; }, 100));
    ASSERT_TRUE(Runs(0));
    GameObject* wardrobe = GameObject::Create("Wardrobe");
    wardrobe->SetTag("Wardrobe");
    wardrobe->transform().SetPosition({-20, 0, 20});  // touched by hand only
    auto* volume = wardrobe->AddComponent<Engine::BoxCollider>(Vector3{1, 2, 1});
    volume->SetIsTrigger(true);
    auto* theirs = x[1]->GetComponent<AlteredTraits::WardrobeBehavior>();
    auto* ours = x[0]->GetComponent<AlteredTraits::WardrobeBehavior>();
    theirs->Chance = ours->Chance = 1;
    Testing::BusRecorder entered(Core::EventEmitter::OnWardrobeAlteredEnter);

    theirs->OnTriggerEnter(*volume);
    EXPECT_TRUE(entered.Texts().empty()) << "B's copy, while A runs the character";
    EXPECT_FALSE(theirs->IsDelayed);

    ours->OnTriggerEnter(*volume);
    const std::string enter = "OnWardrobeAlteredEnter(" + x[0]->gameObject().name() + ", Wardrobe)";
    EXPECT_EQ(entered.Texts(), std::vector<std::string>{enter}) << "A's copy";
    EXPECT_TRUE(ours->IsDelayed);
}

}  // namespace
