// The twelve looks, each with a silhouette of its own that reads at a glance next to the altered
// characters: bright, round and soft where those are dark and sharp.
#include "content/templates/characters/CharacterLooks.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace Content::CharacterLooks {

using namespace Engine;
using namespace Modeling;
using CharacterKit::Arm;
using CharacterKit::Eyes;
using CharacterKit::Frame;
using CharacterKit::Leg;
using CharacterKit::MakeSkeleton;
using CharacterKit::Skeleton;
using CharacterKit::Smile;

namespace {

constexpr PrimitiveType BOX = PrimitiveType::Box;
constexpr PrimitiveType SPHERE = PrimitiveType::Sphere;
constexpr PrimitiveType CAPSULE = PrimitiveType::Capsule;
constexpr PrimitiveType CYLINDER = PrimitiveType::Cylinder;

// The material is made on the first call and kept in a function-local static, so whiskers, pupils,
// berets and lens rings share one paint. Changing its colour at run time would recolour them
// together, across characters.
MaterialPtr Dark() {
    static const MaterialPtr dark = Paint(Color(0.12f, 0.1f, 0.13f));
    return dark;
}

// Shared in the same way as Dark(): the cheeks and the pink inside the cat's and the elephant's
// ears are one material.
MaterialPtr Cheek() {
    static const MaterialPtr cheek = Paint(Color(1.0f, 0.55f, 0.6f));
    return cheek;
}

// `at` is the middle between the cheeks and `spread` the distance between their centres, as with
// Eyes, so a face can place both from the same kind of numbers. A spread of 0.34 puts them at x =
// 0.17 and -0.17, and a size of 0.08 gives a flat disc 0.08 wide, 0.048 high and 0.024 deep.
void Cheeks(GameObject& head, Vector3 at, float spread, float size) {
    for (const float side : {1.0f, -1.0f}) {
        Part(head, SPHERE, "Cheek", Cheek(), at + Vector3{side * spread / 2, 0, 0}, {size, size * 0.6f, size * 0.3f});
    }
}

}  // namespace

// A paper roll with a round face and a cap; as the cat, orange with pointed ears and a tail.
Skeleton Rollie(GameObject& skin, const Style& style) {
    // The slot picks the shape, while the paint comes separately in style.main. Slots 0 and 1 give
    // the paper roll; 2 and anything above give the cat, so a new skin added at a higher slot
    // becomes a cat too unless this test changes.
    const bool cat = style.slot >= 2;
    // The cat's limbs follow the skin's own paint, so a custom picture covers them as well. The
    // roll keeps cream limbs whatever its main paint is.
    const MaterialPtr limbs = cat ? style.main : Paint(Color(0.93f, 0.9f, 0.84f));
    const MaterialPtr shoe = Paint(cat ? Color(1.0f, 0.92f, 0.85f) : Color(0.2f, 0.45f, 0.95f));
    // Fields left out keep the Frame defaults, here a hipSpread of 0.14. Designated initialisers
    // have to follow the order in which Frame declares its fields, or this does not compile.
    Skeleton s =
        MakeSkeleton(skin, {.hipHeight = 0.34f, .shoulderHeight = 0.82f, .shoulderSpread = 0.33f, .neckHeight = 0.92f});
    Part(*s.body, CYLINDER, "Roll", style.main, {0, 0.64f, 0}, {0.62f, 0.3f, 0.62f});
    Part(*s.body, CYLINDER, "RollHole", Paint(Color(0.62f, 0.5f, 0.38f)), {0, 0.95f, 0}, {0.2f, 0.02f, 0.2f});
    // The band is 0.64 across against the roll's 0.62, so it stands 0.01 proud all round; at equal
    // widths the two surfaces would coincide and flicker.
    if (!cat) Part(*s.body, CYLINDER, "Band", Paint(Color(0.35f, 0.7f, 1.0f)), {0, 0.55f, 0}, {0.64f, 0.05f, 0.64f});
    // Parts under s.head are measured from the neck pivot, not from the ground: with the neck at
    // 0.92, an offset of 0.27 puts the head's centre 1.19 m up. Parts under s.body are measured
    // from the ground.
    Part(*s.head, SPHERE, "Head", style.main, {0, 0.27f, 0}, {0.56f, 0.52f, 0.52f});
    Eyes(*s.head, {0, 0.3f, 0.22f}, 0.2f, 0.14f);
    Smile(*s.head, {0, 0.15f, 0.25f}, 0.14f);
    Cheeks(*s.head, {0, 0.19f, 0.21f}, 0.34f, 0.08f);
    if (cat) {
        for (const float side : {1.0f, -1.0f}) {
            // A square box turned 45 degrees stands on its corner. Its lower half sinks into the
            // head and the upper corner is left showing as a pointed ear.
            Part(*s.head, BOX, "Ear", style.main, {side * 0.17f, 0.52f, 0}, {0.14f, 0.14f, 0.06f}, {0, 0, 45});
            // Set 0.02 forward, the pink box has its front face at z = 0.045 while the ear's is at
            // 0.03, so it shows from the front and stays hidden from behind.
            Part(*s.head, BOX, "EarInside", Cheek(), {side * 0.17f, 0.51f, 0.02f}, {0.08f, 0.08f, 0.05f}, {0, 0, 45});
            Part(*s.head, BOX, "Whisker", Dark(), {side * 0.24f, 0.17f, 0.22f}, {0.14f, 0.01f, 0.01f},
                 {0, 0, side * 8});
        }
        Part(*s.body, CAPSULE, "Tail", style.main, {0, 0.55f, -0.38f}, {0.08f, 0.22f, 0.08f}, {-40, 0, 0});
    } else {
        const MaterialPtr cap = Paint(Color(0.25f, 0.5f, 1.0f));
        Part(*s.head, SPHERE, "Cap", cap, {0, 0.46f, -0.02f}, {0.5f, 0.26f, 0.5f});
        Part(*s.head, BOX, "Brim", cap, {0, 0.42f, 0.24f}, {0.34f, 0.03f, 0.2f});
    }
    // Both pivots are dereferenced without a test here and in the other looks, which relies on
    // MakeSkeleton filling in the legs and arms. The leg is a little shorter than the hip height
    // (0.3 against 0.34), which leaves room for the shoe.
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, limbs, 0.3f, 0.13f, shoe);
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, limbs, 0.34f, 0.11f, limbs);
    return s;
}

// A tall teal fellow with a suction nose; as the elephant, grey with flapping ears and a trunk.
Skeleton Suk(GameObject& skin, const Style& style) {
    // The same split as in Rollie: from slot 2 upwards the ears, nose, belly and boots change,
    // while the skeleton and the body stay the same for both shapes.
    const bool elephant = style.slot >= 2;
    Skeleton s =
        MakeSkeleton(skin, {.hipHeight = 0.36f, .shoulderHeight = 0.86f, .shoulderSpread = 0.27f, .neckHeight = 0.98f});
    const MaterialPtr belly = Paint(elephant ? Color(0.78f, 0.8f, 0.85f) : Color(0.75f, 0.95f, 0.85f));
    Part(*s.body, CAPSULE, "Body", style.main, {0, 0.7f, 0}, {0.48f, 0.34f, 0.42f});
    Part(*s.body, SPHERE, "Belly", belly, {0, 0.64f, 0.12f}, {0.34f, 0.4f, 0.24f});
    Part(*s.head, SPHERE, "Head", style.main, {0, 0.22f, 0}, {0.5f, 0.46f, 0.46f});
    Eyes(*s.head, {0, 0.3f, 0.19f}, 0.2f, 0.13f);
    if (elephant) {
        for (const float side : {1.0f, -1.0f}) {
            // Multiplying the yaw by side mirrors it, so the two ears open symmetrically. The pink
            // inside repeats the same yaw to stay parallel to its ear.
            Part(*s.head, SPHERE, "Ear", style.main, {side * 0.3f, 0.24f, -0.04f}, {0.12f, 0.4f, 0.34f},
                 {0, side * 20, 0});
            Part(*s.head, SPHERE, "EarInside", Cheek(), {side * 0.31f, 0.24f, 0.0f}, {0.08f, 0.3f, 0.24f},
                 {0, side * 20, 0});
            Part(*s.head, CAPSULE, "Tusk", Paint(Color(1, 0.98f, 0.9f)), {side * 0.09f, 0.06f, 0.2f},
                 {0.04f, 0.07f, 0.04f}, {60, 0, 0});
        }
        // The trunk is bent from two straight capsules: the upper one is pitched 40 degrees and
        // the tip 10, so it curves towards hanging straight down. Both hang from the head and
        // follow its movements.
        Part(*s.head, CAPSULE, "Trunk", style.main, {0, 0.08f, 0.27f}, {0.1f, 0.14f, 0.1f}, {40, 0, 0});
        Part(*s.head, CAPSULE, "TrunkTip", style.main, {0, -0.1f, 0.36f}, {0.085f, 0.1f, 0.085f}, {10, 0, 0});
    } else {
        // A cylinder's axis is its local y, so it takes a pitch of 90 degrees to lay the nose
        // along z. The dark tip uses the same turn and sits 0.1 further forward to cap the end.
        Part(*s.head, CYLINDER, "Nose", style.main, {0, 0.16f, 0.3f}, {0.12f, 0.1f, 0.12f}, {90, 0, 0});
        Part(*s.head, CYLINDER, "NoseTip", Dark(), {0, 0.16f, 0.4f}, {0.09f, 0.012f, 0.09f}, {90, 0, 0});
        for (const float side : {1.0f, -1.0f}) {
            Part(*s.head, SPHERE, "Ear", style.main, {side * 0.22f, 0.42f, 0}, {0.14f, 0.14f, 0.06f});
        }
    }
    const MaterialPtr boot = Paint(elephant ? Color(0.45f, 0.47f, 0.52f) : Color(1.0f, 0.75f, 0.2f));
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, style.main, 0.32f, 0.15f, boot);
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, style.main, 0.36f, 0.11f, style.main);
    return s;
}

// An egg on thin legs, with a red bow tie.
Skeleton Eg(GameObject& skin, const Style& style) {
    Skeleton s = MakeSkeleton(
        skin,
        {.hipHeight = 0.36f, .hipSpread = 0.11f, .shoulderHeight = 0.8f, .shoulderSpread = 0.31f, .neckHeight = 0.85f});
    const MaterialPtr orange = Paint(Color(1.0f, 0.6f, 0.15f));
    // The shell belongs to the body, and the head pivot carries just the eyes, smile and cheeks.
    // When the rig turns the head, the face therefore moves over a shell that stays still, so keep
    // head swings small enough for the face to stay on the surface.
    Part(*s.body, SPHERE, "Egg", style.main, {0, 0.82f, 0}, {0.66f, 0.9f, 0.62f});
    Eyes(*s.head, {0, 0.18f, 0.27f}, 0.2f, 0.13f);
    Smile(*s.head, {0, 0.04f, 0.3f}, 0.13f);
    Cheeks(*s.head, {0, 0.08f, 0.27f}, 0.34f, 0.07f);
    const MaterialPtr bow = Paint(Color(0.9f, 0.12f, 0.2f));
    for (const float side : {1.0f, -1.0f}) {
        // The two boxes overlap at the middle and tilt in opposite directions, which makes the
        // outer ends rise like the wings of a bow. The knot hides the crossing.
        Part(*s.body, BOX, "Bow", bow, {side * 0.06f, 0.6f, 0.3f}, {0.1f, 0.08f, 0.05f}, {0, 0, side * 20});
    }
    Part(*s.body, SPHERE, "Knot", bow, {0, 0.6f, 0.31f}, Vector3::One() * 0.05f);
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, orange, 0.34f, 0.06f, orange);
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, orange, 0.3f, 0.05f, style.main);
    return s;
}

// A bouncy ball with one big eye and two nubby horns; its whole body is the ball that rolls.
GameObject* Ballie(GameObject& skin, const Style& style) {
    // The pivot is at the centre of the ball, and its height of 0.48 is half the 0.96 diameter, so
    // the ball touches the ground and turns about its own middle. Change the two together, or it
    // will float, sink or wobble as it rolls.
    GameObject* ball = Pivot(skin, "Ball", {0, 0.48f, 0});
    const bool glitter = style.slot >= 2;
    Part(*ball, SPHERE, "Body", style.main, Vector3::Zero(), Vector3::One() * 0.96f);
    // A flattened sphere slightly wider than the ball (0.98 against 0.96) breaks the surface just
    // around the equator, so it reads as a painted stripe without needing a texture.
    Part(*ball, SPHERE, "Stripe",
         glitter ? Glow(Color(1, 0.85f, 1), Color(0.7f, 0.4f, 0.7f)) : Paint(Color(1, 0.8f, 0.2f)), Vector3::Zero(),
         {0.98f, 0.14f, 0.98f});
    Part(*ball, SPHERE, "EyeWhite", Paint(Color(0.98f, 0.98f, 0.96f)), {0, 0.12f, 0.38f}, {0.34f, 0.36f, 0.2f});
    // The eye is stacked by depth: the white reaches z = 0.48, the pupil 0.51 and the shine 0.525.
    // A layer moved back behind the one before it would vanish inside it.
    Part(*ball, SPHERE, "Pupil", Dark(), {0, 0.1f, 0.46f}, {0.17f, 0.19f, 0.1f});
    Part(*ball, SPHERE, "Shine", Glow(Color(1, 1, 1), Color(0.6f, 0.6f, 0.6f)), {0.05f, 0.16f, 0.5f},
         Vector3::One() * 0.05f);
    Smile(*ball, {0, -0.17f, 0.455f}, 0.18f);
    for (const float side : {1.0f, -1.0f}) {
        // A positive roll tips the top of a part towards -x, so the minus sign is what makes both
        // horns lean outwards.
        Part(*ball, CAPSULE, "Horn", Paint(Color(1, 0.92f, 0.55f)), {side * 0.2f, 0.44f, 0}, {0.09f, 0.08f, 0.09f},
             {0, 0, -side * 25});
    }
    if (glitter) {
        const MaterialPtr sparkle = Glow(Color(1, 1, 0.85f), Color(0.9f, 0.85f, 0.5f));
        for (const Vector3 at : {Vector3{0.36f, 0.22f, 0.2f}, Vector3{-0.3f, -0.1f, 0.3f}, Vector3{-0.2f, 0.3f, -0.3f},
                                 Vector3{0.25f, -0.3f, -0.25f}, Vector3{0.4f, -0.05f, -0.1f}}) {
            Part(*ball, SPHERE, "Sparkle", sparkle, at, Vector3::One() * 0.07f);
        }
    }
    return ball;
}

// A musician with a big quiff and his guitar slung in front.
Skeleton Chordy(GameObject& skin, const Style& style) {
    // Both spreads keep the Frame defaults here, 0.14 for the hips and 0.3 for the shoulders.
    Skeleton s = MakeSkeleton(skin, {.hipHeight = 0.36f, .shoulderHeight = 0.84f, .neckHeight = 0.94f});
    const MaterialPtr skinTone = Paint(Color(1.0f, 0.8f, 0.62f));
    const MaterialPtr wood = Paint(Color(0.95f, 0.65f, 0.2f));
    Part(*s.body, CAPSULE, "Body", style.main, {0, 0.66f, 0}, {0.46f, 0.3f, 0.38f});
    // The guitar hangs on the body, not on the arms, so it stays in place while they swing. Its
    // roll of -30 degrees is repeated by the "Neck" box below, which keeps the two in line; turn
    // them together.
    Part(*s.body, SPHERE, "Guitar", wood, {0.02f, 0.6f, 0.24f}, {0.32f, 0.36f, 0.1f}, {0, 0, -30});
    Part(*s.body, CYLINDER, "SoundHole", Dark(), {0.02f, 0.62f, 0.29f}, {0.09f, 0.01f, 0.09f}, {90, 0, 0});
    Part(*s.body, BOX, "Neck", Paint(Color(0.5f, 0.3f, 0.15f)), {0.2f, 0.86f, 0.26f}, {0.06f, 0.4f, 0.04f},
         {0, 0, -30});
    // The hair is a separate sphere laid over the top of this one, and the tone is shared with the
    // hands, so a custom picture in style.main changes the shirt and sleeves but not the skin.
    Part(*s.head, SPHERE, "Head", skinTone, {0, 0.22f, 0}, {0.44f, 0.44f, 0.42f});
    Part(*s.head, SPHERE, "Quiff", Paint(Color(0.2f, 0.12f, 0.08f)), {0, 0.44f, 0.06f}, {0.42f, 0.2f, 0.4f},
         {-20, 0, 0});
    Eyes(*s.head, {0, 0.25f, 0.18f}, 0.17f, 0.11f);
    Smile(*s.head, {0, 0.12f, 0.2f}, 0.13f);
    const MaterialPtr shoe = Paint(Color(0.15f, 0.15f, 0.2f));
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, Paint(Color(0.2f, 0.25f, 0.5f)), 0.32f, 0.12f, shoe);
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, style.main, 0.34f, 0.1f, skinTone);
    return s;
}

// A raspberry: a cluster of juicy drupelets under a crown of leaves.
Skeleton Razzy(GameObject& skin, const Style& style) {
    // The neck is at 0.7, almost at the berry's centre of 0.68, because there is no separate head:
    // the face and the leaves turn around the middle of the berry and keep close to its surface.
    Skeleton s =
        MakeSkeleton(skin, {.hipHeight = 0.3f, .shoulderHeight = 0.72f, .shoulderSpread = 0.34f, .neckHeight = 0.7f});
    Part(*s.body, SPHERE, "Berry", style.main, {0, 0.68f, 0}, {0.7f, 0.78f, 0.66f});
    // Three rings of eight at heights 0.45, 0.65 and 0.85, the middle one wider because the berry
    // bulges there.
    for (int ring = 0; ring < 3; ++ring) {
        const float y = 0.45f + 0.2f * static_cast<float>(ring);
        const float r = ring == 1 ? 0.33f : 0.27f;
        for (int i = 0; i < 8; ++i) {
            // Drupelets are 45 degrees apart and a ring is turned half a step, 22.5 degrees, from
            // the one below, so they fall into the gaps. For ring 1 and i = 2 the angle is 90 +
            // 22.5 = 112.5 degrees. The turn is applied to the radius alone and the height is
            // added after it.
            const Quaternion turn =
                Quaternion::Euler(0, 45.0f * static_cast<float>(i) + 22.5f * static_cast<float>(ring), 0);
            Part(*s.body, SPHERE, "Drupelet", style.main, turn * Vector3{0, 0, r} + Vector3{0, y, 0},
                 Vector3::One() * 0.17f);
        }
    }
    const MaterialPtr leaf = Paint(Color(0.25f, 0.75f, 0.3f));
    for (int i = 0; i < 5; ++i) {
        // The same yaw places the leaf around the stem and turns the box, so its long side points
        // outwards at 0, 72, 144, 216 and 288 degrees. Changing one yaw without the other would
        // twist the crown.
        Part(*s.head, BOX, "Leaf", leaf,
             Quaternion::Euler(0, 72.0f * static_cast<float>(i), 0) * Vector3{0, 0.36f, 0.1f}, {0.12f, 0.03f, 0.22f},
             {-20, 72.0f * static_cast<float>(i), 0});
    }
    Part(*s.head, CYLINDER, "Stem", leaf, {0, 0.42f, 0}, {0.04f, 0.06f, 0.04f});
    Eyes(*s.head, {0, 0.06f, 0.33f}, 0.2f, 0.13f);
    Smile(*s.head, {0, -0.08f, 0.34f}, 0.12f);
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, leaf, 0.26f, 0.08f, leaf);
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, leaf, 0.28f, 0.07f, leaf);
    return s;
}

// A round pigeon of an artist in a black beret, wings for arms.
Skeleton Pigi(GameObject& skin, const Style& style) {
    // The hips are narrowed to 0.12 to suit the thin legs, and the shoulders are set wide at 0.34
    // so that the wings hang at the outside of the round body.
    Skeleton s = MakeSkeleton(
        skin,
        {.hipHeight = 0.3f, .hipSpread = 0.12f, .shoulderHeight = 0.78f, .shoulderSpread = 0.34f, .neckHeight = 0.9f});
    const MaterialPtr orange = Paint(Color(1.0f, 0.55f, 0.15f));
    Part(*s.body, SPHERE, "Body", style.main, {0, 0.62f, 0}, {0.66f, 0.72f, 0.78f});
    Part(*s.body, SPHERE, "Belly", Paint(Color(0.95f, 0.93f, 0.98f)), {0, 0.56f, 0.16f}, {0.46f, 0.52f, 0.5f});
    Part(*s.body, BOX, "Tail", style.main, {0, 0.46f, -0.4f}, {0.34f, 0.05f, 0.24f}, {-25, 0, 0});
    Part(*s.head, SPHERE, "Head", style.main, {0, 0.16f, 0.06f}, {0.42f, 0.4f, 0.42f});
    Part(*s.head, SPHERE, "Neck", Paint(Color(0.45f, 0.8f, 0.7f)), {0, 0.0f, 0.05f}, {0.4f, 0.16f, 0.4f});
    Part(*s.head, BOX, "Beak", orange, {0, 0.12f, 0.3f}, {0.1f, 0.08f, 0.16f}, {10, 0, 0});
    Eyes(*s.head, {0, 0.22f, 0.22f}, 0.2f, 0.11f);
    Part(*s.head, CYLINDER, "Beret", Dark(), {0.04f, 0.36f, 0.02f}, {0.44f, 0.05f, 0.44f}, {0, 0, -12});
    Part(*s.head, SPHERE, "BeretTip", Dark(), {0.04f, 0.42f, 0.02f}, Vector3::One() * 0.06f);
    for (const float side : {1.0f, -1.0f}) {
        // In these looks armL goes with the +x side. The wing's outward offset uses the same sign,
        // so swapping the pivots would push the wings into the body.
        GameObject* wing = side > 0 ? s.armL : s.armR;
        // Wings take the place of Arm() and hang down from the shoulder pivot: centred 0.2 below
        // it and 0.48 long, they reach from 0.04 above to 0.44 below. The rig can thus swing or
        // flap them through the ordinary arm pivots.
        Part(*wing, SPHERE, "Wing", style.main, {side * 0.04f, -0.2f, -0.02f}, {0.12f, 0.48f, 0.34f});
        Part(*wing, SPHERE, "WingTip", Paint(Color(0.3f, 0.32f, 0.45f)), {side * 0.05f, -0.4f, -0.04f},
             {0.1f, 0.16f, 0.26f});
    }
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, orange, 0.26f, 0.05f, orange);
    return s;
}

// A sunny blob with a wide smile; its body's two material slots (colour, smile) change with its hearts.
Skeleton Sam(GameObject& skin, const Style& style) {
    Skeleton s =
        MakeSkeleton(skin, {.hipHeight = 0.3f, .shoulderHeight = 0.72f, .shoulderSpread = 0.36f, .neckHeight = 0.6f});
    // The body and the smile are built into one mesh instead of separate parts, so that one
    // renderer holds both materials. The colour is added first and the smile second, the order of
    // the slots named above; keep it when adding pieces.
    MeshBuilder body;
    body.Add(CAPSULE, style.main, {0, 0.7f, 0}, {0.72f, 0.42f, 0.62f});
    body.Add(BOX, Dark(), {0, 0.72f, 0.31f}, {0.3f, 0.05f, 0.03f});
    for (const float side : {1.0f, -1.0f}) {
        // The side pieces roll 30 degrees so that their outer ends rise into a smile, and yaw 20
        // degrees to follow the rounded front. They use the same Dark() material as the middle bar
        // and so share its slot.
        body.Add(BOX, Dark(), {side * 0.17f, 0.76f, 0.3f}, {0.1f, 0.05f, 0.03f}, {0, side * 20, side * 30});
    }
    // The pivot has no offset, so the builder's coordinates are still measured from the ground
    // like those of other body parts.
    body.Build(*Pivot(*s.body, "BodyMesh", Vector3::Zero()));
    Eyes(*s.head, {0, 0.38f, 0.29f}, 0.24f, 0.14f);
    Cheeks(*s.head, {0, 0.22f, 0.28f}, 0.44f, 0.09f);
    const MaterialPtr shoe = Paint(Color(0.9f, 0.3f, 0.3f));
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, style.main, 0.26f, 0.12f, shoe);
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, style.main, 0.28f, 0.1f, style.main);
    return s;
}

// A quick blue hedgehog on long legs, spines swept back.
Skeleton Ssanik(GameObject& skin, const Style& style) {
    // The long legs come from here: hips at 0.46 instead of the default 0.4, matched by legs 0.4
    // long below. Raise or lower both together to keep the shoes on the ground.
    Skeleton s = MakeSkeleton(skin, {.hipHeight = 0.46f,
                                     .hipSpread = 0.12f,
                                     .shoulderHeight = 0.88f,
                                     .shoulderSpread = 0.28f,
                                     .neckHeight = 0.96f});
    const MaterialPtr peach = Paint(Color(1.0f, 0.82f, 0.62f));
    Part(*s.body, SPHERE, "Body", style.main, {0, 0.74f, 0}, {0.46f, 0.56f, 0.42f});
    Part(*s.body, SPHERE, "Belly", peach, {0, 0.7f, 0.12f}, {0.3f, 0.4f, 0.24f});
    Part(*s.head, SPHERE, "Head", style.main, {0, 0.22f, 0}, {0.52f, 0.5f, 0.5f});
    Part(*s.head, SPHERE, "Muzzle", peach, {0, 0.12f, 0.2f}, {0.3f, 0.22f, 0.2f});
    Part(*s.head, SPHERE, "Nose", Dark(), {0, 0.16f, 0.31f}, Vector3::One() * 0.06f);
    Eyes(*s.head, {0, 0.3f, 0.2f}, 0.18f, 0.13f);
    // Spines swept back from the crown to the nape.
    for (int i = 0; i < 5; ++i) {
        // The tilts run -55, -72, -89, -106 and -123 degrees from straight up.
        const float tilt = -55.0f - 17.0f * static_cast<float>(i);
        // The same angle is needed in two units: radians for cos and sin, degrees for the part's
        // rotation.
        const float rad = tilt * Mathf::DEG2RAD;
        // Spines sit on a circle of radius 0.3 around the head's centre at y = 0.22, and the
        // matching tilt points them straight out from it. For i = 2 the cosine is about 0.02 and
        // the sine about -1, giving y = 0.225 and z = -0.3, directly behind the head.
        Part(*s.head, CAPSULE, "Spine", style.main, Vector3{0, 0.22f + 0.3f * std::cos(rad), 0.3f * std::sin(rad)},
             {0.13f, 0.17f, 0.13f}, {tilt, 0, 0});
    }
    const MaterialPtr shoe = Paint(Color(0.95f, 0.15f, 0.15f));
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, style.main, 0.4f, 0.08f, shoe);
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, style.main, 0.32f, 0.07f, Paint(Color(1, 1, 1)));
    return s;
}

// A scoop of strawberry ice cream with a cherry, on a waffle cone; the melt shrinks its "Bone".
Skeleton Roro(GameObject& skin, const Style& style) {
    Skeleton s = MakeSkeleton(
        skin,
        {.hipHeight = 0.3f, .hipSpread = 0.1f, .shoulderHeight = 0.66f, .shoulderSpread = 0.24f, .neckHeight = 0.8f});
    // The pivot sits at ground level, so scaling it draws the cone and the scoop down to the floor
    // rather than towards their own middle. Parts that should melt go under it; the legs stay
    // outside.
    GameObject* bone = Pivot(*s.body, "Bone", Vector3::Zero());
    const MaterialPtr waffle = Paint(Color(0.85f, 0.62f, 0.32f));
    const MaterialPtr waffleDark = Paint(Color(0.7f, 0.47f, 0.22f));
    // Four stacked discs widen upwards from 0.18 to 0.45 at heights 0.32 to 0.68, and the
    // alternating browns suggest the waffle's grid.
    for (int i = 0; i < 4; ++i) {
        const float y = 0.32f + 0.12f * static_cast<float>(i);
        const float w = 0.18f + 0.09f * static_cast<float>(i);
        Part(*bone, CYLINDER, "Cone", i % 2 ? waffleDark : waffle, {0, y, 0}, {w, 0.06f, w});
    }
    Part(*bone, SPHERE, "Scoop", style.main, {0, 0.88f, 0}, {0.62f, 0.54f, 0.6f});
    Part(*bone, SPHERE, "Drip", style.main, {0.16f, 0.7f, 0.2f}, {0.12f, 0.18f, 0.12f});
    Part(*bone, SPHERE, "Drip", style.main, {-0.2f, 0.68f, 0.1f}, {0.1f, 0.14f, 0.1f});
    Part(*bone, SPHERE, "Cherry", Glow(Color(0.9f, 0.05f, 0.15f), Color(0.25f, 0, 0.04f)), {0, 1.2f, 0},
         Vector3::One() * 0.14f);
    Part(*bone, CAPSULE, "CherryStem", Paint(Color(0.3f, 0.55f, 0.2f)), {0.03f, 1.3f, 0}, {0.02f, 0.06f, 0.02f},
         {0, 0, -20});
    Eyes(*s.head, {0, 0.1f, 0.27f}, 0.2f, 0.12f);
    Smile(*s.head, {0, -0.02f, 0.29f}, 0.12f);
    Cheeks(*s.head, {0, 0.01f, 0.26f}, 0.34f, 0.07f);
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, waffle, 0.26f, 0.08f, waffleDark);
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, waffle, 0.26f, 0.07f, style.main);
    // Her face and arms belong to the scoop: as she melts they sink and shrink with it, while her feet
    // stay on the floor.
    for (GameObject* part : {s.head, s.armL, s.armR}) part->transform().SetParent(&bone->transform());
    return s;
}

// A starry princess in a lavender gown and a deep blue cape, her crown glowing.
Skeleton Celestia(GameObject& skin, const Style& style) {
    Skeleton s = MakeSkeleton(
        skin,
        {.hipHeight = 0.32f, .hipSpread = 0.1f, .shoulderHeight = 0.86f, .shoulderSpread = 0.22f, .neckHeight = 0.96f});
    const MaterialPtr skinTone = Paint(Color(1.0f, 0.86f, 0.78f));
    const MaterialPtr gold = Glow(Color(1.0f, 0.85f, 0.3f), Color(0.7f, 0.55f, 0.1f));
    // The gown narrows in four tiers, from 0.6 wide at y = 0.2 to 0.3 at y = 0.68, and the bodice
    // covers the top one.
    for (int i = 0; i < 4; ++i) {
        const float y = 0.2f + 0.16f * static_cast<float>(i);
        const float w = 0.6f - 0.1f * static_cast<float>(i);
        Part(*s.body, CYLINDER, "Gown", style.main, {0, y, 0}, {w, 0.09f, w});
    }
    Part(*s.body, CAPSULE, "Bodice", style.main, {0, 0.8f, 0}, {0.3f, 0.14f, 0.26f});
    Part(*s.body, BOX, "Cape", Paint(Color(0.18f, 0.2f, 0.55f)), {0, 0.52f, -0.26f}, {0.4f, 0.74f, 0.04f}, {-10, 0, 0});
    const MaterialPtr star = Glow(Color(1, 1, 0.9f), Color(0.8f, 0.8f, 0.6f));
    for (const Vector3 at : {Vector3{0.2f, 0.3f, 0.25f}, Vector3{-0.15f, 0.45f, 0.22f}, Vector3{0.05f, 0.2f, 0.3f}}) {
        Part(*s.body, SPHERE, "Star", star, at, Vector3::One() * 0.05f);
    }
    Part(*s.head, SPHERE, "Hair", Paint(Color(1.0f, 0.9f, 0.55f)), {0, 0.22f, -0.04f}, {0.46f, 0.48f, 0.44f});
    // The face is smaller than the hair but set further forward: its front is at z = 0.22 against
    // 0.18, so it shows in front while the hair frames it.
    Part(*s.head, SPHERE, "Face", skinTone, {0, 0.2f, 0.04f}, {0.38f, 0.4f, 0.36f});
    Eyes(*s.head, {0, 0.22f, 0.18f}, 0.15f, 0.1f);
    Smile(*s.head, {0, 0.1f, 0.21f}, 0.1f);
    Part(*s.head, CYLINDER, "Crown", gold, {0, 0.44f, 0}, {0.26f, 0.04f, 0.26f});
    for (int i = 0; i < 5; ++i) {
        // Five points 72 degrees apart at radius 0.12, just inside the crown's rim of 0.13. The
        // lift to 0.5 is added after the turn, as a height.
        Part(*s.head, SPHERE, "CrownPoint", gold,
             Quaternion::Euler(0, 72.0f * static_cast<float>(i), 0) * Vector3{0, 0, 0.12f} + Vector3{0, 0.5f, 0},
             Vector3::One() * 0.06f);
    }
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, skinTone, 0.24f, 0.07f, gold);
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, skinTone, 0.32f, 0.06f, skinTone);
    return s;
}

// A camera on tripod legs: a big lens for a face, a flash and a red shutter button on top.
Skeleton Snappy(GameObject& skin, const Style& style) {
    // The neck is at 0.7, the centre of the camera box, so the head pivot turns the lens about the
    // middle of the camera. The wide shoulder spread of 0.43 clears the box, whose half width is
    // 0.37.
    Skeleton s = MakeSkeleton(
        skin,
        {.hipHeight = 0.38f, .hipSpread = 0.16f, .shoulderHeight = 0.78f, .shoulderSpread = 0.43f, .neckHeight = 0.7f});
    const MaterialPtr silver = Paint(Color(0.8f, 0.82f, 0.86f));
    Part(*s.body, BOX, "Camera", style.main, {0, 0.7f, 0}, {0.74f, 0.52f, 0.46f});
    Part(*s.body, BOX, "Top", silver, {0, 0.98f, 0}, {0.74f, 0.05f, 0.46f});
    Part(*s.body, BOX, "Viewfinder", style.main, {0, 1.03f, 0}, {0.24f, 0.12f, 0.3f});
    Part(*s.body, CYLINDER, "Shutter", Paint(Color(0.95f, 0.15f, 0.15f)), {0.24f, 1.03f, 0.05f}, {0.1f, 0.04f, 0.1f});
    Part(*s.body, BOX, "Flash", Glow(Color(1, 1, 0.95f), Color(0.5f, 0.5f, 0.45f)), {-0.25f, 0.88f, 0.23f},
         {0.16f, 0.1f, 0.02f});
    // The lens pieces are pitched to face forward, and from lens to ring to glass they get
    // narrower (0.36, 0.3, 0.22) while moving forward, so each leaves a rim of the one behind it
    // visible.
    Part(*s.head, CYLINDER, "Lens", silver, {0, 0.0f, 0.26f}, {0.36f, 0.08f, 0.36f}, {90, 0, 0});
    Part(*s.head, CYLINDER, "LensRing", Dark(), {0, 0.0f, 0.34f}, {0.3f, 0.02f, 0.3f}, {90, 0, 0});
    Part(*s.head, CYLINDER, "Glass", Glow(Color(0.3f, 0.55f, 0.95f), Color(0.08f, 0.15f, 0.3f)), {0, 0.0f, 0.35f},
         {0.22f, 0.02f, 0.22f}, {90, 0, 0});
    Part(*s.head, SPHERE, "Glint", Glow(Color(1, 1, 1), Color(0.7f, 0.7f, 0.7f)), {0.05f, 0.05f, 0.36f},
         Vector3::One() * 0.05f);
    // The eyes are on the body, unlike in the other skeleton looks, so they stay with the camera
    // box while the head pivot swings the lens. Their height of 0.9 is therefore measured from the
    // ground.
    Eyes(*s.body, {0, 0.9f, 0.24f}, 0.36f, 0.09f);
    for (GameObject* leg : {s.legL, s.legR}) Leg(*leg, silver, 0.34f, 0.05f, Dark());
    for (GameObject* arm : {s.armL, s.armR}) Arm(*arm, silver, 0.3f, 0.05f, Dark());
    return s;
}

}  // namespace Content::CharacterLooks
