// What an altered character run by another peer does to a player: its sight report, its hits and its
// chord's slow reach the player's own game and are met there as offline. Seen while working a machine,
// the player's work ends on its own game; a hit lands on its own hearts only in the states in which a
// bite could land offline, and only from the peer that runs the attacker; so does a slow. The blizzard's cold is each game's own: the
// copies of other peers' players neither spend nor reset it.
//
// The bus and GameState are the process's (see MpStatePeers.h): a search or a bite "on peer B" is
// raised here with B's copies' object ids, exactly as B's search and bite would raise them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/OnlineForms.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/AlteredTraits/NameBehavior.h"
#include "game/characters/AlteredTraits/RegisterBehavior.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/characters/AlteredTraits/SlowDebuffAttackBehavior.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/MpAlteredState.h"
#include "game/online/Multiplayer/MpState.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/world/Interactable/IInteractable.h"
#include "game/world/Vexlos/DebuffController.h"
#include "tests/game/online/Multiplayer/MpStatePeers.h"
#include "tests/support/BusRecorder.h"

namespace {

using Core::EventEmitter;
using Engine::GameObject;
using Multiplayer::MpState;
using Multiplayer::MpStateBehavior;
using Types::AttackType;
using Types::State;

constexpr const char* ALTERED = "TestMpWatcher";
constexpr const char* CHORDY = "TestMpChordy";

// A machine whose work never ends by itself; says what the character's side asked of it.
class EndlessMachine : public Interactable::IInteractable {
public:
    std::vector<std::string> calls;
    Interactable::InteractParams StartInteract() override {
        calls.push_back("start");
        return {true, State::Machine, true};
    }
    void InteractTick(float) override {}
    bool IsProcessFinished() override { return false; }
    void FinishInteract() override { calls.push_back("finish"); }
    void FinishProcess() override { calls.push_back("grant"); }
};

void BuildAltered(GameObject& root) {
    root.AddComponent<AlteredTraits::NameBehavior>()->SelfName = Types::AlteredName::Vexlo;
    root.AddComponent<AlteredTraits::RegisterBehavior>();
    root.AddComponent<Multiplayer::MpAlteredStateBehavior>()->State = root.AddComponent<Multiplayer::MpAlteredState>();
    root.AddComponent<Multiplayer::NetworkedObject>()->Flags =
        Engine::Wire::GUARDED_AUTHORITY | Engine::Wire::DESPAWN_BY_ID;
}

// The watcher with the slowing chord. Its search is not ticked: a test says what each copy sees.
void BuildChordy(GameObject& root) {
    BuildAltered(root);
    auto* search = root.AddComponent<AlteredTraits::SearchBehavior>();
    root.AddComponent<AlteredTraits::SlowDebuffAttackBehavior>()->SearchBehavior = search;
}

class MpHazardsAcrossPeersTest : public MpTest::CharacterPeersFixture {
protected:
    void SetUp() override {
        CharacterPeersFixture::SetUp();
        Content::RegisterCharacterTemplates();
        Engine::Templates::RegisterSpawnable(ALTERED, BuildAltered);
        Engine::Templates::RegisterSpawnable(CHORDY, BuildChordy);
    }

    // Peers A, B (and C): A plays the character, B runs the altered character and, with `teammate`,
    // plays a character of its own.
    void Meet(int peerCount, bool teammate = true, const char* alteredTemplate = ALTERED) {
        JoinPeers(peerCount);
        game->state = State::Play;
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<Engine::BoxCollider>(Engine::Vector3{40, 1, 40});
        const std::string rollie =
            Content::OnlineTemplateName(Content::CharacterTemplateName(Types::CharacterName::Rollie));
        player = Spawn<MpState>(0, rollie);
        // B's player stands on, away from A's: a session whose players are all downed ends.
        MpTest::Copies<MpState> other;
        if (teammate) other = Spawn<MpState>(1, rollie, {10, 0, 10});
        altered = Spawn<Multiplayer::MpAlteredState>(1, alteredTemplate, {3, 0, 0});
        ASSERT_TRUE(player[0] && altered[0] && (!teammate || other[0]));
        ASSERT_TRUE(player[0]->HasStateAuthority() && altered[1]->HasStateAuthority());
        // The copies of one player share this process's world, where they would shove each other
        // about; the other peers' copies only follow the player's own.
        for (size_t peer = 0; peer < player.of.size(); ++peer) {
            if (peer != 0) player[peer]->GetComponent<Engine::CharacterController>()->SetEnabled(false);
            if (teammate && peer != 1) other[peer]->GetComponent<Engine::CharacterController>()->SetEnabled(false);
        }
    }

    // Peer `peer`'s search of the altered character, seeing (or not) that peer's copy of the player.
    void Search(size_t peer, bool sees) {
        EventEmitter::TargetsMap targets{{Id(player[peer]), sees}};
        EventEmitter::EmitEyesUpdate(Id(altered[peer]), targets, Types::AlteredName::Vexlo);
    }
    // Peer `peer`'s altered character biting that peer's copy of the player.
    void Bite(size_t peer, AttackType type, int amount, bool byTheAltered = true) {
        EventEmitter::EmitAttack(byTheAltered ? Id(altered[peer]) : -1, Id(player[peer]), type, amount);
    }

    // Peer `peer`'s copy of the altered character, seeing that peer's copy of the player in its reach,
    // plays its chord through.
    void Strum(size_t peer) {
        auto* search = altered[peer]->GetComponent<AlteredTraits::SearchBehavior>();
        search->SeePlayer = true;
        search->Distance = 1;
        search->PlayerId = Id(player[peer]);
        Settle(2);
        search->SeePlayer = false;
        Settle(static_cast<int>(1 / FRAME));
    }

    // A works a machine that stands where its character stands.
    EndlessMachine* Work() {
        Settle(10);  // the character stands on the ground
        GameObject* volume = GameObject::Create("Machine");
        volume->SetTag("Interactable");
        volume->transform().SetPosition(player[0]->transform().position());
        volume->AddComponent<Engine::BoxCollider>(Engine::Vector3{4, 4, 4})->SetIsTrigger(true);
        auto* machine = volume->AddComponent<EndlessMachine>();
        Settle(3);
        EventEmitter::EmitInteractWithId(Id(player[0]));
        return machine;
    }

    static int Id(const Engine::Component* c) { return c->gameObject().GetInstanceID(); }
    MpStateBehavior* Own() const { return player[0]->GetComponent<MpStateBehavior>(); }

    MpTest::Copies<MpState> player;
    // Without a release behaviour no peer asks for it: B runs it throughout.
    MpTest::Copies<Multiplayer::MpAlteredState> altered;
};

TEST_F(MpHazardsAcrossPeersTest, ASightOnThePeerThatRunsTheAlteredCharacterEndsTheWorkOnThePlayersGame) {
    Meet(2);
    EndlessMachine* machine = Work();
    ASSERT_EQ(player[0]->State, State::Machine);
    Search(1, false);
    Settle(10);
    ASSERT_EQ(player[0]->State, State::Machine) << "an altered character that does not see the player";

    Search(1, true);
    EXPECT_TRUE(Until([&] { return player[0]->State == State::Play; }, 100)) << "seen on B, the work ends on A";
    EXPECT_EQ(game->state, State::Play);
    EXPECT_EQ(player[0]->EyesCount, 1);
    EXPECT_EQ(machine->calls, (std::vector<std::string>{"start"})) << "the machine keeps its step";

    // Looking away clears the sight: the player may work again.
    Search(1, false);
    EXPECT_TRUE(Until([&] { return player[0]->EyesCount == 0; }, 100));
}

// A player character outlives the floors of a ride, its watchers do not: one that goes (its floor
// cleared) while it sees the player must not keep the player seen, unable to work, on the next floor.
TEST_F(MpHazardsAcrossPeersTest, AWatcherThatGoesWhileItSeesThePlayerSeesItNoLonger) {
    Meet(2);
    Search(1, true);
    ASSERT_TRUE(Until([&] { return player[0]->EyesCount == 1; }, 100));
    const Engine::NetworkId id = altered[1]->Id();
    ASSERT_TRUE(peers[1].runner->Despawn(id));
    ASSERT_TRUE(Until([&] { return !peers[0].runner->Find(id); }, 100));
    EXPECT_TRUE(Until([&] { return player[0]->EyesCount == 0; }, 20));
    Work();
    Settle(10);
    EXPECT_EQ(player[0]->State, State::Machine) << "the player works on";
}

// A hit by B's altered character on B's copy of A's player, from a state of A's game; the hearts A's
// game is left with.
TEST_F(MpHazardsAcrossPeersTest, AHitLandsOnThePlayersOwnGameOnTheTermsOfABiteThere) {
    Meet(3);
    struct Case {
        const char* name;
        State state;
        size_t peer;  // whose copies the hit is raised with
        AttackType type;
        int hearts;
        bool byTheAltered = true;  // false: a hit that names no attacker
    };
    const Case cases[] = {
        {"a bite in play", State::Play, 1, AttackType::Normal, 2},
        {"a bite while working a machine", State::Machine, 1, AttackType::Normal, 3},
        {"a bite in the vending screen", State::Vending, 1, AttackType::Normal, 3},
        {"a theft with no oil to take costs a heart", State::Play, 1, AttackType::Oil, 2},
        {"a theft while working a machine", State::Machine, 1, AttackType::Oil, 3},
        {"the cold of a copy is not its player's", State::Play, 1, AttackType::Freeze, 3},
        {"from a peer that does not run the attacker", State::Play, 2, AttackType::Normal, 3},
        {"naming no attacker, from a peer that runs none", State::Play, 2, AttackType::Normal, 3, false},
        {"naming no attacker, from the peer that runs one", State::Play, 1, AttackType::Normal, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own()->SetHearts(3);
        Own()->SetState(c.state);
        game->UnsafeOil = 0;
        Bite(c.peer, c.type, 1, c.byTheAltered);
        Settle(20);
        EXPECT_EQ(player[0]->GetLocalHearts(), c.hearts);
        EXPECT_EQ(game->Hearts, c.hearts);
        ASSERT_FALSE(player[0]->IsDowned());
    }
}

// A chord by the altered character, played on peer `peer` at that peer's copy of A's player: A's own
// game slows its player, and only for a chord from the peer that runs the character.
TEST_F(MpHazardsAcrossPeersTest, AChordPlayedOnAnotherPeerSlowsThePlayerOnItsOwnGame) {
    GameObject::Create("Debuffs")->AddComponent<Vexlos::DebuffController>();
    Meet(3, true, CHORDY);
    Testing::BusRecorder effects(EventEmitter::OnDebuffEffect);
    struct Case {
        const char* name;
        size_t peer;
        int slowed;
    };
    const Case cases[] = {
        {"from the peer that runs the character", 1, 1},
        {"from a peer that does not run it", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects.Clear();
        Strum(c.peer);
        EXPECT_EQ(game->SlowDebuffActive, c.slowed);
        EXPECT_EQ(effects.Texts(), std::vector<std::string>(c.slowed, "OnDebuffEffect(Slow)"));
        // Worn off before the next case.
        Settle(static_cast<int>(Vexlos::DebuffController::SLOW_TIME / FRAME));
        ASSERT_EQ(game->SlowDebuffActive, 0);
    }
}

// The last hearts go on A's game: A's player is downed, and the scare is that of A's copy of the
// attacker, played where the player sees it.
TEST_F(MpHazardsAcrossPeersTest, ALastHitDownsThePlayerAndScaresItWithItsOwnCopyOfTheAttacker) {
    Meet(2);
    const std::string scare = "OnScare(" + std::to_string(Id(altered[0])) + ")";
    Testing::BusRecorder scares(EventEmitter::OnScare);
    Bite(1, AttackType::Normal, Core::GameState::MAX_HEARTS);
    EXPECT_TRUE(Until([&] { return player[0]->IsDowned() && player[1]->IsDowned(); }, 100));
    EXPECT_EQ(scares.Texts(), (std::vector<std::string>{scare}));
}

// Under the blizzard a player loses a heart every 15 s away from shelter: B's copy of A's player,
// standing with it out in the cold, must not spend that time too. (A alone plays: this process's one
// GameState is every peer's.)
TEST_F(MpHazardsAcrossPeersTest, TheColdRunsOnlyOnTheGameThatPlaysTheCharacter) {
    Meet(2, false);
    game->BlizzardActive = true;
    game->FreezeTime = 2;  // the last two seconds before a heart goes
    Settle(static_cast<int>(1.5 / FRAME));
    EXPECT_EQ(game->Hearts, 3) << "1.5 s later";
    Settle(static_cast<int>(1 / FRAME));
    EXPECT_EQ(game->Hearts, 2) << "2.5 s later";
    EXPECT_NEAR(game->FreezeTime, Attributes::CharactersAttributes::FREZE_TIME - 0.5f, 0.1f);
    EXPECT_EQ(player[0]->GetLocalHearts(), 2);
}

}  // namespace
