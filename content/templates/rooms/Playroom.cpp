// The playroom: a floor of bright foam puzzle mats, butter-yellow walls with polka dots and a
// border of letter blocks, doorways framed in stacked blocks, towers of toy blocks, teddies,
// stacking rings, a ball pit, a toy train, a rocking horse and a toy chest, in a soft bright light.
#include "content/templates/rooms/RoomKit.h"

namespace Content::Rooms {
namespace {

using namespace Dress;

constexpr Color WALL{0.99f, 0.92f, 0.62f};
constexpr Color SKY{0.55f, 0.8f, 0.98f};
constexpr Color WHITE{0.98f, 0.97f, 0.95f};
constexpr Color TEDDY{0.7f, 0.46f, 0.26f};
constexpr Color WOOD{0.8f, 0.6f, 0.38f};
// Rings and Train read entries by position, up to the sixth, so the array needs six colours and a
// new order recolours those toys.
constexpr std::array<Color, 6> TOYS = {Color{0.93f, 0.22f, 0.25f}, Color{0.2f, 0.5f, 0.92f},
                                       Color{0.99f, 0.8f, 0.15f},  Color{0.25f, 0.75f, 0.35f},
                                       Color{0.96f, 0.5f, 0.72f},  Color{0.98f, 0.55f, 0.15f}};

// A toy block with a raised letter-like square on its faces.
void Block(Sketch& sketch, Vector3 center, float size, int seed, float yaw = 0) {
    // The frame lasts as long as this variable, so the boxes below are placed about zero and still
    // land on the block's centre with its yaw. Unnamed, it would close at once.
    auto turn = sketch.At(center, yaw);
    const Color color = Pick(TOYS, seed);
    sketch.Box(Vector3::Zero(), {size, size, size}, color);
    // For a 0.3 block the length along z is 0.312, so the square stands 0.006 proud front and
    // back. The white box does the same on the x faces, and the last one, at 1.06, clears the
    // first square by 0.003.
    sketch.Box(Vector3::Zero(), {size * 0.6f, size * 0.6f, size * 1.04f}, Pick(TOYS, seed + 2));
    sketch.Box(Vector3::Zero(), {size * 1.04f, size * 0.6f, size * 0.6f}, WHITE);
    sketch.Box(Vector3::Zero(), {size * 0.36f, size * 0.36f, size * 1.06f}, color);
}

// Stacks upward from the floor point at, with centres at 0.15, 0.45 and so on, so four blocks
// reach 1.2. Jitter shifts a block by up to 0.01 and turns it by up to 10 degrees; the i + 9 index
// keeps the two numbers apart for up to nine blocks. The caller adds the obstacle.
void Tower(Sketch& sketch, Vector3 at, int blocks, int seed) {
    for (int i = 0; i < blocks; ++i) {
        Block(sketch, at + Vector3{0.02f * (Jitter(seed, i) - 0.5f), 0.15f + 0.3f * static_cast<float>(i), 0}, 0.3f,
              seed + i, 20.0f * (Jitter(seed, i + 9) - 0.5f));
    }
}

// The point at is where the teddy sits: the body is centred 0.24 up and 0.48 tall, so it ends
// there. Offsets and extents scale together. The caller adds the obstacle.
void Teddy(Sketch& sketch, Vector3 at, float size) {
    auto scale = [size](Vector3 v) { return v * size; };
    sketch.Ball(at + scale({0, 0.24f, 0}), scale({0.42f, 0.48f, 0.36f}), TEDDY);
    sketch.Ball(at + scale({0, 0.24f, 0.12f}), scale({0.26f, 0.3f, 0.16f}), Shade(TEDDY, 1.4f));
    sketch.Ball(at + scale({0, 0.6f, 0.02f}), scale({0.32f, 0.3f, 0.3f}), TEDDY);
    sketch.Ball(at + scale({0, 0.57f, 0.15f}), scale({0.12f, 0.1f, 0.1f}), Shade(TEDDY, 1.4f));
    sketch.Ball(at + scale({0, 0.6f, 0.2f}), scale({0.05f, 0.04f, 0.04f}), Color{0.15f, 0.1f, 0.08f});
    // The sign also mirrors the arms' roll, so that both hands hang outward.
    for (float x : {-1.0f, 1.0f}) {
        sketch.Ball(at + scale({x * 0.12f, 0.76f, 0}), scale({0.12f, 0.12f, 0.06f}), TEDDY);
        sketch.Ball(at + scale({x * 0.07f, 0.65f, 0.16f}), scale({0.04f, 0.04f, 0.03f}), Color{0.1f, 0.08f, 0.08f});
        sketch.Pill(at + scale({x * 0.24f, 0.3f, 0.04f}), 0.12f * size, 0.32f * size, TEDDY, {0, 0, x * 30});
        sketch.Pill(at + scale({x * 0.12f, 0.08f, 0.14f}), 0.14f * size, 0.3f * size, TEDDY, {80, 0, 0});
    }
    sketch.Box(at + scale({0, 0.45f, 0.12f}), scale({0.2f, 0.06f, 0.05f}), TOYS[0]);
}

void Rings(Sketch& sketch, Vector3 at) {
    sketch.Tube(at + Vector3{0, 0.03f, 0}, 0.44f, 0.06f, WOOD);
    sketch.Tube(at + Vector3{0, 0.4f, 0}, 0.06f, 0.8f, WOOD);
    // Discs shrink from 0.4 to 0.16 across and climb 0.12 a step; being 0.11 thick, they keep a
    // gap of 0.01 between them.
    for (int i = 0; i < 5; ++i) {
        sketch.Tube(at + Vector3{0, 0.1f + 0.12f * static_cast<float>(i), 0}, 0.4f - 0.06f * static_cast<float>(i),
                    0.11f, TOYS[static_cast<size_t>(i)]);
    }
    sketch.Ball(at + Vector3{0, 0.8f, 0}, {0.12f, 0.12f, 0.12f}, TOYS[5]);
}

void BallPit(Sketch& sketch, float length, int seed) {
    const float depth = 0.58f;
    sketch.Box({0, 0.2f, 0.02f}, {length, 0.4f, 0.04f}, SKY);
    sketch.Box({0, 0.2f, depth - 0.02f}, {length, 0.4f, 0.04f}, SKY);
    for (float x : {-length / 2 + 0.02f, length / 2 - 0.02f})
        sketch.Box({x, 0.2f, depth / 2}, {0.04f, 0.4f, depth}, SKY);
    // As many columns as fit at 0.13 apart: 10 for a length of 1.4. A length under 0.13 gives
    // none, and the loop that divides by the count is not entered.
    const int across = static_cast<int>(length / 0.13f);
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float x =
                -length / 2 + 0.08f + (length - 0.16f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(across);
            // A single layer: centres lie from 0.3 to 0.36 and the radius is 0.07, so the tops
            // fall on either side of the 0.4 rim. The pit is hollow below.
            sketch.Ball({x, 0.3f + 0.06f * Jitter(seed, i * 4 + j), 0.09f + 0.13f * static_cast<float>(j)},
                        {0.14f, 0.14f, 0.14f}, Pick(TOYS, seed + i * 4 + j * 3));
        }
    }
    sketch.Obstacle({0, 0.2f, depth / 2}, {length, 0.4f, depth});
}

void Train(Sketch& sketch, float length) {
    // Here x is the middle of a car and width its length, with axles 0.08 in from either end. The
    // 90 degree pitch turns a tube's axis from upright to along z.
    auto wheels = [&](float x, float width) {
        for (float dx : {-width / 2 + 0.08f, width / 2 - 0.08f}) {
            for (float z : {0.12f, 0.48f})
                sketch.Tube({x + dx, 0.08f, z}, 0.16f, 0.04f, Color{0.2f, 0.2f, 0.25f}, {90, 0, 0});
        }
    };
    // The engine, then two wagons of blocks.
    sketch.Box({-0.55f, 0.22f, 0.3f}, {0.55f, 0.22f, 0.34f}, TOYS[0]);
    sketch.Box({-0.68f, 0.45f, 0.3f}, {0.28f, 0.26f, 0.34f}, TOYS[0]);
    sketch.Box({-0.68f, 0.6f, 0.3f}, {0.34f, 0.04f, 0.4f}, TOYS[2]);
    sketch.Tube({-0.4f, 0.42f, 0.3f}, 0.12f, 0.2f, TOYS[1]);
    wheels(-0.55f, 0.55f);
    for (int w = 0; w < 2; ++w) {
        const float x = 0.05f + 0.5f * static_cast<float>(w);
        sketch.Box({x, 0.2f, 0.3f}, {0.42f, 0.16f, 0.34f}, TOYS[static_cast<size_t>(3 + w)]);
        Block(sketch, {x - 0.08f, 0.37f, 0.3f}, 0.16f, w);
        Block(sketch, {x + 0.1f, 0.37f, 0.3f}, 0.16f, w + 2);
        wheels(x, 0.42f);
    }
    for (float z : {0.14f, 0.46f}) sketch.Box({0, 0.01f, z}, {length, 0.02f, 0.03f}, WOOD);
    sketch.Obstacle({0, 0.3f, 0.3f}, {length, 0.6f, 0.56f});
}

// The horse looks along +x. Neck and mane share the -35 degree roll that leans their tops toward
// the head; changing one without the other would part them.
void RockingHorse(Sketch& sketch) {
    const Vector3 at{0, 0, 0.3f};
    for (float z : {-0.14f, 0.14f}) sketch.Box(at + Vector3{0, 0.05f, z}, {1.0f, 0.06f, 0.05f}, TOYS[0], {0, 0, 0});
    for (float x : {-0.25f, 0.25f}) {
        for (float z : {-0.12f, 0.12f}) sketch.Box(at + Vector3{x, 0.25f, z}, {0.05f, 0.36f, 0.05f}, WOOD);
    }
    sketch.Pill(at + Vector3{0, 0.5f, 0}, 0.28f, 0.8f, WHITE, {0, 0, 90});
    sketch.Pill(at + Vector3{0.38f, 0.72f, 0}, 0.18f, 0.44f, WHITE, {0, 0, -35});
    sketch.Ball(at + Vector3{0.52f, 0.86f, 0}, {0.3f, 0.18f, 0.18f}, WHITE);
    sketch.Box(at + Vector3{0.32f, 0.82f, 0}, {0.24f, 0.3f, 0.05f}, TOYS[5], {0, 0, -35});
    sketch.Box(at + Vector3{-0.05f, 0.66f, 0}, {0.3f, 0.04f, 0.3f}, TOYS[1]);
    sketch.Pill(at + Vector3{-0.44f, 0.5f, 0}, 0.08f, 0.3f, TOYS[5], {0, 0, -30});
    sketch.Obstacle(at + Vector3{0, 0.5f, 0}, {1.1f, 1.0f, 0.4f});
}

void ToyChest(Sketch& sketch, float length, int seed) {
    // The lid's top is at 0.58 + 0.03 = 0.61, where the teddy sits and the ball, of radius 0.13,
    // rests with its centre at 0.74. A taller chest must raise both.
    sketch.Box({0, 0.28f, 0.3f}, {length * 0.7f, 0.56f, 0.5f}, TOYS[1]);
    sketch.Box({0, 0.58f, 0.3f}, {length * 0.72f, 0.06f, 0.52f}, TOYS[2]);
    for (int i = 0; i < 3; ++i) Block(sketch, {-0.3f + 0.3f * i, 0.28f, 0.56f}, 0.22f, seed + i);
    Teddy(sketch, {0.15f, 0.61f, 0.3f}, 0.8f);
    sketch.Ball({-0.3f, 0.74f, 0.3f}, {0.26f, 0.26f, 0.26f}, TOYS[0]);
    sketch.Obstacle({0, 0.4f, 0.3f}, {length * 0.72f, 0.8f, 0.55f});
}

class Playroom final : public Theme {
public:
    // Pieces are cached under this value and their code, so two themes returning the same one
    // would be handed each other's drawings.
    Types::Rooms Room() const override { return Types::Rooms::Playroom; }
    Color Light() const override { return {1.0f, 0.94f, 0.95f}; }
    Color Equator() const override { return {0.86f, 0.72f, 0.82f}; }

    void Floor(Sketch& sketch, const RoomPlan&) const override {
        // The top lies at -0.01 and the mats' at 0.01, so white shows as a seam in the 0.03 left
        // between mats.
        sketch.Box({0, -0.06f, 0}, {2 * HALF, 0.1f, 2 * HALF}, WHITE);
        constexpr int MATS = 5;
        const float mat = 2 * HALF / MATS;
        for (int i = 0; i < MATS; ++i) {
            for (int j = 0; j < MATS; ++j) {
                const Vector3 at{-HALF + mat * (static_cast<float>(i) + 0.5f), -0.04f,
                                 -HALF + mat * (static_cast<float>(j) + 0.5f)};
                const Color color = Shade(Pick(TOYS, i * 2 + j * 3), 1.15f);
                sketch.Box(at, {mat - 0.03f, 0.1f, mat - 0.03f}, color);
                // The puzzle tabs.
                // Standing a hair proud of the mats, so that they never flicker into the next one.
                sketch.Tube(at + Vector3{mat / 2, 0.004f, 0}, 0.18f, 0.1f, color);
                // Tabs go on the +x and +z edges alone, so an inner seam gets its tab from one
                // side and not twice.
                sketch.Tube(at + Vector3{0, 0.004f, mat / 2}, 0.18f, 0.1f, color);
            }
        }
    }

    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        // The same method draws closed walls, the parts beside a doorway and the part over it.
        // PlainWall adds skirting and trim where the piece reaches the ground or the wall's full
        // height.
        PlainWall(sketch, x0, x1, y0, y1, WALL, SKY, SKY);
        if (y0 <= 0) {
            // A border of letter blocks at hand height, both faces.
            for (float x = x0 + 0.12f; x < x1 - 0.1f; x += 0.24f) {
                // The colour index rises by one a block, since 0.24 * 100 = 24: x = -1 gives 200 /
                // 24 = 8 and x = -0.76 gives 9. Adding 3 keeps it from going negative for x above
                // -3.
                sketch.Box({x, 1.0f, 0}, {0.2f, 0.2f, WALL_THICKNESS + 0.03f},
                           Pick(TOYS, static_cast<int>((x + 3) * 100) / 24));
                sketch.Box({x, 1.0f, 0}, {0.1f, 0.1f, WALL_THICKNESS + 0.04f}, WHITE);
            }
        }
        for (float x = x0 + 0.25f; x < x1 - 0.15f; x += 0.5f) {
            // Columns lie 0.5 apart, so (x + 3) * 2 steps by one and alternate columns start 0.25
            // higher: x = -1 gives 4 and starts at 1.4, x = -0.5 gives 5 and starts at 1.65.
            for (float y = 1.4f + 0.25f * (static_cast<int>((x + 3) * 2) % 2); y < y1 - 0.2f; y += 0.5f) {
                // Rows are counted from the same height in each piece and the low ones skipped, so
                // dots over a doorway line up with the rows beside it.
                if (y < y0 + 0.1f) continue;
                sketch.Tube({x, y, 0}, 0.16f, WALL_THICKNESS + 0.02f, Pick(TOYS, static_cast<int>((x + y) * 7)),
                            {90, 0, 0});
            }
        }
    }

    void Doorway(Sketch& sketch) const override {
        // Posts and a lintel of stacked blocks, in every colour.
        const float size = 0.24f;
        // Runs on through both posts and the lintel, so the colours carry on round the frame
        // instead of starting again.
        int i = 0;
        // The posts reach 0.04 into the opening and so cover the edge of the wall.
        for (float x : {-DOOR_HALF_WIDTH - size / 2 + 0.04f, DOOR_HALF_WIDTH + size / 2 - 0.04f}) {
            for (float y = size / 2; y < DOOR_HEIGHT; y += size, ++i) {
                sketch.Box({x, y, 0}, {size, size - 0.01f, WALL_THICKNESS + 0.1f}, Pick(TOYS, i));
            }
        }
        for (float x = -DOOR_HALF_WIDTH - size + 0.04f; x <= DOOR_HALF_WIDTH + size; x += size, ++i) {
            sketch.Box({x, DOOR_HEIGHT + size / 2 - 0.02f, 0}, {size - 0.01f, size, WALL_THICKNESS + 0.1f},
                       Pick(TOYS, i));
        }
        sketch.Box({0, -0.04f, 0}, {2 * DOOR_HALF_WIDTH, 0.12f, WALL_THICKNESS + 0.3f}, WHITE);
    }

    void Cap(Sketch& sketch) const override { SealedBlock(sketch, WALL, SKY, TOYS[1], TOYS[2]); }

    // The sketch's frame is the slot's own: x runs along the wall from the slot's middle, z = 0 is
    // the wall's face and +z leads into the room. Each branch leaves an obstacle, from the prop's
    // function or added here.
    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                if (slot.variety % 2) {
                    BallPit(sketch, slot.length, slot.variety);
                } else {
                    Tower(sketch, {-0.4f, 0, 0.25f}, 4, slot.variety);
                    Tower(sketch, {0.0f, 0, 0.3f}, 2, slot.variety + 5);
                    Teddy(sketch, {0.4f, 0, 0.3f}, 1.1f);
                    sketch.Obstacle({0, 0.6f, 0.3f}, {slot.length, 1.2f, 0.56f});
                }
                return;
            case Slot::Middle:
                switch (slot.variety % 3) {
                    case 0:
                        Train(sketch, slot.length);
                        return;
                    case 1:
                        RockingHorse(sketch);
                        return;
                    default:
                        ToyChest(sketch, slot.length, slot.variety);
                        return;
                }
            case Slot::Short:
                if (slot.variety % 2) {
                    Rings(sketch, {0, 0, 0.3f});
                    sketch.Obstacle({0, 0.4f, 0.3f}, {0.45f, 0.8f, 0.45f});
                } else {
                    // Three to five blocks: a variety of 4 gives 3 + 1 = 4.
                    Tower(sketch, {0, 0, 0.3f}, 3 + slot.variety % 3, slot.variety);
                    sketch.Obstacle({0, 0.5f, 0.3f}, {0.4f, 1.0f, 0.4f});
                }
                return;
        }
    }
};

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be held.
const Theme& PlayroomTheme() {
    static const Playroom theme;
    return theme;
}

}  // namespace Content::Rooms
