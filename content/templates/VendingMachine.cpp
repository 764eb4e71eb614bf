// The vending machine of the floors: a tall red cabinet with a lit glass front over four shelves of
// run items, a coin slot and a pick-up tray, its back on the wall behind it. It answers the
// interaction protocol (using it opens the vending screen) and exists only for a player whose
// battle-pass level has unlocked vending. Online the floor's holder spawns it by its own pass, and
// every peer keeps the one it was sent.
#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "content/templates/OnlineForms.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/progression/Battlepass/BpMechanicToggle.h"
#include "game/world/Interactable/Vending.h"
#include "game/world/Level/SpSpawnable.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::Vector3;
using Modeling::MaterialPtr;
using Modeling::MergedModel;
using Modeling::MeshBuilder;
using Modeling::Paint;

constexpr float WIDTH = 0.9f;
constexpr float HEIGHT = 1.9f;
constexpr float DEPTH = 0.7f;

MergedModel Cabinet() {
    MeshBuilder cabinet;
    const MaterialPtr body = Paint(Color(0.82f, 0.16f, 0.18f));
    const MaterialPtr trim = Paint(Color(0.95f, 0.93f, 0.88f));
    const MaterialPtr dark = Paint(Color(0.1f, 0.1f, 0.12f));
    const MaterialPtr metal = Paint(Color(0.72f, 0.74f, 0.78f));
    const MaterialPtr glass = Modeling::Glow(Color(0.55f, 0.8f, 0.95f), Color(0.25f, 0.4f, 0.5f));
    const Color items[] = {Color(0.55f, 0.35f, 0.2f), Color(0.95f, 0.95f, 0.9f), Color(0.95f, 0.3f, 0.25f),
                           Color(0.98f, 0.85f, 0.2f)};

    cabinet.Add(PrimitiveType::Box, body, {0, HEIGHT / 2, 0}, {WIDTH, HEIGHT, DEPTH});
    cabinet.Add(PrimitiveType::Box, trim, {0, HEIGHT - 0.12f, DEPTH / 2 + 0.01f}, {WIDTH - 0.08f, 0.16f, 0.02f});
    // The window over the shelves, with a row of items on each shelf.
    cabinet.Add(PrimitiveType::Box, glass, {-0.1f, 1.08f, DEPTH / 2 + 0.005f}, {0.58f, 1.1f, 0.02f});
    for (int shelf = 0; shelf < 4; ++shelf) {
        const float y = 0.64f + 0.26f * static_cast<float>(shelf);
        cabinet.Add(PrimitiveType::Box, metal, {-0.1f, y - 0.07f, DEPTH / 2 - 0.08f}, {0.56f, 0.02f, 0.14f});
        for (int slot = 0; slot < 4; ++slot) {
            cabinet.Add(PrimitiveType::Box, Paint(items[(shelf + slot) % 4]),
                        {-0.31f + 0.14f * static_cast<float>(slot), y, DEPTH / 2 - 0.08f}, {0.09f, 0.12f, 0.09f});
        }
    }
    // The keypad and the coin slot beside the window, the tray below it.
    cabinet.Add(PrimitiveType::Box, dark, {0.32f, 1.2f, DEPTH / 2 + 0.01f}, {0.16f, 0.3f, 0.02f});
    for (int key = 0; key < 6; ++key) {
        cabinet.Add(PrimitiveType::Box, trim,
                    {0.29f + 0.06f * static_cast<float>(key % 2), 1.28f - 0.07f * static_cast<float>(key / 2),
                     DEPTH / 2 + 0.025f},
                    {0.04f, 0.04f, 0.01f});
    }
    cabinet.Add(PrimitiveType::Box, metal, {0.32f, 0.9f, DEPTH / 2 + 0.015f}, {0.06f, 0.12f, 0.02f});
    cabinet.Add(PrimitiveType::Box, dark, {-0.1f, 0.32f, DEPTH / 2 + 0.01f}, {0.58f, 0.2f, 0.03f});
    cabinet.Add(PrimitiveType::Box, dark, {0, 0.03f, 0}, {WIDTH + 0.02f, 0.06f, DEPTH + 0.02f});
    return cabinet.Merge("Cabinet");
}

void BuildVending(GameObject& root) {
    root.SetTag("Interactable");
    BuildVendingModel(root);
    // In reach from in front of its window: no wider than the cabinet and short of the room's
    // middle, so that it shares no spot with the disc there or the objects in the corners.
    root.AddComponent<Engine::BoxCollider>(Vector3{0.8f, 1.6f, 1.2f}, Vector3{0, 0.8f, DEPTH / 2 + 0.6f})
        ->SetIsTrigger(true);
    GameObject* body = GameObject::Create("Body", &root.transform());
    body->AddComponent<Engine::BoxCollider>(Vector3{WIDTH, HEIGHT, DEPTH}, Vector3{0, HEIGHT / 2, 0});
    root.AddComponent<Interactable::Vending>();
    if (!BuildingOnlineForm()) root.AddComponent<Battlepass::BpMechanicToggle>()->Mechanic = Types::BpMechanic::Vending;
    // Stateless and never ticked: using it only asks for the vending state.
    root.AddComponent<Level::SpSpawnable>();
}

}  // namespace

void BuildVendingModel(GameObject& root) {
    static const MergedModel cabinet = Cabinet();
    cabinet.Show(*GameObject::Create("Cabinet", &root.transform()));
}

void RegisterVendingTemplate() { RegisterWithOnlineForm(VENDING_TEMPLATE, BuildVending); }

}  // namespace Content
