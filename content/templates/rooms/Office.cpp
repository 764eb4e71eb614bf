// The office: blue-grey carpet tiles, pale walls with a teal stripe and notice boards, aluminium
// door frames, desks with glowing screens and swivel chairs, filing cabinets, a water cooler, a
// printer, shelves of binders and potted plants, under cool strip lighting.
#include "content/templates/rooms/RoomKit.h"

namespace Content::Rooms {
namespace {

using namespace Dress;

constexpr Color CARPET{0.36f, 0.42f, 0.52f};
constexpr Color WALL{0.88f, 0.87f, 0.83f};
constexpr Color TEAL{0.1f, 0.55f, 0.58f};
constexpr Color SKIRT{0.3f, 0.32f, 0.36f};
constexpr Color ALUMINIUM{0.76f, 0.78f, 0.8f};
constexpr Color DESK{0.86f, 0.8f, 0.7f};
constexpr Color DARK{0.16f, 0.17f, 0.2f};
constexpr Color SCREEN{0.45f, 0.8f, 1.0f};
constexpr Color CORK{0.76f, 0.58f, 0.38f};
constexpr Color PLANT{0.22f, 0.55f, 0.3f};
constexpr Color WATER{0.45f, 0.7f, 0.95f, 0.55f};
// Desk and Printer use entry 4, the off-white one, as paper, and Cooler uses entry 0 for a tap, so
// the order matters. Binders scales its colour draw by 5, the size of this array.
constexpr std::array<Color, 5> BINDERS = {Color{0.85f, 0.2f, 0.2f}, Color{0.2f, 0.4f, 0.8f}, Color{0.95f, 0.75f, 0.2f},
                                          Color{0.25f, 0.6f, 0.35f}, Color{0.92f, 0.92f, 0.9f}};

// Takes the point on the desk surface where the foot stands. The parts step forwards in z, and the
// glowing panel ends at 0.05.
void Monitor(Sketch& sketch, Vector3 at, int seed) {
    sketch.Box(at + Vector3{0, 0.01f, 0}, {0.22f, 0.02f, 0.16f}, DARK);
    sketch.Box(at + Vector3{0, 0.14f, 0}, {0.04f, 0.26f, 0.04f}, DARK);
    sketch.Box(at + Vector3{0, 0.38f, 0.02f}, {0.62f, 0.38f, 0.04f}, DARK);
    sketch.Box(at + Vector3{0, 0.38f, 0.045f}, {0.56f, 0.32f, 0.01f}, SCREEN, Vector3::Zero(), Finish::Glow);
    // Lines of something on the screen.
    for (int i = 0; i < 4; ++i) {
        const float width = 0.2f + 0.26f * Jitter(seed, i);
        sketch.Box(at + Vector3{-0.22f + width / 2, 0.48f - 0.06f * static_cast<float>(i), 0.052f},
                   {width, 0.025f, 0.005f}, i == 0 ? Color{0.1f, 0.3f, 0.6f} : Color{0.92f, 0.97f, 1.0f},
                   Vector3::Zero(), Finish::Glow);
    }
}

void Chair(Sketch& sketch, Vector3 at, float yaw) {
    // Holds the chair's position and turn for the whole function. The leg frames open inside it,
    // so the legs turn with the chair.
    auto turn = sketch.At(at, yaw);
    for (int i = 0; i < 5; ++i) {
        // Five steps of 72 degrees make a full circle. The frame closes after each leg, which puts
        // the stem and seat back in the chair's own frame.
        auto leg = sketch.At(Vector3::Zero(), 72.0f * static_cast<float>(i));
        sketch.Box({0, 0.05f, 0.14f}, {0.05f, 0.04f, 0.28f}, DARK);
        sketch.Ball({0, 0.03f, 0.27f}, {0.06f, 0.06f, 0.06f}, DARK);
    }
    sketch.Tube({0, 0.25f, 0}, 0.06f, 0.4f, ALUMINIUM);
    sketch.Box({0, 0.47f, 0}, {0.46f, 0.08f, 0.44f}, DARK);
    sketch.Box({0, 0.8f, 0.22f}, {0.44f, 0.56f, 0.07f}, DARK, {-8, 0, 0});
}

void Desk(Sketch& sketch, float length, int seed) {
    // The board is centred on top and 0.04 thick, so its surface is at top + 0.02, the height
    // passed to Monitor.
    const float depth = 0.6f, top = 0.74f;
    sketch.Box({0, top, depth / 2}, {length, 0.04f, depth}, DESK);
    for (float x : {-length / 2 + 0.04f, length / 2 - 0.04f})
        sketch.Box({x, top / 2, depth / 2}, {0.04f, top, depth - 0.04f}, ALUMINIUM);
    sketch.Box({length / 2 - 0.25f, top / 2 - 0.05f, depth / 2}, {0.4f, top - 0.12f, depth - 0.08f}, ALUMINIUM);
    // A desk longer than 1.6 gets two screens, at x = -0.4 and 0.4; otherwise one stands at -0.1.
    // The second takes seed + 1, so the two show different lines.
    const int screens = length > 1.6f ? 2 : 1;
    for (int i = 0; i < screens; ++i) {
        const float x = screens == 1 ? -0.1f : -0.4f + 0.8f * static_cast<float>(i);
        Monitor(sketch, {x, top + 0.02f, 0.15f}, seed + i);
        sketch.Box({x, top + 0.03f, 0.42f}, {0.44f, 0.02f, 0.14f}, DARK);
    }
    sketch.Tube({length / 2 - 0.18f, top + 0.07f, 0.42f}, 0.08f, 0.1f, Pick(BINDERS, seed));
    for (int i = 0; i < 3; ++i) {
        // Three sheets, 0.01 thick and 0.012 apart, so their faces never touch. The lowest rests
        // on the desk surface, and each next one is turned 8 degrees further.
        sketch.Box({-length / 2 + 0.2f, top + 0.025f + 0.012f * i, 0.4f}, {0.21f, 0.01f, 0.3f}, BINDERS[4],
                   {0, 8.0f * i, 0});
    }
    Chair(sketch, {-0.1f, 0, 0.42f}, 180.0f + 20.0f * (Jitter(seed, 7) - 0.5f));
    // The obstacle covers the desk from the wall to its front edge and up to 1.0; Chair adds none
    // of its own.
    sketch.Obstacle({0, 0.5f, depth / 2}, {length, 1.0f, depth});
}

void Cabinet(Sketch& sketch, Vector3 at, float height) {
    sketch.Box(at + Vector3{0, height / 2, 0}, {0.45f, height, 0.5f}, ALUMINIUM);
    // The fraction is dropped: a height of 1.3 gives 4 drawers and 1.0 gives 3. Below 0.32 the
    // count is 0, and the loop that divides by it doesn't run.
    const int drawers = static_cast<int>(height / 0.32f);
    for (int i = 0; i < drawers; ++i) {
        // At height 1.3 with 4 drawers the spacing is 1.2 / 4 = 0.3, so the centres are 0.18,
        // 0.48, 0.78 and 1.08. The fronts are 1.16 / 4 - 0.03 = 0.26 high, which leaves 0.04
        // between them.
        const float y = 0.18f + (height - 0.1f) / static_cast<float>(drawers) * static_cast<float>(i);
        sketch.Box(at + Vector3{0, y, 0.255f}, {0.4f, (height - 0.14f) / static_cast<float>(drawers) - 0.03f, 0.01f},
                   Shade(ALUMINIUM, 0.92f));
        sketch.Box(at + Vector3{0, y + 0.06f, 0.27f}, {0.14f, 0.025f, 0.03f}, DARK);
    }
    sketch.Obstacle(at + Vector3{0, height / 2, 0}, {0.45f, height, 0.5f});
}

void Plant(Sketch& sketch, Vector3 at, float height, int seed) {
    sketch.Tube(at + Vector3{0, 0.18f, 0}, 0.36f, 0.36f, WALL);
    sketch.Tube(at + Vector3{0, 0.5f * height, 0}, 0.04f, height * 0.7f, Color{0.45f, 0.32f, 0.2f});
    for (int i = 0; i < 6; ++i) {
        // Leaves lie between 0.5, above the pot, and height - 0.1. At height 1.7 a draw of 0.5
        // puts one at 1.05. A height below 0.6 would turn the range upside down.
        const float y = 0.5f + (height - 0.6f) * Jitter(seed, i);
        // The keys i, i + 6, i + 12 and i + 18 don't overlap for six leaves, so height, the two
        // offsets and shade vary independently. With more leaves these steps must grow as well.
        sketch.Ball(at + Vector3{0.2f * (Jitter(seed, i + 6) - 0.5f), y, 0.2f * (Jitter(seed, i + 12) - 0.5f)},
                    {0.36f, 0.3f, 0.36f}, Shade(PLANT, 0.85f + 0.3f * Jitter(seed, i + 18)));
    }
    sketch.Obstacle(at + Vector3{0, height / 2, 0}, {0.4f, height, 0.4f});
}

void Cooler(Sketch& sketch) {
    const Vector3 at{0, 0, 0.3f};
    sketch.Box(at + Vector3{0, 0.5f, 0}, {0.36f, 1.0f, 0.36f}, WALL);
    sketch.Box(at + Vector3{0, 0.72f, 0.185f}, {0.2f, 0.12f, 0.01f}, DARK);
    sketch.Box(at + Vector3{-0.05f, 0.74f, 0.2f}, {0.04f, 0.04f, 0.04f}, Color{0.2f, 0.4f, 0.9f});
    sketch.Box(at + Vector3{0.05f, 0.74f, 0.2f}, {0.04f, 0.04f, 0.04f}, BINDERS[0]);
    sketch.Tube(at + Vector3{0, 1.22f, 0}, 0.3f, 0.42f, WATER, Vector3::Zero(), Finish::Glass);
    sketch.Tube(at + Vector3{0, 1.45f, 0}, 0.12f, 0.06f, Color{0.3f, 0.5f, 0.85f});
    // The cups are 0.09 high and 0.09 apart, so they form one unbroken stack. They are placed
    // without at, so moving the cooler means moving them too.
    for (int i = 0; i < 3; ++i) sketch.Tube({0.28f, 0.06f + 0.09f * i, 0.3f}, 0.08f, 0.09f, Color{0.95f, 0.95f, 0.98f});
    sketch.Obstacle(at + Vector3{0, 0.75f, 0}, {0.38f, 1.5f, 0.38f});
}

void Printer(Sketch& sketch) {
    sketch.Box({0, 0.32f, 0.3f}, {0.62f, 0.64f, 0.5f}, DARK);
    sketch.Box({0, 0.72f, 0.3f}, {0.6f, 0.16f, 0.46f}, ALUMINIUM);
    sketch.Box({0, 0.82f, 0.42f}, {0.4f, 0.02f, 0.2f}, BINDERS[4]);
    // The light reaches z = 0.55, past the upper body's front at 0.53, so it shows on the front.
    sketch.Box({0.2f, 0.78f, 0.54f}, {0.12f, 0.04f, 0.02f}, Color{0.3f, 0.95f, 0.5f}, Vector3::Zero(), Finish::Glow);
    sketch.Obstacle({0, 0.42f, 0.3f}, {0.62f, 0.84f, 0.52f});
}

void Binders(Sketch& sketch, float length, int seed) {
    const float depth = 0.4f;
    // Asks for 4 rows in a case 1.8 high. The lambda reads the seed and depth by reference, so it
    // has to run before this function returns.
    Shelves(sketch, length, depth, 1.8f, 4, ALUMINIUM, [&](int row, float x0, float x1, float y0, float y1) {
        // Binders are 0.07 wide at a spacing of 0.09. Stopping 0.08 before x1 keeps the last one
        // inside the bay with at least 0.01 to spare.
        for (float x = x0 + 0.04f; x < x1 - 0.08f; x += 0.09f) {
            // The position itself serves as the key: one step of 0.09 moves x * 50 by 4.5, so
            // neighbouring places get different keys. Skipping still advances x, which leaves a
            // gap one binder wide.
            if (Jitter(seed + row, static_cast<int>(x * 50)) < 0.15f) continue;
            const float h = (y1 - y0) * 0.82f;
            // Heights are equal within a row and the colour comes from a second draw, keyed by x *
            // 77. A draw of 0.5 gives 2.5, cut to entry 2, the yellow.
            sketch.Box({x + 0.035f, y0 + h / 2, depth * 0.55f}, {0.07f, h, depth * 0.75f},
                       Pick(BINDERS, static_cast<int>(Jitter(seed + row, static_cast<int>(x * 77)) * 5)));
        }
    });
}

// A notice board on the wall (back at z = 0), with notes pinned on it.
void NoticeBoard(Sketch& sketch, float width, int seed) {
    sketch.Box({0, 1.6f, 0.02f}, {width + 0.06f, 0.76f, 0.04f}, ALUMINIUM);
    sketch.Box({0, 1.6f, 0.04f}, {width, 0.7f, 0.02f}, CORK);
    for (int i = 0; i < 5; ++i) {
        // Notes stay within 0.4 of the width from the middle. On a board 0.9 wide that is 0.36,
        // plus half a note makes 0.43, inside the edge at 0.45. Their backs lie at z = 0.05, right
        // on the cork's front.
        sketch.Box({width * (Jitter(seed, i) - 0.5f) * 0.8f, 1.35f + 0.5f * Jitter(seed, i + 5), 0.055f},
                   {0.14f, 0.16f, 0.01f}, Pick(BINDERS, seed + i + 2), {0, 0, 20.0f * (Jitter(seed, i + 9) - 0.5f)});
    }
}

// Keeps no state, so its methods can be called in any order. Prop combines the helpers above, and
// a slot's variety serves both to choose between them and to seed their details.
class Office final : public Theme {
public:
    Types::Rooms Room() const override { return Types::Rooms::Office; }
    Color Light() const override { return {0.9f, 0.97f, 1.0f}; }
    Color Equator() const override { return {0.68f, 0.74f, 0.78f}; }

    void Floor(Sketch& sketch, const RoomPlan&) const override {
        sketch.Box({0, -0.06f, 0}, {2 * HALF, 0.1f, 2 * HALF}, Shade(CARPET, 0.8f));
        Checker(sketch, 2 * HALF - 0.02f, 5, CARPET, Shade(CARPET, 0.9f));
    }

    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        PlainWall(sketch, x0, x1, y0, y1, WALL, SKIRT, SKIRT);
        // The stripe belongs to pieces that start at the floor, so none appears above an opening.
        // It stands out by 0.01 on both faces.
        if (y0 <= 0) sketch.Box({(x0 + x1) / 2, 1.1f, 0}, {x1 - x0, 0.12f, WALL_THICKNESS + 0.02f}, TEAL);
    }

    void Doorway(Sketch& sketch) const override {
        DoorFrame(sketch, ALUMINIUM, SKIRT, 0.08f);
        // The sign is thicker than the wall, so this one box glows on both sides of the doorway.
        sketch.Box({0, DOOR_HEIGHT + 0.3f, 0}, {0.5f, 0.16f, WALL_THICKNESS + 0.06f}, Color{0.3f, 0.9f, 0.5f},
                   Vector3::Zero(), Finish::Glow);
    }

    void Cap(Sketch& sketch) const override { SealedBlock(sketch, WALL, SKIRT, ALUMINIUM, SKIRT); }

    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                // Remainders 0 and 1 give a desk with a notice board, and 2 gives binders without
                // one, since the shelves rise to 1.8 and would stand in front of it.
                if (slot.variety % 3 == 2) {
                    Binders(sketch, slot.length, slot.variety);
                } else {
                    Desk(sketch, slot.length, slot.variety);
                    NoticeBoard(sketch, 0.9f, slot.variety);
                }
                return;
            case Slot::Middle:
                if (slot.variety % 2) {
                    Desk(sketch, slot.length, slot.variety);
                } else {
                    // The cabinets are 0.45 wide, so they cover -0.825 to -0.375 and -0.345 to
                    // 0.105, with 0.03 between them. The plant's obstacle starts at 0.35. These
                    // positions are fixed and don't follow the slot's length.
                    Cabinet(sketch, {-0.6f, 0, 0.26f}, 1.3f);
                    Cabinet(sketch, {-0.12f, 0, 0.26f}, 1.0f);
                    Plant(sketch, {0.55f, 0, 0.3f}, 1.5f, slot.variety);
                }
                // Shared by both branches above. The seed is one higher than the desk's, which
                // gives the board its own draws.
                NoticeBoard(sketch, 1.2f, slot.variety + 1);
                return;
            case Slot::Short:
                switch (slot.variety % 4) {
                    case 0:
                        Cooler(sketch);
                        return;
                    case 1:
                        Printer(sketch);
                        return;
                    case 2:
                        Plant(sketch, {0, 0, 0.3f}, 1.7f, slot.variety);
                        return;
                    default:
                        Cabinet(sketch, {0, 0, 0.26f}, 1.3f);
                        return;
                }
        }
    }
};

}  // namespace

const Theme& OfficeTheme() {
    // Created at the first call and never destroyed before the program's end, so the returned
    // reference stays valid for callers that store it.
    static const Office theme;
    return theme;
}

}  // namespace Content::Rooms
