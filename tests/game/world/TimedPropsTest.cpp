// The props that move on their named timers, stepped one fixed step (0.02 s) a frame: a bobbing
// carousel horse, the elevator door, the camera shake, the hand's eye and the prop TV.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/world/Props/CameraShake.h"
#include "game/world/Props/CarouselHorse.h"
#include "game/world/Props/ElevatorDoor.h"
#include "game/world/Props/HandEye.h"
#include "game/world/Props/TV.h"
#include "tests/game/world/PropsTestSupport.h"

using Engine::GameObject;
using Engine::Vector3;

namespace {

// Each test builds its object inactive, sets the component's fields, activates it and only then
// steps time, so the component wakes with its settings made. The door and the camera also wait for
// an event from Core::EventEmitter before they move. After a count of steps the test reads back
// the local position, the animator state or the renderer's materials. Values in mid-movement get a
// tolerance, while the resting places of door, camera and horse must match exactly.
class TimedPropsTest : public Testing::PropsFixture {};

Vector3 LocalPosition(const GameObject* go) { return go->transform().localPosition(); }

TEST_F(TimedPropsTest, AHorseBobsOneWaveAPeriodAboutWhereItWasMade) {
    // Both signs run the same wave mirrored: with D_Y 0.5 about y = 1, the first peak is 1.5 for
    // sign 1 and 0.5 for sign -1.
    for (int sign : {1, -1}) {
        SCOPED_TRACE("sign " + std::to_string(sign));
        GameObject* go = Inactive("Horse");
        go->transform().SetLocalPosition({2, 1, 0});
        auto* horse = go->AddComponent<Props::CarouselHorse>();
        horse->D_Y = 0.5f;
        horse->TIME = 0.8f;  // 40 steps
        horse->Sign = sign;
        go->SetActive(true);

        FixedSteps(1);  // a looping timer starts on the first step, without counting down
        EXPECT_EQ(LocalPosition(go), Vector3(2, 1, 0));
        FixedSteps(10);  // a quarter wave: the top (or the bottom)
        EXPECT_NEAR(LocalPosition(go).y, 1 + 0.5f * static_cast<float>(sign), 1e-3f);
        EXPECT_EQ(LocalPosition(go).x, 2);
        FixedSteps(20);  // three quarters
        EXPECT_NEAR(LocalPosition(go).y, 1 - 0.5f * static_cast<float>(sign), 1e-3f);
        // The exact match matters here: a sine taken at the full turn would leave a small rounding
        // residue, and over many waves such residues could drift the horse off its place.
        FixedSteps(10);  // the end of the wave puts it back
        EXPECT_EQ(LocalPosition(go), Vector3(2, 1, 0));
        // One step restarts the timer and ten make the quarter wave. Being a step off turns the
        // wave by 9 degrees, which lowers the peak by about 0.006, hence the wider tolerance of
        // 0.01.
        FixedSteps(11);  // and the next wave follows (a step either way, as the countdown rounds)
        EXPECT_NEAR(LocalPosition(go).y, 1 + 0.5f * static_cast<float>(sign), 0.01f);
        Engine::Destroy(go);
        Step(1, 0);
    }
}

TEST_F(TimedPropsTest, TheElevatorDoorSlidesOpenAndShutInASecond) {
    GameObject* go = Inactive("Door");
    auto* door = go->AddComponent<Props::ElevatorDoor>();
    door->OpenPos = {2, 0, 0};
    door->ClosePos = {0, 0, 0};
    go->SetActive(true);
    // A place that is neither open nor shut, so that both staying still and the jump to ClosePos
    // can be seen.
    go->transform().SetLocalPosition({5, 5, 5});
    FixedSteps(10);
    EXPECT_EQ(LocalPosition(go), Vector3(5, 5, 5)) << "still until told";

    Core::EventEmitter::EmitDoorOpen();
    // Read before any step: the jump to ClosePos happens inside the emit itself.
    EXPECT_EQ(LocalPosition(go), Vector3(0, 0, 0)) << "opening starts from shut";
    // 25 steps are 0.5 s, half of the one-second slide from 0 to 2. Unlike the horse's timer, this
    // one loses no step at its start: a lost step would put x at 0.96.
    FixedSteps(25);
    EXPECT_NEAR(LocalPosition(go).x, 1.0f, 1e-3f);
    // 51 steps in all, one more than the second needs, so that rounding in the countdown cannot
    // leave the door just short of OpenPos.
    FixedSteps(26);
    EXPECT_EQ(LocalPosition(go), Vector3(2, 0, 0));

    Core::EventEmitter::EmitDoorClose();
    // 0.2 s of closing takes a fifth off the way: 2 x 0.8 = 1.6.
    FixedSteps(10);
    EXPECT_NEAR(LocalPosition(go).x, 1.6f, 1e-3f);
    FixedSteps(41);
    EXPECT_EQ(LocalPosition(go), Vector3(0, 0, 0));

    door->SetEnabled(false);
    Core::EventEmitter::EmitDoorOpen();
    EXPECT_EQ(LocalPosition(go), Vector3(0, 0, 0)) << "a disabled door does not listen";
}

TEST_F(TimedPropsTest, AnEarthquakeSwingsTheCameraSidewaysAndPutsItBack) {
    GameObject* go = Inactive("Camera");
    go->transform().SetLocalPosition({1, 2, 3});
    auto* shake = go->AddComponent<Props::CameraShake>();
    // Amplitude and angular speed both ramp over Time, 0.2 to 0.6 and 10 to 30, so the two ends
    // must differ for the halfway check to tell a ramp from a constant.
    shake->Time = 1;
    shake->DxFrom = 0.2f;
    shake->DxTo = 0.6f;
    shake->DtFrom = 10;
    shake->DtTo = 30;
    go->SetActive(true);
    FixedSteps(5);
    EXPECT_EQ(LocalPosition(go), Vector3(1, 2, 3));

    Core::EventEmitter::EmitEarthquake();
    FixedSteps(25);  // halfway: amplitude 0.4, angle 20 x 0.5
    // sin(10) is about -0.544, so x is near 0.782: the swing goes to either side of the starting
    // x.
    EXPECT_NEAR(LocalPosition(go).x, 1 + 0.4f * std::sin(10.0f), 2e-3f);
    EXPECT_EQ(LocalPosition(go).y, 2);
    EXPECT_EQ(LocalPosition(go).z, 3);
    // Step 51 is past the one-second shake, and the position must be the starting one exactly, or
    // repeated earthquakes would move the camera away.
    FixedSteps(26);
    EXPECT_EQ(LocalPosition(go), Vector3(1, 2, 3));
    FixedSteps(50);
    EXPECT_EQ(LocalPosition(go), Vector3(1, 2, 3)) << "one shake per earthquake";
}

TEST_F(TimedPropsTest, TheHandsEyeLooksOutFromTheStartEveryTenSeconds) {
    GameObject* go = Inactive("Hand");
    auto* animator = go->AddComponent<Engine::Animator>();
    animator->AddState("Idle", 1, true);
    // The state does not loop and lasts 2 s, far less than the ten seconds between plays, so a
    // replay can be told from a clip still running.
    animator->AddState(Props::HandEye::STATE, 2, false);
    go->AddComponent<Props::HandEye>()->Animator = animator;
    go->SetActive(true);

    FixedSteps(495);  // 9.9 s
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    // Now at 10.1 s. The state has run for 0.1 s at most, or 0.05 of its length, which is under
    // the limit of 0.1.
    FixedSteps(10);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, Props::HandEye::STATE);
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f);

    // About 8 s more of a 2 s clip brings the normalized time near 4: it keeps counting past 1
    // although the state does not loop.
    FixedSteps(400);  // long over, held at its end
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 3.0f);
    // 1015 steps are 20.3 s. Asking for a state that is already current must rewind it; without
    // the rewind the normalized time would be about 5.
    FixedSteps(110);  // past 20 s: played again from its start
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f);
}

TEST_F(TimedPropsTest, APropTVShowsItsPicturesInTurnStartingWithTheSecond) {
    std::vector<std::shared_ptr<Engine::Material>> pictures;
    for (int i = 0; i < 3; ++i) pictures.push_back(Engine::Material::Create("Unlit"));
    auto body = Engine::Material::Create("Lit");
    GameObject* go = Inactive("TV");
    auto* renderer = go->AddComponent<Engine::MeshRenderer>(body);
    auto* tv = go->AddComponent<Props::TV>();
    tv->Renderer = renderer;
    tv->MaterialList = pictures;
    go->SetActive(true);

    std::vector<int> shown;
    std::vector<int> changedAt;  // fixed steps
    for (int step = 1; step <= 200; ++step) {
        FixedSteps(1);
        // Slot 0 is the body and slot 1 the screen. Until the first change the screen matches none
        // of the pictures, so nothing is recorded.
        auto screen = renderer->sharedMaterialAt(1);
        for (int i = 0; i < 3; ++i) {
            // Only a change is recorded, not each step a picture stays up.
            if (screen == pictures[static_cast<size_t>(i)] && (shown.empty() || shown.back() != i)) {
                shown.push_back(i);
                changedAt.push_back(step);
            }
        }
        ASSERT_EQ(renderer->sharedMaterialAt(0), body) << "the body keeps its material";
    }
    // The first picture comes after a full wait, not at once: seven changes at about 26 steps each
    // end near step 182, and an eighth would fall near 208, past the 200 steps run.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    // A picture about every half second (25 steps, and the step on which the loop restarts).
    for (size_t i = 1; i < changedAt.size(); ++i) EXPECT_NEAR(changedAt[i] - changedAt[i - 1], 26, 1);
}

TEST_F(TimedPropsTest, APropTVWithoutPicturesShowsNothing) {
    GameObject* go = Inactive("Dark TV");
    auto* renderer = go->AddComponent<Engine::MeshRenderer>(Engine::Material::Create("Lit"));
    go->AddComponent<Props::TV>()->Renderer = renderer;
    go->SetActive(true);
    // 1.2 s is long enough for two picture changes, so an empty list must leave the renderer
    // without a screen slot, not merely delay it.
    FixedSteps(60);
    EXPECT_EQ(renderer->sharedMaterials().size(), 1u);
}

}  // namespace
