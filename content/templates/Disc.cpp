// The mind disc: a lavender record with a pale label, tipped towards the player, hovering over a soft
// beam of the same light. Taken, a bright copy of it flies spinning up out of sight.
#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

constexpr float HEIGHT = 0.75f;  // of the disc's centre, metres

// The disc itself, facing its local z (a cylinder's axis turned onto z): a dark face in a glowing rim,
// with a pale label round its hole.
void AddDisc(MeshBuilder& disc, Vector3 at, Vector3 euler, const MaterialPtr& rim, const MaterialPtr& face,
             const MaterialPtr& groove, const MaterialPtr& label, const MaterialPtr& hole) {
    disc.Add(PrimitiveType::Cylinder, rim, at, {0.44f, 0.01f, 0.44f}, euler);
    disc.Add(PrimitiveType::Cylinder, face, at, {0.39f, 0.014f, 0.39f}, euler);
    disc.Add(PrimitiveType::Cylinder, groove, at, {0.3f, 0.015f, 0.3f}, euler);
    disc.Add(PrimitiveType::Cylinder, face, at, {0.28f, 0.016f, 0.28f}, euler);
    disc.Add(PrimitiveType::Cylinder, label, at, {0.16f, 0.018f, 0.16f}, euler);
    disc.Add(PrimitiveType::Cylinder, hole, at, {0.04f, 0.022f, 0.04f}, euler);
}

// The disc over its beam, and the bright copy that flies off when it is taken.
struct DiscModels {
    MergedModel shown;
    MergedModel copy;
};

DiscModels MakeDiscModels() {
    const MaterialPtr rim = Glow(Color(0.72f, 0.5f, 0.92f), Color(0.3f, 0.14f, 0.45f));
    const MaterialPtr face = Paint(Color(0.36f, 0.16f, 0.55f));
    const MaterialPtr groove = Paint(Color(0.24f, 0.1f, 0.38f));
    const MaterialPtr label = Glow(Color(1.0f, 0.82f, 0.95f), Color(0.4f, 0.25f, 0.4f));
    const MaterialPtr hole = Paint(Color(0.12f, 0.06f, 0.18f));
    const MaterialPtr beam = Additive(Color(0.72f, 0.5f, 1.0f, 0.22f));

    MeshBuilder disc;
    // Tipped back so that a player walking up sees its face.
    AddDisc(disc, {0, HEIGHT, 0}, {62, 0, 0}, rim, face, groove, label, hole);
    disc.Add(PrimitiveType::Cylinder, beam, {0, HEIGHT / 2 - 0.05f, 0}, {0.34f, HEIGHT / 2 - 0.05f, 0.34f});
    disc.Add(PrimitiveType::Cylinder, beam, {0, 0.01f, 0}, {0.62f, 0.008f, 0.62f});

    const MaterialPtr bright = Glow(Color(0.85f, 0.7f, 1.0f), Color(0.7f, 0.5f, 0.95f));
    MeshBuilder copy;
    AddDisc(copy, Vector3::Zero(), {90, 0, 0}, bright, bright, rim, label, hole);
    copy.Add(PrimitiveType::Sphere, Additive(Color(0.75f, 0.55f, 1.0f, 0.3f)), Vector3::Zero(), Vector3::One() * 0.7f);
    return {disc.Merge("Disc"), copy.Merge("Effect")};
}

}  // namespace

DiscParts BuildDiscModel(GameObject& root) {
    DiscParts parts;
    root.SetTag("Interactable");
    // Merged once and shown by every disc: a disc hides its renderers, never changes their meshes.
    static const DiscModels models = MakeDiscModels();
    GameObject* shown = GameObject::Create("Disc", &root.transform());
    parts.disc = models.shown.Show(*shown);

    // The copy flies from the disc's place: its position is moved about its holder's origin.
    GameObject* holder = GameObject::Create("EffectFrom", &root.transform());
    holder->transform().SetLocalPosition({0, HEIGHT, 0});
    GameObject* effect = GameObject::Create("Effect", &holder->transform(), false);
    models.copy.Show(*effect);
    parts.effect = effect;

    // Reach: a step onto the disc's spot, clear of the machine and the TVs round the room's middle.
    root.AddComponent<BoxCollider>(Vector3{0.6f, 1.4f, 0.6f}, Vector3{0, 0.7f, 0})->SetIsTrigger(true);
    return parts;
}

}  // namespace Content
