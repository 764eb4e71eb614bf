// The gardens: lawns crossed by stepping stones, clipped hedges for walls with white rose arches for
// doorways, flower beds, topiary in terracotta pots, sunflowers, benches and a gnome, in sunlight.
#include "content/templates/rooms/RoomKit.h"

namespace Content::Rooms {
namespace {

using namespace Dress;

// Dresses a room as a garden with solids placed on a Sketch, from hedge walls to single flowers.
// FlowerBed repeats Flower along its length, and Prop combines beds, pots and furniture according
// to the slot's kind and variety. The floor reads the room's plan to lead a path to each side that
// opens. FlowerBed, Topiary, Sunflowers, Bench and BirdBath bring their own obstacle, placed in
// the frame they are drawn in, but Gnome doesn't, so Prop adds one beside it.
constexpr Color GRASS{0.4f, 0.66f, 0.3f};
constexpr Color HEDGE{0.2f, 0.46f, 0.22f};
constexpr Color SOIL{0.42f, 0.28f, 0.18f};
constexpr Color STONE{0.74f, 0.72f, 0.66f};
constexpr Color TRELLIS{0.96f, 0.95f, 0.9f};
constexpr Color TERRACOTTA{0.8f, 0.44f, 0.28f};
constexpr Color WOOD{0.6f, 0.4f, 0.24f};
constexpr Color STEM{0.28f, 0.55f, 0.22f};
// Besides the seeded picks, fixed entries colour the flower centres and sunflowers (1), the
// gnome's hat (0) and the roses on the arch (0 and 2), so the order matters.
constexpr std::array<Color, 6> PETALS = {Color{0.92f, 0.22f, 0.3f},  Color{0.98f, 0.82f, 0.2f},
                                         Color{0.95f, 0.55f, 0.75f}, Color{0.62f, 0.38f, 0.85f},
                                         Color{0.98f, 0.96f, 0.92f}, Color{0.98f, 0.5f, 0.2f}};

void Flower(Sketch& sketch, Vector3 at, float height, Color petal) {
    sketch.Tube(at + Vector3{0, height / 2, 0}, 0.025f, height, STEM);
    sketch.Ball(at + Vector3{0, height, 0}, {0.13f, 0.09f, 0.13f}, petal);
    sketch.Ball(at + Vector3{0, height + 0.03f, 0}, {0.05f, 0.05f, 0.05f}, PETALS[1]);
}

void FlowerBed(Sketch& sketch, float length, int seed) {
    const float depth = 0.5f;
    sketch.Box({0, 0.14f, depth / 2}, {length, 0.28f, depth}, STONE);
    // The bed is a solid stone block; the soil is a slab rising 0.01 above it and leaving 0.04 of
    // stone as a border. Its top, 0.29, is where the flowers start.
    sketch.Box({0, 0.27f, depth / 2}, {length - 0.08f, 0.04f, depth - 0.08f}, SOIL);
    // One pair of flowers per full 0.14. A bed of 0.6 gets 4 pairs, at x = -0.15, -0.05, 0.05 and
    // 0.15 before the sideways shift; one shorter than 0.14 gets none and skips the division by
    // count.
    const int count = static_cast<int>(length / 0.14f);
    for (int i = 0; i < count; ++i) {
        const float x =
            -length / 2 + 0.1f + (length - 0.2f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        for (float z : {0.15f, 0.34f}) {
            // The comparison adds 0 for the back row and 1 for the front, so each flower has its
            // own Jitter entry. That one value sets shift, height and petal: 0.5 means no shift, a
            // height of 0.29 and the colour at seed + 2.
            const float jitter = Jitter(seed, i * 2 + (z > 0.2f));
            Flower(sketch, {x + 0.04f * (jitter - 0.5f), 0.29f, z}, 0.18f + 0.22f * jitter,
                   Pick(PETALS, seed + static_cast<int>(jitter * 5)));
        }
    }
    sketch.Obstacle({0, 0.3f, depth / 2}, {length, 0.6f, depth});
}

// Both shapes share the pot, the trunk and one obstacle 1.2 high. With `spiral` set, three balls
// of 0.5, 0.38 and 0.26 stand one above another at heights of 0.78, 1.14 and 1.5.
void Topiary(Sketch& sketch, Vector3 at, bool spiral) {
    sketch.Tube(at + Vector3{0, 0.2f, 0}, 0.44f, 0.4f, TERRACOTTA);
    sketch.Tube(at + Vector3{0, 0.38f, 0}, 0.5f, 0.06f, Shade(TERRACOTTA, 0.85f));
    sketch.Tube(at + Vector3{0, 0.6f, 0}, 0.05f, 0.5f, WOOD);
    if (spiral) {
        for (int i = 0; i < 3; ++i) {
            const float size = 0.5f - 0.12f * static_cast<float>(i);
            sketch.Ball(at + Vector3{0, 0.78f + 0.36f * static_cast<float>(i), 0}, {size, size * 0.85f, size}, HEDGE);
        }
    } else {
        sketch.Ball(at + Vector3{0, 1.0f, 0}, {0.66f, 0.66f, 0.66f}, HEDGE);
    }
    sketch.Obstacle(at + Vector3{0, 0.6f, 0}, {0.5f, 1.2f, 0.5f});
}

void Sunflowers(Sketch& sketch, int seed) {
    for (int i = 0; i < 3; ++i) {
        const Vector3 at{-0.22f + 0.22f * static_cast<float>(i), 0, 0.2f + 0.12f * static_cast<float>(i % 2)};
        const float height = 1.3f + 0.5f * Jitter(seed, i);
        sketch.Tube(at + Vector3{0, height / 2, 0}, 0.05f, height, STEM);
        sketch.Ball(at + Vector3{0.08f, height * 0.5f, 0}, {0.2f, 0.04f, 0.1f}, STEM);
        sketch.Tube(at + Vector3{0, height, 0.04f}, 0.4f, 0.04f, PETALS[1], {70, 0, 0});
        // The flower's discs are turned 70 degrees to face out from the wall and a little upward.
        // The dark one sits 0.025 further out than the yellow, or it would be buried inside it.
        sketch.Tube(at + Vector3{0, height, 0.065f}, 0.2f, 0.04f, Color{0.4f, 0.25f, 0.12f}, {70, 0, 0});
    }
    sketch.Obstacle({0, 0.5f, 0.3f}, {0.7f, 1.0f, 0.4f});
}

// Adds no obstacle, so whoever places it must.
void Gnome(Sketch& sketch, Vector3 at) {
    sketch.Pill(at + Vector3{0, 0.16f, 0}, 0.2f, 0.32f, Color{0.2f, 0.4f, 0.8f});
    sketch.Ball(at + Vector3{0, 0.36f, 0}, {0.16f, 0.16f, 0.16f}, Color{0.98f, 0.8f, 0.68f});
    sketch.Ball(at + Vector3{0, 0.31f, 0.06f}, {0.14f, 0.14f, 0.08f}, TRELLIS);
    sketch.Pill(at + Vector3{0, 0.5f, 0}, 0.16f, 0.3f, PETALS[0], {-10, 0, 0});
}

void Bench(Sketch& sketch, float length) {
    for (float x : {-length / 2 + 0.15f, length / 2 - 0.15f}) {
        sketch.Box({x, 0.22f, 0.28f}, {0.06f, 0.44f, 0.4f}, Color{0.18f, 0.2f, 0.2f});
        sketch.Box({x, 0.6f, 0.08f}, {0.06f, 0.4f, 0.06f}, Color{0.18f, 0.2f, 0.2f});
    }
    for (int i = 0; i < 4; ++i) sketch.Box({0, 0.44f, 0.14f + 0.1f * i}, {length - 0.1f, 0.04f, 0.08f}, WOOD);
    for (int i = 0; i < 3; ++i) sketch.Box({0, 0.56f + 0.13f * i, 0.08f}, {length - 0.1f, 0.08f, 0.04f}, WOOD);
    // One box for seat, legs and back, so the bench blocks as a whole.
    sketch.Obstacle({0, 0.4f, 0.28f}, {length, 0.8f, 0.5f});
}

void BirdBath(Sketch& sketch, Vector3 at) {
    sketch.Tube(at + Vector3{0, 0.04f, 0}, 0.4f, 0.08f, STONE);
    sketch.Tube(at + Vector3{0, 0.4f, 0}, 0.14f, 0.7f, STONE);
    sketch.Tube(at + Vector3{0, 0.78f, 0}, 0.6f, 0.1f, STONE);
    // Just 0.01 above the stone basin and narrower than it, which leaves a rim of 0.05 round the
    // water.
    sketch.Tube(at + Vector3{0, 0.83f, 0}, 0.5f, 0.02f, Color{0.45f, 0.72f, 0.9f, 0.7f}, Vector3::Zero(),
                Finish::Glass);
    sketch.Ball(at + Vector3{0.15f, 0.9f, 0}, {0.1f, 0.08f, 0.14f}, Color{0.35f, 0.5f, 0.85f});
    sketch.Obstacle(at + Vector3{0, 0.45f, 0}, {0.6f, 0.9f, 0.6f});
}

class Gardens final : public Theme {
public:
    Types::Rooms Room() const override { return Types::Rooms::Gardens; }
    Color Light() const override { return {1.0f, 0.97f, 0.8f}; }
    Color Equator() const override { return {0.58f, 0.74f, 0.48f}; }

    void Floor(Sketch& sketch, const RoomPlan& plan) const override {
        sketch.Box({0, -0.05f, 0}, {2 * HALF, 0.1f, 2 * HALF}, GRASS);
        for (int i = 0; i < 9; ++i) {
            // These lighter patches rise to 0.012, below the tops of the paving at 0.024, so a
            // patch that happens to lie under a stone doesn't show through.
            const Vector3 at{-2.0f + 4.0f * Jitter(21, i), 0.002f, -2.0f + 4.0f * Jitter(22, i)};
            sketch.Ball(at, {0.6f + 0.5f * Jitter(23, i), 0.02f, 0.5f + 0.5f * Jitter(24, i)}, Shade(GRASS, 1.12f));
        }
        // Stepping stones from each opening to a round paved middle.
        sketch.Tube({0, 0.012f, 0}, 1.3f, 0.024f, STONE);
        for (Side side : SIDES) {
            if (!plan.Opens(side)) continue;
            // Distances from the room's centre. The paved middle has a radius of 0.65 and a stone
            // one of 0.18, so the first stone leaves a gap of 0.12.
            for (float d : {0.95f, 1.45f, 1.95f, 2.4f}) {
                sketch.Tube(Outward(side) * d + Vector3{0, 0.012f, 0}, 0.36f, 0.024f, Shade(STONE, 0.92f));
            }
        }
    }

    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        const float length = x1 - x0, middle = (x0 + x1) / 2;
        // The block stops 0.15 short of the full height to leave room for the leafy balls. Those
        // reach from 0.32 below the wall's height to 0.08 above it, so they cover the block's flat
        // top.
        const float top = y1 >= WALL_HEIGHT ? WALL_HEIGHT - 0.15f : y1;
        sketch.Box({middle, (y0 + top) / 2, 0}, {length, top - y0, WALL_THICKNESS + 0.06f}, HEDGE);
        if (y0 <= 0) sketch.Box({middle, 0.05f, 0}, {length, 0.1f, WALL_THICKNESS + 0.1f}, SOIL);
        // A clipped but leafy hedge: bumps along the top and over both faces.
        const int bumps = static_cast<int>(length / 0.45f) + 1;
        for (int i = 0; i < bumps; ++i) {
            const float x = x0 + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(bumps);
            const Color leaf = Shade(HEDGE, 0.9f + 0.25f * Jitter(static_cast<int>(x * 100), 3));
            if (y1 >= WALL_HEIGHT)
                sketch.Ball({x, WALL_HEIGHT - 0.12f, 0}, {0.55f, 0.4f, WALL_THICKNESS + 0.14f}, leaf);
            // A piece needs more than 0.8 of height to get bumps on its faces, so a low strip
            // stays smooth there.
            for (float y = y0 + 0.5f; y < top - 0.3f; y += 0.8f) {
                sketch.Ball({x + 0.1f, y + 0.3f * Jitter(i, static_cast<int>(y * 10)), 0},
                            {0.4f, 0.35f, WALL_THICKNESS + 0.12f}, Shade(leaf, 1.08f));
            }
        }
    }

    void Doorway(Sketch& sketch) const override {
        DoorFrame(sketch, TRELLIS, STONE, 0.1f);
        // Roses climbing the arch, on both faces.
        for (int i = 0; i < 14; ++i) {
            // Runs from 0 at the foot of the left side, over the top, to 1 at the foot of the
            // right.
            const float t = static_cast<float>(i) / 13.0f;
            // Steps 0 to 5 climb the left side from 0.4 to about 2.13, steps 6 and 7 cross the top
            // at x = -0.31 and 0.31, and steps 8 to 13 come down the right side at the same
            // heights, so the arch is symmetrical.
            const Vector3 at = t < 0.4f   ? Vector3{-DOOR_HALF_WIDTH - 0.05f, 0.4f + t * 4.5f, 0}
                               : t < 0.6f ? Vector3{-0.8f + (t - 0.4f) * 8.0f, DOOR_HEIGHT + 0.05f, 0}
                                          : Vector3{DOOR_HALF_WIDTH + 0.05f, 2.2f - (t - 0.6f) * 4.5f, 0};
            for (float z : {-0.25f, 0.25f}) {
                // Every third step is a rose and the others are leaves. Steps 0, 6 and 12 take
                // petal 2, steps 3 and 9 petal 0.
                sketch.Ball(at + Vector3{0, 0, z}, {0.16f, 0.16f, 0.1f}, i % 3 ? STEM : PETALS[i % 2 ? 0 : 2]);
            }
        }
    }

    void Cap(Sketch& sketch) const override { SealedBlock(sketch, HEDGE, Shade(HEDGE, 1.15f), WOOD, TRELLIS); }

    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                FlowerBed(sketch, slot.length, slot.variety);
                return;
            case Slot::Middle:
                if (slot.variety % 2) {
                    Bench(sketch, 1.3f);
                    Topiary(sketch, {0.8f, 0, 0.3f}, false);
                    Gnome(sketch, {-0.78f, 0, 0.3f});
                    sketch.Obstacle({-0.78f, 0.3f, 0.3f}, {0.25f, 0.6f, 0.25f});
                } else {
                    for (float x : {-0.6f, 0.6f}) {
                        // Moves the whole bed, its obstacle included, to one side. The two beds
                        // end at x = -0.3 and 0.3, which is just the width of the bird bath
                        // between them.
                        auto bed = sketch.At({x, 0, 0});
                        // The comparison adds 1 on the right, so the two beds grow from different
                        // seeds.
                        FlowerBed(sketch, 0.6f, slot.variety + (x > 0));
                    }
                    BirdBath(sketch, {0, 0, 0.3f});
                }
                return;
            case Slot::Short:
                switch (slot.variety % 3) {
                    case 0:
                        Topiary(sketch, {0, 0, 0.3f}, true);
                        return;
                    case 1:
                        Sunflowers(sketch, slot.variety);
                        return;
                    default:
                        Topiary(sketch, {0, 0, 0.3f}, false);
                        return;
                }
        }
    }
};

}  // namespace

const Theme& GardensTheme() {
    // Set up on the first call; later calls return a reference to the same object, which callers
    // must not delete.
    static const Gardens theme;
    return theme;
}

}  // namespace Content::Rooms
