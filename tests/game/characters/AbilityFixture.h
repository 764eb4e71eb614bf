// A character object with the single-player state access, in a game that is playing on a saved
// profile: what the tests of the characters' abilities and rules build their traits on.
#pragma once

#include "engine/core/GameObject.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Core/GameState.h"
#include "tests/game/core/ProfileTestSupport.h"

namespace Testing {

// A state access of a peer that only watches the character.
class WatchingState : public Traits::SpStateBehavior {
public:
    bool HasAccess() const override { return false; }
};

class AbilityFixture : public ProfileFixture {
public:
    static constexpr float STEP = 0.02f;

protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        BuildCharacter();
    }
    // Also after ResetEngine, between the cases of a table.
    void BuildCharacter() {
        game = MakeGameState();
        game->state = Types::State::Play;
        character = Engine::GameObject::Create("Character");
        state = character->AddComponent<Traits::SpStateBehavior>();
    }
    // Whole fixed steps of the default length, one per frame.
    static void Seconds(float seconds) { Step(static_cast<int>(seconds / STEP + 0.5f), STEP); }
    int Id() const { return character->GetInstanceID(); }

    Core::GameState* game = nullptr;
    Engine::GameObject* character = nullptr;
    Traits::SpStateBehavior* state = nullptr;
};

}  // namespace Testing
