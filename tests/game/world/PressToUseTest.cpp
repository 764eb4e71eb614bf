// The objects the player uses by standing in their volume and pressing Interact, and the room props
// of the main assembly: reach and the Interact button, what each press does, the coin machine's ad,
// the disks and their doors, the pull of the older disc, and the props that follow the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/TextRenderer.h"
#include "game/world/Vexlos/ATM.h"
#include "game/world/Vexlos/CounterDoor.h"
#include "game/world/Vexlos/Disc.h"
#include "game/world/Vexlos/Disk.h"
#include "game/world/Vexlos/ElEyes.h"
#include "game/world/Vexlos/FloorDisplay.h"
#include "game/world/Vexlos/InfoScreen.h"
#include "game/world/Vexlos/LinkOpener.h"
#include "game/world/Vexlos/LogTrigger.h"
#include "game/world/Vexlos/PaperTrail.h"
#include "game/world/Vexlos/ScannerCamera.h"
#include "game/world/Vexlos/SukSuck.h"
#include "game/world/Vexlos/TopDisplay.h"
#include "game/world/Vexlos/Vending.h"
#include "game/world/Vexlos/VendingCamera.h"
#include "game/world/Vexlos/VevezCup.h"
#include "tests/game/world/InteractTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::Counter;

namespace {

// Moves a player in and out of trigger volumes and checks the outcome through analytics lines,
// recorded events and object state. Each test starts with the player at AWAY, out of reach, and
// the usual path is Make, WalkTo, Press: entering a volume emits OnReach(true), a press is
// answered by the objects around the player, and leaving emits OnReach(false). WalkTo and Press
// each run a frame, so their effects can be checked on return. Analytics lines and game state
// build up within a test, so the loops reset them or compare with values taken earlier in the
// pass.
class PressToUseTest : public Testing::InteractFixture {
protected:
    void SetUp() override {
        InteractFixture::SetUp();
        ads = GameObject::Create("Ads")->AddComponent<External::AdsController>();
        // With this off, a press only requests the ad, and the coin machine test decides the
        // outcome itself through CompleteRewardedAd.
        ads->RewardAtOnce = false;
        ads->Init();
        player->SetTag("Player");
        player->transform().SetPosition(AWAY);
        player->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1.8f, 0.5f});
    }

    // A press-to-use object with a 2 m volume at `position`.
    template <class T>
    T* Make(const char* name, Vector3 position, const std::function<void(T&)>& setup = nullptr) {
        // Created inactive so that the position, the volume and the fields assigned by setup are
        // in place before the component first comes on. A collected disk, for example, is
        // destroyed as it comes on, which depends on its Counter being set by then.
        GameObject* go = GameObject::Create(name, nullptr, false);
        go->transform().SetPosition(position);
        go->AddComponent<Engine::BoxCollider>(Vector3{2, 2, 2})->SetIsTrigger(true);
        T* object = go->AddComponent<T>();
        if (setup) setup(*object);
        go->SetActive(true);
        return object;
    }

    // Jumps straight to the position, so volumes lying between the two places are not crossed. The
    // frame lets entries and exits be reported before the caller checks them.
    void WalkTo(Vector3 position) {
        player->transform().SetPosition(position);
        Frames(1);
    }
    // The event names no target, so which objects answer depends only on where the player stands.
    static void Press() {
        EventEmitter::EmitInteract();
        Frames(1);
    }

    // Clear of the volumes the tests place: the farthest along x is the door's at 20, which ends
    // at 21.
    static constexpr Vector3 AWAY{30, 0, 0};
    External::AdsController* ads = nullptr;
};

TEST_F(PressToUseTest, APressReachesEveryObjectWhoseVolumeHoldsThePlayerAndNoOther) {
    // The stand spans x from -1 to 1 and the plaque from 0 to 2, so x = 0.5 lies in both, while
    // the info screen's volume starts at 9 and must stay silent.
    Make<Vexlos::VevezCup>("Stand", {0, 0, 0});
    Make<Vexlos::LinkOpener>("Plaque", {1, 0, 0}, [](Vexlos::LinkOpener& l) {
        l.Link = "https://example.com/video";
        l.LogName = "video";
    });
    Make<Vexlos::InfoScreen>("Info", {10, 0, 0});
    Testing::BusRecorder bus(EventEmitter::OnReach, EventEmitter::OnStateChange);

    Press();
    EXPECT_TRUE(Analytics().empty()) << "out of reach";
    WalkTo({0.5f, 0, 0});  // in both overlapping volumes
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnReach(true)", "OnReach(true)"}));
    Press();
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"vevez_cup_info_opened", "link_open name=video"}));
    EXPECT_EQ(bus.Texts().back(), "OnStateChange(VevezCupInfo)");
    EXPECT_EQ(Logged().Count("not opening https://example.com/video", Engine::LogLevel::Info), 1)
        << "headless, the page is not opened";

    WalkTo(AWAY);
    // The recorder still holds the entries from entering and pressing, so only the last two are
    // compared, one for each volume left.
    const std::vector<std::string> texts = bus.Texts();
    EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
              (std::vector<std::string>{"OnReach(false)", "OnReach(false)"}));
    Press();
    EXPECT_EQ(Analytics().size(), 2u);

    Make<Vexlos::Vending>("Vending", {-10, 0, 0});
    WalkTo({-10, 0, 0});
    Press();
    EXPECT_EQ(bus.Texts().back(), "OnStateChange(Vending)");
}

TEST_F(PressToUseTest, TheCoinMachinePaysOneCoinOnlyForAnAdWatchedToItsEnd) {
    for (const bool paid : {true, false}) {
        SCOPED_TRACE(paid ? "paid" : "unpaid");
        game->SetCoins(4);
        // Analytics lines from the first pass are still there in the second, so this pass compares
        // only the lines after this count.
        const size_t logged = Analytics().size();
        auto* atm = Make<Vexlos::ATM>("ATM", {0, 0, 0});
        // Recording starts after the coins are set to 4, so an update caused by that reset cannot
        // be mistaken for the reward.
        Testing::BusRecorder bus(EventEmitter::OnCoinUpdate);
        WalkTo({0, 0, 0});
        Press();
        // The paid pass goes from 4 to 5 with one coin update; the unpaid one stays at 4 with none
        // and lacks the "get_coin_ad" line.
        ads->CompleteRewardedAd(paid);
        EXPECT_EQ(game->Coins(), paid ? 5 : 4);
        EXPECT_EQ(bus.Texts().size(), paid ? 1u : 0u);
        const std::vector<std::string> all = Analytics();
        std::vector<std::string> expected{"atm_open", "ad_request_rewarded"};
        if (paid) expected.push_back("get_coin_ad");
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(logged), all.end()), expected);
        WalkTo(AWAY);
        // The machine has to be gone before the next pass puts another in the same place, or one
        // press would reach both.
        Engine::Destroy(&atm->gameObject());
        Frames(1);
    }
    // The paid pass ended on 5, but the second pass set the count back to 4 before its unpaid ad,
    // so 4 is what a restart has to load.
    EXPECT_EQ(Restart()->Coins(), 4) << "the paid coin was saved, the unpaid run changed nothing";
}

TEST_F(PressToUseTest, ADiskIsCollectedForGoodAndOpensItsDoorOnTheNextPress) {
    const Vector3 closed{20, 0, 0}, opened{20, 3, 0};
    auto* door = Make<Vexlos::CounterDoor>("Door", closed, [&](Vexlos::CounterDoor& d) {
        d.Counter = Counter::GreenFloppyDisk;
        d.ClosedPosition = closed;
        d.OpenedPosition = opened;
    });
    WalkTo({20, 0, 0});
    Press();
    // Longer than a whole opening, which takes about 50 frames, so a door that had wrongly started
    // to move would be seen away from its closed position.
    Frames(60);
    EXPECT_EQ(door->transform().localPosition(), closed) << "locked while the disk is not collected";
    WalkTo(AWAY);

    auto* disk = Make<Vexlos::Disk>("Disk", {0, 0, 0}, [](Vexlos::Disk& d) { d.Counter = Counter::GreenFloppyDisk; });
    // The press destroys the disk, so the raw pointer must not be followed afterwards; the Ref can
    // still be asked whether the object is alive.
    const Engine::Ref<GameObject> diskObject(&disk->gameObject());
    // Started after the player has left the door and before the disk is reached, so it holds only
    // the disk's own pair of reports.
    Testing::BusRecorder bus(EventEmitter::OnReach);
    WalkTo({0, 0, 0});
    Press();
    EXPECT_FALSE(diskObject.IsAlive());
    EXPECT_EQ(Core::CountersController::Get(Counter::GreenFloppyDisk), 1);
    EXPECT_EQ(Analytics().back(), "disk_picked name=GreenFloppyDisk");
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnReach(true)", "OnReach(false)"})) << "the button goes with it";

    WalkTo({20, 0, 0});
    Press();
    Frames(24);  // half of the opening second
    const Vector3 halfway = door->transform().localPosition();
    // Press has already run one frame, so 25 have passed, about half of the opening, and the door
    // has risen about half of its 3 m. The tolerance leaves room for a frame more or less.
    EXPECT_NEAR(halfway.y, 1.5f, 0.1f);
    Frames(30);
    EXPECT_EQ(door->transform().localPosition(), opened);
    Frames(30);
    EXPECT_EQ(door->transform().localPosition(), opened) << "it stays open";

    // A later visit: the collected disk is gone as soon as it comes on, and a press finds nothing.
    auto* again = Make<Vexlos::Disk>("Disk", {0, 0, 0}, [](Vexlos::Disk& d) { d.Counter = Counter::GreenFloppyDisk; });
    // No frame has run since Make, so the pointer can still be read although the disk is already
    // marked for destruction.
    EXPECT_TRUE(again->IsBeingDestroyed());
}

TEST_F(PressToUseTest, DisksAndDiscsDestroyedWhileThePlayerIsInReachHideTheButton) {
    enum class Gone { Object, Component, Disabled };
    for (const bool disk : {true, false}) {
        for (const Gone gone : {Gone::Object, Gone::Component, Gone::Disabled}) {
            SCOPED_TRACE(std::string(disk ? "disk" : "disc") + ", way " + std::to_string(static_cast<int>(gone)));
            // The two classes are handled through their shared base for the rest of the loop. One
            // branch needs the explicit cast because pointers to two unrelated classes give the
            // conditional operator no common type.
            Engine::Component* object = disk ? static_cast<Engine::Component*>(Make<Vexlos::Disk>("Disk", {0, 0, 0}))
                                             : Make<Vexlos::Disc>("Disc", {0, 0, 0});
            GameObject& go = object->gameObject();
            WalkTo({0, 0, 0});
            // Started after the player has walked in, so the OnReach(true) of the entry is not
            // recorded and the only entry expected is the one caused by the removal.
            Testing::BusRecorder bus(EventEmitter::OnReach);
            switch (gone) {
                case Gone::Object:
                    Engine::Destroy(&go);
                    break;
                case Gone::Component:
                    Engine::Destroy(object);
                    break;
                case Gone::Disabled:
                    object->SetEnabled(false);
                    break;
            }
            Frames(2);
            EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnReach(false)"});
            // When only the component is destroyed or disabled, the object and its volume are
            // still there, so walking out could report a second OnReach(false).
            WalkTo(AWAY);
            EXPECT_EQ(bus.Texts().size(), 1u) << "once";
            // The other two ways leave the object standing, and it would overlap the next pass's
            // object. In the first way it is already destroyed, so the reference must not be used
            // again.
            if (gone != Gone::Object) Engine::Destroy(&go);
            Frames(1);
        }
    }
}

// The older disc is pulled onto the sucker and then taken, which grants its mind only while the
// player stands in the disc's own volume.
TEST_F(PressToUseTest, APulledInDiscGivesItsMindOnlyToAPlayerInItsVolume) {
    for (const bool inReach : {true, false}) {
        SCOPED_TRACE(inReach ? "player by the disc" : "player away");
        const int mind = game->Mind();
        auto* sucker = GameObject::Create("Sucker", nullptr, false);
        sucker->transform().SetPosition({5, 0, 0});
        sucker->AddComponent<Engine::BoxCollider>(Vector3{2, 2, 2})->SetIsTrigger(true);
        auto* suck = sucker->AddComponent<Vexlos::SukSuck>();
        // The player's collider covers x from 4.35 to 4.85. The disc's volume starts at 3.1 to
        // 4.1, short of the player, and covers 4.5 to 5.5 once the disc is pulled to 5, so it is
        // the pull that brings the two together.
        if (inReach) WalkTo({4.6f, 0, 0});

        GameObject* discObject = GameObject::Create("Disc", nullptr, false);
        discObject->SetTag("Item");
        // The disc's volume reaches x = 4.1 and the sucker's begins at 4, so they overlap by 0.1
        // and the pull can start while the disc itself is still outside.
        discObject->transform().SetPosition({3.6f, 0, 0});
        discObject->AddComponent<Engine::BoxCollider>(Vector3{1, 1, 1})->SetIsTrigger(true);
        discObject->AddComponent<Vexlos::Disc>();
        const Engine::Ref<GameObject> disc(discObject);
        Testing::BusRecorder bus(EventEmitter::OnPickup);
        sucker->SetActive(true);
        discObject->SetActive(true);
        // Two frames are enough for the pull to begin but not to finish, so the disc must be
        // strictly between its start at 3.6 and the sucker at 5.
        Frames(2);
        EXPECT_TRUE(suck->IsPulling());
        EXPECT_GT(disc->transform().position().x, 3.6f);
        EXPECT_LT(disc->transform().position().x, 5.0f);
        Frames(20);
        EXPECT_FALSE(suck->IsPulling());
        if (inReach) {
            EXPECT_FALSE(disc.IsAlive());
            ASSERT_EQ(bus.Entries().size(), 1u);
            // The amount is not fixed, so any gain from 10 to 24 is accepted, and the pickup event
            // must then carry exactly the amount that was added.
            const int gained = game->Mind() - mind;
            EXPECT_GE(gained, 10);
            EXPECT_LE(gained, 24);
            EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnPickup(Mind, " + std::to_string(gained) + ")"});
        } else {
            ASSERT_TRUE(disc.IsAlive());
            EXPECT_EQ(disc->transform().position(), (Vector3{5, 0, 0})) << "pulled all the way";
            EXPECT_EQ(game->Mind(), mind);
            EXPECT_TRUE(bus.Texts().empty());
            // A disc that was not taken outlives the pull, so this pass has to remove it itself.
            Engine::Destroy(disc.Get());
        }
        WalkTo(AWAY);
        Engine::Destroy(sucker);
        Frames(1);
    }
}

TEST_F(PressToUseTest, TheScannerCameraDrawsWithoutFogAndPutsTheFogBack) {
    Engine::RenderSettings::SetFog(true);
    Engine::RenderSettings::SetFogDensity(0.05f);
    GameObject* go = GameObject::Create("Scanner");
    auto* camera = go->AddComponent<Engine::Camera>();
    go->AddComponent<Vexlos::ScannerCamera>();
    // A density of -1 cannot come from the settings used here, so the check for 0 also fails if
    // the callback is never run.
    float seen = -1;
    camera->AddPreRender([&] { seen = Engine::RenderSettings::fogDensity(); });
    camera->RunPreRender();
    EXPECT_EQ(seen, 0.0f);
    camera->RunPostRender();
    EXPECT_EQ(Engine::RenderSettings::fogDensity(), 0.05f);

    Engine::RenderSettings::SetFogDensity(0.02f);  // the floor changed its fog meanwhile
    // The second draw must restore 0.02 and not the 0.05 of the first, so the density has to be
    // remembered anew for each draw rather than once.
    camera->RunPreRender();
    camera->RunPostRender();
    EXPECT_EQ(Engine::RenderSettings::fogDensity(), 0.02f);
}

TEST_F(PressToUseTest, TheLeaderboardDisplayShowsTheBoardOnlyOnceOneIsLoaded) {
    // Builds a new display for each state of the service, since the text is checked right after
    // activation with no frame run. The label starts as "old", so an empty text shows that the
    // display cleared it.
    auto makeDisplay = [] {
        GameObject* go = GameObject::Create("Top", nullptr, false);
        auto* display = go->AddComponent<Vexlos::TopDisplay>();
        display->TextEl = GameObject::Create("Text", &go->transform())->AddComponent<Engine::TextLabel>("old");
        go->SetActive(true);
        return display;
    };
    EXPECT_EQ(makeDisplay()->TextEl->text(), "") << "no leaderboard service";
    auto* leaderboard = GameObject::Create("Leaderboard")->AddComponent<External::LeaderboardController>();
    EXPECT_EQ(makeDisplay()->TextEl->text(), "") << "not loaded";
    leaderboard->score.hasLeaderboard = true;
    leaderboard->score.list = {{1, "2024-05-01", "Quiet Otter", 7}};
    // The expected text comes from the renderer itself, so this checks that the display passes the
    // loaded score on, not how the board is laid out.
    EXPECT_EQ(makeDisplay()->TextEl->text(), External::TextRenderer::Render(leaderboard->score));
}

TEST_F(PressToUseTest, RoomPropsFollowTheFloorThePreviewAndTheCharacters) {
    // The floor number, at the start and on each change.
    GameObject* floor = GameObject::Create("Floor", nullptr, false);
    auto* floorDisplay = floor->AddComponent<Vexlos::FloorDisplay>();
    floorDisplay->TextEl = GameObject::Create("Text", &floor->transform())->AddComponent<Engine::TextLabel>();
    // The index counts from 0 and the display shows one more, so 4 reads "5". It is set before
    // activation, so the first text needs no floor event.
    game->RoomIndex = 4;
    floor->SetActive(true);
    Frames(1);
    EXPECT_EQ(floorDisplay->TextEl->text(), "5");
    game->RoomIndex = 5;
    // No frame runs between the event and the check, so the text has to change while the event is
    // being handled.
    EventEmitter::EmitFloorChanged();
    EXPECT_EQ(floorDisplay->TextEl->text(), "6");

    // The preview camera slides to the item's offset; an item without one leaves it.
    GameObject* cameraObject = GameObject::Create("Preview", nullptr, false);
    cameraObject->transform().SetLocalPosition({0, 1, -2});
    auto* preview = cameraObject->AddComponent<Vexlos::VendingCamera>();
    preview->ItemsList = {Types::Items::Beans, Types::Items::Alarm};
    // Offsets are matched to items by position in the two lists: Alarm is second, so x becomes 2.5
    // while y and z keep their 1 and -2. Banana is in neither place, so the camera stays at 2.5.
    preview->OffsetList = {0.5f, 2.5f};
    cameraObject->SetActive(true);
    game->PreviewItem = Types::Items::Alarm;
    EventEmitter::EmitPreviewItemSet();
    EXPECT_EQ(cameraObject->transform().localPosition(), (Vector3{2.5f, 1, -2}));
    game->PreviewItem = Types::Items::Banana;
    EventEmitter::EmitPreviewItemSet();
    EXPECT_EQ(cameraObject->transform().localPosition(), (Vector3{2.5f, 1, -2}));

    // The eyes look at the first living character; the trail follows the foot, and skips without one.
    GameObject* eyes = GameObject::Create("Eyes");
    auto* elEyes = eyes->AddComponent<Vexlos::ElEyes>();
    elEyes->EyeL = GameObject::Create("EyeL", &eyes->transform());
    Frames(1);
    EXPECT_EQ(elEyes->EyeL->transform().rotation(), Engine::Quaternion::Identity()) << "nobody to look at";
    GameObject::Create("Live")->AddComponent<Registries::LiveCharactersRegistry>();
    GameObject* walker = GameObject::Create("Walker");
    walker->transform().SetPosition({0, 0, 5});
    Registries::LiveCharactersRegistry::Add(walker);
    Frames(1);
    EXPECT_NEAR((elEyes->EyeL->transform().rotation() * Vector3::Forward()).z, 1.0f, 1e-4f);

    // The trail starts at the origin and the foot is later put at (1, 0, 2), so the position tells
    // a skipped step from a followed one.
    GameObject* trail = GameObject::Create("Trail");
    auto* paper = trail->AddComponent<Vexlos::PaperTrail>();
    paper->Rollie = walker;
    Frames(1);
    EXPECT_EQ(trail->transform().position(), Vector3::Zero()) << "no foot: the step is skipped";
    paper->Foot = GameObject::Create("Foot");
    paper->Foot->transform().SetPosition({1, 0, 2});
    Frames(1);
    EXPECT_EQ(trail->transform().position(), (Vector3{1, 0, 2}));
    EXPECT_NEAR((trail->transform().rotation() * Vector3::Right()).x, -1.0f, 1e-4f) << "half a turn about z";
}

TEST_F(PressToUseTest, ALogTriggerLogsItsEventOnceForThePlayerOnly) {
    GameObject* go = GameObject::Create("Log", nullptr, false);
    go->AddComponent<Engine::BoxCollider>(Vector3{2, 2, 2})->SetIsTrigger(true);
    go->AddComponent<Vexlos::LogTrigger>()->Event = "reached_hall";
    go->SetActive(true);
    // The prop stands at the origin, inside the volume, but lacks the "Player" tag, so its overlap
    // must log nothing.
    GameObject* prop = GameObject::Create("Prop");
    prop->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
    Frames(2);
    EXPECT_TRUE(Analytics().empty());
    // The second visit enters the same volume again, so a single line at the end shows that the
    // trigger does not log a repeat.
    for (int visit = 0; visit < 2; ++visit) {
        WalkTo({0, 0, 0});
        WalkTo(AWAY);
    }
    EXPECT_EQ(Analytics(), std::vector<std::string>{"reached_hall"});
}

}  // namespace
