#include "content/scenes/VendingPreview.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/render/Render.h"
#include "game/core/Core/GameState.h"
#include "game/core/Types/Items.h"
#include "game/world/Vexlos/VendingCamera.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::Vector3;
using Types::Items;

// The preview camera follows the browsing only through the bus, so a part reactivated after an
// earlier visit would still look at the item browsed to last; the vending state opens on the item
// it sets, and this puts the camera there each time the part comes on.
class StartOnPreviewItem : public Engine::Component {
protected:
    void OnEnable() override {
        const Core::GameState* game = Core::GameState::Current();
        const auto* follow = GetComponent<Vexlos::VendingCamera>();
        if (!game || !follow) return;
        const auto it = std::find(follow->ItemsList.begin(), follow->ItemsList.end(), game->PreviewItem);
        const auto index = static_cast<size_t>(it - follow->ItemsList.begin());
        if (index >= follow->OffsetList.size()) return;
        Vector3 position = transform().localPosition();
        position.x = follow->OffsetList[index];
        transform().SetLocalPosition(position);
    }
};

// Far below the floors, so that nothing of a floor stands in the shelf's light or view.
constexpr Vector3 STAGE{0, -60, 0};
// Metres between two items on the shelf: the camera's view holds one.
constexpr float ITEM_SPACING = 3.0f;

std::shared_ptr<Engine::Material> Lit(Color color) {
    auto material = Engine::Material::Create("Lit");
    material->SetColor(color);
    return material;
}

GameObject* Part(PrimitiveType type, const char* name, GameObject* parent, Color color, Vector3 position, Vector3 scale,
                 Vector3 euler = {}) {
    GameObject* part = Engine::CreatePrimitive(type, name, &parent->transform(), Lit(color));
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(scale);
    part->transform().SetLocalEulerAngles(euler);
    return part;
}

// Each item about 0.8 m tall, its base on the shelf at the holder's origin.
void BuildBeans(GameObject* item) {
    Part(PrimitiveType::Cylinder, "Can", item, Color(0.82f, 0.46f, 0.2f), {0, 0.4f, 0}, {0.56f, 0.4f, 0.56f});
    Part(PrimitiveType::Cylinder, "Label", item, Color(0.96f, 0.86f, 0.5f), {0, 0.4f, 0}, {0.58f, 0.18f, 0.58f});
    Part(PrimitiveType::Cylinder, "Lid", item, Color(0.75f, 0.76f, 0.8f), {0, 0.81f, 0}, {0.5f, 0.02f, 0.5f});
}

void BuildHorseMilk(GameObject* item) {
    Part(PrimitiveType::Cylinder, "Bottle", item, Color(0.96f, 0.96f, 0.94f), {0, 0.3f, 0}, {0.46f, 0.3f, 0.46f});
    Part(PrimitiveType::Cylinder, "Neck", item, Color(0.96f, 0.96f, 0.94f), {0, 0.7f, 0}, {0.22f, 0.12f, 0.22f});
    Part(PrimitiveType::Cylinder, "Cap", item, Color(0.3f, 0.55f, 0.9f), {0, 0.86f, 0}, {0.25f, 0.05f, 0.25f});
    Part(PrimitiveType::Cylinder, "Band", item, Color(0.45f, 0.3f, 0.2f), {0, 0.3f, 0}, {0.48f, 0.08f, 0.48f});
}

void BuildAlarm(GameObject* item) {
    Part(PrimitiveType::Cylinder, "Body", item, Color(0.88f, 0.22f, 0.2f), {0, 0.42f, 0}, {0.62f, 0.14f, 0.62f},
         {90, 0, 0});
    Part(PrimitiveType::Cylinder, "Face", item, Color(0.97f, 0.95f, 0.9f), {0, 0.42f, -0.14f}, {0.5f, 0.01f, 0.5f},
         {90, 0, 0});
    for (float side : {-1.0f, 1.0f}) {
        Part(PrimitiveType::Sphere, "Bell", item, Color(0.95f, 0.78f, 0.25f), {side * 0.22f, 0.76f, 0},
             {0.2f, 0.2f, 0.2f});
        Part(PrimitiveType::Cylinder, "Leg", item, Color(0.3f, 0.3f, 0.33f), {side * 0.18f, 0.08f, 0},
             {0.06f, 0.08f, 0.06f});
    }
}

// Five segments along a smiling arc, with a dark end at each tip.
void BuildBanana(GameObject* item) {
    constexpr float RADIUS = 0.4f;
    constexpr Vector3 CENTRE{0, 0.62f, 0};
    const auto onArc = [&](float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        return Vector3{CENTRE.x + RADIUS * std::cos(a), CENTRE.y + RADIUS * std::sin(a), 0};
    };
    for (float degrees : {-150.0f, -120.0f, -90.0f, -60.0f, -30.0f}) {
        // Thickest in the middle.
        const float thickness = degrees == -90.0f ? 0.25f : (degrees == -120.0f || degrees == -60.0f ? 0.23f : 0.19f);
        Part(PrimitiveType::Capsule, "Peel", item, Color(0.98f, 0.84f, 0.2f), onArc(degrees),
             {thickness, 0.16f, thickness}, {0, 0, degrees});
    }
    for (float degrees : {-168.0f, -12.0f}) {
        Part(PrimitiveType::Sphere, "Tip", item, Color(0.4f, 0.28f, 0.14f), onArc(degrees), {0.09f, 0.09f, 0.09f});
    }
}

void BuildItem(Items item, GameObject* holder) {
    switch (item) {
        case Items::Beans:
            return BuildBeans(holder);
        case Items::HorseMilk:
            return BuildHorseMilk(holder);
        case Items::Alarm:
            return BuildAlarm(holder);
        case Items::Banana:
            return BuildBanana(holder);
    }
}

}  // namespace

GameObject* BuildVendingPreview(Engine::Transform* parent) {
    // Built active so that its components wake as authored; left inactive at the end.
    GameObject* root = GameObject::Create("VendingScene", parent);
    root->transform().SetLocalPosition(STAGE);
    const auto& items = Engine::EnumNames<Items>::Values();
    const float width = ITEM_SPACING * static_cast<float>(items.size());

    Part(PrimitiveType::Box, "Back", root, Color(0.16f, 0.3f, 0.36f), {width / 2 - ITEM_SPACING / 2, 1.6f, 1.6f},
         {width + 6, 5, 0.2f});
    Part(PrimitiveType::Box, "Shelf", root, Color(0.86f, 0.62f, 0.3f), {width / 2 - ITEM_SPACING / 2, -0.1f, 0.4f},
         {width + 6, 0.2f, 2.2f});

    // Woken only once its list of items is filled: the camera reads it as it wakes.
    auto* camera = GameObject::Create("PreviewCamera", &root->transform(), false);
    // The item's middle comes out in the middle of the screen's frame, a little above the view's.
    camera->transform().SetLocalPosition({0, 1.0f, -4.2f});
    camera->transform().SetLocalEulerAngles({12, 0, 0});
    auto* lens = camera->AddComponent<Engine::Camera>();
    lens->fieldOfView = 40;
    lens->clearFlags = Engine::CameraClearFlags::SolidColor;
    lens->backgroundColor = Color(0.1f, 0.18f, 0.22f);
    // Over the main camera: the floor is not drawn through the preview.
    lens->depth = 10;
    auto* follow = camera->AddComponent<Vexlos::VendingCamera>();
    camera->AddComponent<StartOnPreviewItem>();

    for (size_t i = 0; i < items.size(); ++i) {
        const float x = ITEM_SPACING * static_cast<float>(i);
        GameObject* holder = GameObject::Create(std::string(Engine::ToString(items[i])), &root->transform());
        holder->transform().SetLocalPosition({x, 0, 0});
        holder->transform().SetLocalEulerAngles({0, -18, 0});
        BuildItem(items[i], holder);
        GameObject* lamp = GameObject::Create("Lamp", &holder->transform());
        lamp->transform().SetLocalPosition({-0.8f, 2.2f, -1.6f});
        auto* light = lamp->AddComponent<Engine::Light>(Engine::LightType::Point);
        light->intensity = 1.6f;
        light->range = 5;
        follow->ItemsList.push_back(items[i]);
        follow->OffsetList.push_back(x);
    }
    camera->SetActive(true);
    root->SetActive(false);
    return root;
}

}  // namespace Content
