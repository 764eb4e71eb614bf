// The pools: white and aqua tiles everywhere, a round wading pool of clear blue water in every room
// (its water slows whoever wades through), loungers, towels, lifebuoys, palms and beach balls, in a
// cool bright light.
#include "content/templates/rooms/RoomKit.h"

#include <cmath>

namespace Content::Rooms {
namespace {

using namespace Dress;

constexpr Color TILE{0.93f, 0.97f, 0.98f};
constexpr Color AQUA{0.62f, 0.86f, 0.92f};
constexpr Color DEEP{0.1f, 0.42f, 0.72f};
constexpr Color GROUT{0.7f, 0.8f, 0.84f};
// Drawn with Finish::Glass, whose material is the one set to blend, so the alpha of 0.55 lets the
// pool's bottom show through.
constexpr Color WATER{0.3f, 0.72f, 0.96f, 0.55f};
constexpr Color CHROME{0.78f, 0.82f, 0.86f};
constexpr Color RED{0.9f, 0.2f, 0.18f};
constexpr Color SUN{0.98f, 0.78f, 0.2f};
constexpr std::array<Color, 4> TOWELS = {Color{0.95f, 0.45f, 0.5f}, Color{0.3f, 0.7f, 0.9f}, Color{0.98f, 0.85f, 0.3f},
                                         Color{0.5f, 0.8f, 0.45f}};
constexpr float POOL = 1.8f;  // diameter: clear of the objects on the diagonals

void Lifebuoy(Sketch& sketch, Vector3 at) {
    constexpr int SEGMENTS = 8;
    for (int i = 0; i < SEGMENTS; ++i) {
        // Eight pills, 45 degrees apart. A pill's axis points up, which at angle 0 runs along the
        // ring, so rolling each by its own angle keeps it along the ring. At 0.24 long on centres
        // about 0.17 apart they overlap into a closed hoop.
        const float angle = 360.0f / SEGMENTS * static_cast<float>(i);
        const float radians = angle * Engine::Mathf::DEG2RAD;
        sketch.Pill(at + Vector3{0.22f * std::cos(radians), 0.22f * std::sin(radians), 0}, 0.12f, 0.24f,
                    i % 2 ? TILE : RED, {0, 0, angle});
    }
}

void Lounger(Sketch& sketch, float length, int seed) {
    const Color stripe = Pick(TOWELS, seed);
    for (float x : {-length / 2 + 0.1f, length / 2 - 0.1f}) {
        for (float z : {0.1f, 0.5f}) sketch.Box({x, 0.15f, z}, {0.05f, 0.3f, 0.05f}, CHROME);
    }
    sketch.Box({-0.15f, 0.32f, 0.3f}, {length - 0.5f, 0.06f, 0.5f}, TILE);
    // A stripe covers half its pitch: a length of 1.4 gives a pitch of 0.1, stripes 0.05 wide and
    // centres from -0.35 to 0.15. The length must stay above 0.8, or the widths turn negative.
    for (int i = 0; i < 6; ++i) {
        const float x = -length / 2 + 0.3f + (length - 0.8f) / 6.0f * (static_cast<float>(i) + 0.5f);
        sketch.Box({x, 0.36f, 0.3f}, {(length - 0.8f) / 12.0f, 0.02f, 0.5f}, stripe);
    }
    // The positive roll lifts the +x end, which makes that the head of the lounger.
    sketch.Box({length / 2 - 0.35f, 0.5f, 0.3f}, {0.55f, 0.06f, 0.5f}, stripe, {0, 0, 35});
    sketch.Ball({length / 2 - 0.3f, 0.66f, 0.3f}, {0.22f, 0.1f, 0.36f}, TILE);
    sketch.Obstacle({0, 0.35f, 0.3f}, {length, 0.7f, 0.6f});
}

void TowelBench(Sketch& sketch, float length, int seed) {
    sketch.Box({0, 0.42f, 0.25f}, {length, 0.06f, 0.42f}, Color{0.78f, 0.6f, 0.42f});
    for (float x : {-length / 2 + 0.12f, length / 2 - 0.12f})
        sketch.Box({x, 0.2f, 0.25f}, {0.08f, 0.4f, 0.38f}, CHROME);
    for (int pile = 0; pile < 2; ++pile) {
        // The piles stand 0.3 from the middle on a bench of 1.4 and move in proportion on others.
        const float x = (pile ? 0.3f : -0.3f) * length / 1.4f;
        for (int i = 0; i < 3; ++i) {
            sketch.Box({x, 0.5f + 0.07f * static_cast<float>(i), 0.25f}, {0.38f, 0.07f, 0.32f},
                       Pick(TOWELS, seed + pile + i));
        }
    }
    // Hung 0.08 out from the wall: the pills are 0.06 in radius, which leaves 0.02 behind them.
    Lifebuoy(sketch, {0, 1.5f, 0.08f});
    sketch.Obstacle({0, 0.3f, 0.25f}, {length, 0.6f, 0.45f});
}

void Palm(Sketch& sketch, Vector3 at) {
    sketch.Tube(at + Vector3{0, 0.2f, 0}, 0.42f, 0.4f, Color{0.85f, 0.5f, 0.32f});
    sketch.Tube(at + Vector3{0, 0.41f, 0}, 0.36f, 0.03f, Color{0.35f, 0.24f, 0.16f});
    // Segments 0.32 long rise 0.3 at a time, so neighbours overlap and hide the joints while each
    // leans 4 degrees more than the one below.
    for (int i = 0; i < 4; ++i) {
        sketch.Tube(at + Vector3{0.02f * static_cast<float>(i), 0.6f + 0.3f * static_cast<float>(i), 0},
                    0.12f - 0.01f * i, 0.32f, Color{0.55f, 0.4f, 0.24f}, {0, 0, 4.0f * i});
    }
    for (int i = 0; i < 6; ++i) {
        // The frame closes at the end of each pass, so the yaws do not add up: the leaves stand at
        // 0, 60 and so on to 300 degrees, and reach 0.725 out from the crown.
        auto leaf = sketch.At(at + Vector3{0.1f, 1.75f, 0}, 60.0f * static_cast<float>(i));
        sketch.Ball({0, -0.05f, 0.35f}, {0.18f, 0.05f, 0.75f}, Color{0.22f, 0.62f, 0.3f});
    }
    sketch.Obstacle(at + Vector3{0, 0.5f, 0}, {0.44f, 1.0f, 0.44f});
}

void BeachBall(Sketch& sketch, Vector3 at, float size) {
    sketch.Ball(at + Vector3{0, size / 2, 0}, {size, size, size}, TILE);
    for (int i = 0; i < 3; ++i) {
        // A flattened ball passes right through the white one and shows as a stripe on two sides,
        // so three of them, 60 degrees apart, make six stripes. The 1.01 keeps them just above the
        // white surface.
        auto turn = sketch.At(at, 60.0f * static_cast<float>(i));
        sketch.Ball({0, size / 2, 0}, {size * 1.01f, size * 1.01f, size * 0.3f}, Pick(TOWELS, i));
    }
}

void Shower(Sketch& sketch) {
    sketch.Tube({0, 1.1f, 0.15f}, 0.07f, 2.2f, CHROME);
    sketch.Box({0, 2.15f, 0.32f}, {0.05f, 0.05f, 0.35f}, CHROME);
    sketch.Tube({0, 2.08f, 0.48f}, 0.24f, 0.06f, CHROME);
    sketch.Tube({0, 0.02f, 0.45f}, 0.7f, 0.04f, AQUA);
    // Just the pipe is solid; the tray and the head add no obstacle, so one can stand under the
    // shower.
    sketch.Obstacle({0, 1.1f, 0.15f}, {0.2f, 2.2f, 0.2f});
}

// Scaled about the point it rests on, with the beak toward +z. The body reaches 0.05 of the size
// below that point, so the duck in the pool dips into the water.
void Duck(Sketch& sketch, Vector3 at, float size) {
    sketch.Ball(at + Vector3{0, size * 0.3f, 0}, {size, size * 0.7f, size * 1.2f}, SUN);
    sketch.Ball(at + Vector3{0, size * 0.75f, size * 0.35f}, {size * 0.6f, size * 0.6f, size * 0.6f}, SUN);
    sketch.Ball(at + Vector3{0, size * 0.7f, size * 0.68f}, {size * 0.3f, size * 0.14f, size * 0.3f},
                Color{0.95f, 0.5f, 0.15f});
}

void Slide(Sketch& sketch, float length) {
    const Color plastic = Pick(TOWELS, 1);
    sketch.Box({-length / 2 + 0.25f, 0.6f, 0.3f}, {0.4f, 1.2f, 0.5f}, TILE);
    for (int i = 0; i < 4; ++i) {
        sketch.Box({-length / 2 + 0.25f, 0.25f + 0.3f * static_cast<float>(i), 0.56f}, {0.36f, 0.04f, 0.06f}, CHROME);
    }
    // The -34 degree roll lowers the +x end, so the chute falls from about 1.04 to 0.32. The side
    // rails need the same roll to stay on it.
    sketch.Box({0.2f, 0.68f, 0.3f}, {1.3f, 0.06f, 0.5f}, plastic, {0, 0, -34});
    for (float z : {0.06f, 0.54f}) sketch.Box({0.2f, 0.78f, z}, {1.3f, 0.16f, 0.04f}, plastic, {0, 0, -34});
    sketch.Obstacle({0, 0.65f, 0.3f}, {length, 1.3f, 0.6f});
}

class Pools final : public Theme {
public:
    Types::Rooms Room() const override { return Types::Rooms::Pools; }
    Color Light() const override { return {0.86f, 0.97f, 1.0f}; }
    Color Equator() const override { return {0.55f, 0.78f, 0.88f}; }

    void Floor(Sketch& sketch, const RoomPlan&) const override {
        sketch.Box({0, -0.06f, 0}, {2 * HALF, 0.1f, 2 * HALF}, GROUT);
        Checker(sketch, 2 * HALF - 0.02f, 10, TILE, AQUA);
        // The wading pool: a tiled rim, a deep blue bottom and the water over it.
        sketch.Tube({0, 0.03f, 0}, POOL + 0.24f, 0.06f, TILE);
        // The pool is laid on the floor and not sunk into it: rim up to 0.06, bottom up to 0.071,
        // water surface at 0.145. None of these discs is solid, so whoever wades walks at floor
        // level.
        sketch.Tube({0, 0.065f, 0}, POOL, 0.012f, DEEP);
        sketch.Tube({0, 0.13f, 0}, POOL - 0.02f, 0.03f, WATER, Vector3::Zero(), Finish::Glass);
        // A box cannot follow the circle: a side of 1.296 puts its corners 0.92 from the centre,
        // against a pool radius of 0.9, and the middles of its sides at 0.65.
        sketch.Trigger("Water", {0, 0.3f, 0}, {POOL * 0.72f, 0.6f, POOL * 0.72f});
        Duck(sketch, {0.35f, 0.14f, -0.2f}, 0.18f);
    }

    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        const float length = x1 - x0, middle = (x0 + x1) / 2;
        sketch.Box({middle, (y0 + y1) / 2, 0}, {length, y1 - y0, WALL_THICKNESS}, TILE);
        if (y0 <= 0) {
            sketch.Box({middle, 0.6f, 0}, {length, 1.2f, WALL_THICKNESS + 0.02f}, DEEP);
            sketch.Box({middle, 1.24f, 0}, {length, 0.08f, WALL_THICKNESS + 0.03f}, CHROME);
        }
        // Grout lines of the tiles, both faces.
        for (float y = std::max(y0, 1.28f) + 0.3f; y < y1 - 0.05f; y += 0.3f) {
            sketch.Box({middle, y, 0}, {length, 0.015f, WALL_THICKNESS + 0.01f}, GROUT);
        }
        for (float x = x0 + 0.15f; x < x1 - 0.05f; x += 0.3f) {
            // 1.28 is the top of the chrome rail, 1.24 + 0.04, so the lines start above the blue
            // band. The test below keeps a piece that ends under it from getting a line of
            // negative height.
            const float bottom = std::max(y0, 1.28f);
            if (y1 > bottom)
                sketch.Box({x, (bottom + y1) / 2, 0}, {0.015f, y1 - bottom, WALL_THICKNESS + 0.01f}, GROUT);
        }
        if (y1 >= WALL_HEIGHT) sketch.Box({middle, y1 + 0.04f, 0}, {length, 0.08f, WALL_THICKNESS + 0.08f}, DEEP);
    }

    void Doorway(Sketch& sketch) const override { DoorFrame(sketch, TILE, AQUA, 0.12f); }

    void Cap(Sketch& sketch) const override { SealedBlock(sketch, TILE, DEEP, Color{0.3f, 0.6f, 0.85f}, CHROME); }

    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                if (slot.variety % 3 == 0) {
                    Lounger(sketch, slot.length, slot.variety);
                } else {
                    TowelBench(sketch, slot.length, slot.variety);
                }
                return;
            case Slot::Middle:
                if (slot.variety % 2) {
                    Slide(sketch, slot.length);
                } else {
                    Lounger(sketch, slot.length, slot.variety);
                    Lifebuoy(sketch, {0, 1.5f, 0.08f});
                }
                return;
            case Slot::Short:
                switch (slot.variety % 3) {
                    case 0:
                        Palm(sketch, {0, 0, 0.3f});
                        return;
                    case 1:
                        Shower(sketch);
                        return;
                    default:
                        // Neither the ball nor the duck adds an obstacle of its own, unlike the
                        // palm and the shower, so one box is added for the pair.
                        BeachBall(sketch, {-0.1f, 0, 0.3f}, 0.45f);
                        Duck(sketch, {0.22f, 0, 0.25f}, 0.3f);
                        sketch.Obstacle({0, 0.25f, 0.3f}, {0.7f, 0.5f, 0.5f});
                        return;
                }
        }
    }
};

}  // namespace

const Theme& PoolsTheme() {
    static const Pools theme;
    return theme;
}

}  // namespace Content::Rooms
