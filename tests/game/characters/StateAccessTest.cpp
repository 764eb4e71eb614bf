// A player character's state access and companions: what each setter writes and raises, the
// registries a character enters and leaves over its life, and the runner's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/PointerBehavior.h"
#include "game/characters/Traits/RegisterBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/characters/Traits/ToggleBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Registries::CharactersRegistry;
using Registries::ControlledCharacterRegistry;
using Registries::LiveCharactersRegistry;

namespace {

// Gives each test a reset run and the three registries a character reports to, placed in the world
// before any character exists.
class StateAccessTest : public Testing::ProfileFixture {
protected:
    // The base set-up runs first, because the game state and the registries are built on what it
    // prepares.
    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
        game->Reset();
        GameObject* registries = GameObject::Create("Registries");
        registries->AddComponent<CharactersRegistry>();
        registries->AddComponent<LiveCharactersRegistry>();
        registries->AddComponent<ControlledCharacterRegistry>();
    }

    Core::GameState* game = nullptr;
    // A fixture member lives until after TearDown, whereas a local of the test body is gone when
    // objects are disabled there.
    std::vector<std::string> journal;
};

// One state access is driven through its setters, while a single recorder collects the two watched
// events; their order is compared once at the end.
TEST_F(StateAccessTest, SettersWriteTheRunOrTheirOwnFieldAndRaiseWhatTheyMust) {
    GameObject* go = GameObject::Create("Rollie");
    auto* state = go->AddComponent<Traits::SpStateBehavior>();
    // Listens to these two events alone, so the list at the end says nothing about others that a
    // setter may raise.
    Testing::BusRecorder bus(EventEmitter::OnReach, EventEmitter::OnStateChange);

    // Being downed is written in two places, the object's tag and the run's flag, and both must
    // change back together.
    state->SetIsDowned(true);
    EXPECT_EQ(go->tag(), "PlayerDowned");
    EXPECT_TRUE(game->IsDowned);
    state->SetIsDowned(false);
    EXPECT_EQ(go->tag(), "Player");
    EXPECT_FALSE(game->IsDowned);

    // Reach is announced on every call, an unchanged value too.
    state->SetCanInteract(true);
    state->SetCanInteract(true);
    state->SetCanInteract(false);
    EXPECT_FALSE(state->GetCanInteract());

    // Hearts are stored unclamped.
    for (int hearts : {5, 0, -2}) {
        state->SetHearts(hearts);
        EXPECT_EQ(game->Hearts, hearts);
        EXPECT_EQ(state->GetHearts(), hearts);
    }

    state->SetInWater(true);
    EXPECT_TRUE(game->PlayerInWater);
    game->PlayerInWater = false;  // the per-floor reset clears the run's flag, not the character's
    EXPECT_TRUE(state->GetInWater());

    // A state change is a request on the bus; the record stays the state machine's.
    game->state = Types::State::Play;
    state->SetState(Types::State::Machine);
    EXPECT_EQ(state->GetState(), Types::State::Play);

    // Plain writes into the run: what is set through the character must be readable from the game
    // state.
    state->SetStamina(40.0f);
    state->SetEyesCount(2);
    EXPECT_EQ(game->Stamina, 40.0f);
    EXPECT_EQ(game->EyeCount, 2);
    // Read in the other direction: the flag is changed in the run and the character must report
    // it, keeping no copy of its own.
    game->IsRunning = true;
    EXPECT_TRUE(state->GetIsRunning());

    // Three reach events for three calls, then one state request. Downed, hearts, water and
    // stamina add neither of the two.
    EXPECT_EQ(bus.Texts(),
              (std::vector<std::string>{"OnReach(true)", "OnReach(true)", "OnReach(false)", "OnStateChange(Machine)"}));
}

TEST_F(StateAccessTest, ANewCharacterStartsWithItsOwnFieldsAtRest) {
    GameObject* go = GameObject::Create("Ballie");
    auto* state = go->AddComponent<Traits::SpStateBehavior>();
    EXPECT_EQ(state->GetHumanoidAnimationAction(), Types::HumanoidAnimationAction::Idle);
    EXPECT_EQ(state->GetIceCount(), 0);
    EXPECT_FALSE(state->GetInWater());
    EXPECT_FALSE(state->GetIsDowned());
    EXPECT_EQ(state->GetSkin(), 0);
    // The companions of Sam and of the ball sit on the same object here, each with its own start
    // values: 3 hearts for the one, the idle action for the other.
    EXPECT_EQ(go->AddComponent<Traits::SpSamStateBehavior>()->GetHearts(), 3);
    EXPECT_EQ(go->AddComponent<Traits::SpBallStateBehavior>()->GetBallAnimationAction(),
              Types::BallAnimationAction::Idle);
}

// Stands in for a state access that belongs to another peer.
class NoAccess : public Traits::SpStateBehavior {
public:
    // Everything else is inherited, so a difference in registration can come from the missing
    // access alone.
    bool HasAccess() const override { return false; }
};

// Follows one object through its whole life. The live and controlled registries go by enabled and
// disabled, while CharactersRegistry goes by started and destroyed.
TEST_F(StateAccessTest, RegistriesFollowTheCharacterThroughEnableStartDisableEnableDestroy) {
    // Declared ahead of the subscription that writes to it, so it is destroyed after it.
    std::vector<int> liveCounts;
    Engine::Subscription counts = LiveCharactersRegistry::OnModify().Subscribe([&](int n) { liveCounts.push_back(n); });

    // Created inactive so that the pointer's state is wired before the first enable; the
    // controlled registry is checked directly after activation, without a frame to catch up.
    GameObject* go = GameObject::Create("Suk", nullptr, false);
    auto* state = go->AddComponent<Traits::SpStateBehavior>();
    go->AddComponent<Traits::PointerBehavior>()->StateBehavior = state;
    go->AddComponent<Traits::RegisterBehavior>();
    go->SetActive(true);
    // Enabled at once, started at the first frame.
    EXPECT_TRUE(LiveCharactersRegistry::Contains(go));
    EXPECT_EQ(ControlledCharacterRegistry::First(), go);
    EXPECT_TRUE(CharactersRegistry::Current()->Characters.empty());
    // The first frame runs the start step, where CharactersRegistry gains its entry.
    Step();
    ASSERT_EQ(CharactersRegistry::Current()->Characters.size(), 1u);

    go->SetActive(false);  // leaves quietly
    EXPECT_FALSE(LiveCharactersRegistry::Contains(go));
    EXPECT_EQ(ControlledCharacterRegistry::First(), nullptr);
    // Disabling does not remove the character here; that takes the destruction further down.
    EXPECT_EQ(CharactersRegistry::Current()->Characters.size(), 1u);

    go->SetActive(true);  // comes back with notice
    EXPECT_TRUE(LiveCharactersRegistry::Contains(go));
    EXPECT_EQ(ControlledCharacterRegistry::First(), go);
    // One notice for the first enable and one for the second, both with a count of 1. A notice on
    // leaving would have put a 0 between them.
    EXPECT_EQ(liveCounts, (std::vector<int>{1, 1}));

    Engine::Destroy(go);
    // The registries are checked after a frame, once the destruction has been carried out.
    Step();
    EXPECT_TRUE(CharactersRegistry::Current()->Characters.empty());
    EXPECT_FALSE(LiveCharactersRegistry::HasElements());
    EXPECT_FALSE(ControlledCharacterRegistry::HasElements());
}

// The same wiring as for a character of this peer, but with access denied: it still counts as live
// and stays out of the controlled registry.
TEST_F(StateAccessTest, ACharacterOfAnotherPeerIsNeverControlled) {
    GameObject* go = GameObject::Create("Other", nullptr, false);
    auto* state = go->AddComponent<NoAccess>();
    go->AddComponent<Traits::PointerBehavior>()->StateBehavior = state;
    go->AddComponent<Traits::RegisterBehavior>();
    go->SetActive(true);
    Step();
    EXPECT_FALSE(ControlledCharacterRegistry::HasElements());
    EXPECT_TRUE(LiveCharactersRegistry::Contains(go));
}

// Here the object is active from the start, so the pointer's enable comes before its state exists
// and cannot register it. The first frame has to make up for that.
TEST_F(StateAccessTest, APointerAddedToAnActiveCharacterRegistersOnceItsStateIsWired) {
    GameObject* go = GameObject::Create("Pigi");
    auto* pointer = go->AddComponent<Traits::PointerBehavior>();  // enabled at once, nothing wired yet
    pointer->StateBehavior = go->AddComponent<Traits::SpStateBehavior>();
    EXPECT_FALSE(ControlledCharacterRegistry::HasElements());
    Step();
    EXPECT_EQ(ControlledCharacterRegistry::First(), go);
}

// The object was enabled before the chains were filled, so that first enable leaves no trace and
// the record starts with "off".
TEST_F(StateAccessTest, ToggleChainsRunOnEnableAndDisable) {
    std::vector<std::string>& calls = journal;  // outlives the object, which is disabled at tear-down
    GameObject* go = GameObject::Create("Eg");
    auto* toggle = go->AddComponent<Traits::ToggleBehavior>();
    toggle->OnEnableChain.push_back([&] { calls.push_back("on"); });
    toggle->OnDisableChain.push_back([&] { calls.push_back("off"); });
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"off", "on"}));
}

// Records who was ticked and with what time, which lets one list of texts prove both the order and
// the step.
class Ticker : public Common::IRunnerBehavior {
public:
    // Set by the test right after creation; it must point to a live list before the runner's first
    // tick.
    std::vector<std::string>* calls = nullptr;
    void RunnerUpdate(float deltaTime) override {
        // Milliseconds rounded by adding a half before the cut, so a float product slightly under
        // 20 still prints as 20.
        calls->push_back(gameObject().name() + ":" + std::to_string(static_cast<int>(deltaTime * 1000.0f + 0.5f)));
    }
};

TEST_F(StateAccessTest, TheRunnerTicksItsListInOrderAndNothingElse) {
    std::vector<std::string> calls;
    auto make = [&](const char* name) {
        auto* ticker = GameObject::Create(name)->AddComponent<Ticker>();
        ticker->calls = &calls;
        return ticker;
    };
    // Created in the reverse of the listed order, so the expected result cannot come from creation
    // order.
    Ticker* second = make("second");
    Ticker* first = make("first");
    // Active like the other two but absent from the runner's list; a call of its own would show up
    // as an extra entry.
    make("unlisted");
    auto* runner = GameObject::Create("Runner")->AddComponent<Common::SpRunner>();
    runner->Behaviors = {first, second};
    Step(1, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:20", "second:20"}));
}

}  // namespace
