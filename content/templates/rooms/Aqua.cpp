// The aquarium: walls that are glowing blue tanks full of bright fish, weed and bubbles, a deep
// navy floor with sand and lit lanes, round hatches for doors, glass column tanks, coral, treasure
// chests and a diver's helmet, all under a cold blue light.
#include "content/templates/rooms/RoomKit.h"

#include <algorithm>

namespace Content::Rooms {
namespace {

using namespace Dress;

constexpr Color NAVY{0.12f, 0.16f, 0.26f};
constexpr Color FRAME{0.14f, 0.2f, 0.3f};
constexpr Color STEEL{0.5f, 0.58f, 0.66f};
constexpr Color WATER{0.12f, 0.48f, 0.82f};
constexpr Color DEEP_WATER{0.06f, 0.3f, 0.62f};
constexpr Color LANE{0.3f, 0.9f, 0.95f};
constexpr Color SAND{0.74f, 0.64f, 0.44f};
constexpr Color WEED{0.2f, 0.7f, 0.4f};
constexpr Color BUBBLE{0.85f, 0.97f, 1.0f};
// The fourth value is the alpha, 0.3, so that the water and what is near it show through. It is
// used with Finish::Glass only.
constexpr Color TANK_GLASS{0.55f, 0.85f, 1.0f, 0.3f};
constexpr Color BRASS{0.82f, 0.64f, 0.3f};
constexpr std::array<Color, 5> FISH = {Color{1.0f, 0.55f, 0.1f}, Color{1.0f, 0.85f, 0.15f}, Color{0.95f, 0.3f, 0.45f},
                                       Color{0.98f, 0.98f, 0.95f}, Color{0.6f, 0.35f, 0.9f}};
constexpr std::array<Color, 3> CORAL = {Color{0.98f, 0.45f, 0.55f}, Color{0.98f, 0.6f, 0.3f}, Color{0.7f, 0.4f, 0.85f}};
// The band of height, in metres, in which a wall is water. Wall fills what lies below and above it
// with frame.
constexpr float WINDOW_BOTTOM = 0.5f, WINDOW_TOP = 2.4f;

// Built nose toward +z: the tail sits at negative z and the eyes at positive z, so a yaw of 90 or
// -90 lays the fish along x. The variable turn is never read; it holds the fish's own frame, about
// whose centre the parts are placed.
void Fish(Sketch& sketch, Vector3 at, float size, float yaw, Color color) {
    auto turn = sketch.At(at, yaw);
    sketch.Ball(Vector3::Zero(), Vector3{0.12f, 0.22f, 0.4f} * size, color);
    sketch.Box({0, 0, -0.24f * size}, Vector3{0.02f, 0.16f, 0.16f} * size, color, {45, 0, 0});
    // One ball serves for both eyes. At 0.13 it is wider than the body's 0.12, so it pokes out on
    // either flank.
    sketch.Ball({0, 0.04f * size, 0.12f * size}, Vector3{0.13f, 0.05f, 0.05f} * size, NAVY);
}

// The depth comes in as z, apart from the spot, and is added to it, so a caller can put the same
// clump on either face of a wall.
void Weed(Sketch& sketch, Vector3 at, float height, float z) {
    for (int i = 0; i < 3; ++i) {
        // The blades grow to 0.7, 0.85 and 1.0 of the height; for 0.6 that is 0.42, 0.51 and 0.6.
        // Centring a blade at h / 2 keeps its foot at the given spot.
        const float h = height * (0.7f + 0.15f * static_cast<float>(i));
        sketch.Pill(at + Vector3{0.08f * static_cast<float>(i) - 0.08f, h / 2, z}, 0.06f, h,
                    Shade(WEED, 0.9f + 0.1f * i), {0, 0, 8.0f - 8.0f * i});
    }
}

// The offsets 0, 5, 10 and 15 give x, y, z and size separate Jitter indices, so no two of them
// share a draw. The same seed gives the same coral. It adds no obstacle; a caller that wants it
// solid must add one.
void Coral(Sketch& sketch, Vector3 at, float size, int seed) {
    for (int i = 0; i < 5; ++i) {
        const Vector3 p = at + Vector3{size * (Jitter(seed, i) - 0.5f), size * 0.3f * Jitter(seed, i + 5),
                                       size * 0.6f * (Jitter(seed, i + 10) - 0.5f)};
        sketch.Ball(p, Vector3{0.5f, 0.6f, 0.5f} * (size * (0.5f + 0.5f * Jitter(seed, i + 15))),
                    Pick(CORAL, seed + i));
    }
}

// A glass column on a dark stand, full of water, with fish and weed.
void ColumnTank(Sketch& sketch, Vector3 at, float height, int seed) {
    // The parts stack up from the floor: stand to 0.3, sand on it, water from 0.3 to 0.3 + height,
    // and a lid 0.08 thick. With a height of 1.6 the top is at 1.98, which is what the obstacle
    // covers. The glass is wider than the water, 0.56 against 0.5, so their surfaces don't
    // coincide.
    sketch.Tube(at + Vector3{0, 0.15f, 0}, 0.62f, 0.3f, FRAME);
    sketch.Tube(at + Vector3{0, 0.32f, 0}, 0.52f, 0.04f, SAND);
    sketch.Tube(at + Vector3{0, 0.3f + height / 2, 0}, 0.5f, height, DEEP_WATER, Vector3::Zero(), Finish::Glow);
    sketch.Tube(at + Vector3{0, 0.3f + height / 2, 0}, 0.56f, height, TANK_GLASS, Vector3::Zero(), Finish::Glass);
    sketch.Tube(at + Vector3{0, 0.34f + height, 0}, 0.62f, 0.08f, FRAME);
    for (int i = 0; i < 3; ++i) {
        // For Jitter between 0 and 1 the fish stay from 0.25 above the water's bottom to 0.15
        // below its top. With a height of 1.6 that is 0.55 to 1.75.
        const float y = 0.55f + (height - 0.4f) * Jitter(seed, i);
        const float yaw = 360.0f * Jitter(seed, i + 3);
        // Each fish swims round the column at its own pace.
        auto orbit = sketch.Spinning(at + Vector3{0, y, 0}, 0.9f + 0.6f * Jitter(seed, i + 6), {0, yaw, 0});
        // The spinning frame stands on the column's axis, so the offset of 0.17 is the radius of
        // the fish's circle. At yaw 0 its body lies along the path.
        Fish(sketch, {0.17f, 0, 0}, 0.55f, 0, Pick(FISH, seed + i));
    }
    Weed(sketch, at + Vector3{0, 0.3f, 0}, height * 0.45f, 0.28f);
    sketch.Obstacle(at + Vector3{0, (0.38f + height) / 2, 0}, {0.62f, 0.38f + height, 0.62f});
}

// A long tank on a cabinet against the wall.
void LongTank(Sketch& sketch, float length, int seed) {
    const float depth = 0.5f, bottom = 0.6f, height = 1.0f;
    sketch.Box({0, bottom / 2, depth / 2}, {length, bottom, depth}, FRAME);
    sketch.Box({0, bottom + 0.04f, depth / 2}, {length - 0.06f, 0.08f, depth - 0.06f}, SAND);
    sketch.Box({0, bottom + height / 2, depth / 2}, {length - 0.06f, height, depth - 0.1f}, WATER, Vector3::Zero(),
               Finish::Glow);
    sketch.Box({0, bottom + height / 2, depth / 2}, {length, height, depth}, TANK_GLASS, Vector3::Zero(),
               Finish::Glass);
    sketch.Box({0, bottom + height + 0.04f, depth / 2}, {length + 0.02f, 0.08f, depth + 0.02f}, FRAME);
    for (int i = 0; i < 4; ++i) {
        // The fish sit at the front pane, 0.01 beyond it, so they stand out against the glowing
        // water. The factor 0.8 keeps them off the ends: in a tank 2 long, x runs from -0.8 to
        // 0.8. The last draw only chooses whether a fish heads left or right.
        Fish(sketch,
             {length * (Jitter(seed, i) - 0.5f) * 0.8f, bottom + 0.3f + 0.6f * Jitter(seed, i + 4), depth + 0.01f},
             0.7f, Jitter(seed, i + 8) < 0.5f ? 90.0f : -90.0f, Pick(FISH, seed + i));
    }
    Coral(sketch, {-length * 0.25f, bottom + 0.12f, depth * 0.7f}, 0.3f, seed);
    Weed(sketch, {length * 0.3f, bottom + 0.08f, 0}, 0.6f, depth * 0.7f);
    sketch.Obstacle({0, (bottom + height) / 2, depth / 2}, {length, bottom + height, depth});
}

void Chest(Sketch& sketch) {
    const Color wood{0.5f, 0.3f, 0.16f};
    sketch.Box({-0.1f, 0.2f, 0.3f}, {0.55f, 0.34f, 0.4f}, wood);
    // The lid is a tube laid along x with its axis at the top of the box, 0.2 + 0.17 = 0.37. Its
    // width equals the box's depth, so just the upper half shows, as a rounded lid.
    sketch.Tube({-0.1f, 0.37f, 0.3f}, 0.4f, 0.55f, Shade(wood, 1.15f), {0, 0, 90});
    for (float x : {-0.3f, 0.1f}) sketch.Box({x, 0.3f, 0.3f}, {0.05f, 0.5f, 0.42f}, BRASS);
    sketch.Box({-0.1f, 0.3f, 0.51f}, {0.08f, 0.1f, 0.03f}, BRASS);
    // A stack of six coins, 0.025 apart and 0.02 thick. The seeds 61 and 62 are fixed, so every
    // chest has the same pile.
    for (int i = 0; i < 6; ++i) {
        sketch.Tube({0.25f + 0.1f * Jitter(61, i), 0.02f + 0.025f * static_cast<float>(i), 0.3f + 0.1f * Jitter(62, i)},
                    0.1f, 0.02f, BRASS);
    }
    Coral(sketch, {0.25f, 0, 0.15f}, 0.25f, 3);
    sketch.Obstacle({-0.05f, 0.25f, 0.3f}, {0.7f, 0.5f, 0.45f});
}

void Helmet(Sketch& sketch) {
    sketch.Box({0, 0.35f, 0.3f}, {0.4f, 0.7f, 0.4f}, FRAME);
    sketch.Box({0, 0.72f, 0.3f}, {0.5f, 0.06f, 0.5f}, BRASS);
    // The ball's centre is 0.25, its radius, above the plate's top at 0.75, so it rests on the
    // plate.
    sketch.Ball({0, 1.0f, 0.3f}, {0.5f, 0.5f, 0.5f}, BRASS);
    sketch.Tube({0, 1.0f, 0.54f}, 0.22f, 0.04f, Shade(BRASS, 0.8f), {90, 0, 0});
    sketch.Tube({0, 1.0f, 0.56f}, 0.17f, 0.03f, LANE, {90, 0, 0}, Finish::Glow);
    for (float x : {-0.25f, 0.25f}) sketch.Tube({x, 1.0f, 0.3f}, 0.14f, 0.04f, Shade(BRASS, 0.8f), {0, 0, 90});
    sketch.Obstacle({0, 0.62f, 0.3f}, {0.5f, 1.25f, 0.5f});
}

// Keeps no state: the methods are const and draw into the sketch they are given, and variation
// comes from fixed seeds, from a wall's position or from a slot's variety. A room therefore comes
// out the same when it is built again.
class Aqua final : public Theme {
public:
    Types::Rooms Room() const override { return Types::Rooms::Aqua; }
    Color Light() const override { return {0.62f, 0.8f, 1.0f}; }
    Color Equator() const override { return {0.3f, 0.48f, 0.78f}; }

    void Floor(Sketch& sketch, const RoomPlan& plan) const override {
        // The slab's top is at -0.01, just under the floor level, which leaves room for the
        // checker.
        sketch.Box({0, -0.06f, 0}, {2 * HALF, 0.1f, 2 * HALF}, Shade(NAVY, 0.8f));
        Checker(sketch, 2 * HALF - 0.04f, 5, NAVY, Shade(NAVY, 1.15f));
        sketch.Ball({0, 0.0f, 0}, {2.2f, 0.05f, 2.2f}, SAND);
        for (int i = 0; i < 7; ++i) {
            sketch.Ball({-0.8f + 1.6f * Jitter(71, i), 0.02f, -0.8f + 1.6f * Jitter(72, i)}, {0.12f, 0.06f, 0.1f},
                        Shade(SAND, 0.8f + 0.3f * Jitter(73, i)));
        }
        // Lit lanes lead out through the doorways.
        for (Side side : SIDES) {
            if (!plan.Opens(side)) continue;
            // A lane 1.1 long centred 1.75 out runs from 1.2 to 2.3, so it begins just past the
            // sand, which ends at 1.1.
            auto lane = sketch.At(Outward(side) * 1.75f, RoomPlan::FacingIn(side));
            for (float x : {-0.6f, 0.6f})
                sketch.Box({x, 0.012f, 0}, {0.06f, 0.014f, 1.1f}, LANE, Vector3::Zero(), Finish::Glow);
        }
    }

    // Draws one piece of wall, from x0 to x1 and y0 to y1, as up to three bands: frame, water,
    // frame. The lower frame is drawn up to WINDOW_BOTTOM and the upper one from WINDOW_TOP
    // regardless of the piece's other edge, so a piece has to reach into the window or end at its
    // border.
    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        const float length = x1 - x0, middle = (x0 + x1) / 2;
        // The water is the overlap of the piece with the window. A piece from 2.2 upward gets
        // water from 2.2 to 2.4 only.
        const float water0 = std::max(y0, WINDOW_BOTTOM), water1 = std::min(y1, WINDOW_TOP);
        if (y0 < WINDOW_BOTTOM) {
            sketch.Box({middle, (y0 + WINDOW_BOTTOM) / 2, 0}, {length, WINDOW_BOTTOM - y0, WALL_THICKNESS + 0.04f},
                       FRAME);
        }
        if (y1 > WINDOW_TOP) {
            sketch.Box({middle, (WINDOW_TOP + y1) / 2, 0}, {length, y1 - WINDOW_TOP, WALL_THICKNESS + 0.04f}, FRAME);
        }
        if (y1 >= WALL_HEIGHT) sketch.Box({middle, y1 + 0.03f, 0}, {length, 0.06f, WALL_THICKNESS + 0.08f}, STEEL);
        // Comes after the frame and the rail, so a piece with no water still gets those.
        if (water1 <= water0) return;
        // Over a doorway the strip of water is too low for anything to swim in.
        const bool roomy = water1 - water0 > 1.0f;
        sketch.Box({middle, (water0 + water1) / 2, 0}, {length, water1 - water0, WALL_THICKNESS}, WATER,
                   Vector3::Zero(), Finish::Glow);
        if (!roomy) return;
        sketch.Box({middle, water0 + 0.06f, 0}, {length, 0.12f, WALL_THICKNESS + 0.02f}, SAND);
        // Life in the tank, seen from both sides.
        const int seed = static_cast<int>((x0 + 10) * 13);
        // Rounded down: a piece 2 long gets 3 fish, and one shorter than 0.625 gets none. This
        // also keeps length - 0.4 positive wherever it is used.
        const int count = static_cast<int>(length * 1.6f);
        for (int i = 0; i < count; ++i) {
            const float x = x0 + 0.2f + (length - 0.4f) * Jitter(seed, i);
            const float y = water0 + 0.35f + (water1 - water0 - 0.55f) * Jitter(seed, i + 40);
            // The fish is drawn on both faces with the same draws, so place, heading and colour
            // match and it reads as one fish in the tank. The wall's water is no deeper than its
            // faces, hence the 0.02 outward.
            for (float side : {-1.0f, 1.0f}) {
                const float z = side * (WALL_THICKNESS / 2 + 0.02f);
                Fish(sketch, {x, y, z}, 0.8f, Jitter(seed, i + 80) < 0.5f ? 90.0f : -90.0f, Pick(FISH, seed + i));
            }
        }
        // Clumps stand 0.9 apart and stop 0.2 before the end; a piece 2 long gets them at 0.35 and
        // 1.25 from x0.
        for (float x = x0 + 0.35f; x < x1 - 0.2f; x += 0.9f) {
            for (float side : {-1.0f, 1.0f}) {
                Weed(sketch, {x, water0 + 0.1f, 0}, 0.7f, side * (WALL_THICKNESS / 2 + 0.01f));
                sketch.Ball({x + 0.3f, water1 - 0.3f, side * (WALL_THICKNESS / 2 + 0.01f)}, {0.06f, 0.06f, 0.03f},
                            BUBBLE);
                sketch.Ball({x + 0.34f, water1 - 0.5f, side * (WALL_THICKNESS / 2 + 0.01f)}, {0.04f, 0.04f, 0.02f},
                            BUBBLE);
            }
        }
    }

    void Doorway(Sketch& sketch) const override {
        DoorFrame(sketch, STEEL, FRAME, 0.14f);
        for (float x : {-DOOR_HALF_WIDTH + 0.05f, DOOR_HALF_WIDTH - 0.05f}) {
            // Thicker than the wall by 0.05 on each face, so the strips show from both rooms.
            // Being 0.2 shorter than the door, they leave 0.1 free at top and bottom.
            sketch.Box({x, DOOR_HEIGHT / 2, 0}, {0.04f, DOOR_HEIGHT - 0.2f, WALL_THICKNESS + 0.1f}, LANE,
                       Vector3::Zero(), Finish::Glow);
        }
    }

    void Cap(Sketch& sketch) const override {
        sketch.Box({0, WALL_HEIGHT / 2, 0}, {2 * INNER, WALL_HEIGHT, 2 * INNER}, FRAME);
        sketch.Box({0, WALL_HEIGHT + 0.03f, 0}, {2 * INNER + 0.06f, 0.06f, 2 * INNER + 0.06f}, STEEL);
        for (Side side : SIDES) {
            // A round hatch, bolted shut, where a doorway from that side would meet the block.
            auto face = sketch.At(Outward(side) * INNER, RoomPlan::FacingIn(side) + 180);
            // The extra half turn makes local +z point out of the block. The parts step outward,
            // with fronts at 0.06, 0.09, 0.105, 0.14 and 0.16, so that none is buried in the one
            // behind it.
            sketch.Tube({0, 1.1f, 0.03f}, 1.5f, 0.06f, STEEL, {90, 0, 0});
            sketch.Tube({0, 1.1f, 0.07f}, 1.3f, 0.04f, Shade(STEEL, 0.8f), {90, 0, 0});
            sketch.Tube({0, 1.5f, 0.09f}, 0.36f, 0.03f, LANE, {90, 0, 0}, Finish::Glow);
            sketch.Tube({0, 1.0f, 0.12f}, 0.5f, 0.04f, BRASS, {90, 0, 0});
            sketch.Box({0, 1.0f, 0.14f}, {0.6f, 0.06f, 0.04f}, BRASS);
        }
    }

    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                // Varieties 2, 5, 8 and so on get the column with coral, the others a long tank
                // fitted to the slot.
                if (slot.variety % 3 == 2) {
                    ColumnTank(sketch, {-0.3f, 0, 0.3f}, 1.6f, slot.variety);
                    Coral(sketch, {0.35f, 0, 0.3f}, 0.45f, slot.variety);
                    // The coral needs its own obstacle, since ColumnTank blocks only its own
                    // footprint.
                    sketch.Obstacle({0.35f, 0.2f, 0.3f}, {0.5f, 0.4f, 0.4f});
                } else {
                    LongTank(sketch, slot.length - 0.1f, slot.variety);
                }
                return;
            case Slot::Middle:
                if (slot.variety % 2) {
                    LongTank(sketch, slot.length, slot.variety);
                } else {
                    ColumnTank(sketch, {-0.5f, 0, 0.3f}, 1.9f, slot.variety);
                    // The next seed gives the second column other fish than its neighbour, a metre
                    // away.
                    ColumnTank(sketch, {0.5f, 0, 0.3f}, 1.5f, slot.variety + 1);
                }
                return;
            case Slot::Short:
                switch (slot.variety % 3) {
                    case 0:
                        ColumnTank(sketch, {0, 0, 0.3f}, 1.7f, slot.variety);
                        return;
                    case 1:
                        Chest(sketch);
                        return;
                    default:
                        Helmet(sketch);
                        return;
                }
        }
    }
};

}  // namespace

const Theme& AquaTheme() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Aqua theme;
    return theme;
}

}  // namespace Content::Rooms
