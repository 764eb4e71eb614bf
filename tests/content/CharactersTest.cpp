// The twelve player characters' templates: each is a character with its traits, its body's driver
// ticked by its runner, every skin slot of the design tables as a child with the custom ones drawn in
// their shared material, and a body its driver visibly poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Skins/SkinToggler.h"
#include "game/characters/Traits/AnimateBallBehavior.h"
#include "game/characters/Traits/AnimateBirdBehavior.h"
#include "game/characters/Traits/AnimateHumanoidBehavior.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/characters/Traits/MoveBehavior.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "tests/support/EngineFixture.h"

using Attributes::CharactersAttributes;
using Engine::GameObject;
using Engine::Quaternion;
using Types::CharacterName;

namespace {

// Gives each test the surroundings a character is made in: the templates registered, a game state
// in Play and the three character registries. Tests choose the character and skin through `game`,
// then instantiate a template.
class CharactersTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Content::RegisterCharacterTemplates();
        game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
        game->state = Types::State::Play;
        GameObject* registries = GameObject::Create("Registries");
        registries->AddComponent<Registries::CharactersRegistry>();
        registries->AddComponent<Registries::LiveCharactersRegistry>();
        registries->AddComponent<Registries::ControlledCharacterRegistry>();
    }

    // The named object under `root`, searched depth first; null when there is none.
    static GameObject* Find(GameObject& root, const std::string& name) {
        // The root itself is tried first, and of several objects with one name the first in depth
        // order wins. Start from a skin rather than the whole character to get that skin's part.
        if (root.name() == name) return &root;
        for (int i = 0; i < root.transform().childCount(); ++i) {
            if (GameObject* found = Find(root.transform().GetChild(i)->gameObject(), name)) return found;
        }
        return nullptr;
    }

    // Compares pointers, so a material that only looks the same does not count: the skin has to
    // use the shared one.
    static bool DrawsWith(GameObject& skin, const Engine::Material* material) {
        // The `true` takes in inactive objects. Slot 0 is switched off while a later slot is worn,
        // and without this it would seem to draw with nothing, so the check that it lacks the
        // custom material would prove nothing.
        for (auto* renderer : skin.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            for (const auto& used : renderer->sharedMaterials()) {
                if (used.get() == material) return true;
            }
        }
        return false;
    }

    Core::GameState* game = nullptr;
};

TEST_F(CharactersTest, EachTemplateIsACharacterWithItsDriverAndEverySkinSlot) {
    for (CharacterName character : Content::PLAYABLE_CHARACTERS) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        // A character with no skins counted still has its default one: a count of 0 gives one
        // slot, worn as skin 0, and a count of 3 gives three, with skin 2 worn.
        const int slots = std::max(1, CharactersAttributes::SKINS_COUNT[character]);
        // Both are set before the template is instantiated, and no frame is stepped before the
        // checks, so the new character has to pick its skin while it is being made.
        game->Character = character;
        game->CurrentSkin = slots - 1;
        GameObject* made = Engine::Templates::Instantiate(Content::CharacterTemplateName(character));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->tag(), "Player");

        auto* toggler = made->GetComponent<Skins::SkinToggler>();
        ASSERT_NE(toggler, nullptr);
        EXPECT_EQ(toggler->Character, character);
        // Stops the test on a wrong size, because the loops below index Skins directly.
        ASSERT_EQ(toggler->Skins.size(), static_cast<size_t>(slots));
        for (int slot = 0; slot < slots; ++slot) {
            // Only the last slot may be active: three slots read off, off, on. Wearing the last
            // one shows up a toggler that keeps to slot 0 whatever CurrentSkin says.
            EXPECT_EQ(toggler->Skins[slot]->activeSelf(), slot == slots - 1) << "slot " << slot;
        }
        for (const Content::CustomSkin& custom : Content::CustomSkins()) {
            if (custom.character != character) continue;
            EXPECT_EQ(CharactersAttributes::SKINS_MAP[character][custom.slot], custom.skin);
            EXPECT_TRUE(DrawsWith(*toggler->Skins[custom.slot].Get(), custom.material.get())) << "slot " << custom.slot;
            // The default skin must stay free of the custom material, which also means that a
            // custom skin can never sit in slot 0.
            EXPECT_FALSE(DrawsWith(*toggler->Skins[0].Get(), custom.material.get()));
        }

        // Held as the base type so that it can be compared with the runner's entries. It stays
        // null if the component is absent, and the assertion after the switch catches that.
        Common::IRunnerBehavior* driver = nullptr;
        switch (Content::BodyOf(character)) {
            case Content::BodyKind::Ball:
                driver = made->GetComponent<Traits::AnimateBallBehavior>();
                break;
            case Content::BodyKind::Bird:
                driver = made->GetComponent<Traits::AnimateBirdBehavior>();
                break;
            case Content::BodyKind::Humanoid:
                driver = made->GetComponent<Traits::AnimateHumanoidBehavior>();
                break;
        }
        ASSERT_NE(driver, nullptr);
        const auto& ticked = made->GetComponent<Common::SpRunner>()->Behaviors;
        // Having the driver as a component is not enough: it must also be in the runner's list to
        // be ticked.
        EXPECT_NE(std::find(ticked.begin(), ticked.end(), driver), ticked.end());
        Engine::Destroy(made);
        // Steps a frame after the destruction, so the next character is not made in the same one.
        Step();
    }
    // The loop takes its expected driver from BodyOf, so a wrong answer there could pass
    // unnoticed. These two lines pin it down independently.
    EXPECT_EQ(Content::BodyOf(CharacterName::Pigi), Content::BodyKind::Bird);
    EXPECT_EQ(Content::BodyOf(CharacterName::Ballie), Content::BodyKind::Ball);
}

TEST_F(CharactersTest, TheDriverChoosesFromTheWalkingTraits) {
    GameObject* rollie = Engine::Templates::Instantiate(Content::CharacterTemplateName(CharacterName::Rollie));
    auto* state = rollie->GetComponent<Traits::IStateBehavior>();
    Step(3);
    EXPECT_EQ(state->GetHumanoidAnimationAction(), Types::HumanoidAnimationAction::Idle);
    rollie->GetComponent<Traits::MoveBehavior>()->InputMovement = {0, 0, 1};
    Step(3);
    EXPECT_EQ(state->GetHumanoidAnimationAction(), Types::HumanoidAnimationAction::Forward);
    // The forward input is still set, so this also shows that a fall outranks walking.
    rollie->GetComponent<Traits::FallBehavior>()->HasFallen = true;
    Step(3);
    EXPECT_EQ(state->GetHumanoidAnimationAction(), Types::HumanoidAnimationAction::Fall);
}

// As on a peer that does not control the characters: only the shared action, written here, drives them.
TEST_F(CharactersTest, TheSharedActionPosesTheShownSkin) {
    auto make = [](CharacterName character) {
        GameObject* made = Engine::Templates::Instantiate(Content::CharacterTemplateName(character));
        // With the runner's list empty, the traits stay attached but are no longer ticked, so none
        // of them overwrites the action a test sets.
        made->GetComponent<Common::SpRunner>()->Behaviors.clear();
        return made;
    };
    GameObject* rollie = make(CharacterName::Rollie);
    auto* state = rollie->GetComponent<Traits::IStateBehavior>();
    GameObject& skin = *Find(*rollie, "Skin0");
    GameObject& legL = *Find(skin, "LegL");
    GameObject& legR = *Find(skin, "LegR");
    GameObject& body = *Find(skin, "Body");
    Step(10);
    // Compared with exactly zero: ten frames of standing may not move the leg at all.
    EXPECT_EQ(Quaternion::Angle(legL.transform().localRotation(), Quaternion::Identity()), 0.0f) << "standing";

    // Walking: the legs stride, one forward as the other goes back.
    state->SetHumanoidAnimationAction(Types::HumanoidAnimationAction::Forward);
    // Striding legs pass each other, so a single frame could catch them side by side. Up to 60
    // frames are tried, and the first clear stride ends the search.
    bool strode = false;
    for (int frame = 0; frame < 60 && !strode; ++frame) {
        Step();
        const float left = legL.transform().localEulerAngles().x, right = legR.transform().localEulerAngles().x;
        // Euler angles run from 0 to 360, so a leg at -12 degrees reads 348. Legs at 12 and 348
        // are 24 degrees apart and on different sides of 180, which is a stride; 12 and 40 are 28
        // apart but on the same side, which is not.
        strode = Quaternion::Angle(legL.transform().localRotation(), legR.transform().localRotation()) > 20.0f &&
                 (left < 180) != (right < 180);
    }
    EXPECT_TRUE(strode);

    // Fallen: flat on the back.
    state->SetHumanoidAnimationAction(Types::HumanoidAnimationAction::Fall);
    Step(60);
    // Angle gives the size of the turn and not its direction, so anything from 80 to 84 degrees
    // away from upright passes.
    EXPECT_NEAR(Quaternion::Angle(body.transform().localRotation(), Quaternion::Identity()), 82.0f, 2.0f);

    // The bird spreads its wings to glide; the ball rolls.
    GameObject* pigi = make(CharacterName::Pigi);
    GameObject& wing = *Find(*pigi, "ArmL");
    // The bird takes its action through the same interface as the humanoid, and its wing goes by
    // the name of an arm. The ball below has an interface and actions of its own.
    pigi->GetComponent<Traits::IStateBehavior>()->SetHumanoidAnimationAction(Types::HumanoidAnimationAction::Glide);
    Step(60);
    EXPECT_GT(Quaternion::Angle(wing.transform().localRotation(), Quaternion::Identity()), 70.0f);
    GameObject* ballie = make(CharacterName::Ballie);
    GameObject& ball = *Find(*ballie, "Ball");
    ballie->GetComponent<Traits::IBallStateBehavior>()->SetBallAnimationAction(Types::BallAnimationAction::Roll);
    // A rolling ball keeps turning, and Angle falls back towards zero as a full turn completes, so
    // it is looked at after a few frames only.
    Step(5);
    EXPECT_GT(Quaternion::Angle(ball.transform().localRotation(), Quaternion::Identity()), 5.0f);
}

}  // namespace
