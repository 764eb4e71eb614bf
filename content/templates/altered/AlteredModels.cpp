// Ten creatures, each readable by its silhouette at a glance and all of one family: dark, sickly hides,
// eyes that glow in the dark (red, amber or toxic green), bared teeth and claws.
#include "content/templates/altered/AlteredModels.h"

#include <string>

#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;
using P = PrimitiveType;
using Limb = AlteredPose::Limb;

const Color TOOTH(0.93f, 0.9f, 0.78f);
const Color CLAW(0.16f, 0.14f, 0.12f);
const Color MOUTH(0.28f, 0.02f, 0.05f);
const Color RED_EYE(1.0f, 0.12f, 0.08f);
const Color AMBER_EYE(1.0f, 0.62f, 0.05f);
const Color GREEN_EYE(0.55f, 1.0f, 0.1f);

// Two glowing eyes with slit pupils, on the front of `head` at `center` (local), `spacing` apart.
void Eyes(GameObject& head, Vector3 center, float spacing, float size, Color glow) {
    const MaterialPtr eye = Glow(glow, glow);
    const MaterialPtr slit = Paint(Color(0.02f, 0.02f, 0.02f));
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 at = center + Vector3(side * spacing * 0.5f, 0, 0);
        Part(head, P::Sphere, "Eye", eye, at, Vector3(size, size * 0.75f, size * 0.6f), Vector3(0, 0, side * -12));
        Part(head, P::Box, "Pupil", slit, at + Vector3(0, 0, size * 0.28f), Vector3(size * 0.14f, size * 0.6f, 0.01f));
        // A heavy brow that frowns toward the middle.
        Part(head, P::Box, "Brow", Paint(CLAW), at + Vector3(0, size * 0.45f, size * 0.1f),
             Vector3(size * 1.2f, size * 0.18f, size * 0.4f), Vector3(0, 0, side * 20));
    }
}

// A row of fangs along a mouth's edge; `down` teeth hang from the upper jaw.
void Teeth(GameObject& jaw, Vector3 center, float width, int count, float size, bool down) {
    const MaterialPtr tooth = Paint(TOOTH);
    for (int i = 0; i < count; ++i) {
        const float x = count == 1 ? 0 : -width * 0.5f + width * static_cast<float>(i) / static_cast<float>(count - 1);
        const float s = (i == 0 || i == count - 1) ? size * 1.5f : size;  // longer fangs at the corners
        Part(jaw, P::Box, "Tooth", tooth, center + Vector3(x, down ? -s * 0.35f : s * 0.35f, 0),
             Vector3(s * 0.5f, s * 0.5f, s * 0.5f), Vector3(0, 0, 45));
    }
}

// A mouth: a dark maw with fangs above, and a lower jaw (hinged at its back) that the pose opens.
GameObject* Mouth(GameObject& head, Vector3 center, float width, Color lip, int teeth) {
    Part(head, P::Box, "Maw", Paint(MOUTH), center, Vector3(width, width * 0.25f, width * 0.3f));
    Teeth(head, center + Vector3(0, width * 0.1f, width * 0.14f), width * 0.85f, teeth, width * 0.16f, true);
    GameObject* jaw = Pivot(head, "Jaw", center + Vector3(0, -width * 0.12f, -width * 0.12f));
    Part(*jaw, P::Box, "LowerJaw", Paint(lip), Vector3(0, -width * 0.06f, width * 0.16f),
         Vector3(width * 1.02f, width * 0.12f, width * 0.36f));
    Teeth(*jaw, Vector3(0, 0, width * 0.3f), width * 0.8f, teeth - 1, width * 0.13f, false);
    return jaw;
}

// A leg hinged at `hip`, hanging `length` down, with a clawed foot.
GameObject* Leg(GameObject& body, Vector3 hip, float length, float thickness, const MaterialPtr& hide) {
    GameObject* leg = Pivot(body, "Leg", hip);
    Part(*leg, P::Capsule, "Thigh", hide, Vector3(0, -length * 0.5f, 0), Vector3(thickness, length * 0.5f, thickness));
    Part(*leg, P::Box, "Foot", Paint(CLAW), Vector3(0, -length + 0.03f, thickness * 0.4f),
         Vector3(thickness * 1.3f, 0.06f, thickness * 1.8f));
    for (float x : {-0.33f, 0.0f, 0.33f}) {
        Part(*leg, P::Box, "Claw", Paint(TOOTH), Vector3(x * thickness, -length + 0.03f, thickness * 1.35f),
             Vector3(0.03f, 0.03f, 0.09f), Vector3(20, 0, 0));
    }
    return leg;
}

// An arm hinged at `shoulder`, with three long claws at its end.
GameObject* Arm(GameObject& body, Vector3 shoulder, float length, float thickness, const MaterialPtr& hide) {
    GameObject* arm = Pivot(body, "Arm", shoulder);
    Part(*arm, P::Capsule, "Forearm", hide, Vector3(0, -length * 0.5f, 0.05f),
         Vector3(thickness, length * 0.5f, thickness), Vector3(-12, 0, 0));
    for (float x : {-0.35f, 0.0f, 0.35f}) {
        Part(*arm, P::Box, "Claw", Paint(TOOTH), Vector3(x * thickness, -length - 0.05f, 0.12f),
             Vector3(0.025f, 0.16f, 0.025f), Vector3(-30, 0, 0));
    }
    return arm;
}

// Spines along a back or a head: rotated boxes, pointed out and back.
void Spikes(GameObject& parent, Vector3 from, Vector3 to, int count, float size, const MaterialPtr& paint,
            float tilt = -30) {
    for (int i = 0; i < count; ++i) {
        const float t = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
        Part(parent, P::Box, "Spike", paint, Vector3::LerpUnclamped(from, to, t),
             Vector3(size * 0.35f, size, size * 0.35f), Vector3(tilt, 45, 0));
    }
}

struct Frame {
    AlteredModel model;
    GameObject* body = nullptr;
};

// The lean pivot, the posed body with its animator, and the pose.
Frame Begin(GameObject& root) {
    Frame frame;
    frame.model.lean = Pivot(root, "Lean", Vector3::Zero());
    GameObject* body = Pivot(*frame.model.lean, "Body", Vector3::Zero());
    auto* animator = body->AddComponent<Animator>();
    animator->AddState("Forward", 0.7f);
    animator->AddState("Bite", 0.5f);
    animator->AddState("Fall", 1.5f, false);
    animator->AddState("Fly", 0.35f);
    for (const char* state : {"Forward", "Bite", "Fall", "Fly"}) {
        animator->AddTransition("", state, {{AnimatorConditionMode::If, state}});
    }
    frame.model.body = body;
    frame.model.pose = body->AddComponent<AlteredPose>();
    frame.model.pose->Animator = animator;
    frame.model.pose->Body = body;
    frame.body = body;
    return frame;
}

// A pair of arms, out of step; `shoulder` is the right one's (its x mirrored for the left).
void Arms(Frame& f, Vector3 shoulder, float length, float thickness, const MaterialPtr& hide, float swing = 30) {
    for (float side : {-1.0f, 1.0f}) {
        GameObject* arm = Arm(*f.body, Vector3(side * shoulder.x, shoulder.y, shoulder.z), length, thickness, hide);
        f.model.pose->Arms.push_back(Limb{arm, side > 0 ? 0.5f : 0.0f, swing});
    }
}

void Walker(Frame& f, float hipHeight, float hipWidth, float thickness, const MaterialPtr& hide) {
    for (float side : {-1.0f, 1.0f}) {
        f.model.pose->Legs.push_back(Limb{
            Leg(*f.body, Vector3(side * hipWidth, hipHeight, 0), hipHeight, thickness, hide), side > 0 ? 0.5f : 0});
    }
}

// Vexlo: a gaunt, stooping stalker taller than any player character, with long clawed arms, a bony
// crest and a wide fanged grin under red eyes.
AlteredModel Vexlo(GameObject& root) {
    Frame f = Begin(root);
    const MaterialPtr hide = Paint(Color(0.3f, 0.22f, 0.38f)), belly = Paint(Color(0.45f, 0.38f, 0.5f));
    Walker(f, 0.75f, 0.16f, 0.14f, hide);
    Part(*f.body, P::Capsule, "Torso", hide, Vector3(0, 1.15f, 0), Vector3(0.46f, 0.42f, 0.34f), Vector3(14, 0, 0));
    Part(*f.body, P::Sphere, "Ribs", belly, Vector3(0, 1.12f, 0.1f), Vector3(0.36f, 0.5f, 0.2f), Vector3(14, 0, 0));
    GameObject* head = Pivot(*f.body, "Head", Vector3(0, 1.62f, 0.16f));
    Part(*head, P::Sphere, "Skull", hide, Vector3::Zero(), Vector3(0.48f, 0.4f, 0.46f));
    Spikes(*head, Vector3(0, 0.2f, -0.12f), Vector3(0, 0.08f, -0.26f), 3, 0.16f, Paint(CLAW));
    Eyes(*head, Vector3(0, 0.05f, 0.19f), 0.2f, 0.11f, RED_EYE);
    f.model.pose->Jaw = Mouth(*head, Vector3(0, -0.1f, 0.2f), 0.3f, hide->color(), 6);
    Arms(f, Vector3(0.27f, 1.38f, 0.04f), 0.8f, 0.1f, hide, 35);
    f.model.eyeHeight = 1.65f;
    return f.model;
}

// Rollie: a low, broad hound-thing on four legs with a snapping muzzle and a spiny ridge.
AlteredModel Rollie(GameObject& root) {
    Frame f = Begin(root);
    const MaterialPtr hide = Paint(Color(0.42f, 0.26f, 0.16f)), ridge = Paint(Color(0.2f, 0.12f, 0.08f));
    Part(*f.body, P::Capsule, "Barrel", hide, Vector3(0, 0.62f, 0), Vector3(0.62f, 0.55f, 0.62f), Vector3(90, 0, 0));
    for (float z : {0.32f, -0.32f}) {
        for (float side : {-1.0f, 1.0f}) {
            f.model.pose->Legs.push_back(Limb{Leg(*f.body, Vector3(side * 0.22f, 0.45f, z), 0.45f, 0.13f, hide),
                                              (side > 0) == (z > 0) ? 0.5f : 0.0f, 35});
        }
    }
    Spikes(*f.body, Vector3(0, 0.95f, 0.35f), Vector3(0, 0.92f, -0.45f), 5, 0.2f, ridge);
    GameObject* head = Pivot(*f.body, "Head", Vector3(0, 0.8f, 0.58f));
    Part(*head, P::Sphere, "Skull", hide, Vector3::Zero(), Vector3(0.46f, 0.4f, 0.46f));
    Part(*head, P::Box, "Muzzle", hide, Vector3(0, -0.06f, 0.24f), Vector3(0.3f, 0.18f, 0.3f));
    Eyes(*head, Vector3(0, 0.09f, 0.18f), 0.24f, 0.09f, AMBER_EYE);
    f.model.pose->Jaw = Mouth(*head, Vector3(0, -0.14f, 0.36f), 0.28f, hide->color(), 5);
    for (float side : {-1.0f, 1.0f}) {
        Part(*head, P::Box, "Ear", ridge, Vector3(side * 0.17f, 0.22f, -0.05f), Vector3(0.07f, 0.2f, 0.1f),
             Vector3(-20, 0, side * -25));
    }
    f.model.eyeHeight = 0.9f;
    return f.model;
}

// Suk: a bloated leech-blob on stubby legs whose whole front is a ringed sucking mouth.
AlteredModel Suk(GameObject& root) {
    Frame f = Begin(root);
    const MaterialPtr hide = Paint(Color(0.24f, 0.36f, 0.2f)), slime = Paint(Color(0.45f, 0.55f, 0.2f));
    Walker(f, 0.3f, 0.25f, 0.16f, hide);
    Part(*f.body, P::Sphere, "Blob", hide, Vector3(0, 0.85f, 0), Vector3(1.0f, 1.05f, 0.95f));
    Part(*f.body, P::Sphere, "Belly", slime, Vector3(0, 0.72f, 0.2f), Vector3(0.7f, 0.6f, 0.6f));
    GameObject* head = Pivot(*f.body, "Head", Vector3(0, 0.95f, 0.4f));
    Part(*head, P::Cylinder, "Lips", slime, Vector3(0, 0, 0.06f), Vector3(0.5f, 0.06f, 0.5f), Vector3(90, 0, 0));
    Part(*head, P::Cylinder, "Throat", Paint(MOUTH), Vector3(0, 0, 0.1f), Vector3(0.38f, 0.05f, 0.38f),
         Vector3(90, 0, 0));
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f;
        const Vector3 at(0.15f * std::cos(a * Mathf::DEG2RAD), 0.15f * std::sin(a * Mathf::DEG2RAD), 0.16f);
        Part(*head, P::Box, "Tooth", Paint(TOOTH), at, Vector3(0.05f, 0.05f, 0.05f), Vector3(0, 0, 45 + a));
    }
    f.model.pose->Jaw = Pivot(*head, "Jaw", Vector3(0, -0.2f, 0.08f));
    Part(*f.model.pose->Jaw, P::Box, "Flap", slime, Vector3(0, -0.03f, 0.06f), Vector3(0.3f, 0.06f, 0.14f));
    Eyes(*f.body, Vector3(0, 1.32f, 0.36f), 0.3f, 0.12f, GREEN_EYE);
    Arms(f, Vector3(0.48f, 0.95f, 0.1f), 0.45f, 0.09f, slime, 40);
    f.model.eyeHeight = 1.3f;
    return f.model;
}

// Eg: a cracked black egg on spider legs; the two shell halves breathe apart, and from the crack a
// head of eyes and teeth bobs out.
AlteredModel Eg(GameObject& root) {
    Frame f = Begin(root);
    const MaterialPtr shell = Paint(Color(0.14f, 0.13f, 0.16f)), yolk = Glow(Color(0.7f, 0.5f, 0.05f), AMBER_EYE);
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f, z = i < 2 ? 0.15f : -0.15f;
        GameObject* leg = Leg(*f.body, Vector3(side * 0.25f, 0.45f, z), 0.45f, 0.06f, shell);
        leg->transform().SetLocalEulerAngles(Vector3(0, 0, side * 20));
        f.model.pose->Legs.push_back(Limb{leg, i == 0 || i == 3 ? 0.5f : 0.0f, 25});
    }
    f.model.backBody = Pivot(*f.body, "BackShell", Vector3(0, 0.9f, -0.04f));
    Part(*f.model.backBody, P::Sphere, "Shell", shell, Vector3::Zero(), Vector3(0.75f, 0.95f, 0.7f));
    f.model.frontBody = Pivot(*f.body, "FrontShell", Vector3(0, 0.85f, 0.12f));
    Part(*f.model.frontBody, P::Sphere, "Shell", shell, Vector3::Zero(), Vector3(0.7f, 0.8f, 0.5f));
    Part(*f.body, P::Box, "Crack", yolk, Vector3(0, 1.05f, 0.34f), Vector3(0.5f, 0.06f, 0.05f), Vector3(0, 0, 12));
    f.model.head = Pivot(*f.body, "Head", Vector3(0, 1.1f, 0.3f));
    Eyes(*f.model.head, Vector3(0, 0.08f, 0.06f), 0.22f, 0.1f, AMBER_EYE);
    f.model.pose->Jaw = Mouth(*f.model.head, Vector3(0, -0.08f, 0.08f), 0.26f, Color(0.14f, 0.13f, 0.16f), 5);
    f.model.eyeHeight = 1.2f;
    return f.model;
}

// Ballie: a rolling ball of armour plates and spikes with one huge eye and a fanged slot of a mouth.
AlteredModel Ballie(GameObject& root) {
    Frame f = Begin(root);
    const MaterialPtr plate = Paint(Color(0.35f, 0.33f, 0.3f)), spike = Paint(Color(0.55f, 0.1f, 0.08f));
    f.model.ball = Pivot(*f.body, "Ball", Vector3(0, 0.55f, 0));
    Part(*f.model.ball, P::Sphere, "Core", plate, Vector3::Zero(), Vector3(1.1f, 1.1f, 1.1f));
    for (int ring = 0; ring < 3; ++ring) {
        for (int i = 0; i < 6; ++i) {
            const float a = (static_cast<float>(i) * 60.0f + static_cast<float>(ring) * 30.0f) * Mathf::DEG2RAD;
            const float y = (static_cast<float>(ring) - 1.0f) * 0.35f;
            const float r = ring == 1 ? 0.55f : 0.45f;
            Part(*f.model.ball, P::Box, "Spike", spike, Vector3(r * std::cos(a), y, r * std::sin(a)),
                 Vector3(0.1f, 0.1f, 0.1f), Vector3(45, static_cast<float>(i) * 60.0f, 45));
        }
    }
    // The face does not roll: it looks out of the front, over the rolling shell.
    GameObject* head = Pivot(*f.body, "Face", Vector3(0, 0.62f, 0.5f));
    Part(*head, P::Sphere, "Eye", Glow(RED_EYE, RED_EYE), Vector3(0, 0.12f, 0.04f), Vector3(0.3f, 0.3f, 0.16f));
    Part(*head, P::Box, "Pupil", Paint(Color(0.02f, 0.02f, 0.02f)), Vector3(0, 0.12f, 0.12f),
         Vector3(0.05f, 0.22f, 0.01f));
    Part(*head, P::Box, "Brow", Paint(CLAW), Vector3(0, 0.3f, 0.08f), Vector3(0.36f, 0.06f, 0.1f));
    f.model.pose->Jaw = Mouth(*head, Vector3(0, -0.14f, 0.05f), 0.36f, Color(0.35f, 0.33f, 0.3f), 6);
    f.model.eyeHeight = 0.75f;
    return f.model;
}

// Chordy: a hunched, long-armed minstrel ghoul with a battered lute, whose chord saps a player's legs.
AlteredModel Chordy(GameObject& root) {
    Frame f = Begin(root);
    const MaterialPtr hide = Paint(Color(0.2f, 0.3f, 0.36f)), rags = Paint(Color(0.32f, 0.1f, 0.14f));
    Walker(f, 0.65f, 0.15f, 0.12f, hide);
    Part(*f.body, P::Capsule, "Torso", rags, Vector3(0, 1.05f, -0.05f), Vector3(0.48f, 0.4f, 0.4f), Vector3(22, 0, 0));
    GameObject* head = Pivot(*f.body, "Head", Vector3(0, 1.5f, 0.18f));
    Part(*head, P::Sphere, "Skull", hide, Vector3::Zero(), Vector3(0.42f, 0.46f, 0.42f));
    Part(*head, P::Cylinder, "Hat", rags, Vector3(0, 0.27f, -0.03f), Vector3(0.3f, 0.12f, 0.3f), Vector3(-10, 0, 8));
    Eyes(*head, Vector3(0, 0.06f, 0.17f), 0.18f, 0.1f, GREEN_EYE);
    f.model.pose->Jaw = Mouth(*head, Vector3(0, -0.12f, 0.17f), 0.24f, hide->color(), 5);
    GameObject* lute = Pivot(*f.body, "Lute", Vector3(0, 1.0f, 0.32f), Vector3(0, 0, 35));
    Part(*lute, P::Sphere, "Bowl", Paint(Color(0.45f, 0.28f, 0.12f)), Vector3::Zero(), Vector3(0.34f, 0.4f, 0.14f));
    Part(*lute, P::Box, "Neck", Paint(Color(0.2f, 0.12f, 0.06f)), Vector3(0, 0.38f, 0), Vector3(0.06f, 0.45f, 0.05f));
    Part(*lute, P::Box, "Strings", Glow(Color(0.6f, 1, 0.4f), GREEN_EYE), Vector3(0, 0.2f, 0.075f),
         Vector3(0.04f, 0.6f, 0.005f));
    f.model.pose->Arms.push_back(Limb{Arm(*f.body, Vector3(-0.28f, 1.3f, 0.05f), 0.55f, 0.08f, hide), 0, 20});
    f.model.strumHand = Pivot(*f.body, "StrumHand", Vector3(0.22f, 0.95f, 0.4f));
    Part(*f.model.strumHand, P::Sphere, "Hand", hide, Vector3::Zero(), Vector3(0.12f, 0.12f, 0.12f));
    Part(*f.model.strumHand, P::Box, "Claw", Paint(TOOTH), Vector3(0, -0.08f, 0.03f), Vector3(0.025f, 0.12f, 0.025f));
    f.model.eyeHeight = 1.55f;
    return f.model;
}

// Razzy: a grinning, raccoon-striped thief on thin legs, with a sack on his back; his disguise is the
// floor's item box itself, crate, marks and glow, with nothing to give him away.
AlteredModel Razzy(GameObject& root) {
    Frame f = Begin(root);
    const MaterialPtr fur = Paint(Color(0.36f, 0.36f, 0.4f)), mask = Paint(Color(0.08f, 0.08f, 0.1f));
    Walker(f, 0.55f, 0.13f, 0.11f, fur);
    Part(*f.body, P::Capsule, "Torso", fur, Vector3(0, 0.9f, 0), Vector3(0.42f, 0.34f, 0.34f), Vector3(10, 0, 0));
    for (float y : {0.75f, 0.92f, 1.08f}) {
        Part(*f.body, P::Cylinder, "Stripe", mask, Vector3(0, y, 0.01f), Vector3(0.43f, 0.025f, 0.35f),
             Vector3(10, 0, 0));
    }
    Part(*f.body, P::Sphere, "Sack", Paint(Color(0.5f, 0.4f, 0.24f)), Vector3(0, 1.0f, -0.3f),
         Vector3(0.45f, 0.5f, 0.35f));
    GameObject* head = Pivot(*f.body, "Head", Vector3(0, 1.32f, 0.08f));
    Part(*head, P::Sphere, "Skull", fur, Vector3::Zero(), Vector3(0.42f, 0.36f, 0.4f));
    Part(*head, P::Box, "Mask", mask, Vector3(0, 0.04f, 0.16f), Vector3(0.38f, 0.12f, 0.1f));
    for (float side : {-1.0f, 1.0f}) {
        Part(*head, P::Box, "Ear", mask, Vector3(side * 0.15f, 0.2f, -0.02f), Vector3(0.08f, 0.16f, 0.06f),
             Vector3(0, 0, side * -20));
    }
    Eyes(*head, Vector3(0, 0.04f, 0.2f), 0.17f, 0.09f, AMBER_EYE);
    f.model.pose->Jaw = Mouth(*head, Vector3(0, -0.1f, 0.17f), 0.24f, fur->color(), 6);
    Arms(f, Vector3(0.24f, 1.08f, 0.04f), 0.5f, 0.08f, fur);
    // The disguise stands on the root, so the body's pose never moves it.
    GameObject* crate = Pivot(root, "Disguise", Vector3::Zero());
    BuildItemBoxLook(*crate);
    crate->SetActive(false);
    f.model.disguise = crate;
    f.model.eyeHeight = 1.35f;
    return f.model;
}

// Edgar: a ragged carrion bird with a hooked, toothed beak, leathery wings and taloned feet.
AlteredModel Edgar(GameObject& root) {
    Frame f = Begin(root);
    const MaterialPtr feathers = Paint(Color(0.1f, 0.1f, 0.13f)), skin = Paint(Color(0.5f, 0.2f, 0.2f));
    Walker(f, 0.45f, 0.12f, 0.07f, skin);
    Part(*f.body, P::Sphere, "Body", feathers, Vector3(0, 0.85f, 0), Vector3(0.6f, 0.75f, 0.7f), Vector3(20, 0, 0));
    Part(*f.body, P::Box, "Tail", feathers, Vector3(0, 0.7f, -0.42f), Vector3(0.3f, 0.05f, 0.35f), Vector3(-25, 0, 0));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* wing = Pivot(*f.body, "Wing", Vector3(side * 0.28f, 1.0f, 0));
        Part(*wing, P::Box, "Membrane", feathers, Vector3(side * 0.42f, -0.05f, -0.05f), Vector3(0.8f, 0.04f, 0.45f),
             Vector3(0, 0, side * -10));
        Spikes(*wing, Vector3(side * 0.2f, -0.08f, -0.28f), Vector3(side * 0.75f, -0.14f, -0.28f), 3, 0.14f, feathers,
               70);
        f.model.pose->Wings.push_back(Limb{wing, side > 0 ? 0.0f : 0.5f, side * 30});
    }
    GameObject* head = Pivot(*f.body, "Head", Vector3(0, 1.28f, 0.2f));
    Part(*head, P::Sphere, "Skull", skin, Vector3::Zero(), Vector3(0.3f, 0.3f, 0.32f));
    Part(*head, P::Box, "Beak", Paint(Color(0.75f, 0.65f, 0.3f)), Vector3(0, 0.02f, 0.22f), Vector3(0.1f, 0.09f, 0.26f),
         Vector3(15, 0, 0));
    Eyes(*head, Vector3(0, 0.07f, 0.11f), 0.16f, 0.08f, RED_EYE);
    f.model.pose->Jaw = Pivot(*head, "Jaw", Vector3(0, -0.06f, 0.1f));
    Part(*f.model.pose->Jaw, P::Box, "LowerBeak", Paint(Color(0.6f, 0.5f, 0.2f)), Vector3(0, 0, 0.1f),
         Vector3(0.08f, 0.04f, 0.2f));
    Teeth(*f.model.pose->Jaw, Vector3(0, 0.02f, 0.12f), 0.05f, 3, 0.04f, false);
    f.model.eyeHeight = 1.3f;
    return f.model;
}

// Sam: a smouldering brute of cracked coal with a flame burning on his head; the more he hits, the
// brighter his cracks glow and the taller his flame.
AlteredModel Sam(GameObject& root, GameObject*& flameOut) {
    Frame f = Begin(root);
    const MaterialPtr coal = Paint(Color(0.18f, 0.16f, 0.15f)),
                      ember = Glow(Color(0.9f, 0.3f, 0.05f), Color(1, 0.4f, 0.05f));
    Walker(f, 0.6f, 0.22f, 0.18f, coal);
    GameObject* torso =
        Part(*f.body, P::Box, "Torso", coal, Vector3(0, 1.05f, 0), Vector3(0.8f, 0.7f, 0.5f), Vector3(8, 0, 0));
    f.model.skin = torso->GetComponent<MeshRenderer>();
    for (float y : {0.9f, 1.15f}) {
        Part(*f.body, P::Box, "Crack", ember, Vector3(0.05f, y, 0.26f), Vector3(0.5f, 0.03f, 0.01f), Vector3(0, 0, 10));
    }
    GameObject* head = Pivot(*f.body, "Head", Vector3(0, 1.55f, 0.08f));
    Part(*head, P::Box, "Skull", coal, Vector3::Zero(), Vector3(0.44f, 0.36f, 0.4f));
    Eyes(*head, Vector3(0, 0.05f, 0.2f), 0.2f, 0.1f, AMBER_EYE);
    f.model.pose->Jaw = Mouth(*head, Vector3(0, -0.1f, 0.19f), 0.32f, Color(0.18f, 0.16f, 0.15f), 6);
    GameObject* flame = Pivot(*head, "Flame", Vector3(0, 0.18f, 0));
    const MaterialPtr fire = Glow(Color(1, 0.55f, 0.1f), Color(1, 0.5f, 0.05f));
    Part(*flame, P::Sphere, "Fire", fire, Vector3(0, 0.15f, 0), Vector3(0.3f, 0.4f, 0.3f));
    Part(*flame, P::Sphere, "Tip", Glow(Color(1, 0.9f, 0.3f), Color(1, 0.85f, 0.2f)), Vector3(0, 0.35f, 0),
         Vector3(0.14f, 0.3f, 0.14f));
    flameOut = flame;
    Arms(f, Vector3(0.48f, 1.3f, 0), 0.7f, 0.16f, coal, 30);
    f.model.eyeHeight = 1.6f;
    return f.model;
}

// Ssanik: a lean spined lizard-thing that runs low and fast, its back a crest of blades.
AlteredModel Ssanik(GameObject& root) {
    Frame f = Begin(root);
    const MaterialPtr scales = Paint(Color(0.12f, 0.2f, 0.45f)), blades = Paint(Color(0.75f, 0.75f, 0.82f));
    Walker(f, 0.45f, 0.15f, 0.1f, scales);
    Part(*f.body, P::Capsule, "Torso", scales, Vector3(0, 0.72f, -0.05f), Vector3(0.4f, 0.4f, 0.4f), Vector3(70, 0, 0));
    Spikes(*f.body, Vector3(0, 0.98f, 0.1f), Vector3(0, 0.8f, -0.55f), 6, 0.28f, blades, -60);
    GameObject* head = Pivot(*f.body, "Head", Vector3(0, 0.9f, 0.38f));
    Part(*head, P::Sphere, "Skull", scales, Vector3::Zero(), Vector3(0.34f, 0.3f, 0.46f));
    Eyes(*head, Vector3(0, 0.07f, 0.15f), 0.2f, 0.09f, RED_EYE);
    f.model.pose->Jaw = Mouth(*head, Vector3(0, -0.07f, 0.2f), 0.26f, scales->color(), 5);
    Arms(f, Vector3(0.2f, 0.8f, 0.18f), 0.35f, 0.07f, scales, 40);
    f.model.eyeHeight = 0.95f;
    return f.model;
}

}  // namespace

AlteredModel BuildAlteredModel(GameObject& root, Types::AlteredName kind) {
    using K = Types::AlteredName;
    switch (kind) {
        case K::Vexlo:
            return Vexlo(root);
        case K::Rollie:
            return Rollie(root);
        case K::Suk:
            return Suk(root);
        case K::Eg:
            return Eg(root);
        case K::Ballie:
            return Ballie(root);
        case K::Chordy:
            return Chordy(root);
        case K::Razzy:
            return Razzy(root);
        case K::Edgar:
            return Edgar(root);
        case K::Sam: {
            GameObject* flame = nullptr;
            AlteredModel model = Sam(root, flame);
            model.flame = flame;
            return model;
        }
        case K::Ssanik:
            return Ssanik(root);
        case K::None:
            break;
    }
    return Vexlo(root);
}

}  // namespace Content
