// The circus: sawdust round a red ring, red-and-white striped tent walls with gold edging and
// bunting, curtains tied back at the doorways, star drums with balls, a cannon, a popcorn cart,
// hoops and juggling pins, in a warm show light.
#include "content/templates/rooms/RoomKit.h"

#include <cmath>

namespace Content::Rooms {
namespace {

using namespace Dress;

// Builds one room theme from plain solids laid on a Sketch. The free functions draw single props
// in a slot's frame, x along the wall and z out from it; the class draws floor, wall pieces and
// doorway, and its Prop picks props by slot kind, then by variety, which also steers their
// colours. Nothing is stored between calls. Drum, Cannon, Popcorn and Hoops register their own
// obstacle, while Ball, Pins and ToyCarousel leave that to the caller.
constexpr Color SAWDUST{0.86f, 0.7f, 0.46f};
constexpr Color RED{0.84f, 0.14f, 0.16f};
constexpr Color CREAM{0.98f, 0.94f, 0.86f};
constexpr Color GOLD{0.98f, 0.76f, 0.22f};
constexpr Color BLUE{0.16f, 0.3f, 0.72f};
constexpr Color IRON{0.16f, 0.16f, 0.2f};
constexpr std::array<Color, 5> BRIGHT = {RED, BLUE, GOLD, Color{0.2f, 0.65f, 0.35f}, Color{0.6f, 0.25f, 0.7f}};
constexpr float STRIPE = 0.45f;

// Stands on `at`, because the tube is placed by its centre at half the height. Things set on top
// must use the same height: the top rim ends only 0.005 above it.
void Drum(Sketch& sketch, Vector3 at, float height, int seed) {
    const Color side = Pick(BRIGHT, seed);
    sketch.Tube(at + Vector3{0, height / 2, 0}, 0.5f, height, side);
    sketch.Tube(at + Vector3{0, height - 0.02f, 0}, 0.54f, 0.05f, GOLD);
    sketch.Tube(at + Vector3{0, 0.03f, 0}, 0.54f, 0.05f, GOLD);
    for (int i = 0; i < 5; ++i) {
        auto star = sketch.At(at + Vector3{0, height / 2, 0}, 72.0f * static_cast<float>(i));
        // Tube widths are diameters, so z = 0.25 is the drum's surface; the 45 degree turn makes
        // the square a diamond.
        sketch.Box({0, 0, 0.25f}, {0.1f, 0.1f, 0.02f}, CREAM, {0, 0, 45});
    }
    sketch.Obstacle(at + Vector3{0, height / 2, 0}, {0.54f, height, 0.54f});
}

// Rests on `at`. The two flattened balls are 1.02 times as wide as the main one, so they break
// through its surface only as narrow bands round the middle.
void Ball(Sketch& sketch, Vector3 at, float size, int seed) {
    sketch.Ball(at + Vector3{0, size / 2, 0}, {size, size, size}, Pick(BRIGHT, seed));
    sketch.Ball(at + Vector3{0, size / 2, 0}, {size * 1.02f, size * 0.25f, size * 1.02f}, CREAM);
    sketch.Ball(at + Vector3{0, size / 2, 0}, {size * 0.25f, size * 1.02f, size * 1.02f}, Pick(BRIGHT, seed + 2));
}

// The length moves just the spare ball and stretches the obstacle over the slot; the cannon keeps
// its size. With a length of 2 the ball lies at x = -0.7.
void Cannon(Sketch& sketch, float length) {
    sketch.Box({0, 0.3f, 0.3f}, {0.9f, 0.3f, 0.4f}, RED);
    for (float x : {-0.3f, 0.3f}) {
        for (float z : {0.08f, 0.52f}) {
            sketch.Tube({x, 0.25f, z}, 0.42f, 0.06f, GOLD, {90, 0, 0});
            sketch.Tube({x, 0.25f, z}, 0.12f, 0.08f, IRON, {90, 0, 0});
        }
    }
    // Barrel and rings share the -60 degree tilt, which points the tube's axis along (0.87, 0.5).
    // The muzzle ring's offset from the barrel's centre, (0.51, 0.30), lies on that line, so a new
    // tilt needs new ring positions too.
    sketch.Tube({0.15f, 0.72f, 0.3f}, 0.36f, 1.2f, IRON, {0, 0, -60});
    sketch.Tube({0.66f, 1.02f, 0.3f}, 0.44f, 0.12f, GOLD, {0, 0, -60});
    sketch.Tube({-0.36f, 0.43f, 0.3f}, 0.4f, 0.1f, GOLD, {0, 0, -60});
    Ball(sketch, {-length / 2 + 0.3f, 0, 0.3f}, 0.35f, 1);
    sketch.Obstacle({0, 0.6f, 0.3f}, {length, 1.2f, 0.6f});
}

// A toy carousel on a drum against the wall: its canopy and horses turn, each horse rising and
// falling on its pole.
void ToyCarousel(Sketch& sketch, int seed) {
    const Vector3 at{0, 0, 0.3f};
    sketch.Tube(at + Vector3{0, 0.2f, 0}, 0.58f, 0.4f, RED);
    sketch.Tube(at + Vector3{0, 0.41f, 0}, 0.6f, 0.03f, GOLD);
    // What follows is placed relative to this turning frame, 0.42 above the floor, which lasts as
    // long as `turn` does. The red drum and its gold rim come earlier and so stand still.
    auto turn = sketch.Spinning(at + Vector3{0, 0.42f, 0}, 1.2f);
    sketch.Tube({0, 0.02f, 0}, 0.54f, 0.04f, CREAM);
    sketch.Tube({0, 0.4f, 0}, 0.05f, 0.8f, GOLD);
    sketch.Tube({0, 0.8f, 0}, 0.62f, 0.06f, RED);
    for (int i = 0; i < 8; ++i) {
        auto scallop = sketch.At({0, 0.76f, 0}, 45.0f * static_cast<float>(i));
        sketch.Ball({0, 0, 0.3f}, {0.1f, 0.08f, 0.06f}, i % 2 ? CREAM : RED);
    }
    sketch.Ball({0, 0.92f, 0}, {0.3f, 0.22f, 0.3f}, Pick(BRIGHT, seed));
    sketch.Ball({0, 1.06f, 0}, {0.07f, 0.07f, 0.07f}, GOLD);
    for (int i = 0; i < 3; ++i) {
        auto seat = sketch.At(Vector3::Zero(), 120.0f * static_cast<float>(i));
        // The pole comes before the bobbing frame so that it stays put, from platform to canopy,
        // while the horse slides along it.
        sketch.Tube({0, 0.4f, 0.2f}, 0.015f, 0.76f, GOLD);
        auto bob = sketch.Bobbing({0, 0.3f, 0.2f}, 0.06f, 1.6f, i % 2 ? -1 : 1);
        const Color coat = Pick(BRIGHT, seed + i + 1);
        sketch.Box({0, 0, 0}, {0.07f, 0.09f, 0.2f}, coat);
        sketch.Box({0, 0.07f, 0.09f}, {0.05f, 0.1f, 0.06f}, coat, {-30, 0, 0});
        sketch.Box({0, 0.05f, -0.02f}, {0.08f, 0.02f, 0.07f}, GOLD);
    }
}

void Popcorn(Sketch& sketch) {
    for (float x : {-0.3f, 0.3f}) {
        for (float z : {0.06f, 0.54f}) sketch.Tube({x, 0.16f, z}, 0.3f, 0.05f, IRON, {90, 0, 0});
    }
    sketch.Box({0, 0.55f, 0.3f}, {0.9f, 0.6f, 0.5f}, RED);
    for (int i = 0; i < 4; ++i) {
        sketch.Box({-0.34f + 0.225f * static_cast<float>(i), 0.55f, 0.3f}, {0.1f, 0.6f, 0.52f}, CREAM);
    }
    sketch.Box({0, 1.15f, 0.3f}, {0.8f, 0.6f, 0.44f}, Color{0.9f, 0.95f, 1.0f, 0.3f}, Vector3::Zero(), Finish::Glass);
    for (int i = 0; i < 14; ++i) {
        // With Jitter running from 0 to 1 the corn fills x from -0.3 to 0.3 and y from 0.92 to
        // 1.1, which keeps it inside the glass box even with its own radius added.
        sketch.Ball({-0.3f + 0.6f * Jitter(5, i), 0.92f + 0.18f * Jitter(6, i), 0.15f + 0.3f * Jitter(7, i)},
                    {0.09f, 0.08f, 0.09f}, Color{1.0f, 0.95f, 0.75f});
    }
    sketch.Box({0, 1.5f, 0.3f}, {0.95f, 0.1f, 0.55f}, RED);
    sketch.Box({0, 1.62f, 0.3f}, {0.7f, 0.14f, 0.06f}, GOLD, Vector3::Zero(), Finish::Glow);
    sketch.Obstacle({0, 0.8f, 0.3f}, {0.95f, 1.6f, 0.56f});
}

void Hoops(Sketch& sketch) {
    sketch.Tube({0, 0.03f, 0.25f}, 0.4f, 0.06f, IRON);
    sketch.Tube({0, 0.7f, 0.25f}, 0.05f, 1.4f, GOLD);
    for (int hoop = 0; hoop < 3; ++hoop) {
        constexpr int SEGMENTS = 12;
        // The hoops shrink from 0.32 to 0.28 and 0.24, and each hangs 0.05 further forward, more
        // than a pill's thickness of 0.04, so they don't cut into one another.
        const float radius = 0.32f - 0.04f * static_cast<float>(hoop);
        const Vector3 centre{0.04f * static_cast<float>(hoop), 1.05f, 0.25f};
        for (int i = 0; i < SEGMENTS; ++i) {
            const float angle = 360.0f / SEGMENTS * static_cast<float>(i);
            const float r = angle * Engine::Mathf::DEG2RAD;
            // A pill stands along y, so turning it by its own angle lays it along the circle. On
            // the largest hoop the pills are about 0.17 apart and 0.2 long, which closes the ring.
            // Dividing i by 3 gives four runs of one colour.
            sketch.Pill(centre + Vector3{radius * std::cos(r), radius * std::sin(r), 0.05f * static_cast<float>(hoop)},
                        0.04f, 0.2f, Pick(BRIGHT, hoop + i / 3), {0, 0, angle});
        }
    }
    sketch.Obstacle({0, 0.7f, 0.25f}, {0.5f, 1.4f, 0.4f});
}

// Adds no obstacle: the pins stand on drums here, and `at.y` has to equal the drum's height.
void Pins(Sketch& sketch, Vector3 at, int seed) {
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = at + Vector3{0.12f * static_cast<float>(i), 0, 0.08f * static_cast<float>(i % 2)};
        sketch.Pill(p + Vector3{0, 0.18f, 0}, 0.1f, 0.3f, CREAM);
        sketch.Tube(p + Vector3{0, 0.2f, 0}, 0.105f, 0.06f, Pick(BRIGHT, seed + i));
        sketch.Tube(p + Vector3{0, 0.36f, 0}, 0.04f, 0.08f, Pick(BRIGHT, seed + i));
    }
}

class Circus final : public Theme {
public:
    Types::Rooms Room() const override { return Types::Rooms::Circus; }
    Color Light() const override { return {1.0f, 0.86f, 0.72f}; }
    Color Equator() const override { return {0.86f, 0.56f, 0.5f}; }

    void Floor(Sketch& sketch, const RoomPlan&) const override {
        sketch.Box({0, -0.05f, 0}, {2 * HALF, 0.1f, 2 * HALF}, SAWDUST);
        for (int i = 0; i < 12; ++i) {
            sketch.Ball({-2.1f + 4.2f * Jitter(31, i), 0.0f, -2.1f + 4.2f * Jitter(32, i)},
                        {0.5f + 0.4f * Jitter(33, i), 0.015f, 0.4f + 0.4f * Jitter(34, i)}, Shade(SAWDUST, 1.1f));
        }
        // The ring: a red kerb with a gold top round a paler middle, and a star in it.
        sketch.Tube({0, 0.02f, 0}, 2.3f, 0.04f, RED);
        sketch.Tube({0, 0.03f, 0}, 2.1f, 0.04f, GOLD);
        sketch.Tube({0, 0.035f, 0}, 1.95f, 0.04f, Shade(SAWDUST, 1.18f));
        for (int i = 0; i < 5; ++i) {
            auto ray = sketch.At({0, 0.05f, 0}, 72.0f * static_cast<float>(i));
            sketch.Box({0, 0, 0.28f}, {0.22f, 0.01f, 0.5f}, BLUE);
        }
        sketch.Tube({0, 0.055f, 0}, 0.42f, 0.012f, BLUE);
    }

    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        const float length = x1 - x0, middle = (x0 + x1) / 2;
        sketch.Box({middle, (y0 + y1) / 2, 0}, {length, y1 - y0, WALL_THICKNESS}, CREAM);
        // Stripes counted from the wall's middle so that the two halves by a doorway match.
        for (int i = -8; i <= 8; i += 2) {
            // Clips a stripe to this piece of wall. For a piece from 0.7 to 2.0, stripe 2 spans
            // 0.675 to 1.125 and is cut to start at 0.7, while stripe 0 ends at 0.225 and is
            // dropped below.
            const float a = std::max(x0, STRIPE * (static_cast<float>(i) - 0.5f));
            const float b = std::min(x1, STRIPE * (static_cast<float>(i) + 0.5f));
            if (b <= a) continue;
            sketch.Box({(a + b) / 2, (y0 + y1) / 2, 0}, {b - a, y1 - y0, WALL_THICKNESS + 0.01f}, RED);
        }
        // Pieces that start above the floor, such as one over a doorway, get no skirting.
        if (y0 <= 0) sketch.Box({middle, 0.2f, 0}, {length, 0.4f, WALL_THICKNESS + 0.03f}, BLUE);
        if (y1 >= WALL_HEIGHT) {
            sketch.Box({middle, y1 + 0.04f, 0}, {length, 0.08f, WALL_THICKNESS + 0.1f}, Shade(RED, 0.8f));
            sketch.Box({middle, y1 - 0.03f, 0}, {length, 0.05f, WALL_THICKNESS + 0.12f}, GOLD);
            // Bunting along the top on both faces.
            for (float x = x0 + 0.15f; x < x1 - 0.1f; x += 0.3f) {
                // The colour comes from the position, one step per 0.3: x = -2.85 gives 1 / 3 = 0
                // and x = -2.55 gives 4 / 3 = 1. Adding 3 keeps the index from going negative down
                // to x = -3.
                const Color flag = Pick(BRIGHT, static_cast<int>((x + 3) * 10) / 3);
                sketch.Box({x, y1 - 0.14f, 0}, {0.16f, 0.16f, WALL_THICKNESS + 0.04f}, flag, {0, 0, 45});
            }
        }
    }

    void Doorway(Sketch& sketch) const override {
        DoorFrame(sketch, GOLD, RED, 0.1f);
        // Curtains tied back either side, on both faces.
        for (float x : {-1.0f, 1.0f}) {
            for (float z : {-0.28f, 0.28f}) {
                // The sign of x mirrors the lean: the tops tip about 0.1 in over the opening and
                // the bottoms swing as far outward.
                sketch.Pill({x * (DOOR_HALF_WIDTH + 0.02f), 1.3f, z}, 0.22f, 1.9f, RED, {0, 0, x * 6});
                sketch.Tube({x * (DOOR_HALF_WIDTH + 0.02f), 1.1f, z}, 0.26f, 0.06f, GOLD);
            }
        }
        sketch.Box({0, DOOR_HEIGHT + 0.05f, 0}, {2 * DOOR_HALF_WIDTH + 0.3f, 0.24f, WALL_THICKNESS + 0.2f}, RED);
        // The extra 0.01 keeps rounding in the repeated 0.2 steps from losing a last ball that
        // should land on the right edge.
        for (float x = -DOOR_HALF_WIDTH; x <= DOOR_HALF_WIDTH + 0.01f; x += 0.2f) {
            sketch.Ball({x, DOOR_HEIGHT - 0.08f, 0}, {0.1f, 0.12f, WALL_THICKNESS + 0.22f}, GOLD);
        }
    }

    void Cap(Sketch& sketch) const override { SealedBlock(sketch, RED, GOLD, Shade(RED, 0.7f), GOLD); }

    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                Drum(sketch, {-0.35f, 0, 0.3f}, 0.55f, slot.variety);
                Drum(sketch, {0.3f, 0, 0.3f}, 0.85f, slot.variety + 1);
                // 0.85 is the height of the drum beneath, as 0.55 is for the pins; change them
                // together.
                Ball(sketch, {0.3f, 0.85f, 0.3f}, 0.4f, slot.variety + 2);
                Pins(sketch, {-0.45f, 0.55f, 0.25f}, slot.variety);
                return;
            case Slot::Middle:
                switch (slot.variety % 3) {
                    case 0:
                        Popcorn(sketch);
                        Ball(sketch, {0.7f, 0, 0.3f}, 0.38f, slot.variety);
                        sketch.Obstacle({0.7f, 0.2f, 0.3f}, {0.4f, 0.4f, 0.4f});
                        return;
                    case 1:
                        Cannon(sketch, slot.length);
                        return;
                    default:
                        ToyCarousel(sketch, slot.variety);
                        // Registered here, after the carousel's frames have ended, so the box
                        // doesn't turn with it.
                        sketch.Obstacle({0, 0.55f, 0.3f}, {0.64f, 1.1f, 0.64f});
                        return;
                }
            case Slot::Short:
                switch (slot.variety % 3) {
                    case 0:
                        Hoops(sketch);
                        return;
                    case 1:
                        Ball(sketch, {0, 0, 0.3f}, 0.6f, slot.variety);
                        sketch.Obstacle({0, 0.3f, 0.3f}, {0.6f, 0.6f, 0.6f});
                        return;
                    default:
                        Drum(sketch, {0, 0, 0.3f}, 0.7f, slot.variety);
                        Pins(sketch, {-0.12f, 0.7f, 0.26f}, slot.variety);
                        return;
                }
        }
    }
};

}  // namespace

const Theme& CircusTheme() {
    // Built on the first call and kept until the program ends; having no fields, one object can
    // serve every room.
    static const Circus theme;
    return theme;
}

}  // namespace Content::Rooms
