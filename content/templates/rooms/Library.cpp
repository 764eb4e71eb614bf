// The library: oak floors with a red rug, green papered walls over dark panelling, tall shelves of
// bright books, reading desks with green lamps, armchairs and globes, in a warm lamplight.
#include "content/templates/rooms/RoomKit.h"

namespace Content::Rooms {
namespace {

using namespace Dress;

constexpr Color OAK{0.55f, 0.36f, 0.22f};
constexpr Color DARK_WOOD{0.3f, 0.18f, 0.11f};
constexpr Color PAPER{0.16f, 0.34f, 0.27f};
constexpr Color BRASS{0.86f, 0.68f, 0.32f};
constexpr Color RUG{0.58f, 0.12f, 0.14f};
constexpr Color LEATHER{0.55f, 0.16f, 0.1f};
constexpr Color LAMP_GREEN{0.25f, 0.75f, 0.4f};
constexpr Color WARM_GLOW{1.0f, 0.86f, 0.55f};
// Books multiplies its colour draw by 7, so that factor has to follow this array's size. Desk also
// takes entry 5, the cream one, for the pages of its open book, so reordering the array changes
// more than the shelves.
constexpr std::array<Color, 7> BOOKS = {
    Color{0.72f, 0.14f, 0.12f}, Color{0.14f, 0.3f, 0.62f}, Color{0.2f, 0.52f, 0.3f},  Color{0.9f, 0.72f, 0.22f},
    Color{0.46f, 0.24f, 0.52f}, Color{0.92f, 0.86f, 0.7f}, Color{0.85f, 0.42f, 0.16f}};

// Fills one shelf bay from left to right, with x as the left edge of the next book. Sizes, gaps
// and colours are keyed by the seed and the counter i, so a caller varies a row by changing its
// seed.
void Books(Sketch& sketch, int seed, float depth, float x0, float x1, float y0, float y1) {
    float x = x0 + 0.01f;
    // The counter moves on after a gap as well as after a book. Otherwise the draw that made the
    // gap would repeat and leave the rest of the bay bare.
    for (int i = 0; x < x1 - 0.03f; ++i) {
        // The keys 3i, 3i + 1 and 3i + 2 keep the width, height and gap draws apart. A draw of 0.5
        // gives a book 0.075 wide.
        const float width = 0.05f + 0.05f * Jitter(seed, 3 * i);
        // The loop condition leaves as little as 0.03 of room, less than the 0.05 of the narrowest
        // book, so this test is what keeps a book from crossing x1.
        if (x + width > x1) break;
        // A low draw leaves a gap of 1.6 book widths, such as 0.12 for a width of 0.075. It may
        // carry x past x1, which simply ends the loop.
        if (Jitter(seed, 3 * i + 2) < 0.06f) {
            x += width * 1.6f;
            continue;
        }
        // Heights are a share of the bay's clear height, so taller bays get taller books. A draw
        // of 0.5 fills 0.785 of the bay, and a draw of 1 would still leave 5% free above the book.
        const float height = (y1 - y0) * (0.62f + 0.33f * Jitter(seed, 3 * i + 1));
        const Color color = Pick(BOOKS, static_cast<int>(Jitter(seed, 5 * i + 7) * 7));
        sketch.Box({x + width / 2, y0 + height / 2, depth * 0.55f}, {width, height, depth * 0.75f}, color);
        // Gilt lettering on one spine in three.
        if (i % 3 == 0) {
            // The spine's front lies at 0.925 of the depth. At depth 0.4 that is 0.37, while the
            // strip reaches 0.3724, so the lettering stands just clear of the spine instead of
            // sharing its plane.
            sketch.Box({x + width / 2, y0 + height * 0.8f, depth * 0.55f + depth * 0.376f},
                       {width * 0.7f, 0.015f, 0.004f}, BRASS);
        }
        x += width + 0.004f;
    }
}

void Bookcase(Sketch& sketch, float length, float height, int seed) {
    const float depth = 0.4f;
    // The cast drops the fraction: a height of 2.3 gives 5 rows, 1.9 gives 4 and 1.3 gives 3. The
    // lambda captures locals by reference, so it must not be kept beyond this call.
    Shelves(sketch, length, depth, height, static_cast<int>(height / 0.42f), DARK_WOOD,
            [&](int row, float x0, float x1, float y0, float y1) {
                // Multiplying by 31 keeps the rows of neighbouring seeds apart. With a plain sum,
                // row 1 of seed 1 would hold the same books as row 0 of seed 2.
                Books(sketch, seed * 31 + row, depth, x0, x1, y0, y1);
            });
    // The top board runs from height to height + 0.1. Prop relies on this when it stands a lamp
    // and books at 1.4 on a case 1.3 high.
    sketch.Box({0, height + 0.05f, depth / 2}, {length + 0.08f, 0.1f, depth + 0.06f}, DARK_WOOD);
}

void Globe(Sketch& sketch) {
    const Vector3 at{0, 0, 0.35f};
    for (float turn : {0.0f, 120.0f, 240.0f}) {
        // The named object holds the turned frame for one leg and drops it at the end of the pass,
        // so the three turns don't add up and the parts after the loop are placed in the outer
        // frame.
        auto leg = sketch.At(at, turn);
        sketch.Box({0, 0.3f, 0.12f}, {0.04f, 0.6f, 0.04f}, DARK_WOOD, {-18, 0, 0});
    }
    sketch.Tube(at + Vector3{0, 0.62f, 0}, 0.5f, 0.04f, DARK_WOOD);
    sketch.Tube(at + Vector3{0, 0.9f, 0}, 0.03f, 0.56f, BRASS, {0, 0, 23});
    // Placed before the spinning frame opens, so the obstacle stays still and upright, from the
    // floor to 1.2.
    sketch.Obstacle(at + Vector3{0, 0.6f, 0}, {0.55f, 1.2f, 0.55f});
    // The globe turns slowly on its tilted axis.
    auto spin = sketch.Spinning(at + Vector3{0, 0.9f, 0}, 0.6f, {0, 0, 23});
    sketch.Ball({0, 0, 0}, {0.46f, 0.46f, 0.46f}, Color{0.2f, 0.42f, 0.72f});
    // Land is made of smaller balls set off-centre, so that their outer parts break through the
    // blue one.
    sketch.Ball({0.1f, 0.08f, -0.12f}, {0.22f, 0.18f, 0.14f}, Color{0.42f, 0.62f, 0.3f});
    sketch.Ball({-0.12f, -0.08f, -0.1f}, {0.16f, 0.2f, 0.14f}, Color{0.42f, 0.62f, 0.3f});
    sketch.Ball({0.05f, 0.02f, 0.15f}, {0.14f, 0.12f, 0.16f}, Color{0.78f, 0.66f, 0.4f});
}

void Armchair(Sketch& sketch) {
    sketch.Box({0, 0.22f, 0.32f}, {0.68f, 0.3f, 0.56f}, LEATHER);
    sketch.Box({0, 0.42f, 0.36f}, {0.56f, 0.1f, 0.46f}, Shade(LEATHER, 1.2f));
    sketch.Box({0, 0.62f, 0.1f}, {0.68f, 0.8f, 0.16f}, LEATHER, {-8, 0, 0});
    for (float x : {-0.29f, 0.29f}) {
        sketch.Box({x, 0.48f, 0.34f}, {0.12f, 0.24f, 0.56f}, Shade(LEATHER, 0.85f));
        // Turned by 90 about x, the tube lies front to back. Its axis is at 0.6, exactly the top
        // of the arm block (0.48 + 0.12), which gives the arm a rounded top.
        sketch.Tube({x, 0.6f, 0.36f}, 0.14f, 0.56f, Shade(LEATHER, 0.85f), {90, 0, 0});
    }
    for (float x : {-0.3f, 0.3f}) {
        for (float z : {0.08f, 0.56f}) sketch.Box({x, 0.04f, z}, {0.06f, 0.08f, 0.06f}, DARK_WOOD);
    }
    sketch.Obstacle({0, 0.5f, 0.3f}, {0.7f, 1.0f, 0.6f});
}

void FloorLamp(Sketch& sketch, Vector3 at) {
    sketch.Tube(at + Vector3{0, 0.02f, 0}, 0.3f, 0.04f, BRASS);
    sketch.Tube(at + Vector3{0, 0.8f, 0}, 0.04f, 1.56f, BRASS);
    sketch.Tube(at + Vector3{0, 1.62f, 0}, 0.38f, 0.3f, WARM_GLOW, Vector3::Zero(), Finish::Glow);
    sketch.Obstacle(at + Vector3{0, 0.85f, 0}, {0.34f, 1.7f, 0.34f});
}

// Takes the point on the surface where the lamp stands. Unlike FloorLamp it adds no obstacle.
void TableLamp(Sketch& sketch, Vector3 at) {
    sketch.Tube(at + Vector3{0, 0.02f, 0}, 0.18f, 0.04f, BRASS);
    sketch.Tube(at + Vector3{0, 0.2f, 0}, 0.03f, 0.36f, BRASS);
    sketch.Tube(at + Vector3{0, 0.42f, 0}, 0.3f, 0.2f, WARM_GLOW, Vector3::Zero(), Finish::Glow);
}

// Stacks four books upwards from at, with y holding the top of the pile so far. It adds no
// obstacle, so a caller that puts a pile on the floor has to add one.
void BookPile(Sketch& sketch, Vector3 at, int seed) {
    float y = 0;
    for (int i = 0; i < 4; ++i) {
        const float h = 0.05f + 0.03f * Jitter(seed, i);
        // Adding h / 2 turns the running top into the book's centre. Widths shrink from 0.32 to
        // 0.23 going up, and the turn is 25 times the draw less 12, so a draw of 0.5 gives 0.5
        // degrees.
        sketch.Box(at + Vector3{0, y + h / 2, 0}, {0.32f - 0.03f * static_cast<float>(i), h, 0.24f},
                   Pick(BOOKS, seed + i), {0, 25.0f * Jitter(seed, i + 9) - 12, 0});
        y += h;
    }
}

void Desk(Sketch& sketch, int seed) {
    // Here top is the middle of the board, not its surface. The board is 0.05 thick, so things
    // resting on it start at top + 0.025.
    const float length = 1.5f, depth = 0.58f, top = 0.76f;
    sketch.Box({0, top, depth / 2}, {length, 0.05f, depth}, OAK);
    for (float x : {-length / 2 + 0.18f, length / 2 - 0.18f}) {
        sketch.Box({x, top / 2, depth / 2}, {0.32f, top - 0.02f, depth - 0.06f}, DARK_WOOD);
        sketch.Box({x, top * 0.7f, depth - 0.02f}, {0.2f, 0.03f, 0.02f}, BRASS);
    }
    // The banker's lamp with its green shade, an open book and a pile.
    sketch.Tube({-0.45f, top + 0.04f, 0.2f}, 0.14f, 0.04f, BRASS);
    sketch.Tube({-0.45f, top + 0.2f, 0.2f}, 0.025f, 0.3f, BRASS);
    sketch.Tube({-0.45f, top + 0.36f, 0.22f}, 0.16f, 0.34f, LAMP_GREEN, {0, 0, 90}, Finish::Glow);
    // The two pages are 0.22 wide and centred at 0.05 and 0.27, so they meet at x = 0.16, the
    // centre of the cover below. Their opposite tilts make the fold.
    sketch.Box({0.05f, top + 0.035f, 0.32f}, {0.22f, 0.02f, 0.3f}, BOOKS[5], {0, 0, 6});
    sketch.Box({0.27f, top + 0.035f, 0.32f}, {0.22f, 0.02f, 0.3f}, BOOKS[5], {0, 0, -6});
    sketch.Box({0.16f, top + 0.02f, 0.32f}, {0.46f, 0.02f, 0.32f}, Pick(BOOKS, seed));
    BookPile(sketch, {0.55f, top + 0.025f, 0.2f}, seed);
    // The chair pushed in.
    sketch.Box({0.1f, 0.45f, depth + 0.05f}, {0.44f, 0.06f, 0.4f}, LEATHER);
    sketch.Box({0.1f, 0.75f, depth + 0.24f}, {0.44f, 0.5f, 0.05f}, DARK_WOOD);
    sketch.Obstacle({0, 0.5f, depth / 2 + 0.01f}, {length, 1.0f, depth + 0.02f});
}

// Holds no data: what is drawn depends on the arguments and the constants above, which is why one
// shared instance is enough.
class Library final : public Theme {
public:
    Types::Rooms Room() const override { return Types::Rooms::Library; }
    Color Light() const override { return {1.0f, 0.86f, 0.66f}; }
    Color Equator() const override { return {0.72f, 0.56f, 0.4f}; }

    void Floor(Sketch& sketch, const RoomPlan&) const override {
        constexpr int PLANKS = 10;
        const float width = 2 * HALF / PLANKS;
        for (int i = 0; i < PLANKS; ++i) {
            // Adding 0.5 gives the plank's centre: plank 0 lies half a width inside one edge and
            // plank 9 half a width inside the other.
            const float z = -HALF + width * (static_cast<float>(i) + 0.5f);
            sketch.Box({0, -0.05f, z}, {2 * HALF, 0.1f, width - 0.01f}, Shade(OAK, 0.9f + 0.16f * Jitter(11, i)));
        }
        // This slab's top is at -0.01, below the planks' top at 0, so it shows as dark joints
        // through the 0.01 gaps between them.
        sketch.Box({0, -0.06f, 0}, {2 * HALF, 0.1f, 2 * HALF}, DARK_WOOD);
        // The three rug layers end at 0.012, 0.016 and 0.02. Keeping these tops apart stops the
        // surfaces from flickering against one another. The brass shows as a border 0.1 wide.
        sketch.Box({0, 0.006f, 0}, {2.7f, 0.012f, 2.7f}, BRASS);
        sketch.Box({0, 0.01f, 0}, {2.5f, 0.012f, 2.5f}, RUG);
        sketch.Box({0, 0.014f, 0}, {1.5f, 0.012f, 1.5f}, Shade(RUG, 0.75f), {0, 45, 0});
    }

    void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const override {
        const float length = x1 - x0, middle = (x0 + x1) / 2;
        sketch.Box({middle, (y0 + y1) / 2, 0}, {length, y1 - y0, WALL_THICKNESS}, PAPER);
        // A wall may come in pieces, and one that starts higher up gets no panelling, rail or
        // stripes. A piece that starts at the floor has to rise above 1.05, or the stripe height
        // below would be negative.
        if (y0 <= 0) {
            sketch.Box({middle, 0.5f, 0}, {length, 1.0f, WALL_THICKNESS + 0.04f}, DARK_WOOD);
            sketch.Box({middle, 1.02f, 0}, {length, 0.05f, WALL_THICKNESS + 0.07f}, BRASS);
            // Stripes of the paper, on both faces at once.
            for (float x = x0 + 0.15f; x < x1 - 0.05f; x += 0.3f) {
                sketch.Box({x, (1.05f + y1) / 2, 0}, {0.05f, y1 - 1.05f, WALL_THICKNESS + 0.01f}, Shade(PAPER, 1.25f));
            }
        }
        if (y1 >= WALL_HEIGHT) sketch.Box({middle, y1 + 0.04f, 0}, {length, 0.08f, WALL_THICKNESS + 0.08f}, DARK_WOOD);
    }

    void Doorway(Sketch& sketch) const override {
        DoorFrame(sketch, DARK_WOOD, Shade(DARK_WOOD, 1.3f), 0.14f);
        sketch.Box({0, DOOR_HEIGHT + 0.2f, 0}, {0.5f, 0.14f, WALL_THICKNESS + 0.1f}, BRASS);
    }

    void Cap(Sketch& sketch) const override { SealedBlock(sketch, PAPER, DARK_WOOD, Shade(DARK_WOOD, 1.3f), BRASS); }

    void Prop(Sketch& sketch, const RoomPlan&, const Slot& slot) const override {
        switch (slot.kind) {
            case Slot::Flank:
                Bookcase(sketch, slot.length, 2.3f, slot.variety);
                return;
            case Slot::Middle:
                // Both choices fit the same slot, but the desk keeps its own length of 1.5 while
                // the low bookcase takes the slot's length.
                if (slot.variety % 2) {
                    Desk(sketch, slot.variety);
                } else {
                    Bookcase(sketch, slot.length, 1.3f, slot.variety);
                    TableLamp(sketch, {-0.45f, 1.4f, 0.2f});
                    BookPile(sketch, {0.4f, 1.4f, 0.2f}, slot.variety);
                }
                return;
            case Slot::Short:
                switch (slot.variety % 4) {
                    case 0:
                        Globe(sketch);
                        return;
                    case 1:
                        Armchair(sketch);
                        return;
                    case 2:
                        Bookcase(sketch, slot.length, 1.9f, slot.variety);
                        return;
                    // Takes a remainder of 3, and would also take a negative one, which % gives
                    // for a negative variety.
                    default:
                        FloorLamp(sketch, {-0.15f, 0, 0.3f});
                        BookPile(sketch, {0.2f, 0, 0.3f}, slot.variety);
                        // Stands in for the obstacle that BookPile leaves out. FloorLamp has
                        // already added its own.
                        sketch.Obstacle({0.2f, 0.15f, 0.3f}, {0.34f, 0.3f, 0.3f});
                        return;
                }
        }
    }
};

}  // namespace

const Theme& LibraryTheme() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Library theme;
    return theme;
}

}  // namespace Content::Rooms
