/*
 * Assembles a small figure from primitive parts on nested pivots, then hands the pivots to a
 * HintMan component on the root. The root is created inactive and switched on as the last step,
 * when the tree and HintMan's fields are complete.
 */
#include "content/templates/GuideFigure.h"

#include "content/templates/Modeling.h"
#include "engine/core/GameObject.h"
#include "game/progression/Tutorial/HintMan.h"
#include "game/progression/Tutorial/TutorialToggle.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::Vector3;

namespace {

// Above the player's shoulder, near enough to its middle to stay in a portrait view.
constexpr Vector3 HOVER{0.55f, 0.8f, 0};
// Small beside the player, a helper and not a second character.
constexpr float SIZE = 0.7f;

}  // namespace

GameObject* BuildGuideFigure(GameObject& parent) {
    GameObject* root = GameObject::Create("GuideFigure", &parent.transform(), false);
    root->AddComponent<Tutorial::TutorialToggle>();
    GameObject* container = GameObject::Create("HintManContainer", &root->transform());
    GameObject* body = Modeling::Pivot(*container, "Body", HOVER);
    // The scale shrinks everything under the body but not its own offset: HOVER stays in the
    // container's units, while the head's 0.3 comes out as 0.21.
    body->transform().SetLocalScale(Vector3{SIZE, SIZE, SIZE});

    const auto shell = Modeling::Paint(Color(0.95f, 0.96f, 1.0f));
    const auto visor = Modeling::Glow(Color(0.2f, 0.8f, 0.6f), Color(0.2f, 0.9f, 0.6f));
    const auto trim = Modeling::Paint(Color(0.25f, 0.3f, 0.4f));
    Modeling::Part(*body, PrimitiveType::Sphere, "Torso", shell, {0, 0, 0}, {0.32f, 0.36f, 0.32f});
    Modeling::Part(*body, PrimitiveType::Cylinder, "Glow", visor, {0, -0.2f, 0}, {0.2f, 0.02f, 0.2f});

    // Skull, visor and antenna hang from this pivot, so turning it moves them as one and leaves
    // the torso still.
    GameObject* head = Modeling::Pivot(*body, "Head", {0, 0.3f, 0});
    Modeling::Part(*head, PrimitiveType::Sphere, "Skull", shell, {0, 0, 0}, {0.26f, 0.24f, 0.26f});
    Modeling::Part(*head, PrimitiveType::Box, "Visor", visor, {0, 0.01f, 0.11f}, {0.18f, 0.07f, 0.05f});
    Modeling::Part(*head, PrimitiveType::Cylinder, "Antenna", trim, {0, 0.16f, 0}, {0.02f, 0.06f, 0.02f});

    GameObject* hand = Modeling::Pivot(*body, "Hand", {0.2f, 0.05f, 0});
    // Nested so that a shift along z follows whichever way Hand is turned.
    GameObject* inner = Modeling::Pivot(*hand, "HandInner", {0, 0, 0.12f});
    // Turned 90 degrees about x, the capsule's length lies along z, towards the finger.
    Modeling::Part(*inner, PrimitiveType::Capsule, "Arm", trim, {0, 0, 0}, {0.06f, 0.12f, 0.06f}, {90, 0, 0});
    Modeling::Part(*inner, PrimitiveType::Sphere, "Finger", visor, {0, 0, 0.14f}, {0.07f, 0.07f, 0.07f});

    auto* figure = root->AddComponent<Tutorial::HintMan>();
    figure->HintManContainer = container;
    figure->Head = head;
    figure->Hand = hand;
    figure->HandInner = inner;
    // Both ends are in Hand's space: z from 0.08 to 0.22 is 0.14 of travel, about 0.1 after the
    // body's scale.
    figure->HandInnerFrom = {0, 0, 0.08f};
    figure->HandInnerTo = {0, 0, 0.22f};
    figure->PositionT = 0.12f;
    figure->RotationT = 0.1f;
    figure->PointTime = 5;
    root->SetActive(true);
    return root;
}

}  // namespace Content
