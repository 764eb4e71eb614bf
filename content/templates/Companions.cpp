/*
 * Models five small figures from primitive shapes and registers them as templates in two forms,
 * one that sways on a rigid body and one that stands still. A template's builder asks Figure for
 * the companion's merged model, which is made on first use from that companion's colours and shape
 * function and then shared by both forms. The shape functions work around the body's middle, so
 * whoever shows a model must first lift its pivot by MIDDLE to put the feet at the origin.
 */
#include "content/templates/Companions.h"

#include <map>

#include "content/templates/Modeling.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/progression/Rabuba/Rabuba.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;
using Types::Rabuba;

// The body's middle, about which it sways: the figures' parts are placed around it.
constexpr float MIDDLE = 0.45f;

// What light and dark paint depends on the figure: light is the fox's cream front but the bat's
// fangs, and dark is the frog's sprout but the bat's wings.
struct Colours {
    Color fur, light, dark;
};

// Eyes with a shine, looking out of -z at height `y` (body space), `apart` between them.
void Eyes(MeshBuilder& mesh, const MaterialPtr& eye, const MaterialPtr& shine, float y, float apart, float z,
          float size = 0.13f) {
    for (float side : {-1.0f, 1.0f}) {
        mesh.Add(PrimitiveType::Sphere, eye, {apart * side, y, z}, {size, size * 1.25f, size * 0.6f});
        // The shine is pushed forward by 0.28 of the size, almost the eye's half depth of 0.3, so
        // it breaks through the front of the eye instead of being buried in it. It also sits up
        // and outwards, mirrored by side.
        mesh.Add(PrimitiveType::Sphere, shine, {apart * side + 0.025f * side, y + 0.035f, z - size * 0.28f},
                 {size * 0.32f, size * 0.36f, size * 0.2f});
    }
}

// Like the other shape functions, it only adds parts to the builder; the caller merges them.
// Positions are relative to the body's middle, so the feet at y -0.42 end up 0.03 above the root
// once lifted by 0.45.
void Orange(MeshBuilder& m, const Colours& c, const MaterialPtr& eye, const MaterialPtr& shine) {
    const MaterialPtr fur = Paint(c.fur), cream = Paint(c.light), tip = Paint(c.dark);
    m.Add(PrimitiveType::Sphere, fur, {0, -0.12f, 0}, {0.56f, 0.5f, 0.5f});
    m.Add(PrimitiveType::Sphere, cream, {0, -0.16f, -0.14f}, {0.34f, 0.34f, 0.26f});
    m.Add(PrimitiveType::Sphere, fur, {0, 0.22f, -0.02f}, {0.5f, 0.44f, 0.46f});
    m.Add(PrimitiveType::Sphere, cream, {0, 0.14f, -0.22f}, {0.24f, 0.16f, 0.16f});
    m.Add(PrimitiveType::Sphere, tip, {0, 0.16f, -0.3f}, {0.07f, 0.06f, 0.06f});
    for (float side : {-1.0f, 1.0f}) {
        // Multiplying both x and the roll by side mirrors the ear, and the negative sign leans it
        // outwards. The dark tip in the next call is offset by 0.04 across and 0.09 up, which is
        // the slope of a 24 degree lean, so it stays on the ear's axis; change the angle and the
        // offset together.
        m.Add(PrimitiveType::Capsule, fur, {0.15f * side, 0.48f, 0}, {0.1f, 0.13f, 0.06f}, {0, 0, -24 * side});
        m.Add(PrimitiveType::Capsule, tip, {0.19f * side, 0.57f, 0}, {0.06f, 0.05f, 0.05f}, {0, 0, -24 * side});
        m.Add(PrimitiveType::Sphere, tip, {0.14f * side, -0.42f, -0.06f}, {0.16f, 0.1f, 0.2f});
    }
    // The bushy tail curls up behind, its white tip showing over a shoulder.
    m.Add(PrimitiveType::Capsule, fur, {0.22f, -0.08f, 0.28f}, {0.16f, 0.2f, 0.16f}, {-35, 0, -30});
    m.Add(PrimitiveType::Sphere, cream, {0.34f, 0.1f, 0.38f}, {0.18f, 0.18f, 0.18f});
    Eyes(m, eye, shine, 0.27f, 0.11f, -0.22f, 0.1f);
}

void Blue(MeshBuilder& m, const Colours& c, const MaterialPtr& eye, const MaterialPtr& shine) {
    const MaterialPtr jelly = Paint(c.fur), sheen = Paint(c.light), deep = Paint(c.dark);
    // A drop: wide at the foot, narrowing to a rounded top.
    m.Add(PrimitiveType::Sphere, jelly, {0, -0.2f, 0}, {0.74f, 0.5f, 0.66f});
    m.Add(PrimitiveType::Sphere, jelly, {0, 0.05f, 0}, {0.56f, 0.56f, 0.52f});
    m.Add(PrimitiveType::Sphere, jelly, {0, 0.26f, 0}, {0.3f, 0.32f, 0.3f});
    m.Add(PrimitiveType::Sphere, sheen, {-0.14f, 0.14f, -0.18f}, {0.1f, 0.16f, 0.06f});
    // A cylinder's y scale is half its height, so this stem runs from 0.38 to 0.58. Its foot is
    // hidden in the drop, whose top is at 0.42, and its end in the ball above, which starts at
    // 0.545.
    m.Add(PrimitiveType::Cylinder, deep, {0, 0.48f, 0}, {0.03f, 0.1f, 0.03f});
    m.Add(PrimitiveType::Sphere, sheen, {0, 0.6f, 0}, {0.11f, 0.11f, 0.11f});
    m.Add(PrimitiveType::Sphere, deep, {0, -0.12f, -0.26f}, {0.14f, 0.05f, 0.06f});
    Eyes(m, eye, shine, 0.02f, 0.12f, -0.24f, 0.14f);
}

void Green(MeshBuilder& m, const Colours& c, const MaterialPtr& eye, const MaterialPtr& shine) {
    const MaterialPtr skin = Paint(c.fur), belly = Paint(c.light), leaf = Paint(c.dark);
    m.Add(PrimitiveType::Sphere, skin, {0, -0.16f, 0}, {0.64f, 0.48f, 0.56f});
    m.Add(PrimitiveType::Sphere, belly, {0, -0.2f, -0.17f}, {0.42f, 0.32f, 0.24f});
    m.Add(PrimitiveType::Sphere, skin, {0, 0.12f, -0.02f}, {0.6f, 0.36f, 0.5f});
    for (float side : {-1.0f, 1.0f}) {
        // Eyes on bumps at the top of the head, a frog's.
        m.Add(PrimitiveType::Sphere, skin, {0.16f * side, 0.3f, -0.06f}, {0.22f, 0.22f, 0.22f});
        m.Add(PrimitiveType::Sphere, skin, {0.26f * side, -0.4f, -0.1f}, {0.26f, 0.1f, 0.3f});
    }
    // The spacing of 0.16 has to match the x of the bumps, or the eyes slide off them. At z -0.15
    // they come through the bumps' front, which is at -0.17.
    Eyes(m, eye, shine, 0.32f, 0.16f, -0.15f, 0.13f);
    m.Add(PrimitiveType::Box, leaf, {0, 0.03f, -0.25f}, {0.26f, 0.025f, 0.02f});
    // The sprout: a stem and two leaves.
    m.Add(PrimitiveType::Cylinder, leaf, {0, 0.36f, 0.06f}, {0.03f, 0.08f, 0.03f});
    // The opposite rolls of the two leaves make their outer ends droop.
    m.Add(PrimitiveType::Sphere, leaf, {-0.08f, 0.45f, 0.06f}, {0.16f, 0.05f, 0.09f}, {0, 0, 25});
    m.Add(PrimitiveType::Sphere, leaf, {0.08f, 0.45f, 0.06f}, {0.16f, 0.05f, 0.09f}, {0, 0, -25});
}

void Pink(MeshBuilder& m, const Colours& c, const MaterialPtr& eye, const MaterialPtr& shine) {
    const MaterialPtr fur = Paint(c.fur), inner = Paint(c.light), nose = Paint(c.dark);
    m.Add(PrimitiveType::Sphere, fur, {0, -0.16f, 0}, {0.5f, 0.46f, 0.46f});
    m.Add(PrimitiveType::Sphere, inner, {0, -0.18f, -0.15f}, {0.3f, 0.3f, 0.2f});
    m.Add(PrimitiveType::Sphere, fur, {0, 0.14f, -0.02f}, {0.44f, 0.4f, 0.4f});
    m.Add(PrimitiveType::Sphere, nose, {0, 0.1f, -0.21f}, {0.06f, 0.05f, 0.04f});
    for (float side : {-1.0f, 1.0f}) {
        // Long ears, standing up and leaning apart; the inner ear shows to the front.
        m.Add(PrimitiveType::Capsule, fur, {0.1f * side, 0.5f, 0.02f}, {0.11f, 0.2f, 0.07f}, {0, 0, -10 * side});
        // Shares the ear's x, y and roll so the two stay aligned, and is set forward so that its
        // front, at z -0.03, clears the fur's front at -0.015. The thinner, shorter shape leaves a
        // border of fur round it.
        m.Add(PrimitiveType::Capsule, inner, {0.1f * side, 0.5f, -0.015f}, {0.06f, 0.15f, 0.03f}, {0, 0, -10 * side});
        m.Add(PrimitiveType::Sphere, fur, {0.14f * side, -0.4f, -0.08f}, {0.16f, 0.1f, 0.22f});
    }
    // A tail on the +z side, away from the face. The body ends at z 0.23, so about half of this
    // ball is sunk into it.
    m.Add(PrimitiveType::Sphere, inner, {0, -0.2f, 0.24f}, {0.16f, 0.16f, 0.16f});
    Eyes(m, eye, shine, 0.18f, 0.1f, -0.18f, 0.1f);
}

void Purple(MeshBuilder& m, const Colours& c, const MaterialPtr& eye, const MaterialPtr& shine) {
    const MaterialPtr fur = Paint(c.fur), wing = Paint(c.dark), fang = Paint(c.light);
    m.Add(PrimitiveType::Sphere, fur, {0, -0.06f, 0}, {0.54f, 0.62f, 0.5f});
    for (float side : {-1.0f, 1.0f}) {
        // Folded wings at the sides, pointed ears on top.
        m.Add(PrimitiveType::Box, wing, {0.33f * side, -0.04f, 0.04f}, {0.08f, 0.46f, 0.3f}, {0, 0, 18 * side});
        m.Add(PrimitiveType::Box, wing, {0.4f * side, 0.2f, 0.04f}, {0.06f, 0.14f, 0.12f}, {0, 0, -20 * side});
        m.Add(PrimitiveType::Capsule, fur, {0.13f * side, 0.3f, 0}, {0.09f, 0.12f, 0.06f}, {0, 0, -16 * side});
        m.Add(PrimitiveType::Box, fang, {0.035f * side, -0.02f, -0.24f}, {0.025f, 0.05f, 0.02f});
        m.Add(PrimitiveType::Sphere, wing, {0.13f * side, -0.38f, -0.04f}, {0.12f, 0.08f, 0.16f});
    }
    Eyes(m, eye, shine, 0.1f, 0.1f, -0.22f, 0.13f);
}

// The values are given in the order of the struct's fields: fur, light, dark.
Colours ColoursOf(Rabuba rabuba) {
    switch (rabuba) {
        case Rabuba::Orange:
            return {Color(0.96f, 0.5f, 0.12f), Color(1.0f, 0.93f, 0.82f), Color(0.3f, 0.16f, 0.08f)};
        case Rabuba::Blue:
            return {Color(0.22f, 0.56f, 0.98f), Color(0.78f, 0.92f, 1.0f), Color(0.08f, 0.2f, 0.5f)};
        case Rabuba::Green:
            return {Color(0.36f, 0.78f, 0.3f), Color(0.86f, 0.96f, 0.66f), Color(0.12f, 0.42f, 0.14f)};
        case Rabuba::Pink:
            return {Color(1.0f, 0.66f, 0.8f), Color(1.0f, 0.9f, 0.94f), Color(0.86f, 0.24f, 0.46f)};
        case Rabuba::Purple:
            return {Color(0.56f, 0.32f, 0.82f), Color(1.0f, 1.0f, 0.96f), Color(0.28f, 0.14f, 0.44f)};
        // Listed by name instead of a default case, so that a compiler which checks switches over
        // enums can report a companion added without colours.
        case Rabuba::None:
            break;
    }
    return {};
}

// Merged once per companion: every copy shows the same mesh.
const MergedModel& Figure(Rabuba rabuba) {
    // A map's entries don't move when others are added, so a reference returned earlier stays
    // valid while further companions are built.
    static std::map<Rabuba, MergedModel> built;
    if (auto found = built.find(rabuba); found != built.end()) return found->second;
    // The eye paints are made once and used by all the figures, whatever their colours.
    static const MaterialPtr eye = Paint(Color(0.07f, 0.06f, 0.1f));
    static const MaterialPtr shine = Paint(Color(1, 1, 1));
    MeshBuilder mesh;
    const Colours colours = ColoursOf(rabuba);
    switch (rabuba) {
        case Rabuba::Orange:
            Orange(mesh, colours, eye, shine);
            break;
        case Rabuba::Blue:
            Blue(mesh, colours, eye, shine);
            break;
        case Rabuba::Green:
            Green(mesh, colours, eye, shine);
            break;
        case Rabuba::Pink:
            Pink(mesh, colours, eye, shine);
            break;
        case Rabuba::Purple:
            Purple(mesh, colours, eye, shine);
            break;
        case Rabuba::None:
            break;
    }
    // The emplace call returns an iterator to the stored entry and a flag, so first->second is the
    // model inside the map and not the local one.
    return built.emplace(rabuba, mesh.Merge("Companion." + std::string(ToString(rabuba)))).first->second;
}

// The figure with its body on `owner`: a rigid body at the middle that only turns, held upright by
// the companion's righting spring, and the foot under it. Light, so that a steer sways it well.
void BuildSwayingFigure(GameObject& owner, GameObject& parent, Rabuba rabuba) {
    GameObject* body = Pivot(parent, "Body", {0, MIDDLE, 0});
    // The model hangs below the rigid body's object and turns with it, with no offset, because its
    // parts are already placed around the middle.
    Figure(rabuba).Show(*Pivot(*body, "Figure", Vector3::Zero()));
    body->AddComponent<SphereCollider>(0.4f);
    auto* rigidbody = body->AddComponent<Rigidbody>();
    // Without this the body would fall, since no constraint here holds its position.
    rigidbody->SetUseGravity(false);
    rigidbody->SetMass(0.005f);
    // Leaves the body free to tip in any direction but not to spin about the vertical, so the face
    // keeps looking the same way.
    rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotationY);
    // The leading :: is needed because plain Rabuba means the enum here, not the namespace. The
    // component sits on the owner, the template's root, while the body it drives is further down.
    auto* figure = owner.AddComponent<::Rabuba::Rabuba>();
    figure->MainRigidbody = rigidbody;
    // As a child of the body it swings with it; upright, it lies at the parent's origin, 0.45 up
    // and 0.45 down again.
    figure->BottomPoint = Pivot(*body, "BottomPoint", {0, -MIDDLE, 0});
}

}  // namespace

// Walks the children that exist at the time of the call; objects added later keep their own layer.
void SetLayerAll(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.transform().children()) SetLayerAll(child->gameObject(), layer);
}

std::string CompanionTemplateName(Rabuba rabuba) { return "Rabuba." + std::string(ToString(rabuba)); }
std::string CompanionMenuTemplateName(Rabuba rabuba) { return "RabubaMenu." + std::string(ToString(rabuba)); }

// Has no rigid body, collider or companion component, so the figure stands still, but it shows the
// same merged model at the same height as the swaying form.
void BuildCompanionFigure(GameObject& root, Rabuba rabuba) {
    if (rabuba == Rabuba::None) return;
    GameObject* body = Pivot(root, "Body", {0, MIDDLE, 0});
    Figure(rabuba).Show(*body);
}

void RegisterCompanionTemplates() {
    if (!Templates::Exists(COMPANION_MARKER_TEMPLATE))
        Templates::Register(COMPANION_MARKER_TEMPLATE, [](GameObject&) {});
    for (Rabuba rabuba : EnumNames<Rabuba>::Values()) {
        // Checking one name is enough for both templates, since they are registered together
        // below.
        if (rabuba == Rabuba::None || Templates::Exists(CompanionTemplateName(rabuba))) continue;
        // Captured by value, because the builder runs long after the loop variable is gone.
        Templates::Register(CompanionTemplateName(rabuba), [rabuba](GameObject& root) {
            // From the anchor's top-left corner to the middle of its bottom edge, a little in from it.
            GameObject* stand = Pivot(root, "Stand", {0.5f, -0.96f, 0});
            // Scales the physics body's offset too: its middle stands 0.405 above the stand, at
            // -0.555 in the root's space.
            stand->transform().SetLocalScale(Vector3::One() * 0.9f);
            BuildSwayingFigure(root, *stand, rabuba);
            // Has to come last, when the whole figure is in place, or parts would be left off the
            // display's layer.
            SetLayerAll(root, COMPANION_DISPLAY_LAYER);
        });
        Templates::Register(CompanionMenuTemplateName(rabuba),
                            [rabuba](GameObject& root) { BuildCompanionFigure(root, rabuba); });
    }
}

}  // namespace Content
