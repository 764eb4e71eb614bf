// The item box: an orange crate with dark edges and a blocky question mark on every side and the top,
// in a faint glow. Opened, it bursts in four frames of splinters and a puff of dust.
#include <cmath>

#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Props/OutlineToggle.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

constexpr float SIDE = 0.56f;  // metres
constexpr int FRAMES = 4;      // of the burst
constexpr int CELL = 64;       // pixels a frame

// The question mark, five blocks wide and six high, top row first.
constexpr const char* MARK[] = {".###.", "#...#", "...#.", "..#..", ".....", "..#.."};

void AddMark(MeshBuilder& crate, const MaterialPtr& paint, Vector3 faceEuler) {
    const float block = 0.055f;
    const Quaternion turn = Quaternion::Euler(faceEuler);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 5; ++column) {
            if (MARK[row][column] != '#') continue;
            // The mark's own x runs to the viewer's right, as a face seen from outside reads.
            const Vector3 onFace{(2.0f - static_cast<float>(column)) * block, (2.5f - static_cast<float>(row)) * block,
                                 SIDE / 2 + 0.008f};
            crate.Add(PrimitiveType::Box, paint, Vector3{0, SIDE / 2, 0} + turn * onFace, {block, block, 0.02f},
                      faceEuler);
        }
    }
}

// Four frames of a crate bursting: a flash, splinters flying out and fading.
std::shared_ptr<Texture> BurstSheet() {
    Canvas sheet(CELL * FRAMES, CELL);
    const Color wood(0.95f, 0.55f, 0.16f), dark(0.5f, 0.25f, 0.09f);
    for (int f = 0; f < FRAMES; ++f) {
        const float t = static_cast<float>(f) / (FRAMES - 1);
        const float cx = CELL * (static_cast<float>(f) + 0.5f), cy = CELL * 0.5f;
        sheet.Disc(cx, cy, 20 * (1 - t) + 4, Color(1, 0.96f, 0.7f, 0.9f * (1 - t)), 6);
        for (int i = 0; i < 9; ++i) {
            const float angle = 0.7f * static_cast<float>(i) + 0.3f * static_cast<float>(i % 3);
            const float reach = 8 + 20 * t + 3 * static_cast<float>(i % 4);
            const float dx = std::cos(angle), dy = std::sin(angle);
            const Color paint = i % 2 ? wood : dark;
            sheet.Line(cx + dx * reach, cy + dy * reach, cx + dx * (reach + 7), cy + dy * (reach + 5), 3.5f,
                       Color(paint.r, paint.g, paint.b, 1 - 0.7f * t));
        }
    }
    return sheet.ToTexture(true);
}

// Four frames of a cloud of dust swelling and thinning out.
std::shared_ptr<Texture> DustSheet() {
    Canvas sheet(CELL * FRAMES, CELL);
    for (int f = 0; f < FRAMES; ++f) {
        const float t = static_cast<float>(f) / (FRAMES - 1);
        const float cx = CELL * (static_cast<float>(f) + 0.5f), cy = CELL * 0.55f;
        for (int i = 0; i < 6; ++i) {
            const float angle = 1.05f * static_cast<float>(i);
            const float reach = 6 + 14 * t;
            sheet.Disc(cx + std::cos(angle) * reach, cy + std::sin(angle) * reach * 0.7f, 9 + 5 * t,
                       Color(0.92f, 0.86f, 0.74f, 0.75f * (1 - t)), 5);
        }
    }
    return sheet.ToTexture(true);
}

SpriteRenderer* EffectSprite(GameObject& effect, const char* name, std::shared_ptr<Texture> sheet, float size) {
    GameObject* object = GameObject::Create(name, &effect.transform());
    auto* sprite = object->AddComponent<SpriteRenderer>();
    auto material = Material::Create("SpriteSheet");
    material->SetMainTexture(std::move(sheet));
    material->SetInt("_Columns", FRAMES);
    material->SetInt("_Rows", 1);
    material->SetInt("_Frame", 0);
    sprite->SetSharedMaterial(material);
    sprite->size = {size, size};
    return sprite;
}

// The crate, its edges and its marks merged into one mesh.
MergedModel CrateModel() {
    const MaterialPtr wood = Paint(Color(0.96f, 0.56f, 0.16f));
    const MaterialPtr edge = Paint(Color(0.52f, 0.26f, 0.1f));
    const MaterialPtr mark = Paint(Color(1.0f, 0.95f, 0.78f));
    MeshBuilder crate;
    crate.Add(PrimitiveType::Box, wood, {0, SIDE / 2, 0}, {SIDE, SIDE, SIDE});
    // The twelve edges, a little proud of the faces.
    const float e = 0.075f, half = SIDE / 2 - e / 2 + 0.006f;
    for (float a : {-half, half}) {
        for (float b : {-half, half}) {
            crate.Add(PrimitiveType::Box, edge, {a, SIDE / 2, b}, {e, SIDE + 0.012f, e});
            crate.Add(PrimitiveType::Box, edge, {a, SIDE / 2 + b, 0}, {e, e, SIDE + 0.012f});
            crate.Add(PrimitiveType::Box, edge, {0, SIDE / 2 + a, b}, {SIDE + 0.012f, e, e});
        }
    }
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) AddMark(crate, mark, {0, turn, 0});
    AddMark(crate, mark, {-90, 0, 0});
    return crate.Merge("Box");
}

}  // namespace

ItemBoxLook BuildItemBoxLook(GameObject& root) {
    ItemBoxLook look;
    GameObject* box = GameObject::Create("Box", &root.transform());
    // Merged once: every box shows the same crate, and hides it whole by its renderer.
    static const MergedModel crate = CrateModel();
    look.box = crate.Show(*box);

    // Shown or hidden, never changed: one material for every box.
    static const MaterialPtr halo = Additive(Color(1.0f, 0.85f, 0.35f, 0.16f));
    GameObject* outline =
        Part(root, PrimitiveType::Box, "Outline", halo, {0, SIDE / 2, 0}, Vector3::One() * (SIDE * 1.1f));
    outline->AddComponent<Props::OutlineToggle>();
    look.outline = outline->GetComponent<Renderer>();
    return look;
}

ItemBoxParts BuildItemBoxModel(GameObject& root) {
    ItemBoxParts parts;
    root.SetTag("Interactable");
    const ItemBoxLook look = BuildItemBoxLook(root);
    parts.box = look.box;
    parts.outline = look.outline;

    GameObject* effect = GameObject::Create("Effect", &root.transform(), false);
    // Centred over the crate's top, so the floor cuts off none of it.
    effect->transform().SetLocalPosition({0, SIDE, 0});
    // The sheets are painted once; each box keeps materials of its own, whose frame it steps.
    static const std::shared_ptr<Texture> dust = DustSheet(), burst = BurstSheet();
    parts.effectRenderers.push_back(EffectSprite(*effect, "Dust", dust, 1.1f));
    parts.effectRenderers.push_back(EffectSprite(*effect, "Burst", burst, 1.0f));
    parts.effect = effect;

    root.AddComponent<BoxCollider>(Vector3{1.3f, 1.0f, 1.3f}, Vector3{0, 0.5f, 0})->SetIsTrigger(true);
    GameObject* body = GameObject::Create("Body", &root.transform());
    body->AddComponent<BoxCollider>(Vector3{SIDE, SIDE, SIDE}, Vector3{0, SIDE / 2, 0});
    return parts;
}

}  // namespace Content
