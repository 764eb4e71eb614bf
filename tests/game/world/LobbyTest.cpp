// The lobby hub: which locks open as the lobby is made and which play their sequence, the unlock
// sequences one at a time, the stands' look and their reward's unlock, the inner elevator's rides,
// the run elevator's exit-first rule and the first visit's guide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CameraRegisterBehavior.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/world/Lobby/BpStand.h"
#include "game/world/Lobby/ElEnterTrigger.h"
#include "game/world/Lobby/ElExitTrigger.h"
#include "game/world/Lobby/FloorLock.h"
#include "game/world/Lobby/FloorTrigger.h"
#include "game/world/Lobby/FloorUnlockController.h"
#include "game/world/Lobby/LobbyEl.h"
#include "game/world/Lobby/LobbyGuide.h"
#include "tests/game/world/InteractTestSupport.h"
#include "tests/game/world/LobbyTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::State;

namespace {

// Experience at battle-pass levels 0 to 3 under either level curve.
constexpr int EXP_AT[] = {0, 60, 120, 320};

// The player starts out of reach of the volumes, the lobby screen is the only one on the stack,
// and the state is LobbyInit, so unlock sequences hold until a test sets State::Lobby.
class LobbyTest : public Testing::InteractFixture {
protected:
    // The camera registry is created before the character's camera so that it exists when the
    // camera's register behaviour wakes. The player gets a tag and a collider because the trigger
    // volumes react to both.
    void SetUp() override {
        InteractFixture::SetUp();
        game->state = State::LobbyInit;
        player->SetTag("Player");
        player->transform().SetPosition(AWAY);
        player->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1.8f, 0.5f});
        GameObject::Create("Cameras")->AddComponent<Registries::CameraRegistry>();
        characterCamera = GameObject::Create("CharacterCamera");
        characterCamera->AddComponent<Engine::Camera>();
        characterCamera->AddComponent<Registries::CameraRegisterBehavior>();
        screens = Testing::BareScreens({Types::UIName::LobbyNew, Types::UIName::LobbyUnlock});
        screens->Render(Types::UIName::LobbyNew);
    }

    // Both arguments are indices into EXP_AT, so only 0 to 3 are valid. Levels(1, 3) sets the
    // experience to 320 and the previous experience to 60. PrevExp is written last so that its
    // value holds whatever SetExp does. Call this before making a lock, which compares the two
    // levels as it wakes.
    void Levels(int previous, int now) {
        game->SetExp(EXP_AT[now]);
        game->PrevExp = EXP_AT[previous];
    }

    // A part of a lock or stand: an object of its own, shown or hidden as built.
    static GameObject* PartOf(GameObject& root, const char* name, bool active = true) {
        return GameObject::Create(name, &root.transform(), active);
    }

    // The lock is built inactive because it decides on waking whether it opens at once, and needs
    // its floor and parts by then. It starts with the closed look: lock effect, sign and barrier
    // shown, camera and unlock effect hidden.
    Lobby::FloorLock* MakeLock(int floor) {
        GameObject* go = GameObject::Create("Lock" + std::to_string(floor), nullptr, false);
        auto* lock = go->AddComponent<Lobby::FloorLock>();
        lock->Floor = floor;
        lock->Camera = PartOf(*go, "Camera", false);
        lock->LockEffect = PartOf(*go, "LockEffect");
        lock->UnlockEffect = PartOf(*go, "UnlockEffect", false);
        lock->UnlockEffectRenderer = lock->UnlockEffect->AddComponent<Engine::SpriteRenderer>();
        lock->SpriteObject = PartOf(*go, "Sign");
        lock->BlockCollider = PartOf(*go, "Barrier");
        go->SetActive(true);
        return lock;
    }

    // The row must be set before the stand wakes, as it looks up its reward then. The lock effect
    // is built hidden, so a test that finds it shown knows the stand turned it on. The default
    // place is well away from the player.
    Lobby::BpStand* MakeStand(int row, Vector3 at = {0, 0, 40}) {
        GameObject* go = GameObject::Create("Stand" + std::to_string(row), nullptr, false);
        go->transform().SetPosition(at);
        go->AddComponent<Engine::BoxCollider>(Vector3{2, 2, 2})->SetIsTrigger(true);
        auto* stand = go->AddComponent<Lobby::BpStand>();
        stand->BpItemIndex = row;
        stand->Camera = PartOf(*go, "Camera", false);
        stand->LockEffect = PartOf(*go, "LockEffect", false);
        stand->UnlockEffect = PartOf(*go, "UnlockEffect", false);
        stand->UnlockEffectRenderer = stand->UnlockEffect->AddComponent<Engine::SpriteRenderer>();
        go->SetActive(true);
        return stand;
    }

    // Unlike the locks and stands, the object is active from the start, so the component wakes
    // before the caller can set its fields. That suits triggers whose fields matter only once the
    // player enters.
    template <class T>
    T* Volume(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<Engine::BoxCollider>(Vector3{2, 2, 2})->SetIsTrigger(true);
        return go->AddComponent<T>();
    }

    // Rounding to the nearest frame matters because the quotient can land just below a whole
    // number, and a plain cast would then lose a frame.
    static void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / STEP))); }

    // The player is placed, not moved step by step, so volumes lying between the two spots are not
    // entered. The two frames give the physics time to report the enter or exit.
    void WalkTo(Vector3 at) {
        player->transform().SetPosition(at);
        Frames(2);
    }

    // Loading stands for no screen at all. It cannot be mistaken for a real one, because the
    // fixture makes only LobbyNew and LobbyUnlock.
    Types::UIName Shown() const { return screens->Shown() ? screens->Shown()->UIName : Types::UIName::Loading; }

    static constexpr Vector3 AWAY{60, 0, 0};

    GameObject* characterCamera = nullptr;
    UI::UIController* screens = nullptr;
};

// A lock below the current level opens at once, even if the player skipped past it in a single
// run. A lock at the current level opens at once only if the previous level was already the same,
// and otherwise waits for its sequence. A lock above the level stays shut.
TEST_F(LobbyTest, ALockOpensAtOnceUnlessItsLevelIsAheadOrWasJustReached) {
    struct Case {
        int level, previous, floor;
        bool open;
    } cases[] = {
        {0, 0, 1, false}, {1, 1, 1, true},  {1, 0, 1, false}, {3, 1, 2, true}, {3, 1, 3, false},
        {3, 3, 3, true},  {2, 2, 3, false}, {5, 3, 1, true},  {4, 4, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lobby::FloorLock::OpensAtOnce(c.level, c.previous, c.floor), c.open)
            << "level " << c.level << ", previous " << c.previous << ", lock of " << c.floor;
    }
    // The same as the lobby is made: at level 3 after a run from level 1.
    Levels(1, 3);
    // Going from level 1 to 3, lock 2 lies below the new level and is open on waking, while lock 3
    // was just reached and keeps its barrier. No frame runs before the checks, so the decision is
    // made as the lock wakes.
    Lobby::FloorLock* passed = MakeLock(2);
    Lobby::FloorLock* reached = MakeLock(3);
    EXPECT_TRUE(passed->IsUnlocked);
    EXPECT_FALSE(passed->SpriteObject->activeSelf());
    EXPECT_FALSE(passed->BlockCollider->activeSelf());
    EXPECT_FALSE(reached->IsUnlocked);
    EXPECT_TRUE(reached->BlockCollider->activeSelf());
}

// A gain of several levels raises one event, for the highest: 1 to 3 gives only
// OnBpLevelUnlock(3). Lock 2 needs no event since it opens as it is made.
TEST_F(LobbyTest, OnlyTheNewestLevelIsRaisedAFrameAfterTheLobbyIsMade) {
    Testing::BusRecorder bus(EventEmitter::OnBpLevelUnlock);
    Levels(1, 3);
    GameObject::Create("Unlocks")->AddComponent<Lobby::FloorUnlockController>();
    // Nothing is raised while the controller is being made, which leaves the locks created in the
    // same frame time to start listening.
    EXPECT_TRUE(bus.Texts().empty());
    Frames(1);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnBpLevelUnlock(3)"});
    // Five more frames show that the event is raised once and not on each frame.
    Frames(5);
    EXPECT_EQ(bus.Texts().size(), 1u);

    // Without a gain nothing is raised.
    Levels(3, 3);
    // The first controller is still alive here, so an unchanged count shows that neither of the
    // two raises anything.
    GameObject::Create("Unlocks")->AddComponent<Lobby::FloorUnlockController>();
    Frames(3);
    EXPECT_EQ(bus.Texts().size(), 1u);
}

// The event arrives while the state is still LobbyInit. The lock has to remember it and begin only
// when the lobby is shown, or the sequence would play unseen.
TEST_F(LobbyTest, TheReachedLockWaitsForTheLobbyThenPlaysItsSequenceAndOpens) {
    Levels(2, 3);
    Lobby::FloorLock* lock = MakeLock(3);
    Testing::BusRecorder bus(EventEmitter::OnSound);
    EventEmitter::EmitBpLevelUnlock(3);
    Frames(20);
    EXPECT_TRUE(characterCamera->activeSelf()) << "nothing happens before the lobby is shown";
    EXPECT_EQ(Shown(), Types::UIName::LobbyNew);

    // The test emits no event for this change, so the lock has to notice the new state by itself
    // within the three frames.
    game->state = State::Lobby;
    Frames(3);
    EXPECT_FALSE(characterCamera->activeSelf());
    EXPECT_TRUE(lock->Camera->activeSelf());
    EXPECT_EQ(Shown(), Types::UIName::LobbyUnlock);
    // Half a second in, the sound has played once and the effects have been swapped, but the
    // barrier still blocks the way. A player must not get through while the effect is playing.
    Seconds(0.5);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnSound(Flute)"});
    EXPECT_FALSE(lock->LockEffect->activeSelf());
    EXPECT_TRUE(lock->UnlockEffect->activeSelf());
    EXPECT_TRUE(lock->BlockCollider->activeSelf()) << "the barrier goes after the effect's last frame";
    // By now the effect has reached frame 7 and the sequence has undone what it borrowed: the
    // character's camera is back on and the lock's camera is off.
    Seconds(1.2);
    EXPECT_EQ(lock->UnlockEffectRenderer->material()->GetInt("_Frame"), 7);
    EXPECT_FALSE(lock->BlockCollider->activeSelf());
    EXPECT_FALSE(lock->SpriteObject->activeSelf());
    EXPECT_TRUE(lock->IsUnlocked);
    EXPECT_TRUE(characterCamera->activeSelf());
    EXPECT_FALSE(lock->Camera->activeSelf());
    EXPECT_EQ(Shown(), Types::UIName::LobbyNew);
    // A stack of one shows that the overlay was removed, not covered by a second lobby screen.
    EXPECT_EQ(screens->StackSize(), 1u);
}

// Both sequences use the character's camera and the unlock screen. If they overlapped, the first
// to finish would bring back the character's view in the middle of the other.
TEST_F(LobbyTest, ALockAndAStandUnlockingTogetherTakeTurns) {
    Levels(2, 3);
    game->state = State::Lobby;
    Lobby::FloorLock* lock = MakeLock(3);
    Lobby::BpStand* stand = MakeStand(7);
    EventEmitter::EmitBpLevelUnlock(3);
    // Three frames let the lock's sequence start first, so the stand's event arrives in the middle
    // of it and has to wait.
    Frames(3);
    EventEmitter::EmitBpItemUnlocked(*stand->Item());
    size_t deepest = 0;
    int bothClose = 0;
    // The checks run after every frame, so an overlap of a single frame is caught. The lobby
    // screen plus one overlay gives a depth of 2, and two overlays at once would give 3.
    for (int frame = 0; frame < 250; ++frame) {
        Frames(1);
        deepest = std::max(deepest, screens->StackSize());
        bothClose += lock->Camera->activeSelf() && stand->Camera->activeSelf();
    }
    EXPECT_EQ(deepest, 2u) << "one unlock overlay at a time over the lobby screen";
    EXPECT_EQ(bothClose, 0);
    EXPECT_TRUE(lock->IsUnlocked);
    EXPECT_FALSE(stand->IsUnlocking());
    EXPECT_FALSE(stand->UnlockEffect->activeSelf());
    EXPECT_TRUE(characterCamera->activeSelf()) << "the character's camera comes back once both have played";
    EXPECT_FALSE(lock->Camera->activeSelf());
    EXPECT_FALSE(stand->Camera->activeSelf());
    EXPECT_EQ(Shown(), Types::UIName::LobbyNew);
}

// Turning the character's camera off and on again is optional to the sequence. Without a
// registered camera the lock must still open and the overlay must still close, or the player would
// be stuck behind it.
TEST_F(LobbyTest, ASequenceWithNoCameraRegisteredStillPlaysThrough) {
    Engine::Destroy(characterCamera);
    // The frame lets the destruction finish, so the camera is gone before the sequence looks for
    // it.
    Frames(1);
    Levels(2, 3);
    game->state = State::Lobby;
    Lobby::FloorLock* lock = MakeLock(3);
    EventEmitter::EmitBpLevelUnlock(3);
    Frames(3);
    EXPECT_TRUE(lock->Camera->activeSelf());
    Seconds(2);
    EXPECT_TRUE(lock->IsUnlocked);
    EXPECT_FALSE(lock->Camera->activeSelf());
    EXPECT_EQ(Shown(), Types::UIName::LobbyNew);
}

// Ownership depends on the kind of reward: characters are looked up in CharactersUnlocked and
// skins in SkinsUnlocked, while a free character counts as owned without an entry. Both maps are
// filled before the stands are made, because the look is settled on waking.
TEST_F(LobbyTest, AStandLooksLockedUntilItsRewardIsOwned) {
    using Battlepass::BpItemList;
    game->CharactersUnlocked["Razzy"] = true;
    game->SkinsUnlocked["ElephantGeorge"] = true;
    struct Case {
        Types::BpItem item;
        bool owned;
    } cases[] = {
        {BpItemList::ListNew[0], true},   // Rollie, free
        {BpItemList::ListNew[4], false},  // Eg, not bought
        {BpItemList::ListNew[18], true},  // Razzy, bought
        {BpItemList::ListNew[8], false},  // the TonyCat skin
        {BpItemList::ListNew[9], true},   // the ElephantGeorge skin, bought
    };
    for (const Case& c : cases) {
        // The row is recovered from the item because MakeStand takes an index. Each item is copied
        // from this same list, so the search cannot run off its end.
        const auto row = static_cast<int>(std::find(BpItemList::ListNew.begin(), BpItemList::ListNew.end(), c.item) -
                                          BpItemList::ListNew.begin());
        Lobby::BpStand* stand = MakeStand(row);
        EXPECT_EQ(stand->LockEffect->activeSelf(), !c.owned) << "row " << row;
    }
}

// Standing at a stand and unlocking it are separate paths: the trigger volume drives the render
// event and BpIndex, while the item event drives the sequence.
TEST_F(LobbyTest, AStandShowsItsRewardWhileThePlayerStandsThereAndUnlocksOnlyForItsOwnReward) {
    game->state = State::Lobby;
    Lobby::BpStand* stand = MakeStand(1, {0, 0, 10});  // Suk at level 1
    Testing::BusRecorder bus(EventEmitter::OnBpItemRender);
    WalkTo({0, 0, 10});
    // Stepping in also stores the stand's row as the current index, so the two must agree.
    EXPECT_EQ(game->BpIndex(), 1);
    WalkTo(AWAY);
    // One event for entering and one for leaving: standing still inside must not repeat the first.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnBpItemRender(true)", "OnBpItemRender(false)"}));

    // The same character and level as another kind of reward is another reward.
    Types::BpItem other = *stand->Item();
    // Only the type differs, so a stand that compared just the character and level would wrongly
    // start here.
    other.Type = Types::BpType::CustomSkin;
    EventEmitter::EmitBpItemUnlocked(other);
    Frames(1);
    EXPECT_FALSE(stand->IsUnlocking());
    EventEmitter::EmitBpItemUnlocked(*stand->Item());
    // No frame has run since the event. With the lobby shown and nothing else playing, the
    // sequence starts inside the emit itself, and the overlay is up already.
    EXPECT_TRUE(stand->IsUnlocking());
    EXPECT_EQ(Shown(), Types::UIName::LobbyUnlock);
    Seconds(2);
    EXPECT_FALSE(stand->IsUnlocking());
    EXPECT_FALSE(stand->LockEffect->activeSelf());
    EXPECT_EQ(Shown(), Types::UIName::LobbyNew);
}

// Row 99 has no reward, so Item is empty and must be tested before it is dereferenced. The error
// is announced before the stand is made, and stepping into the volume must stay silent in both
// directions.
TEST_F(LobbyTest, AStandOutsideTheRewardTableShowsNothing) {
    ExpectLogError("outside the reward table");
    Lobby::BpStand* stand = MakeStand(99, {0, 0, 10});
    Testing::BusRecorder bus(EventEmitter::OnBpItemRender);
    WalkTo({0, 0, 10});
    EXPECT_FALSE(stand->Item().has_value());
    EXPECT_TRUE(bus.Texts().empty());
}

// The doorway at z 20 and the cabin at z 25 do not overlap. The cabin starts a ride only if its
// ExitTrigger has HasExit set, which happens when the controlled player is in the doorway.
TEST_F(LobbyTest, TheRunElevatorStartsARideOnlyAfterThePlayerSteppedOutPastItsDoorway) {
    auto* exit = Volume<Lobby::ElExitTrigger>("Doorway", {0, 0, 20});
    Volume<Lobby::ElEnterTrigger>("Cabin", {0, 0, 25})->ExitTrigger = exit;
    Testing::BusRecorder bus(EventEmitter::OnStateChange);
    WalkTo({0, 0, 25});
    EXPECT_TRUE(bus.Texts().empty()) << "starting inside does not ride off";
    // The player jumps straight out without touching the doorway, so the ride stays unarmed.
    WalkTo(AWAY);

    // Someone tagged as a player but not the controlled character arms nothing.
    GameObject* other = GameObject::Create("Other");
    // This object has the same tag and collider as the player, so the tag alone is not enough to
    // set HasExit.
    other->SetTag("Player");
    other->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1.8f, 0.5f});
    other->transform().SetPosition({0, 0, 20});
    Frames(2);
    EXPECT_FALSE(exit->HasExit);

    // The full order is doorway first, then cabin. It gives exactly one state change, to BpNext.
    WalkTo({0, 0, 20});
    EXPECT_TRUE(exit->HasExit);
    WalkTo({0, 0, 25});
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnStateChange(BpNext)"});
}

// The platform takes its height from the saved floor as it wakes, with no ride: floor 2 stands at
// y 6, three units a floor. Selecting a floor later starts a ride instead.
TEST_F(LobbyTest, ThePlatformStandsAtTheSavedFloorAndRidesToEachFloorSelected) {
    game->SetLobbyFloor(2);
    GameObject* go = GameObject::Create("InnerElevator");
    auto* el = go->AddComponent<Lobby::LobbyEl>();
    EXPECT_FLOAT_EQ(go->transform().position().y, 6);
    Volume<Lobby::FloorTrigger>("Pad0", {0, 0, 30})->Floor = 0;
    WalkTo({0, 0, 30});
    EXPECT_EQ(game->LobbyFloor(), 0);
    // Together with the two frames of the walk, this is enough for the whole ride down from floor
    // 2.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(el->HeightInFloors(), 0);
}

// A new selection in mid-ride has to start from the current height. Starting again from the floor
// last selected would make the platform jump up to floor 2 first.
TEST_F(LobbyTest, AFloorSelectedWhileThePlatformMovesTurnsItFromWhereItIs) {
    GameObject* go = GameObject::Create("InnerElevator");
    auto* el = go->AddComponent<Lobby::LobbyEl>();
    // The floor is saved before the event, which carries no floor of its own, so the platform has
    // to read the saved one.
    game->SetLobbyFloor(2);
    EventEmitter::EmitLobbyFloorSet();
    Seconds(0.26);
    const float midway = el->HeightInFloors();
    // These two checks make sure the platform really is between floors. If it had not left or had
    // already arrived, the turn below would prove nothing.
    ASSERT_GT(midway, 0.8f);
    ASSERT_LT(midway, 1.3f);
    game->SetLobbyFloor(0);
    EventEmitter::EmitLobbyFloorSet();
    float last = midway;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        const float now = el->HeightInFloors();
        // The height may not rise by more than rounding error, nor fall by 0.2 floors or more in
        // one frame. Snapping from about 1 to 0 would break the second limit.
        EXPECT_LE(now, last + 1e-4f) << "frame " << frame << ": the platform goes back up or jumps";
        EXPECT_GT(now, last - 0.2f) << "frame " << frame << ": the platform jumps";
        last = now;
    }
    EXPECT_FLOAT_EQ(el->HeightInFloors(), 0);
}

// The guide needs the exact step from level 0 to 1. Staying at level 1 is a later visit, and going
// from 0 straight to 2 skips the guided one. Even then it waits for the first lock.
TEST_F(LobbyTest, TheGuideLeadsOnlyOnTheVisitRightAfterTheFirstLevel) {
    struct Case {
        int previous, now;
        bool guided;
    } cases[] = {{0, 1, true}, {1, 1, false}, {1, 2, false}, {0, 2, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("levels " + std::to_string(c.previous) + " to " + std::to_string(c.now));
        Levels(c.previous, c.now);
        game->Character = Types::CharacterName::Rollie;
        Lobby::FloorLock* lock = MakeLock(1);
        // With levels such as 1 to 1, the lock opens as it wakes. Closing it by hand gives each
        // case the same start, so the wait for the lock is tested in all of them.
        lock->IsUnlocked = false;
        GameObject* go = GameObject::Create("Guide", nullptr, false);
        auto* guide = go->AddComponent<Lobby::LobbyGuide>();
        guide->FirstFloorLock = lock;
        guide->Path1Points = {PartOf(*go, "A"), PartOf(*go, "B")};
        guide->Path2Points = {PartOf(*go, "C"), PartOf(*go, "D")};
        go->SetActive(true);
        Frames(3);
        EXPECT_EQ(guide->Shown(), nullptr) << "not before the first lock is open";
        // Setting the flag stands in for the unlock sequence, and the guide notices it on a
        // following frame.
        lock->IsUnlocked = true;
        Frames(2);
        GameObject* first = guide->Shown();
        EXPECT_EQ(first != nullptr, c.guided);
        // Changing from Rollie to Suk moves the guide on to its second object. In the unguided
        // cases nothing may appear after the change either.
        game->Character = Types::CharacterName::Suk;
        Frames(2);
        EXPECT_EQ(guide->Shown() != nullptr, c.guided);
        if (c.guided) {
            EXPECT_NE(guide->Shown(), first) << "the second guide replaces the first";
        }
        // The lock and guide are removed and a frame is run, so that nothing from this case is
        // still active when the next one builds its own.
        Engine::Destroy(&lock->gameObject());
        Engine::Destroy(go);
        Frames(1);
    }
}

}  // namespace
