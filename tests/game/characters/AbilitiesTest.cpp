// The four specials on the in-run screen's buttons: each one's timeline, its recharge and the
// events that tell the buttons, the per-floor reset, and what a repeated or cut-short request does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/templates/altered/Altereds.h"
#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/UIDocument.h"
#include "game/characters/Traits/CelestiaSpecialBehavior.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/ChordyBehavior.h"
#include "game/characters/Traits/ChordyToggler.h"
#include "game/characters/Traits/RazzyBehavior.h"
#include "game/characters/Traits/RazzyToggler.h"
#include "game/characters/Traits/SnappyBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "tests/game/characters/AbilityFixture.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

using Testing::AbilityFixture;
using Testing::WatchingState;
// Runs each character's special from the request event to the end of its recharge, in game time
// stepped by the fixture. Each test class puts one trait on the fixture's character and fills in
// by hand the objects it works on. A test then emits a request on EventEmitter, advances with
// Seconds or Step, and reads the result from the scene, from the shared game state that holds
// delays and saves, and from a BusRecorder created before the events it should catch. Checks sit
// just before and just after each expected moment, so the steps within a test add up and cannot be
// reordered.
constexpr float STEP = AbilityFixture::STEP;

// --- Celestia -----------------------------------------------------------------------------------

class CelestiaTest : public AbilityFixture {
protected:
    // The base set-up must run first, since it supplies the character that the shutter and the
    // trait are attached to.
    void SetUp() override {
        AbilityFixture::SetUp();
        camera = GameObject::Create("View")->AddComponent<Engine::Camera>();
        camera->fieldOfView = 55;
        shutter = GameObject::Create("Shutter", &character->transform());
        celestia = character->AddComponent<Traits::CelestiaSpecialBehavior>();
        celestia->Camera = camera;
        celestia->Shutter = shutter;
        celestia->ShutterTo = {0, 0, 0.2f};
        // A straight curve makes progress equal to the elapsed share of the time, so the values
        // part-way through are easy to predict.
        celestia->Curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    }
    // Places her directly, without a controller move, so the position checks can compare exactly.
    void StandAt(Vector3 at, float yaw) {
        character->transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    }

    Engine::Camera* camera = nullptr;
    GameObject* shutter = nullptr;
    Traits::CelestiaSpecialBehavior* celestia = nullptr;
};

TEST_F(CelestiaTest, ASaveAndAReturnPutHerBackAboveTheSpotWithTheViewClosedAndOpenedAround) {
    Testing::BusRecorder bus(EventEmitter::OnSpecialAvailableSet);
    StandAt({1, 0, 2}, 90);
    EventEmitter::EmitCelestiaSave(Id());
    EXPECT_TRUE(game->CelestiaHasSave);
    EXPECT_EQ(game->CelestiaSpecialDelay, 0) << "a save costs no recharge";
    EXPECT_EQ(bus.Entries().size(), 1u);
    Seconds(0.12f);
    EXPECT_GT(shutter->transform().localPosition().z, 0.05f) << "the shutter clicks shut";
    // At 0.32 seconds in all the shutter must be back at exactly zero, not merely close to it.
    Seconds(0.2f);
    EXPECT_EQ(shutter->transform().localPosition(), Vector3::Zero()) << "and opens again";

    // Both the place and the yaw differ from the saved ones, so the return has to restore each of
    // them.
    StandAt({8, 0, -3}, 200);
    bus.Clear();
    EventEmitter::EmitCelestiaLoad(Id());
    EXPECT_FALSE(game->CelestiaHasSave) << "the save is spent at the request";
    // The full 60 is charged at the request, before the view has begun to close.
    EXPECT_EQ(game->CelestiaSpecialDelay, 60);
    EXPECT_EQ(bus.Entries().size(), 1u);
    Seconds(0.4f);
    EXPECT_LT(camera->fieldOfView, 55 * 0.3f) << "the view closes";
    EXPECT_EQ(character->transform().position(), Vector3(8, 0, -3)) << "she stays until it is closed";
    Seconds(0.12f);
    // The height is the saved 0 plus 0.05; x and z are the saved ones unchanged.
    EXPECT_EQ(character->transform().position(), Vector3(1, 0.05f, 2));
    EXPECT_EQ(character->transform().rotation(), Quaternion::Euler(0, 90, 0));
    Seconds(0.52f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 55) << "the view opens to exactly what it was";

    // The recharge runs out a minute after the request, and the buttons are told.
    bus.Clear();
    // About 1.04 seconds have passed since the request, so this reaches 59.54, just short of the
    // minute. The next 0.6 goes past it to 60.14.
    Seconds(58.5f);
    EXPECT_TRUE(bus.Entries().empty());
    Seconds(0.6f);
    // The countdown may step below zero on its last frame, so ready means zero or less.
    EXPECT_LE(game->CelestiaSpecialDelay, 0);
    EXPECT_EQ(bus.Entries().size(), 1u);
}

TEST_F(CelestiaTest, RequestsThatMustNotActAreIgnored) {
    StandAt({1, 0, 2}, 0);
    // The event reaches her trait whichever character it names, so the trait has to compare the id
    // with its own.
    EventEmitter::EmitCelestiaSave(Id() + 1);
    EXPECT_FALSE(game->CelestiaHasSave) << "another character's save";

    // A return with nothing saved does nothing: no recharge, no jump to the world's origin.
    EventEmitter::EmitCelestiaLoad(Id());
    // Longer than a whole return, which takes about a second, so a delayed jump or zoom would show
    // as well.
    Seconds(1.2f);
    EXPECT_EQ(game->CelestiaSpecialDelay, 0);
    EXPECT_EQ(character->transform().position(), Vector3(1, 0, 2));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 55);

    EventEmitter::EmitCelestiaSave(Id());
    EventEmitter::EmitCelestiaLoad(Id());
    Seconds(0.2f);
    StandAt({4, 0, 4}, 0);
    // The first return is 0.2 seconds old and still closing the view. If this save were taken, she
    // would land at (4, 0, 4) instead of the first spot.
    EventEmitter::EmitCelestiaSave(Id());
    EXPECT_FALSE(game->CelestiaHasSave) << "a save while the return zooms in";
    Seconds(1.0f);
    EXPECT_EQ(character->transform().position(), Vector3(1, 0.05f, 2));

    // A second return within the minute: even with a save held (as after a per-floor reset), nothing.
    game->CelestiaHasSave = true;
    // Roughly 1.2 of the 60 seconds have run, so the recharge is what refuses this return. A
    // refused return must also leave the save unspent.
    StandAt({6, 0, 6}, 0);
    EventEmitter::EmitCelestiaLoad(Id());
    Seconds(1.2f);
    EXPECT_EQ(character->transform().position(), Vector3(6, 0, 6));
    EXPECT_TRUE(game->CelestiaHasSave);
}

TEST_F(CelestiaTest, TheRechargeRunsOnlyWhileTheTraitIsEnabledAndTheFloorResetReadiesIt) {
    // Set by hand so that the countdown is tested without a return: it stays at 10 for the second
    // spent disabled, then falls to 9 in the second spent enabled.
    game->CelestiaSpecialDelay = 10;
    celestia->SetEnabled(false);
    Seconds(1);
    EXPECT_FLOAT_EQ(game->CelestiaSpecialDelay, 10);
    celestia->SetEnabled(true);
    Seconds(1);
    EXPECT_NEAR(game->CelestiaSpecialDelay, 9, 1e-3);
    game->CelestiaHasSave = true;
    game->ResetPartial();
    EXPECT_EQ(game->CelestiaSpecialDelay, 0);
    EXPECT_FALSE(game->CelestiaHasSave);
}

// --- Chordy -------------------------------------------------------------------------------------

class ChordyTest : public AbilityFixture {
protected:
    void SetUp() override {
        AbilityFixture::SetUp();
        own = character->AddComponent<Traits::SpChordyStateBehavior>();
        scanner = GameObject::Create("Scanner")->AddComponent<Engine::Camera>();
        scanner->SetEnabled(false);
        chordy = character->AddComponent<Traits::ChordyBehavior>();
        // Two state components take part: this one decides whether a press may act here, and the
        // one below holds the networked flag that says she is playing.
        chordy->StateBehavior = state;
        chordy->ChordyStateBehavior = own;
        chordy->ScannerCamera = scanner;
        left = Arm("Left");
        right = Arm("Right");
        target = GameObject::Create("RightTarget", &character->transform());
        chordy->LeftConstraint = left;
        chordy->RightConstraint = right;
        chordy->RightTarget = target;
        // The strum moves the right hand's target from y 1 down to y 0.5 while turning it to 90
        // degrees, so its height tells how far the strum has got.
        chordy->PlayFromPos = {0, 1, 0};
        chordy->PlayToPos = {0, 0.5f, 0};
        chordy->PlayToRot = Quaternion::Euler(0, 0, 90);
    }
    // The weight starts at zero, so the constraint has no pull on the arm until the chord raises
    // it.
    Engine::TwoBoneIKConstraint* Arm(const char* name) {
        auto* arm = GameObject::Create(name, &character->transform())->AddComponent<Engine::TwoBoneIKConstraint>();
        arm->SetWeight(0);
        return arm;
    }

    Traits::SpChordyStateBehavior* own = nullptr;
    Engine::Camera* scanner = nullptr;
    Traits::ChordyBehavior* chordy = nullptr;
    Engine::TwoBoneIKConstraint* left = nullptr;
    Engine::TwoBoneIKConstraint* right = nullptr;
    GameObject* target = nullptr;
};

TEST_F(ChordyTest, TheChordRaisesTheArmsStrumsThenChargesTheRechargeAndLightsTheScanner) {
    Testing::BusRecorder bus(EventEmitter::OnChordSound, EventEmitter::OnSpecialAvailableSet);
    EventEmitter::EmitSpecial();
    // The flag and the target's start position are set within the emit itself, before any frame
    // has run.
    EXPECT_TRUE(own->GetIsPlaying());
    EXPECT_EQ(target->transform().localPosition(), Vector3(0, 1, 0));
    Seconds(0.12f);
    // The arms rise over about a quarter of a second, so 0.12 seconds is near the middle; the wide
    // range allows for whole frames.
    EXPECT_GT(left->weight(), 0.3f);
    EXPECT_LT(left->weight(), 0.7f);
    EXPECT_TRUE(bus.Entries().empty()) << "no chord while the arms come up";
    Seconds(0.16f);
    EXPECT_EQ(bus.Names(), std::vector<std::string>{"OnChordSound"});
    EXPECT_EQ(right->weight(), 1);
    EXPECT_EQ(game->ChordySpecialDelay, 0) << "the recharge waits for the strum";
    // Now 0.54 seconds in, a little past the middle of a strum that runs from about 0.25 to 0.75
    // and takes y from 1 to 0.5.
    Seconds(0.26f);
    EXPECT_LT(target->transform().localPosition().y, 0.8f) << "the strum sweeps down";
    EXPECT_FALSE(scanner->enabled());
    Seconds(0.24f);
    EXPECT_EQ(target->transform().localPosition(), Vector3(0, 0.5f, 0));
    // At 0.78 seconds the strum has just ended, so only a few hundredths have been counted off the
    // 15.
    EXPECT_NEAR(game->ChordySpecialDelay, 15, 0.05);
    EXPECT_TRUE(scanner->enabled());
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnChordSound", "OnSpecialAvailableSet"}));
    EXPECT_TRUE(own->GetIsPlaying());
    Seconds(0.28f);
    EXPECT_FALSE(own->GetIsPlaying()) << "playing for one second";
    EXPECT_EQ(left->weight(), 0);
    // Reaches 3.66 seconds. The scanner came on at about 0.75, so its three seconds end near 3.75,
    // between this check and the next.
    Seconds(2.6f);
    EXPECT_TRUE(scanner->enabled());
    Seconds(0.2f);
    EXPECT_FALSE(scanner->enabled()) << "the scanner stays on for three seconds";

    bus.Clear();
    // The recharge also counts from about 0.75 and ends near 15.75: this step reaches 15.66 and
    // the next 15.86.
    Seconds(11.8f);
    EXPECT_GT(game->ChordySpecialDelay, 0);
    Seconds(0.2f);
    EXPECT_LE(game->ChordySpecialDelay, 0);
    EXPECT_EQ(bus.Names(), std::vector<std::string>{"OnSpecialAvailableSet"});
}

TEST_F(ChordyTest, APressWhileTheChordPlaysStartsNoSecondChord) {
    Testing::BusRecorder bus(EventEmitter::OnChordSound);
    EventEmitter::EmitSpecial();
    Seconds(0.5f);
    EventEmitter::EmitSpecial();
    Seconds(1.5f);
    EXPECT_EQ(bus.Entries().size(), 1u);
    // Two seconds have passed since the first press and the charge came at about 0.75, so 1.25 has
    // been counted off. A charge from the second press would leave about 14.25.
    EXPECT_NEAR(game->ChordySpecialDelay, 15 - 1.25f, 0.05) << "charged once, at the first chord's strum";
    EXPECT_FALSE(own->GetIsPlaying());
}

TEST_F(ChordyTest, AWatchingPeerPlaysTheArmsAndChordOnlyFromTheNetworkedFlag) {
    auto* watching = character->AddComponent<WatchingState>();
    // Replacing the state makes this copy a spectator: a local press is refused and the networked
    // event drives the animation instead.
    chordy->StateBehavior = watching;
    Testing::BusRecorder bus(EventEmitter::OnChordSound);
    EventEmitter::EmitSpecial();
    EventEmitter::EmitChordyPlaying(Id() + 1);
    // Longer than the one-second chord, so a chord started by either event would have sounded by
    // now.
    Seconds(1.2f);
    EXPECT_TRUE(bus.Entries().empty()) << "without access a press does nothing; other ids are not ours";

    EventEmitter::EmitChordyPlaying(Id());
    Seconds(0.4f);
    EXPECT_EQ(bus.Entries().size(), 1u);
    EXPECT_EQ(left->weight(), 1);
    Seconds(0.7f);
    EXPECT_EQ(left->weight(), 0);
    // The spectator shows arms and sound only. The recharge, the scanner and the playing flag stay
    // untouched, as they belong to the peer with access.
    EXPECT_EQ(game->ChordySpecialDelay, 0);
    EXPECT_FALSE(scanner->enabled());
    EXPECT_FALSE(own->GetIsPlaying());
}

TEST_F(ChordyTest, DisablingMidChordSwitchesTheScannerOffAndStopsPlaying) {
    EventEmitter::EmitSpecial();
    // Chosen to fall between the end of the strum at about 0.75, when the scanner comes on, and
    // the end of the chord at one second, so both are still active when the trait is disabled.
    Seconds(0.9f);
    ASSERT_TRUE(scanner->enabled());
    chordy->SetEnabled(false);
    EXPECT_FALSE(scanner->enabled());
    EXPECT_FALSE(own->GetIsPlaying());
}

TEST_F(ChordyTest, TheShownSkinsTogglerHandsTheChordItsArms) {
    // Created inactive so that the toggler's fields are filled before it is enabled; activating
    // the skin is what hands them to the trait.
    GameObject* skin = GameObject::Create("Skin1", &character->transform(), false);
    auto* toggler = skin->AddComponent<Traits::ChordyToggler>();
    toggler->ChordyBehavior = chordy;
    toggler->LeftConstraint = Arm("SkinLeft");
    toggler->RightConstraint = Arm("SkinRight");
    toggler->RightTarget = GameObject::Create("SkinTarget", &skin->transform());
    // Differs from the y of 1 given in the set-up, which shows that the toggler passes on its
    // positions as well as its arms.
    toggler->PlayFromPos = {0, 2, 0};
    skin->SetActive(true);
    EventEmitter::EmitSpecial();
    EXPECT_EQ(toggler->RightTarget->transform().localPosition(), Vector3(0, 2, 0));
    Seconds(0.3f);
    EXPECT_EQ(toggler->LeftConstraint->weight(), 1);
    EXPECT_EQ(left->weight(), 0) << "the hidden skin's arms stay put";
}

// --- Razzy --------------------------------------------------------------------------------------

class RazzyTest : public AbilityFixture {
protected:
    void SetUp() override {
        AbilityFixture::SetUp();
        own = character->AddComponent<Traits::SpRazzyStateBehavior>();
        controller = character->AddComponent<Engine::CharacterController>();
        body = character->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1, 0.5f});
        // The berry starts inactive, matching the shown state that Shown checks for.
        berry = GameObject::Create("Berry", &character->transform(), false);
        razzy = character->AddComponent<Traits::RazzyBehavior>();
        razzy->StateBehavior = state;
        razzy->RazzyStateBehavior = own;
        razzy->CharacterCollider = body;
        razzy->CharacterController = controller;
        razzy->BerryObj = berry;
        renderer = Part("Body");
        razzy->CharacterRenderers = {renderer};
    }
    Engine::MeshRenderer* Part(const char* name) {
        return GameObject::Create(name, &character->transform())->AddComponent<Engine::MeshRenderer>();
    }
    // Hidden and Shown each require all four parts to agree, so neither is the negation of the
    // other: a half-finished switch fails both.
    bool Hidden() const {
        return !body->enabled() && !controller->enabled() && !renderer->enabled() && berry->activeSelf();
    }
    bool Shown() const {
        return body->enabled() && controller->enabled() && renderer->enabled() && !berry->activeSelf();
    }

    Traits::SpRazzyStateBehavior* own = nullptr;
    Engine::CharacterController* controller = nullptr;
    Engine::BoxCollider* body = nullptr;
    GameObject* berry = nullptr;
    Traits::RazzyBehavior* razzy = nullptr;
    Engine::MeshRenderer* renderer = nullptr;
};

TEST_F(RazzyTest, TheBerryLastsFiveSecondsAndTheButtonReturnsThirtySecondsAfterThePress) {
    Testing::BusRecorder bus(EventEmitter::OnSpecialAvailableSet);
    EventEmitter::EmitSpecial();
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(own->GetIsHiding());
    EXPECT_EQ(game->RazzySpecialDelay, 30);
    EXPECT_EQ(bus.Entries().size(), 1u);

    // A second press while she is a berry neither stretches the berry nor the recharge.
    Seconds(2);
    // If this press restarted the berry, it would last until 7 seconds. The checks at 4.9 and 5.1
    // seconds pin the end to the first press.
    EventEmitter::EmitSpecial();
    Seconds(2.9f);
    EXPECT_TRUE(Hidden());
    Seconds(0.2f);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(own->GetIsHiding());
    EXPECT_EQ(bus.Entries().size(), 1u);

    // Reaches 29.9 seconds after the first press and the next step 30.1, so the 30 seconds include
    // the time spent as a berry.
    Seconds(24.8f);
    EXPECT_GT(game->RazzySpecialDelay, 0);
    Seconds(0.2f);
    EXPECT_LE(game->RazzySpecialDelay, 0);
    EXPECT_EQ(bus.Entries().size(), 2u);
}

TEST_F(RazzyTest, AWatchingPeerRedrawsHerFromTheNetworkedFlag) {
    razzy->StateBehavior = character->AddComponent<WatchingState>();
    EventEmitter::EmitSpecial();
    EXPECT_TRUE(Shown()) << "no access, no berry";
    // Setting the flag redraws nothing by itself. The event with the wrong id follows while the
    // flag is already true, so only the id check can keep her shown.
    own->SetIsHiding(true);
    EventEmitter::EmitRazzyHiding(Id() + 1);
    EXPECT_TRUE(Shown());
    EventEmitter::EmitRazzyHiding(Id());
    EXPECT_TRUE(Hidden());
    own->SetIsHiding(false);
    EventEmitter::EmitRazzyHiding(Id());
    EXPECT_TRUE(Shown());
}

TEST_F(RazzyTest, TheBerryHidesTheSkinShownNowAndSkipsPartsThatAreGone) {
    Engine::MeshRenderer* hat = Part("Hat");
    Engine::MeshRenderer* coat = Part("Coat");
    GameObject* skin = GameObject::Create("Skin1", &character->transform(), false);
    auto* toggler = skin->AddComponent<Traits::RazzyToggler>();
    toggler->RazzyBehavior = razzy;
    toggler->CharacterRenderers = {hat, coat};
    skin->SetActive(true);
    Engine::Destroy(&coat->gameObject());
    // Destruction is completed as the frame runs, so a step is needed before the press. The trait
    // then holds a list with a part that no longer exists and must still hide the hat.
    Step(1, STEP);
    EventEmitter::EmitSpecial();
    EXPECT_FALSE(hat->enabled());
    EXPECT_TRUE(renderer->enabled()) << "the old skin's parts are no longer hers";
}

// --- Snappy -------------------------------------------------------------------------------------

class SnappyTest : public AbilityFixture {
protected:
    void SetUp() override {
        AbilityFixture::SetUp();
        Build();
    }
    // Builds the scene anew; the cases of a table reset the engine between them.
    void Build() {
        // The character is built only when there is no game state: the fixture has already made
        // one before the first call, while a reset between table cases leaves none.
        if (!Core::GameState::Current()) BuildCharacter();
        GameObject* registries = GameObject::Create("Registries");
        // The registries must exist before the camera is added to them.
        registries->AddComponent<Registries::AlteredRegistry>();
        registries->AddComponent<Registries::CameraRegistry>();
        mainCamera = GameObject::Create("MainCamera");
        mainCamera->AddComponent<Engine::Camera>();
        Registries::CameraRegistry::Add(mainCamera);
        Content::RegisterAlteredTemplates();
        // Starts inactive because the snapshot itself switches it on; its height of 1.2 is the
        // point the picture is taken from.
        viewfinder = GameObject::Create("Viewfinder", &character->transform(), false);
        viewfinder->transform().SetLocalPosition({0, 1.2f, 0});
        viewfinder->AddComponent<Engine::Camera>();
        snappy = character->AddComponent<Traits::SnappyBehavior>();
        snappy->SnappyCamera = viewfinder;
        BuildScreens();
        // Leaves Play as the single screen on the stack, the state that a finished or interrupted
        // snapshot has to come back to.
        ui->Render(Types::UIName::Play);
    }
    void BuildScreens() {
        Engine::UI::Diagnostics diagnostics;
        auto asset = Engine::UI::DocumentAsset::Parse("<Document><Label name=\"Title\"/></Document>", "screen.xml", ".",
                                                      diagnostics);
        // The parent stays inactive until every screen has its name and document and the
        // controller is attached, so all of them are enabled fully set up.
        GameObject* screens = GameObject::Create("Screens", nullptr, false);
        for (Types::UIName name : {Types::UIName::Play, Types::UIName::Viewfinder, Types::UIName::Dialog}) {
            GameObject* go = GameObject::Create(std::string(Engine::ToString(name)), &screens->transform());
            go->AddComponent<UI::UIComponent>()->UIName = name;
            go->AddComponent<Engine::UI::UIDocument>()->SetAsset(asset);
        }
        ui = screens->AddComponent<UI::UIController>();
        screens->SetActive(true);
    }
    // A real altered character, standing with its feet at `at`: its only collider is its trigger.
    static GameObject* Altered(Vector3 at) {
        GameObject* altered = Engine::Templates::Instantiate(Content::AlteredTemplate(Types::AlteredName::Vexlo));
        altered->transform().SetPosition(at);
        // Physics must learn the new position at once, since a test may query it before the next
        // physics step.
        Engine::Physics::SyncTransforms();
        return altered;
    }
    // A volume that reports what enters it and hides nothing.
    static void Volume(Vector3 at) {
        GameObject* volume = GameObject::Create("Volume");
        volume->transform().SetPosition(at);
        volume->AddComponent<Engine::BoxCollider>(Vector3{4, 4, 1})->SetIsTrigger(true);
    }
    GameObject* Wall(Vector3 at) {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition(at);
        // Solid, unlike the volume above, so it blocks the line of sight from the viewfinder.
        wall->AddComponent<Engine::BoxCollider>(Vector3{4, 4, 0.2f});
        return wall;
    }
    // Loading stands for no screen at all. No screen of that name is built here, so it cannot be
    // mistaken for a real one.
    Types::UIName ShownScreen() const { return ui->Shown() ? ui->Shown()->UIName : Types::UIName::Loading; }
    // Up to the moment the picture is taken: the time then stands still.
    void ToTheClick() { Seconds(0.52f); }
    // Counts frames, not seconds, because game time does not advance during the freeze.
    static void FrozenFrames(int count) { Step(count, STEP); }

    GameObject* mainCamera = nullptr;
    GameObject* viewfinder = nullptr;
    Traits::SnappyBehavior* snappy = nullptr;
    UI::UIController* ui = nullptr;
};

TEST_F(SnappyTest, ASnapshotShowsTheViewfinderHoldsTheGameStillAndPaysForWhatItSees) {
    Altered({0, 0, 6});
    const int mindBefore = game->Mind();
    Testing::BusRecorder bus(EventEmitter::OnSound, EventEmitter::OnPickup, EventEmitter::OnSpecialAvailableSet);
    EventEmitter::EmitSpecial();
    EXPECT_FALSE(game->IsSnapAvailable);
    EXPECT_FALSE(mainCamera->activeSelf());
    EXPECT_TRUE(viewfinder->activeSelf());
    EXPECT_EQ(ShownScreen(), Types::UIName::Viewfinder);
    Seconds(0.48f);
    EXPECT_TRUE(bus.Entries().empty());
    // The game stands still from the click to the end of the thirtieth frame drawn from it.
    int frozen = 0;
    // Runs on until the freeze has begun and then until it ends. The limit of 60 frames stops the
    // loop if time never freezes or never resumes.
    for (int frame = 0; frame < 60 && (frozen == 0 || Engine::Time::timeScale() == 0); ++frame) {
        Step(1, STEP);
        if (Engine::Time::timeScale() == 0) ++frozen;
    }
    // Time is released at the end of the thirtieth frame, so that frame already reads a scale of 1
    // and is not counted.
    EXPECT_EQ(frozen, 29) << "frames that ended with the time held";
    EXPECT_EQ(bus.Texts().front(), "OnSound(Snap)");
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(mainCamera->activeSelf());
    EXPECT_FALSE(viewfinder->activeSelf());
    EXPECT_EQ(ShownScreen(), Types::UIName::Play);
    // The sound and a pickup, and nothing else: the press itself sends no availability event,
    // which comes only when the recharge is over.
    ASSERT_EQ(bus.Entries().size(), 2u);
    const int reward = game->Mind() - mindBefore;
    EXPECT_GE(reward, 10);
    // One altered character pays from 10 to 29, so the test checks a range and compares the event
    // with the amount actually added to Mind.
    EXPECT_LT(reward, 30);
    EXPECT_EQ(bus.Texts()[1], "OnPickup(Mind, " + std::to_string(reward) + ")");

    Seconds(29.9f);
    EXPECT_FALSE(game->IsSnapAvailable);
    Seconds(0.2f);
    EXPECT_TRUE(game->IsSnapAvailable);
    EXPECT_EQ(bus.Names().back(), "OnSpecialAvailableSet");
}

TEST_F(SnappyTest, OnlyAlteredCharactersInFrontInSightAndWithinReachPay) {
    struct Case {
        const char* what;
        std::vector<Vector3> altereds;
        bool wall, volume;
        int least, most;
    };
    // The bounds are 10 to 29 for each character that pays, so two give 20 to 58. Characters one
    // behind another both pay because their only colliders are triggers, which do not block sight.
    const std::vector<Case> cases = {
        {"one in front", {{0, 0, 6}}, false, false, 10, 29},
        {"two in front", {{-2, 0, 6}, {2, 0, 8}}, false, false, 20, 58},
        {"one behind another", {{0, 0, 4}, {0, 0, 8}}, false, false, 20, 58},
        {"seen through a trigger volume", {{0, 0, 6}}, false, true, 10, 29},
        {"behind the camera", {{0, 0, -6}}, false, false, 0, 0},
        {"behind a wall", {{0, 0, 6}}, true, false, 0, 0},
        {"farther than 100 m", {{0, 0, 104}}, false, false, 0, 0},
        {"none at all", {}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case needs a new world; otherwise characters, walls and a spent snapshot from the
        // previous case would carry over.
        ResetEngine();
        Build();
        for (Vector3 at : c.altereds) Altered(at);
        if (c.wall) Wall({0, 1, 3});
        if (c.volume) Volume({0, 1, 3});
        const int before = game->Mind();
        Testing::BusRecorder bus(EventEmitter::OnPickup);
        EventEmitter::EmitSpecial();
        ToTheClick();
        // Covers the whole freeze, after which the reward has been paid.
        FrozenFrames(30);
        const int reward = game->Mind() - before;
        EXPECT_GE(reward, c.least) << c.what;
        EXPECT_LE(reward, c.most) << c.what;
        // The pay is summed into a single pickup, so two characters still give one event, and a
        // picture worth nothing gives none.
        EXPECT_EQ(bus.Entries().size(), reward > 0 ? 1u : 0u) << c.what;
        EXPECT_FALSE(game->IsSnapAvailable) << c.what << ": the recharge runs whatever the picture";
    }
}

TEST_F(SnappyTest, SwitchedOffMidSnapshotItPutsTheGameBackAsItFoundIt) {
    struct Case {
        const char* what;
        float showFor;  // seconds before the freeze
        int frozenFrames;
        bool dialogOver;  // another screen was pushed over the viewfinder meanwhile
    };
    // The cases stop the snapshot before the click, after ten frozen frames, and after ten frozen
    // frames with another screen on top.
    const std::vector<Case> cases = {
        {"while the viewfinder shows", 0.2f, 0, false},
        {"while time stands still", 0.52f, 10, false},
        {"with a dialog over the viewfinder", 0.52f, 10, true},
    };
    for (const Case& c : cases) {
        ResetEngine();
        Build();
        EventEmitter::EmitSpecial();
        Seconds(c.showFor);
        FrozenFrames(c.frozenFrames);
        if (c.dialogOver) ui->Push(Types::UIName::Dialog);
        snappy->SetEnabled(false);
        EXPECT_EQ(Engine::Time::timeScale(), 1) << c.what;
        EXPECT_TRUE(mainCamera->activeSelf()) << c.what;
        EXPECT_FALSE(viewfinder->activeSelf()) << c.what;
        EXPECT_EQ(ShownScreen(), c.dialogOver ? Types::UIName::Dialog : Types::UIName::Play) << c.what;
        // Without the dialog the viewfinder is taken off and Play alone remains. With it, Play,
        // the viewfinder and the dialog make 3, and the dialog must stay on top.
        EXPECT_EQ(ui->StackSize(), c.dialogOver ? 3u : 1u) << c.what << ": only the viewfinder comes off";
        // Its recharge died with it: the next floor makes it ready.
        Seconds(31);
        EXPECT_FALSE(game->IsSnapAvailable) << c.what;
        game->ResetPartial();
        EXPECT_TRUE(game->IsSnapAvailable) << c.what;
    }
}

TEST_F(SnappyTest, WithNoCameraRegisteredTheButtonDoesNothing) {
    // The camera object itself stays active; only its registration is gone, so the trait finds no
    // view to switch from.
    Registries::CameraRegistry::RemoveDirect(mainCamera);
    EventEmitter::EmitSpecial();
    // Goes past the moment of the click at about half a second, so a snapshot that had started
    // anyway would show as stopped time. The press must not use up the snapshot either.
    Seconds(0.6f);
    EXPECT_TRUE(game->IsSnapAvailable);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(ShownScreen(), Types::UIName::Play);
    EXPECT_FALSE(viewfinder->activeSelf());
}

}  // namespace
