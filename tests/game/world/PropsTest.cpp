// The floor's small props that follow the bus, the camera, the graphics setting or the saved run
// count: lamps, the star burst, the blizzard flag, facing the camera, a fixed rotation, a
// carousel, and the props that remove themselves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/world/Props/Blizzard.h"
#include "game/world/Props/BulbLamp.h"
#include "game/world/Props/CameraLook.h"
#include "game/world/Props/Carousel.h"
#include "game/world/Props/FixedRotate.h"
#include "game/world/Props/HoldBeforeCamera.h"
#include "game/world/Props/OutlineToggle.h"
#include "game/world/Props/ProjectorBehavior.h"
#include "game/world/Props/ProjectorShadowSwitcher.h"
#include "game/world/Props/ShadowToggler.h"
#include "game/world/Props/SpSessionToggle.h"
#include "game/world/Props/StarEffect.h"
#include "tests/game/world/PropsTestSupport.h"

using Engine::GameObject;
using Engine::Material;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Each test puts props on game objects, drives them through a bus event, a stepped frame or a
// changed game state, and reads the result back from the component, transform or saved flag. Props
// whose settings must be in place when they wake are built with Inactive, given their fields and
// then activated. The bus calls used here carry little or no data, so gameState has to be written
// before the event goes out.
class PropsTest : public Testing::PropsFixture {};

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    // Measures the straight-line distance between the points, so the tolerance bounds the whole
    // error and not each axis; a distance equal to it passes.
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST_F(PropsTest, ALampsBulbFollowsTheLightsWhileItIsEnabled) {
    // The glass sits in the second slot to show that the lamp swaps the first slot and leaves the
    // others as they were.
    auto on = Material::Create("Unlit"), off = Material::Create("Unlit"), glass = Material::Create("Unlit");
    GameObject* go = Inactive("Lamp");
    auto* renderer = go->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterials({on, glass});
    auto* lamp = go->AddComponent<Props::BulbLamp>();
    lamp->Renderer = renderer;
    lamp->LightOnMaterial = on;
    lamp->LightOffMaterial = off;
    go->SetActive(true);

    // The toggle event has no argument, so the lamp reads IsLightOn while handling it; the flag
    // must change first.
    gameState->IsLightOn = false;
    Core::EventEmitter::EmitLightToggle();
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{off, glass}));
    gameState->IsLightOn = true;
    Core::EventEmitter::EmitLightToggle();
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{on, glass}));

    // Disabled, the lamp must ignore the toggle: the light goes off, yet slot 0 keeps the lit
    // material from the step before.
    lamp->SetEnabled(false);
    gameState->IsLightOn = false;
    Core::EventEmitter::EmitLightToggle();
    EXPECT_EQ(renderer->sharedMaterialAt(0), on);
}

TEST_F(PropsTest, AStarBurstGoesWhereTheStarWasClaimed) {
    GameObject* go = Inactive("Stars");
    auto* particles = go->AddComponent<Engine::ParticleSystem>();
    // With no play on waking, the particles counted below can come from the burst alone.
    particles->playOnAwake = false;
    go->AddComponent<Props::StarEffect>()->ParticleSystem = particles;
    go->SetActive(true);

    Core::EventEmitter::EmitStarEffect({1, 2, 3});
    EXPECT_TRUE(Near(go->transform().position(), {1, 2, 3}));
    EXPECT_EQ(particles->particleCount(), Props::StarEffect::BURST);
    // No frame runs between the event and this check, so the particles are still at their starting
    // places, given in world space.
    for (const auto& p : particles->particles()) EXPECT_TRUE(Near(p.position, {1, 2, 3}));
}

TEST_F(PropsTest, TheBlizzardFlagIsSetFromTheCardStackWhenPlayBegins) {
    using Types::Cards;
    using Types::State;
    GameObject::Create("Weather")->AddComponent<Props::Blizzard>();
    struct Case {
        std::vector<Cards> stack;
        State state;
        // In the Play rows "before" is the opposite of "after", so a handler that did nothing
        // would fail. The last two rows keep a value that disagrees with the stack, which shows
        // that other states neither set nor clear the flag.
        bool before, after;
    };
    const Case cases[] = {
        {{Cards::TV, Cards::Blizzard}, State::Play, false, true},
        {{Cards::TV}, State::Play, true, false},
        {{}, State::Play, true, false},
        {{Cards::Blizzard}, State::NextRoom, false, false},  // only on entering Play
        {{}, State::Machine, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.state)));
        // One Blizzard serves all the cases, so each case writes both the stack and the flag
        // afresh before the event is sent.
        gameState->StackCards = c.stack;
        gameState->BlizzardActive = c.before;
        Core::EventEmitter::EmitStateChange(c.state);
        EXPECT_EQ(gameState->BlizzardActive, c.after);
    }
}

TEST_F(PropsTest, APropFacesTheFirstRegisteredCameraOnEachFixedStep) {
    GameObject* sign = GameObject::Create("Sign");
    sign->AddComponent<Props::CameraLook>();
    FixedSteps(1);
    EXPECT_TRUE(Near(sign->transform().forward(), Vector3::Forward())) << "no registry: it stays as it is";

    GameObject::Create("Cameras")->AddComponent<Registries::CameraRegistry>();
    FixedSteps(1);
    EXPECT_TRUE(Near(sign->transform().forward(), Vector3::Forward())) << "no camera yet";

    // The two cameras lie in different directions from the sign at the origin, so its forward
    // vector tells which one it chose.
    GameObject* right = GameObject::Create("Right Camera");
    right->transform().SetPosition({5, 0, 0});
    GameObject* behind = GameObject::Create("Camera Behind");
    behind->transform().SetPosition({0, 0, -5});
    // The order of these calls matters: the camera added first is the one to be faced while it
    // lives.
    Registries::CameraRegistry::Add(right);
    Registries::CameraRegistry::Add(behind);
    FixedSteps(1);
    EXPECT_TRUE(Near(sign->transform().forward(), Vector3::Right()));

    right->transform().SetPosition({0, 5, 0});  // followed as it moves
    FixedSteps(1);
    EXPECT_TRUE(Near(sign->transform().forward(), Vector3::Up()));

    // The entry stays in the registry but its object is dead, so the sign must pass over it and
    // turn to the second camera at (0, 0, -5).
    Engine::Destroy(right);  // gone without leaving the list
    FixedSteps(1);
    EXPECT_TRUE(Near(sign->transform().forward(), Vector3::Back()));
}

TEST_F(PropsTest, ADialHeldBeforeTheCameraFollowsItAndFacesIt) {
    GameObject::Create("Cameras")->AddComponent<Registries::CameraRegistry>();
    GameObject* camera = GameObject::Create("Camera");
    camera->transform().SetPosition({2, 1.5f, -3});
    camera->transform().SetRotation(Engine::Quaternion::Euler({0, 90, 0}));  // looking along +x
    Registries::CameraRegistry::Add(camera);
    GameObject* dial = GameObject::Create("Dial");
    auto* hold = dial->AddComponent<Props::HoldBeforeCamera>();
    hold->Distance = 1.5f;
    hold->Rise = 0.25f;
    Step();
    // Looking along +x from (2, 1.5, -3), the camera puts the dial 1.5 ahead at x 3.5 and 0.25
    // higher at y 1.75.
    EXPECT_TRUE(Near(dial->transform().position(), Vector3{3.5f, 1.75f, -3}));
    // Forward points from the dial back to the camera itself, so the raised dial also tilts down a
    // little.
    EXPECT_TRUE(Near((camera->transform().position() - dial->transform().position()).Normalized(),
                     dial->transform().forward()));
    // The camera's rotation is unchanged, so the dial is again ahead along +x: 0 + 1.5.
    camera->transform().SetPosition({0, 1.5f, 0});
    Step();
    EXPECT_TRUE(Near(dial->transform().position(), Vector3{1.5f, 1.75f, 0})) << "it keeps to the camera";
}

// Turns its object about y in Update, as a parent prop might.
class Spin : public Engine::Component {
protected:
    void Update() override { transform().Rotate({0, 10, 0}); }
};

TEST_F(PropsTest, AFixedRotationHoldsAgainstAParentThatTurns) {
    GameObject* parent = GameObject::Create("Carousel");
    parent->AddComponent<Spin>();
    GameObject* label = GameObject::Create("Label", &parent->transform());
    const Quaternion upright = Quaternion::Euler(0, 45, 0);
    // The label is a child and would inherit the parent's turn; Rotation is therefore a world
    // rotation, and it is checked after each whole frame.
    label->AddComponent<Props::FixedRotate>()->Rotation = upright;
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_NEAR(Quaternion::Angle(label->transform().rotation(), upright), 0.0f, 0.01f);
    }
    // Five frames of 10 degrees make 50. This proves that the parent did turn, without which the
    // label's check would show nothing.
    EXPECT_NEAR(Quaternion::Angle(parent->transform().rotation(), Quaternion::Euler(0, 50, 0)), 0.0f, 0.01f);
}

TEST_F(PropsTest, ACarouselTurnsByItsAnglePerTickWhateverTheTicksLength) {
    GameObject* go = GameObject::Create("Carousel");
    // A start other than zero shows that the turn is added to the rotation already there.
    go->transform().SetLocalRotation(Quaternion::Euler(0, 10, 0));
    auto* carousel = go->AddComponent<Props::Carousel>();
    carousel->D = 30;
    // Ticks are called directly with uneven lengths. Three turns of 30 on top of 10 give 100
    // degrees; scaled by the 0.521 seconds in total they would add under 16.
    for (float dt : {0.02f, 0.5f, 0.001f}) carousel->RunnerUpdate(dt);
    EXPECT_NEAR(Quaternion::Angle(go->transform().localRotation(), Quaternion::Euler(0, 100, 0)), 0.0f, 0.01f);
}

TEST_F(PropsTest, PrettyGraphicsPropsGoAtTheLowSettingAndTheProjectorFollowsIt) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> add;
    };
    const Case cases[] = {
        {"outline", [](GameObject* go) { go->AddComponent<Props::OutlineToggle>(); }},
        {"projector shadow", [](GameObject* go) { go->AddComponent<Props::ProjectorShadowSwitcher>(); }},
        {"shadow", [](GameObject* go) { go->AddComponent<Props::ShadowToggler>(); }},
    };
    for (bool pretty : {true, false}) {
        // The setting comes first because the objects below are created active and the props read
        // it as they are added.
        gameState->SetIsPrettyGraphics(pretty);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (pretty ? " at the pretty setting" : " at the low setting"));
            GameObject* go = GameObject::Create(c.what);
            c.add(go);
            // A Ref can be asked about an object that is already destroyed, where the raw pointer
            // could not be used.
            EXPECT_EQ(Engine::Ref<GameObject>(go).IsAlive(), pretty);
        }
    }

    GameObject* go = Inactive("Blob");
    auto* projector = go->AddComponent<Engine::Projector>(Material::Create("Projector"));
    auto* behaviour = go->AddComponent<Props::ProjectorBehavior>();
    behaviour->Projector = projector;
    // The loop above ended on the low setting, so the projector starts switched off.
    go->SetActive(true);
    EXPECT_FALSE(projector->isActiveAndEnabled());
    gameState->SetIsPrettyGraphics(true);
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);  // the setting is read again on each enable
    EXPECT_TRUE(projector->isActiveAndEnabled());
    // Unlike the three props above, this one switches its projector and keeps its object.
    EXPECT_TRUE(Engine::Ref<GameObject>(go).IsAlive());
}

TEST_F(PropsTest, APropLeavesOnlyTheRunCountItIsSetFor) {
    // Counts on both sides of 1 show that the prop tests for equality and not for a threshold.
    for (int runs : {0, 1, 2, 5}) {
        SCOPED_TRACE("single-player runs: " + std::to_string(runs));
        gameState->SetSpSessionsCount(runs);
        GameObject* go = Inactive("Hint");
        // Set while the object is inactive, since the count is compared when the object is
        // activated.
        go->AddComponent<Props::SpSessionToggle>()->DisableOnSpSessionCount = 1;
        go->SetActive(true);
        EXPECT_EQ(Engine::Ref<GameObject>(go).IsAlive(), runs != 1);
    }
}

}  // namespace
