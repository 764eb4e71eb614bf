// The vector image element: the painter calls it makes for parsed pictures, its scale and paint,
// the shipped icons filled by the real painter, and on a real panel its document attributes and
// style properties, its kept drawings and its segment budget.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "tests/engine/ui/FillCoverage.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/game/vector/VectorTestSupport.h"

namespace {

using namespace PlimbeStudios::SVGRenderer;
using Engine::Vector2;
using VectorTest::LogRecorder;
using VectorTest::Number;
using UIColor = Engine::UI::Color;

// Red comes first and alpha last: UIColor(0.2, 0.4, 0.6, 1) reads "#336699ff". The sixteen
// characters leave room for the sign, eight digits and the terminator.
std::string Hex(UIColor c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%08x", c.ToRgba32());
    return text;
}

std::string P(Vector2 p) { return Number(p.x) + "," + Number(p.y); }

// Writes every call as one line, fills and strokes with the colour and width in effect.
class RecordingPainter final : public PathPainter {
public:
    std::vector<std::string> calls;
    // The three setters add no line to calls; they only change this state, which the next Fill or
    // Stroke writes out. A colour set and replaced before a fill therefore leaves no trace.
    UIColor fill = UIColor::White(), stroke = UIColor::Black();
    float width = 1.0f;

    void SetFillColor(UIColor color) override { fill = color; }
    void SetStrokeColor(UIColor color) override { stroke = color; }
    void SetLineWidth(float w) override { width = w; }
    void BeginPath() override { calls.push_back("begin"); }
    void MoveTo(Vector2 p) override { calls.push_back("M " + P(p)); }
    void LineTo(Vector2 p) override { calls.push_back("L " + P(p)); }
    void BezierCurveTo(Vector2 a, Vector2 b, Vector2 c) override {
        calls.push_back("C " + P(a) + " " + P(b) + " " + P(c));
    }
    // Angles are written as the element passes them, so a full circle shows as "0..360".
    void Arc(Vector2 c, float r, float from, float to, Engine::UI::ArcDirection d) override {
        calls.push_back("arc " + P(c) + " r" + Number(r) + " " + Number(from) + ".." + Number(to) +
                        (d == Engine::UI::ArcDirection::Clockwise ? " cw" : " ccw"));
    }
    void ArcTo(Vector2 corner, Vector2 next, float r) override {
        calls.push_back("arcto " + P(corner) + " " + P(next) + " r" + Number(r));
    }
    void ClosePath() override { calls.push_back("Z"); }
    void Fill(Engine::UI::FillRule rule) override {
        calls.push_back("fill " + Hex(fill) + (rule == Engine::UI::FillRule::OddEven ? " evenodd" : " nonzero"));
    }
    void Stroke() override { calls.push_back("stroke " + Hex(stroke) + " w" + Number(width)); }

    // Only the fill and stroke lines, for paint checks.
    std::vector<std::string> Paint() const {
        std::vector<std::string> paint;
        for (const auto& c : calls) {
            // With a start position of 0, rfind only matches at the front of the line, so this is
            // a prefix test.
            if (c.rfind("fill", 0) == 0 || c.rfind("stroke", 0) == 0) paint.push_back(c);
        }
        return paint;
    }
};

// The default root is ten units square with a view box of the same size, so drawing into a box of
// 20 x 20 doubles each coordinate, and most expected numbers in these tests are simply twice those
// in the markup.
SVGAsset Parsed(const std::string& body, const std::string& root = R"(width="10" height="10" viewBox="0 0 10 10")") {
    SVGAsset asset("<svg " + root + ">" + body + "</svg>");
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is recorded
    // here and the test goes on with the asset as it is.
    EXPECT_TRUE(asset.ParseSVG()) << body;
    return asset;
}

// A new painter for each call keeps the calls of one drawing apart from those of the next.
// Settings left out are the element's own defaults.
std::vector<std::string> Draw(const SVGAsset& asset, Vector2 size, SVGElement::DrawSettings settings = {}) {
    RecordingPainter painter;
    SVGElement::DrawAsset(asset, painter, size, settings);
    return painter.calls;
}

using Calls = std::vector<std::string>;

TEST(SVGElementDrawing, ASamplePictureAtTwoSizes) {
    SVGAsset asset = Parsed(R"(<path fill="#ff0000" d="M1 1 L9 1 C9 5 5 9 1 9 Z"/>)"
                            R"(<g><circle cx="5" cy="5" r="2"/></g>)");
    SVGElement::DrawSettings own;
    // Lets the path keep its own red. The circle names no fill, nor does its group, so it still
    // comes out in the white main colour.
    own.useDefaultColor = true;
    struct Case {
        Vector2 size;
        Calls calls;
    };
    // At 20 x 20 the scale is 2 on both axes, so the radius of 2 becomes 4. At 40 x 10 it is 4 and
    // 1, so x = 9 becomes 36 while y = 9 stays 9, and the radius becomes 2 * (4 + 1) / 2 = 5.
    const Case cases[] = {
        {{20, 20},
         {"begin", "M 2,2", "L 18,2", "C 18,10 10,18 2,18", "Z", "fill #ff0000ff nonzero", "begin", "M 10,10",
          "arc 10,10 r4 0..360 cw", "fill #ffffffff nonzero"}},
        // Stretched: each axis its own scale, and the circle's radius their mean.
        {{40, 10},
         {"begin", "M 4,1", "L 36,1", "C 36,5 20,9 4,9", "Z", "fill #ff0000ff nonzero", "begin", "M 20,5",
          "arc 20,5 r5 0..360 cw", "fill #ffffffff nonzero"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(P(c.size));
        EXPECT_EQ(Draw(asset, c.size, own), c.calls);
    }
}

TEST(SVGElementDrawing, TheScalerFollowsResizeAndAspect) {
    struct Case {
        const char* root;
        bool resize, maintainAspect;
        Vector2 box, scaler;
    };
    // With resize the scale is the box over the view box, without it the picture's own width and
    // height over the view box: 50 / 100 and 20 / 100 give 0.5 and 0.2. Keeping the aspect takes
    // the smaller of the two for both axes. A view box without width gives zero on both axes,
    // although the height alone would give 100 / 10.
    const Case cases[] = {
        {R"(width="100" height="100" viewBox="0 0 100 100")", true, false, {200, 100}, {2, 1}},
        {R"(width="100" height="100" viewBox="0 0 100 100")", true, true, {200, 100}, {1, 1}},
        // Without resize the picture keeps its own size whatever the box.
        {R"(width="50" height="20" viewBox="0 0 100 100")", false, false, {300, 300}, {0.5f, 0.2f}},
        {R"(width="50" height="20" viewBox="0 0 100 100")", false, true, {300, 300}, {0.2f, 0.2f}},
        {R"(viewBox="0 0 256 256")", false, false, {1, 1}, {2, 2}},  // no width: 512 x 512
        {R"(width="10" height="10" viewBox="0 0 0 10")", true, false, {100, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        // The body stays empty because the scale depends on the root's attributes, the box and the
        // settings alone.
        SVGAsset asset = Parsed("", c.root);
        SVGElement::DrawSettings settings;
        settings.resize = c.resize;
        settings.maintainAspect = c.maintainAspect;
        Vector2 s = SVGElement::Scaler(asset, c.box, settings);
        EXPECT_FLOAT_EQ(s.x, c.scaler.x);
        EXPECT_FLOAT_EQ(s.y, c.scaler.y);
    }
}

TEST(SVGElementDrawing, TheViewBoxOriginIsNotSubtracted) {
    SVGAsset asset = Parsed(R"(<path d="M60 60 L70 60"/>)", R"(width="100" height="100" viewBox="50 50 100 100")");
    // The scale is 200 / 100 = 2, so x = 60 lands on 120. Subtracting the origin of 50 first would
    // have given 20.
    EXPECT_EQ(Draw(asset, {200, 200}), (Calls{"begin", "M 120,120", "L 140,120", "fill #ffffffff nonzero"}));
}

TEST(SVGElementDrawing, ShapesBecomePainterCalls) {
    struct Case {
        const char* shape;
        Calls calls;
    };
    // Rectangles and ellipses start their path a second time, hence the two "begin" lines. The
    // ellipse is four cubics whose handles reach 0.55228 of the radius: with radii 2 and 1 after
    // scaling, 4 + 2 * 0.55228 = 5.10457 and 4 + 0.55228 = 4.55228. The S follows a V and not a
    // cubic, so there is no handle to mirror and its first control point is the current point,
    // 6,6.
    const Case cases[] = {
        {R"(<rect x="1" y="2" width="3" height="4"/>)",
         {"begin", "begin", "M 2,4", "L 8,4", "L 8,12", "L 2,12", "Z", "fill #ffffffff nonzero"}},
        // The corners are arcs of rx alone; ry only places the straight sides.
        {R"(<rect x="0" y="0" width="4" height="4" rx="1" ry="0.5"/>)",
         {"begin", "begin", "M 2,0", "L 6,0", "arcto 8,0 8,1 r2", "L 8,7", "arcto 8,8 6,8 r2", "L 2,8",
          "arcto 0,8 0,7 r2", "L 0,1", "arcto 0,0 2,0 r2", "Z", "fill #ffffffff nonzero"}},
        {R"(<ellipse cx="2" cy="2" rx="1" ry="0.5"/>)",
         {"begin", "begin", "M 6,4", "C 6,4.55228 5.10457,5 4,5", "C 2.89543,5 2,4.55228 2,4",
          "C 2,3.44772 2.89543,3 4,3", "C 5.10457,3 6,3.44772 6,4", "Z", "fill #ffffffff nonzero"}},
        // The first corner is visited again before the close.
        {R"(<polygon points="0,0 2,0 1,1"/>)",
         {"begin", "M 0,0", "L 0,0", "L 4,0", "L 2,2", "Z", "fill #ffffffff nonzero"}},
        {R"(<path d="M1 1 H3 V3 S4 4 5 5"/>)",
         {"begin", "M 2,2", "L 6,2", "L 6,6", "C 6,6 8,8 10,10", "fill #ffffffff nonzero"}},
        // A cubic of no length became a dot, which draws nothing.
        {R"(<path d="M1 1 c0 0 0 0 0 0"/>)", {"begin", "M 2,2", "fill #ffffffff nonzero"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(Draw(Parsed(c.shape), {20, 20}), c.calls);
    }
}

// Shapes the reader lets through that have no sound drawing; the good shape after each still draws.
TEST(SVGElementDrawing, DegenerateShapesDrawNothingAndSpareTheNext) {
    // What the good path appended to each case must add. Its own "begin" matters: without it the
    // path would continue whatever the bad shape had left open.
    const Calls next = {"begin", "M 2,2", "L 4,2", "fill #ffffffff nonzero"};
    struct Case {
        const char* shape;
        Calls calls;
    };
    // Most of the bad shapes still open a path and fill it empty, which paints nothing. Negative
    // corner radii are dropped and the rectangle is drawn with square corners. A path whose data
    // yields no command makes no call at all.
    const Case cases[] = {
        {R"(<polygon points="a,b"/>)", {"begin", "fill #ffffffff nonzero"}},
        {R"(<circle cx="1" cy="1" r="-2"/>)", {"begin", "fill #ffffffff nonzero"}},
        {R"(<ellipse cx="1" cy="1" rx="-2" ry="1"/>)", {"begin", "fill #ffffffff nonzero"}},
        {R"(<rect width="2" height="2" rx="-1" ry="-1"/>)",
         {"begin", "begin", "M 0,0", "L 4,0", "L 4,4", "L 0,4", "Z", "fill #ffffffff nonzero"}},
        // Neither a fill of no path nor a second fill of the previous path.
        {R"(<path d="A 1 2 3"/>)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Calls expected = c.calls;
        // The lists are compared whole, so a stray call between the two shapes fails the case as
        // well.
        expected.insert(expected.end(), next.begin(), next.end());
        EXPECT_EQ(Draw(Parsed(std::string(c.shape) + R"(<path d="M1 1 L2 1"/>)"), {20, 20}), expected);
    }
    // A view box without height stops the drawing before its first call, even with a good path
    // inside. An empty picture without a view box makes no call either.
    LogRecorder log;
    EXPECT_TRUE(
        Draw(Parsed(R"(<path d="M1 1 L2 1"/>)", R"(width="10" height="10" viewBox="0 0 10 0")"), {20, 20}).empty());
    EXPECT_TRUE(Draw(Parsed("", R"(width="10" height="10")"), {20, 20}).empty());
}

// Numbers near the float range overflow once scaled; the UI's painter must take what comes out.
TEST(SVGElementDrawing, ExtremeCoordinatesReachTheRealPainterWithoutHarm) {
    // The scale is 1000 / 10 = 100, and 3e38 * 100 is beyond the largest float, so infinities
    // reach the painter, and sums or differences of them can become NaN. The shapes spread such
    // values over lines, cubics, arcs, corners and polygons.
    SVGAsset asset =
        Parsed(R"(<path d="M0 0 L3e38 1 C-3e38 3e38 1 1 2 2 Z"/><circle cx="3e38" cy="1" r="3e38"/>)"
               R"(<rect x="-3e38" width="3e38" height="1" rx="3e38"/><ellipse cx="1" cy="1" rx="3e38" ry="1"/>)"
               R"(<polygon points="3e38,3e38 -3e38,1 1,-3e38"/>)");
    SVGElement::DrawSettings settings;
    // An outline makes the stroking code take the same coordinates as the filling code.
    settings.outlineWidth = 1;
    // The mesh, the painter that writes to it and the adapter around the painter are made in this
    // order because each is handed the one before.
    Engine::UI::DrawMesh mesh;
    Engine::UI::Painter2D painter(mesh);
    UIPathPainter target(painter);
    SVGElement::DrawAsset(asset, target, {1000, 1000}, settings);
    // Nothing is asked of the triangles; the test passes once DrawAsset has returned.
    SUCCEED();
}

TEST(SVGElementDrawing, PaintResolvesFromGroupThenPathIdThenClass) {
    // The three rules give three different fills, so the colour in the result tells which rule
    // won. Only the group's rule has a stroke, which shows that the group still supplies what the
    // class leaves unset.
    const std::string sheet =
        "<style>#g{fill:red;stroke:#00ff00;stroke-width:3} .a{fill:blue} #p{fill:#ffff00}</style>";
    struct Case {
        const char* name;
        std::string body;
        bool useDefaultColor;
        float outlineWidth;
        Calls paint;
    };
    // Fill and stroke are settled separately. With useDefaultColor off, the main colour replaces
    // the fill but the sheet's green stroke of width 3 stays. An opacity of 0.5 gives an alpha of
    // 127.5, rounded to 128, hence the "80" at the end. An outline width of 0 adds no stroke of
    // its own but leaves a stroke from the sheet in place.
    const Case cases[] = {
        {"a class beats the group's id",
         sheet + R"(<g id="g"><circle class="a" cx="1" cy="1" r="1"/></g>)",
         true,
         0,
         {"fill #0000ffff nonzero", "stroke #00ff00ff w3"}},
        {"a path's class beats its own id",
         sheet + R"(<g><circle id="p" class="a" cx="1" cy="1" r="1"/></g>)",
         true,
         0,
         {"fill #0000ffff nonzero"}},
        {"without the picture's colours: the main colour",
         sheet + R"(<g id="g"><circle class="a" cx="1" cy="1" r="1"/></g>)",
         false,
         0,
         {"fill #ffffffff nonzero", "stroke #00ff00ff w3"}},
        {"the group's fill and rule, the path's own fill over them",
         R"(<g fill="#102030" fill-rule="evenodd"><path d="M0 0 L1 1"/><path fill="#405060" d="M0 0 L1 1"/></g>)",
         true,
         0,
         {"fill #102030ff evenodd", "fill #405060ff evenodd"}},
        {"a fill of none is no colour",
         R"(<g fill="#102030"><path fill="none" d="M0 0 L1 1"/></g>)",
         true,
         0,
         {"fill #102030ff nonzero"}},
        {"an opacity alone is white of that alpha",
         R"(<path style="opacity:0.5" d="M0 0 L1 1"/>)",
         true,
         0,
         {"fill #ffffff80 nonzero"}},
        {"groups further up are not consulted",
         R"(<g fill="#102030"><g><path d="M0 0 L1 1"/></g></g>)",
         true,
         0,
         {"fill #ffffffff nonzero"}},
        {"the outline strokes every path, black by default",
         R"(<path d="M0 0 L1 1"/>)",
         true,
         2,
         {"fill #ffffffff nonzero", "stroke #000000ff w2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SVGElement::DrawSettings settings;
        settings.useDefaultColor = c.useDefaultColor;
        settings.outlineWidth = c.outlineWidth;
        RecordingPainter painter;
        SVGElement::DrawAsset(Parsed(c.body), painter, {10, 10}, settings);
        // Only the paint lines are compared, so these cases do not depend on how the shapes are
        // traced.
        EXPECT_EQ(painter.Paint(), c.paint);
    }
}

TEST(SVGElementDrawing, TheMainColourAndOutlineComeFromTheSettings) {
    // useDefaultColor stays at its default of off, which is why the path's green does not appear.
    // The main colour's 0.2, 0.4 and 0.6 are 51, 102 and 153 of 255, or 33, 66 and 99 in hex.
    SVGElement::DrawSettings settings;
    settings.mainColor = UIColor(0.2f, 0.4f, 0.6f, 1);
    settings.outlineColor = UIColor(1, 0, 0, 1);
    settings.outlineWidth = 1.5f;
    RecordingPainter painter;
    SVGElement::DrawAsset(Parsed(R"(<path fill="#00ff00" d="M0 0 L1 1"/>)"), painter, {10, 10}, settings);
    EXPECT_EQ(painter.Paint(), (Calls{"fill #336699ff nonzero", "stroke #ff0000ff w1.5"}));
}

// Forwards to the UI's painter and checks every fill, as it is made, against the winding numbers of
// the outlines it filled.
class CheckingPainter final : public PathPainter {
public:
    // Members are initialised in the order they are declared, so _mesh, _painter and _target must
    // stay in that order below: _target is built on _painter. The mesh is only referred to and
    // must outlive this object.
    CheckingPainter(Engine::UI::DrawMesh& mesh, Engine::UI::Rect area)
        : _mesh(mesh), _painter(mesh), _target(_painter), _area(area) {}

    // Totals over all fills of one drawing: the fills made, the sample points compared and those
    // that disagreed. firstWrong describes the earliest disagreement, for the failure message.
    int fills = 0, checked = 0, wrong = 0;
    std::string firstWrong;

    void SetFillColor(UIColor color) override { _target.SetFillColor(color); }
    void SetStrokeColor(UIColor color) override { _target.SetStrokeColor(color); }
    void SetLineWidth(float w) override { _target.SetLineWidth(w); }
    void BeginPath() override { _target.BeginPath(); }
    void MoveTo(Vector2 p) override { _target.MoveTo(p); }
    void LineTo(Vector2 p) override { _target.LineTo(p); }
    void BezierCurveTo(Vector2 a, Vector2 b, Vector2 c) override { _target.BezierCurveTo(a, b, c); }
    void Arc(Vector2 c, float r, float from, float to, Engine::UI::ArcDirection d) override {
        _target.Arc(c, r, from, to, d);
    }
    void ArcTo(Vector2 corner, Vector2 next, float r) override { _target.ArcTo(corner, next, r); }
    void ClosePath() override { _target.ClosePath(); }
    void Stroke() override { _target.Stroke(); }
    void Fill(Engine::UI::FillRule rule) override {
        std::vector<std::vector<Vector2>> outlines;
        // The outlines are copied from the painter before the fill is forwarded, so the check
        // works from the path as it stood when the fill was asked for.
        for (const auto& subpath : _painter.subpaths()) {
            // Fewer than three points enclose no area and cannot affect a winding number.
            if (subpath.points.size() >= 3) outlines.push_back(subpath.points);
        }
        // The mesh gathers the triangles of the whole drawing. The index count before the fill
        // marks where its own triangles begin, so that earlier fills are not taken for this one's
        // coverage.
        std::size_t first = _mesh.indices.size();
        _target.Fill(rule);
        auto coverage = Testing::CheckFillCoverage(_mesh, first, outlines, rule, _area, 48);
        ++fills;
        checked += coverage.checked;
        // This has to come before the count is raised: afterwards wrong would no longer be zero
        // for the first bad fill, and its description would be lost.
        if (wrong == 0) firstWrong = coverage.firstWrong;
        wrong += coverage.wrong;
    }

private:
    Engine::UI::DrawMesh& _mesh;
    Engine::UI::Painter2D _painter;
    UIPathPainter _target;
    Engine::UI::Rect _area;
};

// The icons must look as they always have: each fill covers exactly what its outlines wind under
// its rule, holes (the coin's rim, the empty heart) included.
TEST(SVGElementDrawing, TheShippedIconsFillExactlyWhatTheirOutlinesWind) {
    std::vector<std::filesystem::path> icons;
    // The path is relative, so the tests have to run from the repository root.
    for (const auto& entry : std::filesystem::directory_iterator("content/images")) {
        if (entry.path().extension() == ".svg") icons.push_back(entry.path());
    }
    ASSERT_FALSE(icons.empty()) << "run the tests from the repository root";
    for (const auto& icon : icons) {
        std::ifstream file(icon, std::ios::binary);
        // The braces keep this from being read as a function declaration; the string is still
        // built from the pair of iterators, since they are no characters.
        SVGAsset asset(std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
        ASSERT_TRUE(asset.ParseSVG()) << icon;
        // Curves are flattened after scaling, so a small and a large size test different outlines
        // of the same icon.
        for (float size : {24.0f, 300.0f}) {
            SCOPED_TRACE(icon.string() + " at " + Number(size));
            SVGElement::DrawSettings settings;
            settings.useDefaultColor = true;
            Engine::UI::DrawMesh mesh;
            // The checked area starts one unit outside the picture and is two units larger than
            // it, so triangles that spill over the edge are caught too.
            CheckingPainter painter(mesh, {-1, -1, size + 2, size + 2});
            SVGElement::DrawAsset(asset, painter, {size, size}, settings);
            // Without these two checks an icon that drew nothing, or had hardly a point compared,
            // would pass with no wrong points. The bound is half of 48 * 48, or 1152 points.
            EXPECT_GT(painter.fills, 0);
            EXPECT_GT(painter.checked, 48 * 48 / 2);
            EXPECT_EQ(painter.wrong, 0) << painter.firstWrong;
        }
    }
}

// --- on a panel, through documents --------------------------------------------------------------

class SVGElementDocumentTest : public Testing::UIFixture {
protected:
    // The type has to be registered before a document is read, or the SVGElement tag in it would
    // have no type to create.
    void SetUp() override {
        UIFixture::SetUp();
        SVGElement::RegisterElementType();
        // The process id keeps test processes running at the same time out of each other's files.
        _dir = std::filesystem::temp_directory_path() / ("halvane-svg-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        // The registry outlives a single test, so the type is taken out again. The base class is
        // torn down last, the reverse of SetUp.
        Engine::UI::ElementTypes::Unregister(SVGElement::TYPE_NAME);
        std::filesystem::remove_all(_dir);
        UIFixture::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text) {
        auto path = _dir / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a loader.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Vertex colours of the panel's draw list (the painter's output).
    static std::vector<uint32_t> Colours(Engine::UI::Panel& panel) {
        std::vector<uint32_t> colours;
        for (const auto& v : panel.BuildDrawList().vertices) colours.push_back(v.rgba);
        return colours;
    }

    std::filesystem::path _dir;
};

TEST_F(SVGElementDocumentTest, AttributesAndStylePropertiesReachTheElement) {
    std::string picture =
        Write("square.svg", R"(<svg width="10" height="10" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)");
    auto panel = MakePanel(400, 400);
    // The first element sets nothing and shows the defaults. The second sets each attribute to the
    // opposite of its default, so an attribute that was ignored cannot go unnoticed.
    auto* root = Show(*panel,
                      "<SVGElement name=\"plain\"/>"
                      "<SVGElement name=\"set\" class=\"tinted\" vector-image=\"" +
                          picture + "\" maintain-aspect=\"true\" resize=\"false\" use-default-color=\"true\"/>",
                      ".tinted { --main-color: #336699; --outline-color: red; --outline-width: 2px; }");
    ASSERT_NE(root, nullptr);
    auto* plain = root->Q<SVGElement>("plain");
    auto* set = root->Q<SVGElement>("set");
    // Stops the test here if a name was not found, before either pointer is used.
    ASSERT_TRUE(plain && set);
    // An element made in code, without a document, has the class as well.
    EXPECT_TRUE(std::make_shared<SVGElement>()->ClassListContains("svg-shape"));
    EXPECT_EQ(plain->vectorImage(), nullptr);
    EXPECT_FALSE(plain->maintainAspect());
    EXPECT_TRUE(plain->resize());
    EXPECT_FALSE(plain->useDefaultColor());
    EXPECT_EQ(plain->mainColor(), UIColor::White());
    EXPECT_EQ(plain->outlineColor(), UIColor::Black());
    EXPECT_EQ(plain->outlineWidth(), 0.0f);

    ASSERT_NE(set->vectorImage(), nullptr);
    EXPECT_EQ(set->vectorImage(), SVGElement::LoadAsset(picture));  // read once, shared
    EXPECT_TRUE(set->maintainAspect());
    EXPECT_FALSE(set->resize());
    EXPECT_TRUE(set->useDefaultColor());
    panel->Update(0);  // custom properties are announced by the frame's update
    EXPECT_EQ(Hex(set->mainColor()), "#336699ff");
    EXPECT_EQ(set->outlineColor(), UIColor(1, 0, 0, 1));
    EXPECT_EQ(set->outlineWidth(), 2.0f);
}

TEST_F(SVGElementDocumentTest, TheElementPaintsThroughThePanelAndRepaintsOnStyleChange) {
    std::string picture =
        Write("square.svg", R"(<svg width="10" height="10" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)");
    auto panel = MakePanel(400, 400);
    auto* root = Show(*panel,
                      "<SVGElement name=\"icon\" class=\"teal\" style=\"width: 64px; height: 64px\" vector-image=\"" +
                          picture + "\"/>",
                      ".teal { --main-color: #008080; } .gold { --main-color: #ffcc00; }");
    ASSERT_NE(root, nullptr);
    auto* icon = root->Q<SVGElement>("icon");
    panel->Update(0);
    // The rectangle has no fill and useDefaultColor is off, so its vertices carry exactly the main
    // colour. These are #008080 and #ffcc00 from the sheet, packed the way the draw list stores
    // them.
    const uint32_t teal = UIColor::FromBytes(0, 128, 128).ToRgba32(), gold = UIColor::FromBytes(255, 204, 0).ToRgba32();
    auto colours = Colours(*panel);
    EXPECT_NE(std::find(colours.begin(), colours.end(), teal), colours.end());

    icon->RemoveFromClassList("teal");
    icon->AddToClassList("gold");
    // The class change only reaches the custom property, and through it the drawing, in this
    // update.
    panel->Update(0);
    colours = Colours(*panel);
    EXPECT_NE(std::find(colours.begin(), colours.end(), gold), colours.end());
    // Finding gold is not enough: triangles kept from the first drawing would still be teal.
    EXPECT_EQ(std::find(colours.begin(), colours.end(), teal), colours.end());
}

TEST_F(SVGElementDocumentTest, APictureThatDoesNotReadIsLoggedOnceAndDrawsNothing) {
    struct Case {
        const char* name;
        std::string path;
    };
    // Reading can fail at three stages: there is no file, the text breaks off inside an attribute,
    // or the XML is well formed but its root is not an svg element.
    const Case cases[] = {
        {"missing file", (_dir / "missing.svg").string()},
        {"malformed XML", Write("broken.svg", "<svg width=\"10\" height=\"10\"><path d=\"M0 0")},
        {"no svg element", Write("other.svg", "<html/>")},
    };
    // The two unreadable texts are also reported by the reader.
    ExpectLogError("SVGImporter: the picture");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder for each case starts from an empty list, so the count below covers one path
        // only.
        LogRecorder log;
        ExpectLogError(c.path);
        auto panel = MakePanel(200, 200);
        std::string body = "<SVGElement style=\"width: 50px; height: 50px\" vector-image=\"" + c.path + "\"/>";
        auto* first = Show(*panel, body);
        // A second document with the same path asks for the failed picture again; this must not
        // produce a second message.
        auto* second = Show(*panel, body);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->Q<SVGElement>()->vectorImage(), nullptr);
        panel->Update(0);
        EXPECT_TRUE(panel->BuildDrawList().vertices.empty());
        // Only messages that start with the element's prefix and contain the path are counted,
        // which leaves out what the reader says about the same text. Each comparison adds 0 or 1.
        std::size_t mentions = 0;
        for (const auto& e : log.Errors())
            mentions += e.find("SVGElement: ") == 0 && e.find(c.path) != std::string::npos;
        EXPECT_EQ(mentions, 1u);
    }
}

TEST_F(SVGElementDocumentTest, AnSvgFileServesAsABackgroundPicture) {
    std::string picture =
        Write("dot.svg",
              R"(<svg width="20" height="10" viewBox="0 0 20 10"><rect fill="#ff0000" width="20" height="10"/></svg>)");
    auto loaded = Engine::UI::Picture::FromFile(picture);
    ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
    EXPECT_EQ(loaded.Value()->kind(), Engine::UI::Picture::Kind::Vector);
    // The size comes from the width and height of the svg element.
    EXPECT_EQ(loaded.Value()->size(), (Vector2{20, 10}));

    auto panel = MakePanel(200, 200);
    Show(*panel, "<VisualElement style=\"width: 40px; height: 40px; background-image: url('" + picture +
                     "'); background-size: stretch\"/>");
    panel->Update(0);
    // The rectangle's own red is expected here: no element supplies a main colour for a
    // background.
    auto colours = Colours(*panel);
    EXPECT_NE(std::find(colours.begin(), colours.end(), UIColor(1, 0, 0, 1).ToRgba32()), colours.end());

    LogRecorder log;
    // A failed read is both logged and returned as an error, and both are checked.
    ExpectLogError((_dir / "missing.svg").string());
    auto missing = Engine::UI::Picture::FromFile((_dir / "missing.svg").string());
    ASSERT_FALSE(missing.IsOk());
    EXPECT_EQ(missing.Error(), "the picture " + (_dir / "missing.svg").string() + " does not read");
}

// Changing the parsed picture behind the element's back shows which repaints drew it anew.
TEST_F(SVGElementDocumentTest, ARepaintKeepsTheTrianglesUntilThePictureOrItsSizeChanges) {
    auto panel = MakePanel(400, 400);
    auto* root = Show(*panel, "<SVGElement name=\"icon\" style=\"width: 64px; height: 64px\"/>");
    ASSERT_NE(root, nullptr);
    auto* icon = root->Q<SVGElement>("icon");
    const std::string square =
        R"(<svg width="10" height="10" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)";
    // The test keeps a pointer to the asset the element shares, which lets it change the contents
    // later while the element still holds the same object.
    auto picture = std::make_shared<SVGAsset>(square);
    ASSERT_TRUE(picture->ParseSVG());
    icon->SetVectorImage(picture);
    panel->Update(0);
    // Whether the draw list has a vertex at the icon's bottom right corner: the square has, the
    // triangle below has not.
    auto cornerDrawn = [&] {
        // The bounds are read anew at each call, because the test changes the element's width in
        // between.
        Engine::UI::Rect box = icon->worldBound();
        for (const auto& v : panel->BuildDrawList().vertices) {
            if (std::fabs(v.x - box.xMax()) < 1e-3f && std::fabs(v.y - box.yMax()) < 1e-3f) return true;
        }
        return false;
    };
    ASSERT_TRUE(cornerDrawn());

    // The triangle's corners are 0,0, 10,0 and 0,10, so the corner at 10,10 is left empty. The
    // asset's address stays the same and so does the box, which is why the repaint below still
    // shows the square.
    picture->svgContent = R"(<svg width="10" height="10" viewBox="0 0 10 10"><path d="M0 0 L10 0 L0 10 Z"/></svg>)";
    ASSERT_TRUE(picture->ParseSVG());
    icon->MarkDirtyRepaint();
    panel->Update(0);
    EXPECT_TRUE(cornerDrawn()) << "a repaint with nothing changed drew the picture again";

    // The height stays 64, so a change on one axis is enough to draw again, and the changed
    // contents appear at last.
    icon->style().width = 32.0f;
    panel->Update(0);
    EXPECT_FALSE(cornerDrawn()) << "a new size did not draw the picture again";

    // The text is the same square as at first but the object is another one. The size has not
    // changed since the last drawing, so only the new asset can be the reason for drawing again.
    auto again = std::make_shared<SVGAsset>(square);
    ASSERT_TRUE(again->ParseSVG());
    icon->SetVectorImage(again);
    panel->Update(0);
    EXPECT_TRUE(cornerDrawn()) << "a new picture was not drawn";
}

// 600 discs of radius 200 units take some 39000 segments: over the budget as an element and as a
// background, logged once each and drawn not at all; at a tenth of the size the same picture fits.
TEST_F(SVGElementDocumentTest, APictureOverTheSegmentBudgetIsLoggedOnceAndNotDrawn) {
    ExpectLogError("segments to draw at 400 x 400; it is not drawn");
    std::string discs;
    // The view box of 100 in a box of 400 gives a scale of 4, so the radius of 50 becomes 200.
    for (int i = 0; i < 600; ++i) discs += R"(<circle fill="#ff0000" cx="50" cy="50" r="50"/>)";
    std::string heavy =
        Write("heavy.svg", R"(<svg width="100" height="100" viewBox="0 0 100 100">)" + discs + "</svg>");
    // A small picture in the same panel shows that refusing the heavy one does not stop the
    // others.
    std::string light =
        Write("light.svg", R"(<svg width="10" height="10" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)");
    LogRecorder log;
    auto panel = MakePanel(900, 900);
    auto* root =
        Show(*panel,
             "<SVGElement name=\"heavy\" class=\"red\" style=\"width: 400px; height: 400px\" vector-image=\"" + heavy +
                 "\"/><SVGElement class=\"teal\" style=\"width: 40px; height: 40px\" vector-image=\"" + light +
                 "\"/><VisualElement style=\"width: 400px; height: 400px; background-image: url('" + heavy + "')\"/>",
             ".red { --main-color: #ff0000; } .teal { --main-color: #008080; }");
    ASSERT_NE(root, nullptr);
    auto* element = root->Q<SVGElement>("heavy");
    // The element draws in red through its main colour and the background through the discs' own
    // fill, so one colour covers both.
    const uint32_t red = UIColor(1, 0, 0, 1).ToRgba32(), teal = UIColor::FromBytes(0, 128, 128).ToRgba32();
    auto drawn = [&](uint32_t colour) {
        auto colours = Colours(*panel);
        return std::find(colours.begin(), colours.end(), colour) != colours.end();
    };
    panel->Update(0);
    EXPECT_FALSE(drawn(red));
    EXPECT_TRUE(drawn(teal));
    const std::string refusal = "needs more than " + std::to_string(SVGElement::SEGMENT_BUDGET) + " segments";
    auto errors = log.Errors();
    // One message for the element, known by its name, and one for the background, known by the
    // file's path. The comparison below also fixes their order.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "SVGElement: the picture of 'heavy' " + refusal + " to draw at 400 x 400; it is not drawn");
    EXPECT_EQ(errors[1], "SVGElement: the picture " + heavy + " " + refusal + " to draw at 400 x 400; it is not drawn");

    element->MarkDirtyRepaint();
    // At 500 x 400 the picture is still over the budget. The element is painted again at a new
    // size, yet the count of messages must stay at two.
    element->style().width = 500.0f;
    panel->Update(0);
    EXPECT_FALSE(drawn(red));
    EXPECT_EQ(log.Errors().size(), 2u);

    // The scale falls to 0.4 and the radius to 20, which needs far fewer segments. A refusal holds
    // only for the size it was made at.
    element->style().width = 40.0f;
    element->style().height = 40.0f;
    panel->Update(0);
    // The background is still 400 x 400 and still refused, so this red can only come from the
    // element.
    EXPECT_TRUE(drawn(red));
    EXPECT_EQ(log.Errors().size(), 2u);
}

// The icons screenshot's document: it reads cleanly and every element found its picture.
TEST_F(SVGElementDocumentTest, TheIconsDocumentShowsEveryPicture) {
    // Made before the document is loaded, so that errors from loading and from creating the
    // elements are both caught.
    LogRecorder log;
    Engine::UI::Diagnostics diagnostics;
    auto asset = Engine::UI::DocumentAsset::Load("content/ui/test/Icons.xml", diagnostics);
    ASSERT_NE(asset, nullptr) << "run the tests from the repository root";
    // Each diagnostic becomes a failure with its own text, so one run shows all of them.
    for (const auto& d : diagnostics) ADD_FAILURE() << d.ToString();
    auto root = asset->Instantiate();
    auto icons = root->Query<SVGElement>();
    // An empty result would let the loop below pass without checking a picture.
    EXPECT_FALSE(icons.empty());
    // No panel is needed: the vector-image attribute has loaded its picture by the time the
    // document is instantiated.
    for (SVGElement* icon : icons) EXPECT_NE(icon->vectorImage(), nullptr) << icon->name();
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
