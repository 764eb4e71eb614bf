// A walking player character on a floor, built as the templates build one: a capsule with the
// common traits, the camera rig and the walking traits, in a game that is playing.
#pragma once

#include <functional>
#include <string>

#include "content/templates/characters/CharacterTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Testing {

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class CharacterFixture : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        game = Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
        game->state = Types::State::Play;
        Engine::GameObject::Create("Registries")->AddComponent<Registries::ControlledCharacterRegistry>();
        Floor();
    }

    // A character whose capsule stands on the floor at `feet`, settled by a few fixed steps. Built
    // dormant and woken whole, as a template is, so that its parts find each other when they wake.
    // `model` adds the character's meshes before the traits.
    Content::CharacterTraits Spawn(Types::CharacterName name = Types::CharacterName::Rollie,
                                   Engine::Vector3 feet = Engine::Vector3::Zero(),
                                   const std::function<void(Engine::GameObject&)>& model = nullptr) {
        character = Engine::GameObject::Create(std::string(Engine::ToString(name)), nullptr, false);
        character->transform().SetPosition(feet + Engine::Vector3{0, 1.1f, 0});
        if (model) model(*character);
        Content::CharacterTraits traits = Content::AddCharacterTraits(*character, name);
        character->SetActive(true);
        FixedSteps(5);
        return traits;
    }

    Engine::Vector3 Position() const { return character->transform().position(); }

    Core::GameState* game = nullptr;
    Engine::GameObject* character = nullptr;
};

}  // namespace Testing
