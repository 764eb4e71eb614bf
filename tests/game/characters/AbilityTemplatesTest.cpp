// The characters' templates carry their abilities wired to their own looks: the specials move, hide
// and recolour the parts of the skin shown, Roro's hits fell her instead of costing hearts, and
// Ssanik walks on its own two-leg body with the camera turned by its veering.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/templates/characters/Characters.h"
#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Traits/AnimateSsanikBehavior.h"
#include "game/characters/Traits/AttackedBehavior.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/CelestiaSpecialBehavior.h"
#include "game/characters/Traits/ChordyToggler.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/MoveBehavior.h"
#include "game/characters/Traits/RazzyBehavior.h"
#include "game/characters/Traits/RoroTimeBehavior.h"
#include "game/characters/Traits/SamMatBehavior.h"
#include "game/characters/Traits/SnappyBehavior.h"
#include "game/characters/Traits/SsanikLegBehavior.h"
#include "game/characters/Traits/SsanikMoveBehavior.h"
#include "game/characters/Traits/SsanikRotateBehavior.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "tests/game/characters/AbilityFixture.h"

using Core::EventEmitter;
using Engine::GameObject;
using Types::CharacterName;

namespace {

// Instantiates the real character templates and checks that each one's behaviours are wired to
// parts of that same character. SetUp lets the base build a playing game and then adds the
// templates and registries the characters need; after that a test calls Make, drives the result
// through emitted events or direct writes to the shared game state, and advances whole fixed steps
// before reading the components. Skin and Ticks answer the two recurring questions: which object a
// look belongs to, and whether the character's runner really updates a behaviour.
class AbilityTemplatesTest : public Testing::AbilityFixture {
protected:
    void SetUp() override {
        AbilityFixture::SetUp();
        // Make instantiates by template name, so registration has to come before the first Make.
        Content::RegisterCharacterTemplates();
        // The registries stand in the scene before any templated character does, so its components
        // can find them from their first step.
        GameObject* registries = GameObject::Create("Registries");
        registries->AddComponent<Registries::CharactersRegistry>();
        registries->AddComponent<Registries::LiveCharactersRegistry>();
        registries->AddComponent<Registries::ControlledCharacterRegistry>();
    }
    GameObject* Make(CharacterName name) {
        GameObject* made = Engine::Templates::Instantiate(Content::CharacterTemplateName(name));
        // Two steps, 0.04 s of game time, let the new components start and run before a test reads
        // or drives them.
        Step(2, STEP);
        return made;
    }
    // Looks the slot up by child name, "Skin0" for slot 0, and gives null when there is none. The
    // tests dereference the result at once, so they must pass a slot the template has.
    static GameObject* Skin(GameObject& made, int slot) {
        Engine::Transform* skin = made.transform().Find("Skin" + std::to_string(slot));
        return skin ? &skin->gameObject() : nullptr;
    }
    // Compares by address, not by type, so two components of one type, such as Ssanik's legs, are
    // told apart. The character must carry an SpRunner.
    template <class T>
    static bool Ticks(GameObject& made, const T* behavior) {
        const auto& list = made.GetComponent<Common::SpRunner>()->Behaviors;
        return std::any_of(list.begin(), list.end(), [behavior](const auto& ref) { return ref.Get() == behavior; });
    }
};

TEST_F(AbilityTemplatesTest, TheSpecialsWorkOnTheSkinShown) {
    // Razzy: the berry hides every part of the skin shown, and shows it again.
    GameObject* razzy = Make(CharacterName::Razzy);
    const auto parts = Skin(*razzy, 0)->GetComponentsInChildren<Engine::Renderer>();
    // Both none_of and all_of hold for an empty list, so without this the checks below would pass
    // on a skin with no renderers.
    ASSERT_FALSE(parts.empty());
    EventEmitter::EmitSpecial();
    EXPECT_TRUE(std::none_of(parts.begin(), parts.end(), [](auto* part) { return part->enabled(); }));
    EXPECT_TRUE(razzy->transform().Find("BerryForm")->gameObject().activeSelf());
    // Rounds to 255 steps of 0.02 s, by which time the berry must have worn off.
    Seconds(5.1f);
    EXPECT_TRUE(std::all_of(parts.begin(), parts.end(), [](auto* part) { return part->enabled(); }));
    // The special event names no character, so Razzy has to be gone before the next one is emitted
    // for Chordy; the step gives the destruction a frame to take effect.
    Engine::Destroy(razzy);
    Step(1, STEP);

    // Chordy: the shown skin's arms come up.
    GameObject* chordy = Make(CharacterName::Chordy);
    auto* arms = Skin(*chordy, 0)->GetComponent<Traits::ChordyToggler>();
    ASSERT_TRUE(arms && arms->LeftConstraint && arms->RightConstraint && arms->RightTarget);
    ASSERT_TRUE(Skin(*chordy, 1)->GetComponent<Traits::ChordyToggler>()) << "every skin has its arms";
    EventEmitter::EmitSpecial();
    Seconds(0.3f);
    // An exact comparison: after 15 steps the weight must have arrived at 1, not merely be close
    // to it.
    EXPECT_EQ(arms->LeftConstraint->weight(), 1);
    Engine::Destroy(chordy);
    Step(1, STEP);

    // Celestia closes and opens the character's own camera; Snappy's viewfinder waits switched off.
    GameObject* celestia = Make(CharacterName::Celestia);
    Engine::Camera* view = celestia->GetComponent<Traits::CelestiaSpecialBehavior>()->Camera.Get();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->gameObject().tag(), "MainCamera");
    // Celestia can stay alive here, as no further event is emitted in this test.
    GameObject* snappy = Make(CharacterName::Snappy);
    GameObject* viewfinder = snappy->GetComponent<Traits::SnappyBehavior>()->SnappyCamera.Get();
    ASSERT_TRUE(viewfinder);
    EXPECT_FALSE(viewfinder->activeSelf());
}

TEST_F(AbilityTemplatesTest, SamsBodyTakesTheColourOfTheHeartsLeft) {
    GameObject* sam = Make(CharacterName::Sam);
    auto* look = sam->GetComponent<Traits::SamMatBehavior>();
    ASSERT_TRUE(look->Renderer);
    // A renderer outside the shown skin would take the new colour without the player seeing it.
    EXPECT_TRUE(look->Renderer->transform().IsChildOf(&Skin(*sam, 0)->transform()));
    // Writing the field tells nobody; the event after it is what makes the behaviour pick the
    // material, index 2 for one heart.
    game->Hearts = 1;
    EventEmitter::EmitHeartsUpdate();
    EXPECT_EQ(look->Renderer->sharedMaterials().at(0), look->ColorMaterialList.at(2));
    EXPECT_EQ(game->SpeedMod, 2);
}

TEST_F(AbilityTemplatesTest, RorosHitsFellHerAndHerBodyMelts) {
    GameObject* roro = Make(CharacterName::Roro);
    auto* time = roro->GetComponent<Traits::RoroTimeBehavior>();
    ASSERT_TRUE(time->Bone);
    EXPECT_TRUE(Ticks(*roro, time));
    EXPECT_FALSE(roro->GetComponent<Traits::AttackedBehavior>()->enabled());
    game->Hearts = 3;
    // Carries the templated Roro's id, since the fixture's own plain character is in the scene
    // too.
    EventEmitter::EmitAttack(0, roro->GetInstanceID(), Types::AttackType::Normal, 1);
    EXPECT_EQ(game->Hearts, 3);
    EXPECT_TRUE(roro->GetComponent<Traits::FallBehavior>()->HasFallen);
    game->RoroTime = 20;
    // Five steps are enough for the bone to be squashed below 0.6 of its height.
    Seconds(0.1f);
    EXPECT_LT(time->Bone->transform().localScale().y, 0.6f);
}

TEST_F(AbilityTemplatesTest, SsanikWalksOnItsTwoLegsWithTheCameraTurnedByItsVeering) {
    GameObject* ssanik = Make(CharacterName::Ssanik);
    EXPECT_FALSE(ssanik->GetComponent<Traits::MoveBehavior>()) << "no stick walk";
    const auto legs = ssanik->GetComponents<Traits::SsanikLegBehavior>();
    // Must stop the test on failure, because the next lines index both legs.
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_NE(legs[0]->LegSide, legs[1]->LegSide);
    EXPECT_TRUE(Ticks(*ssanik, legs[0]) && Ticks(*ssanik, legs[1]));
    auto* move = ssanik->GetComponent<Traits::SsanikMoveBehavior>();
    EXPECT_TRUE(Ticks(*ssanik, move));
    EXPECT_TRUE(Ticks(*ssanik, ssanik->GetComponent<Traits::SsanikRotateBehavior>()));
    ASSERT_TRUE(move->CameraBehavior);
    EXPECT_FALSE(move->CameraBehavior->StandartInput);
    auto* rig = ssanik->GetComponent<Traits::AnimateSsanikBehavior>();
    ASSERT_TRUE(rig->LeftLegTarget && rig->RightLegTarget && rig->LeftHandTarget && rig->RightHandTarget);
    ASSERT_TRUE(rig->LeftLegConstraint && rig->RightHandConstraint);
    // A copy taken before the input, so the foot's later position can be measured against it.
    const Engine::Vector3 rest = rig->LeftLegTarget->transform().localPosition();
    EventEmitter::EmitLeftTap({});
    // A stick vector of length 1 (0.36 + 0.64) pointing left and ahead; over the ten steps that
    // follow the foot must move left by more than 0.02.
    EventEmitter::EmitLeftJoystickMovementNorm({-0.6f, 0.8f});
    Seconds(0.2f);
    EXPECT_LT(rig->LeftLegTarget->transform().localPosition().x, rest.x - 0.02f) << "the left foot reaches out";
}

}  // namespace
