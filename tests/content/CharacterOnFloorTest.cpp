// A walking character spawned by a real floor of a ride, played from the keyboard: it stands on the
// floor, walks where the camera looks, and its camera is the scene's player camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/templates/characters/CharacterTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/characters/Traits/CameraTargetBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/world/Level/CharacterSpawner.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Level/NextLevelTrigger.h"
#include "tests/support/GameHarness.h"

using Engine::Vector3;
using Types::State;

namespace {

class CharacterOnFloorTest : public Testing::GameHarness {
protected:
    // The run's character standing in the elevator of a started floor.
    Engine::GameObject* StartFloor() {
        Boot("Floor");
        EXPECT_TRUE(FramesUntil([] { return State() == State::Play && FloorStands(); }));
        Frames(30);
        return Registries::ControlledCharacterRegistry::First();
    }
};

TEST_F(CharacterOnFloorTest, TheFloorsCharacterStandsWalksAwayFromTheCameraAndOwnsTheView) {
    Boot("Floor");
    ASSERT_TRUE(FramesUntil([] { return State() == State::Play && FloorStands(); }));
    // The floor puts the run's character at its spawn point.
    Frames(30);

    Engine::GameObject* character = Registries::ControlledCharacterRegistry::First();
    ASSERT_NE(character, nullptr);
    auto* rig = Registries::CameraRegistry::First();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->transform().parent()->parent(), character->transform().parent());
    const auto* move = character->GetComponent<Traits::MoveBehavior>();
    ASSERT_TRUE(move->IsGrounded());

    const Vector3 start = character->transform().position();
    const Vector3 away = move->CameraBehavior->GetForward();
    Engine::Input::QueueKey(Engine::KeyCode::W, true);
    Frames(30);
    Engine::Input::QueueKey(Engine::KeyCode::W, false);
    Frames(2);
    const Vector3 walked = character->transform().position() - start;
    EXPECT_GT(Vector3::Dot(walked, away), 0.6f) << "half a second at 1.3 m/s";
    EXPECT_GT(Vector3::Dot(walked.Normalized(), away), 0.99f);
    // On the ground all along, up the elevator's sill at most.
    EXPECT_LT(std::fabs(walked.y), 0.1f);
    EXPECT_TRUE(move->IsGrounded());
}

TEST_F(CharacterOnFloorTest, TurnedTowardTheElevatorsWallThePlayersCameraComesInBeforeIt) {
    Engine::GameObject* character = StartFloor();
    ASSERT_NE(character, nullptr);
    const auto* rig = character->GetComponent<Traits::MoveBehavior>()->CameraBehavior.Get();
    const auto* occlusion = rig->GetComponent<Traits::CameraTargetBehavior>();
    const Engine::Transform& camera = rig->Camera->transform();

    // A full drag sideways swings the camera round toward the car's side wall, well within its reach.
    Core::EventEmitter::EmitRotationStart();
    Core::EventEmitter::EmitRotation({0, 1, 0});
    Frames(3);
    EXPECT_GT(camera.localPosition().z, occlusion->DefaultZ + 0.5f) << "pulled in before the wall";
    Engine::RaycastHit hit;
    const Vector3 pivot = rig->transform().position();
    EXPECT_FALSE(Engine::Physics::Raycast(pivot, (camera.position() - pivot).Normalized(),
                                          (camera.position() - pivot).Magnitude() - 0.01f, Engine::Physics::ALL_LAYERS,
                                          hit))
        << "the camera looks through " << hit.gameObject().name();
}

// From the middle of the car, turned to its back wall as a player turns to choose a way out, the view
// shows each exit's pad and its screen: neither the character's own body nor the car stands between.
TEST_F(CharacterOnFloorTest, TurnedToTheCarsBackTheExitsPadsAndScreensAreInView) {
    Engine::GameObject* character = StartFloor();
    ASSERT_NE(character, nullptr);
    auto* go = Engine::World::Current().FindObjectOfType<Level::NextLevelTrigger>();
    ASSERT_NE(go, nullptr);
    Engine::Transform* car = go->transform().parent();
    const auto* rig = character->GetComponent<Traits::MoveBehavior>()->CameraBehavior.Get();
    const Engine::Camera& camera = *rig->Camera;
    for (float drag : {1.0f, 1.0f, 0.25f}) {
        Core::EventEmitter::EmitRotationStart();
        Core::EventEmitter::EmitRotation({0, drag, 0});
    }
    // The spots to see: each pad's middle and its corners, each screen's middle.
    struct Target {
        std::string what;
        std::vector<Vector3> spots;
        float x;      // across the car
        bool behind;  // low enough for the character to stand in front of it
    };
    std::vector<Target> targets;
    for (const char* exit : {"ReturnTrigger", "NextLevelTrigger", "DoubleReturnTrigger"}) {
        Engine::Transform* at = car->Find(exit);
        ASSERT_NE(at, nullptr) << exit;
        const Vector3 pad = at->Find("Pad")->position() + Vector3{0, 0.05f, 0};
        const float x = car->InverseTransformPoint(pad).x;
        targets.push_back({std::string(exit) + "'s pad",
                           {pad, pad + Vector3{-0.35f, 0, -0.35f}, pad + Vector3{0.35f, 0, -0.35f},
                            pad + Vector3{-0.35f, 0, 0.35f}, pad + Vector3{0.35f, 0, 0.35f}},
                           x,
                           true});
        targets.push_back(
            {std::string(exit) + "'s screen", {at->Find("Screen")->position() - Vector3{0, 0, 0.05f}}, x, false});
    }
    auto seen = [&](Vector3 spot) {
        const Vector3 eye = camera.transform().position();
        const Vector3 view = camera.WorldToViewportPoint(spot);
        if (view.z <= camera.nearClipPlane || view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1) {
            return false;
        }
        const Vector3 to = spot - eye;
        // The character's own capsule is not drawn: its meshes are looked at below.
        for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAll(eye, to.Normalized(), to.Magnitude())) {
            if (&hit.gameObject() != character) {
                return false;
            }
        }
        // The character's meshes have no colliders: along the line, none of the drawn ones may stand.
        for (Engine::Renderer* part : character->GetComponentsInChildren<Engine::Renderer>()) {
            if (!part->enabled() || !part->gameObject().activeInHierarchy()) continue;
            const Engine::Bounds box = part->bounds();
            for (int i = 0; i <= 40; ++i) {
                if (box.Contains(eye + to * (static_cast<float>(i) / 40))) {
                    return false;
                }
            }
        }
        return true;
    };
    // From where the floor starts the character to the doorway. A pad straight behind the character is
    // hidden by it, as anything is in a view over its shoulder.
    for (float z : {-0.7f, -1.2f}) {
        character->transform().SetPosition(car->TransformPoint({0, 0, z}) +
                                           Vector3{0, character->transform().position().y - car->position().y, 0});
        Engine::Physics::SyncTransforms();
        Frames(3);
        for (const Target& target : targets) {
            if (target.behind && std::fabs(target.x) < 0.5f) continue;
            EXPECT_TRUE(std::any_of(target.spots.begin(), target.spots.end(), seen))
                << target.what << " is out of sight from " << z << " m into the car";
        }
    }
}

}  // namespace
