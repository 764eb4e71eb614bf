// The fridge: ribbed white plastic lit ice-blue, walls with blue trims and frost, rubber seals round
// the doorways, wire shelves of milk, cheese, eggs, jars, fruit and yoghurt, crisper drawers, and
// now and then a sheet of ice on the floor that slides whoever steps on it.
#include "content/templates/rooms/RoomKit.h"

namespace Content::Rooms {
namespace {

using namespace Dress;

// Dresses a room as the inside of a fridge, with Prop turning a slot's kind and variety into
// shelves, a drawer or a large single item. WireShelves hands a callback to Shelves, and for every
// row it is given the callback lets Groceries fill the space, with a seed made from variety and
// row. Carton is drawn at two scales, on the shelves and as a floor prop. The floor also depends
// on the room's plan, whose code decides whether there is ice and the trigger that goes with it.
constexpr Color PLASTIC{0.86f, 0.92f, 0.98f};
constexpr Color RIB{0.66f, 0.8f, 0.94f};
constexpr Color TRIM{0.32f, 0.58f, 0.92f};
constexpr Color FROST{0.84f, 0.94f, 1.0f};
constexpr Color SEAL{0.62f, 0.7f, 0.8f};
constexpr Color WIRE{0.78f, 0.84f, 0.9f};
constexpr Color ICE{0.75f, 0.92f, 1.0f, 0.6f};
constexpr Color GLOW{0.8f, 0.92f, 1.0f};
constexpr Color MILK{0.97f, 0.97f, 0.95f};
constexpr Color CHEESE{0.98f, 0.8f, 0.25f};
constexpr Color EGG{0.96f, 0.9f, 0.78f};
// Some places use fixed entries: the first for jar lids, the second and third for the drawer's
// long and round vegetables. Reordering the list recolours those too.
constexpr std::array<Color, 6> FOOD = {Color{0.88f, 0.18f, 0.2f},  Color{0.98f, 0.55f, 0.15f},
                                       Color{0.45f, 0.75f, 0.25f}, Color{0.95f, 0.6f, 0.7f},
                                       Color{0.55f, 0.3f, 0.6f},   Color{0.98f, 0.85f, 0.3f}};

// Stands on `at`, and offsets and sizes grow together with the scale. The top is at 0.315 times
// the scale, the figure behind the headroom test in Groceries.
void Carton(Sketch& sketch, Vector3 at, float scale, Color stripe) {
    sketch.Box(at + Vector3{0, 0.13f * scale, 0}, Vector3{0.12f, 0.26f, 0.12f} * scale, MILK);
    sketch.Box(at + Vector3{0, 0.15f * scale, 0}, Vector3{0.125f, 0.07f, 0.125f} * scale, stripe);
    sketch.Box(at + Vector3{0, 0.29f * scale, 0}, Vector3{0.12f, 0.05f, 0.08f} * scale, MILK, {0, 0, 0});
}

void Jar(Sketch& sketch, Vector3 at, float scale, Color jam) {
    sketch.Tube(at + Vector3{0, 0.08f * scale, 0}, 0.12f * scale, 0.15f * scale, jam);
    sketch.Tube(at + Vector3{0, 0.17f * scale, 0}, 0.13f * scale, 0.04f * scale, Pick(FOOD, 0));
}

void Bottle(Sketch& sketch, Vector3 at, float scale, Color glass) {
    sketch.Tube(at + Vector3{0, 0.12f * scale, 0}, 0.09f * scale, 0.24f * scale, glass);
    sketch.Tube(at + Vector3{0, 0.28f * scale, 0}, 0.04f * scale, 0.1f * scale, glass);
    sketch.Tube(at + Vector3{0, 0.34f * scale, 0}, 0.045f * scale, 0.03f * scale, TRIM);
}

// Food on one shelf from x0 to x1, standing on y with `room` above it; `depth` is the shelf's. The
// walkers are the size of a carton of milk here, so the food is drawn large.
void Groceries(Sketch& sketch, int seed, float depth, float x0, float x1, float y, float room) {
    constexpr float S = 1.9f;
    // Room along the shelf for the six kinds, in the order of the switch below; a new kind needs
    // an entry here, a case there and a larger factor on the Jitter that picks it.
    constexpr std::array<float, 6> WIDTHS = {0.14f * S, 0.14f * S, 0.1f * S, 0.2f * S, 0.24f * S, 0.22f * S};
    float x = x0 + 0.04f;
    // Has no end condition: it stops at the first item that would pass x1, even if a narrower one
    // could still fit. Every width is above zero, so x keeps growing and the loop ends.
    for (int i = 0;; ++i) {
        // Turns a Jitter from 0 up to, but not including, 1 into a kind from 0 to 5.
        const int kind = static_cast<int>(Jitter(seed, i) * 6);
        const float width = WIDTHS[static_cast<size_t>(kind)];
        if (x + width > x1) break;
        // The offset of 50 draws depth from other Jitter entries than the kind, so the two don't
        // move together.
        const float z = depth * (0.45f + 0.15f * Jitter(seed, i + 50));
        const Color color = Pick(FOOD, seed + i);
        switch (kind) {
            case 0:
                // A carton is 0.315 * 1.9, about 0.6, tall. On a lower shelf it isn't drawn, but x
                // still moves on by its width and leaves a gap. Bottles are treated the same way
                // with a limit of about 0.7.
                if (room > 0.32f * S) Carton(sketch, {x + width / 2, y, z}, S, TRIM);
                break;
            case 1:
                Jar(sketch, {x + width / 2, y, z}, S, color);
                break;
            case 2:
                if (room > 0.37f * S) Bottle(sketch, {x + width / 2, y, z}, S, Color{0.3f, 0.6f, 0.35f});
                break;
            case 3:
                sketch.Box({x + width / 2, y + 0.05f * S, z}, Vector3{0.18f, 0.1f, 0.14f} * S, CHEESE, {0, 20, 0});
                break;
            case 4:
                for (int e = 0; e < 3; ++e) {
                    // The eggs' centres at 0.04, 0.12 and 0.2 of the scale keep all three within
                    // the width of 0.24 set aside for them.
                    sketch.Ball({x + (0.04f + 0.08f * e) * S, y + 0.045f * S, z}, Vector3{0.07f, 0.09f, 0.07f} * S,
                                EGG);
                }
                break;
            default:
                sketch.Ball({x + 0.06f * S, y + 0.06f * S, z}, Vector3{0.12f, 0.12f, 0.12f} * S, color);
                sketch.Ball({x + 0.16f * S, y + 0.05f * S, z + 0.03f}, Vector3{0.1f, 0.1f, 0.1f} * S,
                            Pick(FOOD, seed + i + 1));
                break;
        }
        // From x = -0.76, a carton 0.266 wide is centred at -0.627 and the next item starts at
        // -0.464.
        x += width + 0.03f;
    }
}

void WireShelves(Sketch& sketch, float length, float height, int seed) {
    const float depth = 0.5f;
    Shelves(sketch, length, depth, height, 2, WIRE, [&](int row, float x0, float x1, float y0, float y1) {
        // Multiplying by 17 keeps the rows of neighbouring varieties on different seeds: variety 2
        // uses 34 and 35, variety 3 uses 51 and 52.
        Groceries(sketch, seed * 17 + row, depth, x0, x1, y0, y1 - y0);
        sketch.Box({0, y0 - 0.005f, depth}, {x1 - x0, 0.03f, 0.02f}, TRIM);
    });
    sketch.Box({0, height - 0.02f, depth / 2}, {length, 0.04f, depth}, FROST);
}

void BigCarton(Sketch& sketch, int seed) {
    // Turns the carton by up to 7.5 degrees either way. The obstacle is added while this frame is
    // held, so it is placed from the carton's own foot and has no 0.3 in z.
    auto turn = sketch.At({0, 0, 0.3f}, 15.0f * (Jitter(seed, 0) - 0.5f));
    Carton(sketch, Vector3::Zero(), 4.0f, Pick(FOOD, seed));
    sketch.Obstacle({0, 0.6f, 0}, {0.5f, 1.2f, 0.5f});
}

void Yoghurts(Sketch& sketch, int seed) {
    for (int level = 0; level < 3; ++level) {
        for (int i = 0; i < 3 - level; ++i) {
            // A pyramid of 3, 2 and 1 pots. Each level starts 0.1 further right, half the spacing,
            // so a pot stands over the gap below: x is -0.2, 0, 0.2, then -0.1, 0.1, then 0.
            const float x = -0.2f + 0.2f * static_cast<float>(i) + 0.1f * static_cast<float>(level);
            const Color pot = Pick(FOOD, seed + i + level);
            sketch.Tube({x, 0.12f + 0.24f * static_cast<float>(level), 0.3f}, 0.18f, 0.22f, Shade(pot, 1.4f));
            sketch.Tube({x, 0.235f + 0.24f * static_cast<float>(level), 0.3f}, 0.2f, 0.02f, pot);
        }
    }
    sketch.Obstacle({0, 0.36f, 0.3f}, {0.62f, 0.72f, 0.24f});
}

void Butter(Sketch& sketch) {
    sketch.Box({0, 0.06f, 0.3f}, {0.7f, 0.12f, 0.5f}, WIRE);
    sketch.Box({0, 0.25f, 0.3f}, {0.56f, 0.28f, 0.36f}, Color{0.99f, 0.9f, 0.5f});
    sketch.Box({0.1f, 0.4f, 0.3f}, {0.1f, 0.02f, 0.3f}, Color{0.8f, 0.8f, 0.82f}, {0, 30, 0});
    sketch.Obstacle({0, 0.22f, 0.3f}, {0.7f, 0.44f, 0.5f});
}

void Crisper(Sketch& sketch, float length, int seed) {
    sketch.Box({0, 0.04f, 0.3f}, {length, 0.08f, 0.54f}, PLASTIC);
    sketch.Box({0, 0.36f, 0.3f}, {length, 0.64f, 0.54f}, Color{0.7f, 0.9f, 0.8f, 0.35f}, Vector3::Zero(),
               Finish::Glass);
    for (int i = 0; i < 8; ++i) {
        // Eight items have seven gaps, hence the 7. With a length of 1.6 they run from -0.65 to
        // 0.65.
        const float x = -length / 2 + 0.15f + (length - 0.3f) * static_cast<float>(i) / 7.0f;
        if (i % 2) {
            sketch.Pill({x, 0.16f, 0.3f}, 0.09f, 0.4f, FOOD[1], {90, 10.0f * i, 0});
        } else {
            sketch.Ball({x, 0.2f, 0.3f}, {0.26f, 0.22f, 0.26f}, Shade(FOOD[2], 0.9f + 0.2f * Jitter(seed, i)));
        }
    }
    sketch.Box({0, 0.5f, 0.58f}, {0.5f, 0.05f, 0.04f}, TRIM);
    sketch.Obstacle({0, 0.35f, 0.3f}, {length, 0.7f, 0.56f});
}

class Fridge final : public Theme {
public:
    Types::Rooms Room() const override { return Types::Rooms::Fridge; }
    Color Light() const override { return {0.8f, 0.91f, 1.0f}; }
    Color Equator() const override { return {0.62f, 0.76f, 0.95f}; }

    void Floor(Sketch& sketch, const RoomPlan& plan) const override {
        sketch.Box({0, -0.05f, 0}, {2 * HALF, 0.1f, 2 * HALF}, PLASTIC);
        for (float z = -HALF + 0.25f; z < HALF; z += 0.5f) sketch.Box({0, 0.004f, z}, {2 * HALF, 0.012f, 0.06f}, RIB);
        // One room in three has a sheet of ice over its middle.
        if (static_cast<int>(plan.code) % 3 == 1) {
            sketch.Ball({0, 0.01f, 0}, {2.0f, 0.03f, 1.6f}, ICE, Finish::Glass);
            // Smaller than the drawn ice, an oval of 2.0 by 1.6: even the box's corners, at 0.65
            // and 0.5, are inside it, so nobody slides where no ice is seen. If one is resized,
            // check the other.
            sketch.Trigger("Ice", {0, 0.25f, 0}, {1.3f, 0.5f, 1.0f});
        }
    }

    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        PlainWall(sketch, x0, x1, y0, y1, PLASTIC, TRIM, FROST);
        const float length = x1 - x0, middle = (x0 + x1) / 2;
        for (float y : {0.9f, 1.9f}) {
            // A piece of wall gets a band only where it really spans that height; one starting at
            // 2.0 gets neither.
            if (y > y0 && y < y1) sketch.Box({middle, y, 0}, {length, 0.08f, WALL_THICKNESS + 0.04f}, TRIM);
        }
        if (y1 >= WALL_HEIGHT) {
            // Turned 90 degrees so that the tube lies along the wall; its width beyond the wall's
            // thickness makes frost bulge on both faces.
            sketch.Tube({middle, y1 - 0.05f, 0}, WALL_THICKNESS + 0.1f, length, FROST, {0, 0, 90});
            for (float x = x0 + 0.3f; x < x1 - 0.2f; x += 0.7f) {
                sketch.Ball({x, y1 - 0.16f, 0}, {0.2f, 0.18f, WALL_THICKNESS + 0.12f}, FROST);
            }
        }
    }

    void Doorway(Sketch& sketch) const override {
        DoorFrame(sketch, SEAL, SEAL, 0.16f);
        sketch.Box({0, DOOR_HEIGHT + 0.35f, 0}, {1.0f, 0.16f, WALL_THICKNESS + 0.06f}, GLOW, Vector3::Zero(),
                   Finish::Glow);
    }

    void Cap(Sketch& sketch) const override { SealedBlock(sketch, PLASTIC, FROST, Color{0.75f, 0.87f, 0.97f}, TRIM); }

    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                // An odd variety makes the shelves 2.2 high and an even one 1.9, which also
                // changes the headroom that Groceries tests.
                WireShelves(sketch, slot.length, 1.9f + 0.3f * (slot.variety % 2), slot.variety);
                return;
            case Slot::Middle:
                if (slot.variety % 2) {
                    Crisper(sketch, slot.length, slot.variety);
                } else {
                    WireShelves(sketch, slot.length, 1.6f, slot.variety);
                }
                return;
            case Slot::Short:
                switch (slot.variety % 3) {
                    case 0:
                        BigCarton(sketch, slot.variety);
                        return;
                    case 1:
                        Yoghurts(sketch, slot.variety);
                        return;
                    default:
                        Butter(sketch);
                        return;
                }
        }
    }
};

}  // namespace

const Theme& FridgeTheme() {
    // Created at the first call and shared afterwards; the theme has no fields to get out of step.
    static const Fridge theme;
    return theme;
}

}  // namespace Content::Rooms
