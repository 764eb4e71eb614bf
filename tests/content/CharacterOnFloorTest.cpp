// A walking character spawned by a real floor of a ride, played from the keyboard: it stands on the
// floor, walks where the camera looks, and its camera is the scene's player camera.
#include <gtest/gtest.h>

#include <cmath>

#include "content/templates/characters/CharacterTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/characters/Traits/CameraTargetBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/world/Level/CharacterSpawner.h"
#include "game/world/Level/LevelController.h"
#include "tests/support/GameHarness.h"

using Engine::Vector3;
using Types::State;

namespace {

class CharacterOnFloorTest : public Testing::GameHarness {
protected:
    // The run's character standing in the elevator of a started floor.
    Engine::GameObject* StartFloor() {
        Boot("Floor");
        EXPECT_TRUE(FramesUntil([] {
            Level::LevelController* level = Level::LevelController::Current();
            return State() == State::Play && level && level->IsInit();
        }));
        Frames(30);
        return Registries::ControlledCharacterRegistry::First();
    }
};

TEST_F(CharacterOnFloorTest, TheFloorsCharacterStandsWalksAwayFromTheCameraAndOwnsTheView) {
    Boot("Floor");
    ASSERT_TRUE(FramesUntil([] {
        Level::LevelController* level = Level::LevelController::Current();
        return State() == State::Play && level && level->IsInit();
    }));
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

}  // namespace
