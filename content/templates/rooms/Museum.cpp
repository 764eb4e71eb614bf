// The museum: polished marble chequer with red carpet runners, ivory walls over grey marble, white
// columns at the doorways, gilt-framed paintings, busts and vases on plinths, glass cases and velvet
// ropes, in a clear gallery light.
#include "content/templates/rooms/RoomKit.h"

namespace Content::Rooms {
namespace {

using namespace Dress;

constexpr Color IVORY{0.93f, 0.9f, 0.82f};
constexpr Color MARBLE{0.62f, 0.62f, 0.66f};
constexpr Color PALE{0.9f, 0.88f, 0.84f};
constexpr Color GOLD{0.9f, 0.72f, 0.3f};
constexpr Color CARPET{0.7f, 0.12f, 0.16f};
constexpr Color PLINTH{0.96f, 0.95f, 0.92f};
constexpr Color CLAY{0.78f, 0.42f, 0.22f};
constexpr Color INK{0.12f, 0.1f, 0.1f};
// The fourth value, 0.3, makes this the one see-through colour here; Showcase pairs it with the
// Glass finish.
constexpr Color GLASS{0.75f, 0.9f, 0.95f, 0.3f};
constexpr Color DOOR{0.45f, 0.14f, 0.12f};
constexpr std::array<Color, 6> CANVAS = {Color{0.25f, 0.45f, 0.75f}, Color{0.95f, 0.75f, 0.3f},
                                         Color{0.3f, 0.6f, 0.35f},   Color{0.85f, 0.3f, 0.25f},
                                         Color{0.55f, 0.35f, 0.65f}, Color{0.15f, 0.2f, 0.35f}};

// A framed picture hanging on the wall (back at z = 0), its middle `y` up.
void Painting(Sketch& sketch, float width, float height, float y, int seed) {
    sketch.Box({0, y, 0.03f}, {width + 0.14f, height + 0.14f, 0.06f}, GOLD);
    // Sky, sun and ground use seed, seed + 1 and seed + 2, so they ask for three different palette
    // entries and the sun stays visible against the sky.
    const Color sky = Pick(CANVAS, seed), ground = Pick(CANVAS, seed + 2);
    sketch.Box({0, y, 0.065f}, {width, height, 0.02f}, sky);
    // Centred 0.3 of the height below the middle and 0.4 high, the ground covers the picture from
    // its bottom edge up to 0.1 below the middle.
    sketch.Box({0, y - height * 0.3f, 0.07f}, {width, height * 0.4f, 0.02f}, ground);
    // A sun or a moon, and a hill or a figure, by the seed.
    const float sunX = (Jitter(seed, 1) - 0.5f) * width * 0.6f;
    sketch.Ball({sunX, y + height * 0.22f, 0.075f}, {height * 0.22f, height * 0.22f, 0.02f}, Pick(CANVAS, seed + 1));
    if (seed % 2) {
        sketch.Ball({-sunX * 0.5f, y - height * 0.12f, 0.08f}, {width * 0.6f, height * 0.35f, 0.02f},
                    Shade(ground, 0.75f));
    } else {
        sketch.Pill({-sunX * 0.5f, y - height * 0.05f, 0.08f}, height * 0.12f, height * 0.45f, INK);
    }
    // A small plate on the wall, its top 0.05 below the frame's lower edge.
    sketch.Box({0, y - height / 2 - 0.14f, 0.07f}, {0.14f, 0.04f, 0.02f}, GOLD);
}

// The usable top is at height + 0.04, because the cap slab sits above the given height. Callers
// add this themselves: 0.9 becomes 0.94, 0.8 becomes 0.84 and 0.5 becomes 0.54. The obstacle
// covers the plinth, not what stands on it.
void Plinth(Sketch& sketch, Vector3 at, float height) {
    sketch.Box(at + Vector3{0, height / 2, 0}, {0.42f, height, 0.42f}, PLINTH);
    sketch.Box(at + Vector3{0, height + 0.02f, 0}, {0.5f, 0.04f, 0.5f}, PLINTH);
    sketch.Box(at + Vector3{0, 0.03f, 0}, {0.5f, 0.06f, 0.5f}, MARBLE);
    sketch.Obstacle(at + Vector3{0, height / 2, 0}, {0.5f, height, 0.5f});
}

void Vase(Sketch& sketch, Vector3 at) {
    sketch.Tube(at + Vector3{0, 0.04f, 0}, 0.14f, 0.08f, INK);
    sketch.Ball(at + Vector3{0, 0.24f, 0}, {0.3f, 0.36f, 0.3f}, CLAY);
    // The band is 0.31 across against 0.3 for the body, just enough to show around its widest
    // part.
    sketch.Tube(at + Vector3{0, 0.24f, 0}, 0.31f, 0.06f, INK);
    sketch.Tube(at + Vector3{0, 0.46f, 0}, 0.1f, 0.16f, CLAY);
    sketch.Tube(at + Vector3{0, 0.55f, 0}, 0.17f, 0.04f, INK);
    for (float x : {-0.11f, 0.11f}) sketch.Box(at + Vector3{x, 0.43f, 0}, {0.03f, 0.14f, 0.03f}, INK);
}

void Bust(Sketch& sketch, Vector3 at) {
    sketch.Box(at + Vector3{0, 0.05f, 0}, {0.2f, 0.1f, 0.16f}, PLINTH);
    sketch.Ball(at + Vector3{0, 0.2f, 0}, {0.4f, 0.22f, 0.22f}, PLINTH);
    sketch.Tube(at + Vector3{0, 0.32f, 0}, 0.1f, 0.1f, PLINTH);
    sketch.Ball(at + Vector3{0, 0.47f, 0.01f}, {0.2f, 0.25f, 0.22f}, PLINTH);
    sketch.Ball(at + Vector3{0, 0.54f, -0.02f}, {0.22f, 0.14f, 0.22f}, Shade(PLINTH, 0.92f));
    // The nose: its centre is close to the front of the head, so it juts out towards +z, the side
    // facing the room.
    sketch.Ball(at + Vector3{0, 0.46f, 0.11f}, {0.04f, 0.06f, 0.04f}, PLINTH);
}

// A glass case on a cabinet, with a crown on a cushion inside.
void Showcase(Sketch& sketch, float length, int seed) {
    sketch.Box({0, 0.45f, 0.3f}, {length, 0.9f, 0.5f}, Color{0.35f, 0.22f, 0.16f});
    sketch.Box({0, 0.91f, 0.3f}, {length + 0.04f, 0.03f, 0.54f}, GOLD);
    // The glass runs from 0.92 to 1.62, with both ends slightly sunk into the gold slabs so that
    // no gap shows. The cushion starts at the same 0.92, and the crown rests on it at 1.02.
    sketch.Box({0, 1.27f, 0.3f}, {length, 0.7f, 0.5f}, GLASS, Vector3::Zero(), Finish::Glass);
    sketch.Box({0, 1.63f, 0.3f}, {length + 0.04f, 0.03f, 0.54f}, GOLD);
    sketch.Box({0, 0.97f, 0.3f}, {0.4f, 0.1f, 0.3f}, CARPET);
    const Color gem = Pick(CANVAS, seed);
    sketch.Tube({0, 1.1f, 0.3f}, 0.26f, 0.16f, GOLD);
    for (int i = 0; i < 5; ++i) {
        const float x = -0.1f + 0.05f * static_cast<float>(i);
        // Gems sit 0.05 apart from -0.1 to 0.1 and alternate between the back and front of the
        // crown: i = 0 lies at z = 0.2 and i = 1 at z = 0.4.
        sketch.Ball({x, 1.22f, 0.3f + (i % 2 ? 0.1f : -0.1f)}, {0.05f, 0.05f, 0.05f}, gem, Finish::Glow);
    }
    // These two pieces follow the ends of the case. At length 1.4 they lie at -0.45 and 0.45,
    // clear of the cushion, which ends at 0.2 on either side.
    for (float x : {-length / 2 + 0.25f, length / 2 - 0.25f}) {
        sketch.Ball({x, 1.0f, 0.3f}, {0.16f, 0.1f, 0.12f}, Pick(CANVAS, seed + 3), Finish::Glow);
    }
    sketch.Obstacle({0, 0.85f, 0.3f}, {length, 1.7f, 0.54f});
}

void Rope(Sketch& sketch, float length) {
    for (float x : {-length / 2 + 0.1f, length / 2 - 0.1f}) {
        sketch.Tube({x, 0.02f, 0.52f}, 0.22f, 0.04f, GOLD);
        sketch.Tube({x, 0.45f, 0.52f}, 0.05f, 0.9f, GOLD);
        sketch.Ball({x, 0.92f, 0.52f}, {0.08f, 0.08f, 0.08f}, GOLD);
    }
    // Turned by 90 about z to lie along x. Its length of length - 0.2 is the distance between the
    // two posts, so the inset of 0.1 and this figure have to change together.
    sketch.Tube({0, 0.78f, 0.52f}, 0.05f, length - 0.2f, CARPET, {0, 0, 90});
}

void Statue(Sketch& sketch) {
    Plinth(sketch, {0, 0, 0.28f}, 0.5f);
    // The plinth's top, 0.5 + 0.04. The body parts are placed from here, so a different plinth
    // height has to be carried over by hand.
    const Vector3 at{0, 0.54f, 0.28f};
    sketch.Pill(at + Vector3{0, 0.5f, 0}, 0.3f, 0.8f, PLINTH);
    sketch.Ball(at + Vector3{0, 1.02f, 0}, {0.2f, 0.22f, 0.2f}, PLINTH);
    sketch.Pill(at + Vector3{-0.2f, 0.72f, 0}, 0.09f, 0.5f, PLINTH, {0, 0, -20});
    // The 150 degree turn and higher centre make this arm a raised one, while the other hangs at
    // -20.
    sketch.Pill(at + Vector3{0.2f, 0.95f, 0}, 0.09f, 0.5f, PLINTH, {0, 0, 150});
    for (float x : {-0.08f, 0.08f}) sketch.Pill(at + Vector3{x, 0.18f, 0}, 0.11f, 0.42f, PLINTH);
}

class Museum final : public Theme {
public:
    Types::Rooms Room() const override { return Types::Rooms::Museum; }
    Color Light() const override { return {1.0f, 0.96f, 0.88f}; }
    Color Equator() const override { return {0.74f, 0.7f, 0.66f}; }

    void Floor(Sketch& sketch, const RoomPlan& plan) const override {
        sketch.Box({0, -0.06f, 0}, {2 * HALF, 0.1f, 2 * HALF}, MARBLE);
        Checker(sketch, 2 * HALF, 8, PALE, MARBLE);
        // Runners from the middle out through every doorway.
        sketch.Box({0, 0.012f, 0}, {1.3f, 0.012f, 1.3f}, GOLD);
        sketch.Box({0, 0.016f, 0}, {1.2f, 0.012f, 1.2f}, CARPET);
        for (Side side : SIDES) {
            // A side without an opening gets no runner, so the carpet shows where the doorways
            // are.
            if (!plan.Opens(side)) continue;
            // The runner is 1.9 long and centred 1.6 out, so it begins at 1.6 - 0.95 = 0.65, the
            // edge of the 1.3 gold square in the middle. The frame ends with each pass, so one
            // side's turn doesn't carry over to the next.
            auto runner = sketch.At(Outward(side) * 1.6f, RoomPlan::FacingIn(side));
            sketch.Box({0, 0.012f, 0}, {1.0f, 0.012f, 1.9f}, GOLD);
            sketch.Box({0, 0.016f, 0}, {0.9f, 0.012f, 1.9f}, CARPET);
        }
    }

    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        const float length = x1 - x0, middle = (x0 + x1) / 2;
        sketch.Box({middle, (y0 + y1) / 2, 0}, {length, y1 - y0, WALL_THICKNESS}, IVORY);
        if (y0 <= 0) {
            sketch.Box({middle, 0.45f, 0}, {length, 0.9f, WALL_THICKNESS + 0.04f}, MARBLE);
            sketch.Box({middle, 0.92f, 0}, {length, 0.06f, WALL_THICKNESS + 0.07f}, PLINTH);
        }
        // A piece that stops below the full height, such as one under an opening, gets no cornice.
        // The bands grow thicker going up, by 0.05, 0.08 and 0.12, so the cornice steps outwards
        // on both faces.
        if (y1 >= WALL_HEIGHT) {
            sketch.Box({middle, y1 - 0.2f, 0}, {length, 0.04f, WALL_THICKNESS + 0.05f}, GOLD);
            sketch.Box({middle, y1 - 0.06f, 0}, {length, 0.16f, WALL_THICKNESS + 0.08f}, PLINTH);
            sketch.Box({middle, y1 + 0.03f, 0}, {length, 0.06f, WALL_THICKNESS + 0.12f}, PLINTH);
        }
    }

    void Doorway(Sketch& sketch) const override {
        DoorFrame(sketch, PLINTH, MARBLE, 0.1f);
        // A column either side of the doorway on both faces.
        for (float x : {-DOOR_HALF_WIDTH - 0.18f, DOOR_HALF_WIDTH + 0.18f}) {
            for (float z : {-0.3f, 0.3f}) {
                sketch.Box({x, 0.06f, z}, {0.28f, 0.12f, 0.2f}, PLINTH);
                sketch.Tube({x, DOOR_HEIGHT / 2, z}, 0.2f, DOOR_HEIGHT - 0.1f, PLINTH);
                sketch.Box({x, DOOR_HEIGHT, z}, {0.28f, 0.1f, 0.2f}, PLINTH);
            }
        }
        // Its underside, DOOR_HEIGHT + 0.05, is exactly the top of the capitals, and it reaches
        // 0.08 beyond them at either end. Moving the capitals means moving this too.
        sketch.Box({0, DOOR_HEIGHT + 0.14f, 0}, {2 * DOOR_HALF_WIDTH + 0.8f, 0.18f, WALL_THICKNESS + 0.4f}, PLINTH);
    }

    void Cap(Sketch& sketch) const override { SealedBlock(sketch, IVORY, GOLD, DOOR, GOLD); }

    // Each slot gets a painting; the kind sets its size and height, and the variety picks both its
    // contents and what stands in front.
    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                Painting(sketch, 0.9f, 0.7f, 1.6f, slot.variety);
                Plinth(sketch, {0, 0, 0.3f}, 0.9f);
                if (slot.variety % 2) {
                    Vase(sketch, {0, 0.94f, 0.3f});
                } else {
                    Bust(sketch, {0, 0.94f, 0.3f});
                }
                return;
            case Slot::Middle:
                Painting(sketch, 1.4f, 0.9f, 1.95f, slot.variety);
                if (slot.variety % 2) {
                    Showcase(sketch, 1.4f, slot.variety);
                } else {
                    Statue(sketch);
                    Rope(sketch, slot.length);
                }
                return;
            case Slot::Short:
                Painting(sketch, 0.5f, 0.6f, 1.7f, slot.variety);
                if (slot.variety % 3 == 0) {
                    Plinth(sketch, {0, 0, 0.3f}, 0.8f);
                    // On a turntable, to be seen from every side.
                    auto turn = sketch.Spinning({0, 0.84f, 0.3f}, 0.5f);
                    Vase(sketch, Vector3::Zero());
                }
                return;
        }
    }
};

}  // namespace

const Theme& MuseumTheme() {
    // A single shared instance, built when first asked for. Museum has no fields, so sharing it
    // between rooms carries nothing over.
    static const Museum theme;
    return theme;
}

}  // namespace Content::Rooms
