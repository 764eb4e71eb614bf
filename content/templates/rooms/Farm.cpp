// The farm: a barn of red planks with white trim and cross-braced doorways, straw over the boards,
// hay bales, wooden fences and troughs, milk churns, pumpkins, chickens and a scarecrow, in a
// golden afternoon light.
#include "content/templates/rooms/RoomKit.h"

namespace Content::Rooms {
namespace {

using namespace Dress;

// Dresses a room as a barn by placing boxes, tubes and balls on a Sketch. Small functions draw one
// prop each and the theme's overrides compose them, with Prop choosing a group from the slot's
// kind and the remainder of its variety. Apart from Scarecrow, the props add no obstacle, so Prop
// closes a group with one box round the whole of it. Some heights are tied together, since bales
// carry other bales, a pumpkin or a chicken.
constexpr Color BARN{0.66f, 0.18f, 0.13f};
constexpr Color TRIM{0.95f, 0.93f, 0.86f};
constexpr Color BOARDS{0.62f, 0.45f, 0.28f};
constexpr Color HAY{0.93f, 0.78f, 0.36f};
constexpr Color STRAP{0.55f, 0.35f, 0.18f};
constexpr Color FENCE{0.7f, 0.52f, 0.32f};
constexpr Color METAL{0.7f, 0.72f, 0.74f};
constexpr Color PUMPKIN{0.95f, 0.52f, 0.12f};
constexpr Color LEAF{0.3f, 0.55f, 0.22f};
constexpr Color FEATHER{0.97f, 0.95f, 0.9f};
constexpr Color COMB{0.88f, 0.16f, 0.14f};

// Placed by its centre, unlike the props that take a point on the ground, so a bale 0.44 high on
// the floor needs y = 0.22. Size is measured before the turn: at 90 degrees, 0.5 by 0.6 takes up
// 0.6 along the wall.
void Bale(Sketch& sketch, Vector3 center, Vector3 size, float yaw) {
    auto turn = sketch.At(center, yaw);
    sketch.Box(Vector3::Zero(), size, HAY);
    for (float x : {-size.x * 0.25f, size.x * 0.25f}) {
        // The extra 0.01 lifts the strap 0.005 clear of the hay on the top, front and back, so it
        // shows as a band right round.
        sketch.Box({x, 0, 0}, {0.04f, size.y + 0.01f, size.z + 0.01f}, STRAP);
    }
    for (int i = 0; i < 5; ++i) {
        // Wisps lie on the top face, scattered over the full length but just the middle 0.8 of the
        // depth.
        sketch.Box({size.x * (Jitter(41, i) - 0.5f), size.y / 2 + 0.005f, size.z * (Jitter(42, i) - 0.5f) * 0.8f},
                   {0.16f, 0.012f, 0.03f}, Shade(HAY, 1.12f), {0, 180.0f * Jitter(43, i), 0});
    }
}

void Fence(Sketch& sketch, float length, float z) {
    // One post per full 0.6 and one more to close the row. The length must be at least 0.6, or
    // there is a single post and the spacing below divides by zero. A length of 1.5 gives 3 posts,
    // at -0.7, 0 and 0.7.
    const int posts = static_cast<int>(length / 0.6f) + 1;
    for (int i = 0; i < posts; ++i) {
        const float x = -length / 2 + 0.05f + (length - 0.1f) * static_cast<float>(i) / static_cast<float>(posts - 1);
        sketch.Box({x, 0.5f, z}, {0.08f, 1.0f, 0.08f}, FENCE);
        sketch.Box({x, 1.02f, z}, {0.1f, 0.04f, 0.1f}, Shade(FENCE, 0.8f));
    }
    // Rails sit 0.05 in front of the posts' centre line, so their faces stand clear of the posts.
    for (float y : {0.4f, 0.8f}) sketch.Box({0, y, z + 0.05f}, {length, 0.1f, 0.03f}, FENCE);
    // Slightly thinner than the rails it crosses, so the faces don't share a plane and flicker.
    sketch.Box({0, 0.6f, z + 0.05f}, {length * 0.92f, 0.08f, 0.025f}, Shade(FENCE, 0.9f), {0, 0, 18});
}

void Trough(Sketch& sketch, float length) {
    sketch.Box({0, 0.22f, 0.3f}, {length, 0.36f, 0.44f}, FENCE);
    // The trough is a solid block, not a hollow one. The water is a slab whose top, 0.41, is 0.01
    // above the wood, and the 0.05 left uncovered all round reads as the rim.
    sketch.Box({0, 0.38f, 0.3f}, {length - 0.1f, 0.06f, 0.34f}, Color{0.4f, 0.62f, 0.82f});
    for (float x : {-length / 2 + 0.1f, length / 2 - 0.1f}) sketch.Box({x, 0.05f, 0.3f}, {0.1f, 0.1f, 0.5f}, STRAP);
}

void Churn(Sketch& sketch, Vector3 at) {
    sketch.Tube(at + Vector3{0, 0.25f, 0}, 0.32f, 0.5f, METAL);
    sketch.Tube(at + Vector3{0, 0.55f, 0}, 0.2f, 0.12f, METAL);
    sketch.Tube(at + Vector3{0, 0.63f, 0}, 0.24f, 0.05f, Shade(METAL, 0.8f));
    sketch.Tube(at + Vector3{0, 0.3f, 0}, 0.33f, 0.05f, COMB);
}

void Pumpkin(Sketch& sketch, Vector3 at, float size) {
    for (int i = 0; i < 3; ++i) {
        // A flattened ball looks the same after half a turn, so three of them 60 degrees apart
        // make six even ribs. The shades 0.92, 1.0 and 1.08 keep the ribs distinct.
        auto segment = sketch.At(at, 60.0f * static_cast<float>(i));
        sketch.Ball({0, size * 0.32f, 0}, {size, size * 0.66f, size * 0.6f}, Shade(PUMPKIN, 0.92f + 0.08f * i));
    }
    sketch.Tube(at + Vector3{0, size * 0.68f, 0}, size * 0.1f, size * 0.18f, LEAF);
}

// Faces +z before the yaw is applied, with its feet at `at`, so it can stand on the floor or on a
// bale.
void Chicken(Sketch& sketch, Vector3 at, float yaw) {
    auto turn = sketch.At(at, yaw);
    sketch.Ball({0, 0.17f, 0}, {0.22f, 0.2f, 0.3f}, FEATHER);
    sketch.Ball({0, 0.22f, -0.14f}, {0.12f, 0.16f, 0.1f}, FEATHER);
    sketch.Ball({0, 0.32f, 0.1f}, {0.13f, 0.14f, 0.13f}, FEATHER);
    sketch.Box({0, 0.4f, 0.1f}, {0.03f, 0.06f, 0.08f}, COMB);
    sketch.Box({0, 0.31f, 0.18f}, {0.04f, 0.03f, 0.06f}, HAY, {20, 0, 0});
    for (float x : {-0.05f, 0.05f}) sketch.Box({x, 0.04f, 0}, {0.02f, 0.08f, 0.02f}, HAY);
}

void Scarecrow(Sketch& sketch) {
    const Vector3 at{0, 0, 0.3f};
    sketch.Box(at + Vector3{0, 0.75f, 0}, {0.07f, 1.5f, 0.07f}, STRAP);
    sketch.Box(at + Vector3{0, 1.25f, 0}, {0.8f, 0.06f, 0.06f}, STRAP);
    sketch.Box(at + Vector3{0, 1.15f, 0}, {0.4f, 0.45f, 0.2f}, Color{0.3f, 0.45f, 0.7f});
    sketch.Box(at + Vector3{0, 1.23f, 0.005f}, {0.72f, 0.12f, 0.16f}, Color{0.3f, 0.45f, 0.7f});
    sketch.Ball(at + Vector3{0, 1.55f, 0}, {0.26f, 0.28f, 0.26f}, Color{0.85f, 0.75f, 0.55f});
    sketch.Tube(at + Vector3{0, 1.68f, 0}, 0.5f, 0.03f, HAY);
    sketch.Tube(at + Vector3{0, 1.75f, 0}, 0.26f, 0.16f, HAY);
    for (float x : {-0.42f, 0.42f}) sketch.Ball(at + Vector3{x, 1.25f, 0}, {0.12f, 0.1f, 0.1f}, HAY);
    // Covers the lower post alone. The arms, at 1.25, are above its top of 1.0 and reach well past
    // its sides without blocking anyone.
    sketch.Obstacle(at + Vector3{0, 0.5f, 0}, {0.2f, 1.0f, 0.2f});
}

class Farm final : public Theme {
public:
    Types::Rooms Room() const override { return Types::Rooms::Farm; }
    Color Light() const override { return {1.0f, 0.9f, 0.66f}; }
    Color Equator() const override { return {0.78f, 0.64f, 0.44f}; }

    void Floor(Sketch& sketch, const RoomPlan&) const override {
        constexpr int BOARDS_COUNT = 8;
        const float width = 2 * HALF / BOARDS_COUNT;
        // A darker sheet whose top is 0.01 below the boards; it shows through the 0.02 gaps
        // between them as the joints.
        sketch.Box({0, -0.06f, 0}, {2 * HALF, 0.1f, 2 * HALF}, Shade(BOARDS, 0.6f));
        for (int i = 0; i < BOARDS_COUNT; ++i) {
            const float x = -HALF + width * (static_cast<float>(i) + 0.5f);
            sketch.Box({x, -0.05f, 0}, {width - 0.02f, 0.1f, 2 * HALF}, Shade(BOARDS, 0.88f + 0.2f * Jitter(51, i)));
        }
        // Loose straw.
        for (int i = 0; i < 40; ++i) {
            sketch.Box({-2.2f + 4.4f * Jitter(52, i), 0.006f, -2.2f + 4.4f * Jitter(53, i)}, {0.22f, 0.012f, 0.03f},
                       Shade(HAY, 0.9f + 0.2f * Jitter(54, i)), {0, 180.0f * Jitter(55, i), 0});
        }
        sketch.Ball({0.6f, 0.0f, 0.5f}, {0.9f, 0.04f, 0.7f}, HAY);
    }

    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        const float length = x1 - x0, middle = (x0 + x1) / 2;
        sketch.Box({middle, (y0 + y1) / 2, 0}, {length, y1 - y0, WALL_THICKNESS}, BARN);
        // The gaps between the boards, both faces.
        for (float y = y0 + 0.25f; y < y1 - 0.05f; y += 0.25f) {
            // Lines at 0.3 or lower would be hidden by the trim board, which is 0.28 high. A piece
            // starting at 0 therefore gets its first line at 0.5.
            if (y > 0.3f) sketch.Box({middle, y, 0}, {length, 0.02f, WALL_THICKNESS + 0.01f}, Shade(BARN, 0.7f));
        }
        if (y0 <= 0) sketch.Box({middle, 0.14f, 0}, {length, 0.28f, WALL_THICKNESS + 0.04f}, TRIM);
        if (y1 >= WALL_HEIGHT) sketch.Box({middle, y1 + 0.05f, 0}, {length, 0.1f, WALL_THICKNESS + 0.1f}, TRIM);
    }

    void Doorway(Sketch& sketch) const override {
        DoorFrame(sketch, TRIM, BOARDS, 0.14f);
        // The cross brace over the doorway, both faces.
        for (float z : {-0.23f, 0.23f}) {
            for (float turn : {-21.0f, 21.0f}) {
                sketch.Box({0, (DOOR_HEIGHT + WALL_HEIGHT) / 2, z}, {1.7f, 0.08f, 0.04f}, TRIM, {0, 0, turn});
            }
        }
    }

    void Cap(Sketch& sketch) const override { SealedBlock(sketch, BARN, TRIM, Shade(BARN, 0.8f), TRIM); }

    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                if (slot.variety % 2) {
                    Bale(sketch, {-0.3f, 0.22f, 0.3f}, {0.66f, 0.44f, 0.5f}, 0);
                    Bale(sketch, {0.34f, 0.22f, 0.3f}, {0.5f, 0.44f, 0.6f}, 90);
                    // Lies on the two lower bales: 0.66 is their height of 0.44 plus half its own.
                    // The obstacle's 0.88 is the top of this bale.
                    Bale(sketch, {-0.12f, 0.66f, 0.3f}, {0.66f, 0.44f, 0.5f}, 6);
                    sketch.Obstacle({0, 0.44f, 0.3f}, {slot.length, 0.88f, 0.6f});
                } else {
                    Fence(sketch, slot.length, 0.5f);
                    Chicken(sketch, {0.2f, 0, 0.25f}, 40);
                    // Spans the slot and reaches from the wall to z = 0.6, taking in the fence at
                    // 0.5 and the chicken behind it, so nobody can squeeze in between.
                    sketch.Obstacle({0, 0.5f, 0.3f}, {slot.length, 1.0f, 0.6f});
                }
                return;
            case Slot::Middle:
                Fence(sketch, slot.length, 0.52f);
                if (slot.variety % 2) {
                    Trough(sketch, 1.2f);
                } else {
                    Bale(sketch, {-0.4f, 0.22f, 0.25f}, {0.8f, 0.44f, 0.45f}, 0);
                    Bale(sketch, {0.45f, 0.22f, 0.25f}, {0.8f, 0.44f, 0.45f}, 0);
                    Pumpkin(sketch, {0.45f, 0.44f, 0.25f}, 0.36f);
                }
                // Shared by both variants, so whatever is put behind this fence must stay within
                // 1.0 high and 0.6 deep to be covered.
                sketch.Obstacle({0, 0.5f, 0.3f}, {slot.length, 1.0f, 0.6f});
                return;
            case Slot::Short:
                switch (slot.variety % 4) {
                    case 0:
                        Churn(sketch, {-0.15f, 0, 0.25f});
                        Churn(sketch, {0.2f, 0, 0.35f});
                        sketch.Obstacle({0, 0.33f, 0.3f}, {0.7f, 0.66f, 0.5f});
                        return;
                    case 1:
                        Pumpkin(sketch, {-0.1f, 0, 0.25f}, 0.5f);
                        Pumpkin(sketch, {0.22f, 0, 0.4f}, 0.3f);
                        sketch.Obstacle({0, 0.2f, 0.3f}, {0.7f, 0.4f, 0.5f});
                        return;
                    case 2:
                        Scarecrow(sketch);
                        // No obstacle here, since Scarecrow registers its own.
                        return;
                    default:
                        Bale(sketch, {0, 0.22f, 0.3f}, {0.7f, 0.44f, 0.5f}, 0);
                        Chicken(sketch, {0, 0.44f, 0.3f}, 200);
                        sketch.Obstacle({0, 0.4f, 0.3f}, {0.5f, 0.8f, 0.6f});
                        return;
                }
        }
    }
};

}  // namespace

const Theme& FarmTheme() {
    // Made on the first call, once even if several threads ask together, and the same object is
    // returned from then on.
    static const Farm theme;
    return theme;
}

}  // namespace Content::Rooms
