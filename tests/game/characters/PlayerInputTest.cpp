// A person at the desktop playing a character: the W key walks it away from the camera, a drag on
// the right half of the screen turns the camera and with it where W leads, the run toggle runs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "game/core/Core/InputController.h"
#include "tests/game/characters/CharacterFixture.h"

using Engine::Input;
using Engine::KeyCode;
using Engine::Vector3;

namespace {

class PlayerInputTest : public Testing::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        Input::Install();
        Input::SetScreenSize(1080, 1920);
        Input::SetDeviceType(Engine::DeviceType::Desktop);
        Engine::GameObject::Create("Input")->AddComponent<Core::InputController>();
    }
    // Holds W for `seconds` and gives back how far the character went.
    Vector3 HoldW(float seconds) {
        const Vector3 start = Position();
        Input::QueueKey(KeyCode::W, true);
        FixedSteps(static_cast<int>(std::lround(seconds / Engine::Time::fixedDeltaTime())));
        Input::QueueKey(KeyCode::W, false);
        FixedSteps(1);
        return Position() - start;
    }
};

TEST_F(PlayerInputTest, WalksRunsAndTurnsTheCameraWithTheKeysAndTheMouse) {
    Content::CharacterTraits traits = Spawn();
    const Vector3 away = traits.Camera->GetForward();
    Vector3 walked = HoldW(1);
    EXPECT_NEAR(Vector3::Dot(walked, away), 1.3f, 0.05f);

    // A quarter of the screen's width to the right turns the view 80 degrees.
    Input::QueueTouch(0, {700, 900}, Engine::TouchPhase::Down);
    FixedSteps(1);
    Input::QueueTouch(0, {970, 900}, Engine::TouchPhase::Move);
    FixedSteps(1);
    Input::QueueTouch(0, {970, 900}, Engine::TouchPhase::Up);
    FixedSteps(1);
    const Vector3 turned = traits.Camera->GetForward();
    EXPECT_NEAR(Vector3::Angle(away, turned), 80.0f, 1.0f);

    game->IsRunning = true;  // as the in-run screen's run button toggles it
    walked = HoldW(1);
    EXPECT_GT(Vector3::Dot(walked.Normalized(), turned), 0.97f);
    // Twice the walking speed, and the dash at the start: up to 8 times that speed, fading within
    // 0.1 s, about 0.7 m more.
    EXPECT_NEAR(walked.Magnitude(), 2.6f + 0.73f, 0.05f);
    EXPECT_LT(game->Stamina, 100.0f);
}

}  // namespace
