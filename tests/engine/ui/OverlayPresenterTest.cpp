// The bridge to the renderer's overlay: each frame's batches arrive with the glyph atlas as an
// alpha texture and pictures loaded from their files.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/OverlayPresenter.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;

namespace {

// Drives whole panels frame by frame and checks the batches their updates leave pending in the
// overlay. Markup given to Show becomes batches during Panel::Update, which reach the static
// Overlay2D list through the presenter installed in SetUp, so installing has to come before the
// first update. That list is shared by all panels and tests, which is why it is cleared around
// each test and before a further frame is read. Later tests flatten a frame with Frame and compare
// it with another frame of the same panel or of a fresh one.
class OverlayPresenterTest : public Testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        OverlayPresenter::Install();
        Engine::Overlay2D::Clear();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the presenter goes while the base fixture is still
        // up, and clearing the list keeps this test's batches out of the next one.
        OverlayPresenter::Uninstall();
        Engine::Overlay2D::Clear();
        UIFixture::TearDown();
    }
};

}  // namespace

TEST_F(OverlayPresenterTest, AFrameReachesTheOverlayWithItsTextures) {
    auto panel = MakePanel();
    Show(*panel,
         "<Label text='Hi' style='color: white'/>"
         "<VisualElement style='height: 64px; background-image: url(\"content/ui/test/Checker.png\")'/>");
    panel->Update(0);
    const auto& pending = Engine::Overlay2D::Pending();
    // Batches come in document order, the label's glyphs and then the picture, each with its own
    // texture. The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(pending.size(), 2u);
    const Engine::Overlay2DBatch& text = *pending[0];
    ASSERT_NE(text.texture, nullptr);
    EXPECT_TRUE(text.alphaTexture);
    EXPECT_EQ(text.texture->width(), Engine::GlyphAtlas::SIZE);
    const Engine::Overlay2DBatch& picture = *pending[1];
    ASSERT_NE(picture.texture, nullptr);
    EXPECT_FALSE(picture.alphaTexture);
    // The style sets only the element's height, so this 64 is the width of the loaded picture, not
    // a size taken from layout.
    EXPECT_EQ(picture.texture->width(), 64);
    for (const auto& batch : pending) {
        EXPECT_EQ(batch->indices.size() % 3, 0u);
        // Indices count from zero within their own batch, so they are checked against that batch's
        // vertices and not against the frame's total.
        for (uint32_t i : batch->indices) EXPECT_LT(i, batch->vertices.size());
    }
    // The next frame reuses the textures rather than making them again.
    auto atlas = text.texture;
    // Shared pointers are copied out before Clear, since the references above point into the
    // pending batches. Holding them also keeps both textures alive, so a newly made texture could
    // not turn up at the same address and pass as the old one.
    auto checker = picture.texture;
    Engine::Overlay2D::Clear();
    panel->Update(0);
    ASSERT_EQ(Engine::Overlay2D::Pending().size(), 2u);
    EXPECT_EQ(Engine::Overlay2D::Pending()[0]->texture, atlas);
    EXPECT_EQ(Engine::Overlay2D::Pending()[1]->texture, checker);
}

TEST_F(OverlayPresenterTest, NewGlyphsRefreshOnlyTheirPartOfTheAtlasTexture) {
    auto panel = MakePanel();
    VisualElement* root = Show(*panel, "<Label name='L' text='ab' style='color: white; font-size: 23px'/>");
    panel->Update(0);
    ASSERT_FALSE(Engine::Overlay2D::Pending().empty());
    std::shared_ptr<Engine::Texture> texture = Engine::Overlay2D::Pending()[0]->texture;
    ASSERT_NE(texture, nullptr);
    // Without this the region of the first frame would still be counted, and the size check below
    // would measure more than the new glyphs.
    texture->ClearChangedRegion();  // as an upload to the GPU does

    // Glyphs no frame has shown yet.
    root->Q<Label>("L")->SetText("abXYZ");
    Engine::Overlay2D::Clear();
    panel->Update(0);
    ASSERT_FALSE(Engine::Overlay2D::Pending().empty());
    EXPECT_EQ(Engine::Overlay2D::Pending()[0]->texture, texture);
    const Engine::PixelRect changed = texture->changedRegion();
    // An empty region would pass the size limit below while showing that no glyph had been
    // written.
    ASSERT_FALSE(changed.empty());
    const int atlasTexels = Engine::GlyphAtlas::SIZE * Engine::GlyphAtlas::SIZE;
    // The area is that of one rectangle around the changes. One spanning a quarter of the atlas in
    // both directions is exactly a sixteenth and already fails.
    EXPECT_LT(changed.width * changed.height, atlasTexels / 16);

    // Everywhere, the texture's alpha is the atlas's coverage and its colour white.
    const Engine::GlyphAtlas& atlas = Engine::GlyphAtlas::Get();
    int mismatches = 0;
    for (int y = 0; y < atlas.height(); ++y) {
        for (int x = 0; x < atlas.width(); ++x) {
            // Coverage sits in the low byte under a white colour, so a coverage of 0x80 must read
            // 0xFFFFFF80. The parentheses are needed because != binds tighter than |. Counting
            // mismatches reports one failure instead of one per texel.
            mismatches += texture->GetPixel(x, y) != (0xFFFFFF00u | *atlas.Texel(x, y));
        }
    }
    EXPECT_EQ(mismatches, 0);
}

namespace {

// What the overlay was handed in one frame, flattened, so two frames compare by what they draw.
struct Drawn {
    // Position, texture coordinates and packed colour, compared exactly and without tolerance.
    std::vector<std::tuple<float, float, float, float, uint32_t>> vertices;
    std::vector<uint32_t> indices;
    // Used only to compare addresses. The pointers own nothing, so a batch may be gone once a
    // later frame has replaced it.
    std::vector<const Engine::Overlay2DBatch*> batches;  // which kept batches came

    // Batch addresses are left out because two panels never share batches, yet must be able to
    // count as drawing the same.
    bool SameDrawing(const Drawn& other) const { return vertices == other.vertices && indices == other.indices; }
};

// Clearing first means the result holds this panel's batches alone, even when frames of two panels
// alternate. With the default of zero seconds no time passes for transitions.
Drawn Frame(Panel& panel, float deltaSeconds = 0) {
    Engine::Overlay2D::Clear();
    panel.Update(deltaSeconds);
    Drawn drawn;
    for (const auto& batch : Engine::Overlay2D::Pending()) {
        drawn.batches.push_back(batch.get());
        for (const Engine::Vertex2D& v : batch->vertices) drawn.vertices.emplace_back(v.x, v.y, v.u, v.v, v.rgba);
        // Indices are appended as they are, still relative to their own batch; both sides of a
        // comparison are flattened the same way.
        drawn.indices.insert(drawn.indices.end(), batch->indices.begin(), batch->indices.end());
    }
    return drawn;
}

// A square of `side` units in `color`, painted by code rather than by style.
void PaintSquare(VisualElement& canvas, const float& side, const Color& color) {
    // Both values are captured by reference, so the caller's variables must outlive every repaint,
    // and a temporary must not be passed. Changing them alters what the next painting draws
    // without telling the element.
    canvas.AddVisualContent([&side, &color](MeshGenerationContext& context) {
        Testing::UIFixture::FillSquare(context.painter2D(), side, color);
    });
}

}  // namespace

// A frame in which nothing changed draws what the last one drew, from the very batches it kept;
// any change is drawn in the frame that follows it, exactly as a panel showing the changed state
// from the start draws it.
TEST_F(OverlayPresenterTest, AChangeIsDrawnInTheNextFrameAndAnUnchangedFrameDrawsWhatItKept) {
    const char* css =
        ".box { width: 100px; height: 60px; background-color: red } .box.on { background-color: blue }"
        " .gone { display: none }";
    // `after` must be markup for the very state that `change` leaves behind when applied to
    // `before`.
    struct Case {
        const char* what;
        const char* before;
        std::function<void(VisualElement&)> change;
        const char* after;
    };
    const Case cases[] = {
        {"a label's text", "<Label name='L' text='one' style='color: white'/>",
         [](VisualElement& root) { root.Q<Label>("L")->SetText("two"); },
         "<Label name='L' text='two' style='color: white'/>"},
        {"a class added", "<VisualElement name='B' class='box'/>",
         [](VisualElement& root) { root.Q("B")->AddToClassList("on"); }, "<VisualElement name='B' class='box on'/>"},
        {"a class taken off", "<VisualElement name='B' class='box on'/>",
         [](VisualElement& root) { root.Q("B")->RemoveFromClassList("on"); }, "<VisualElement name='B' class='box'/>"},
        {"an inline size", "<VisualElement name='B' class='box'/>",
         [](VisualElement& root) { root.Q("B")->style().width = 300.0f; },
         "<VisualElement name='B' class='box' style='width: 300px'/>"},
        {"an element hidden", "<VisualElement class='box'/><VisualElement name='B' class='box on'/>",
         [](VisualElement& root) { root.Q("B")->AddToClassList("gone"); },
         "<VisualElement class='box'/><VisualElement name='B' class='box on gone'/>"},
        {"an element removed", "<VisualElement class='box'/><VisualElement name='B' class='box on'/>",
         [](VisualElement& root) { root.Q("B")->RemoveFromHierarchy(); }, "<VisualElement class='box'/>"},
        {"an element added", "<VisualElement name='A' class='box'/>",
         [](VisualElement& root) {
             auto box = std::make_shared<VisualElement>();
             box->AddToClassList("box");
             box->AddToClassList("on");
             root.Add(box);
         },
         "<VisualElement name='A' class='box'/><VisualElement class='box on'/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = MakePanel();
        VisualElement* root = Show(*panel, c.before, css);
        ASSERT_NE(root, nullptr);
        const Drawn first = Frame(*panel);
        const Drawn steady = Frame(*panel);
        EXPECT_TRUE(steady.SameDrawing(first));
        // Equal content would not reveal a rebuilt batch; equal addresses do.
        EXPECT_EQ(steady.batches, first.batches) << "an unchanged frame makes its batches again";
        c.change(*root);
        const Drawn changed = Frame(*panel);
        // Guards the comparison below, which would also hold if neither the change nor the `after`
        // markup had any visible effect.
        EXPECT_FALSE(changed.SameDrawing(steady)) << "the change was not drawn";
        auto fresh = MakePanel();
        Show(*fresh, c.after, css);
        EXPECT_TRUE(changed.SameDrawing(Frame(*fresh))) << "the change was drawn other than as it stands";
    }
}

TEST_F(OverlayPresenterTest, PaintedContentMarkedForRepaintIsDrawnAgain) {
    auto panel = MakePanel();
    VisualElement* root = Show(*panel, "<VisualElement name='Canvas' style='width: 100px; height: 100px'/>");
    float side = 10;
    Color color(0, 1, 0, 1);
    PaintSquare(*root->Q("Canvas"), side, color);
    const Drawn small = Frame(*panel);
    side = 50;
    color = Color(1, 0, 1, 1);
    // The new side and colour are already set here, so this frame shows that only the mark below
    // brings them in.
    EXPECT_TRUE(Frame(*panel).SameDrawing(small)) << "unmarked, the painted mesh is kept";
    root->Q("Canvas")->MarkDirtyRepaint();
    const Drawn large = Frame(*panel);

    auto fresh = MakePanel();
    VisualElement* freshRoot = Show(*fresh, "<VisualElement name='Canvas' style='width: 100px; height: 100px'/>");
    PaintSquare(*freshRoot->Q("Canvas"), side, color);
    EXPECT_FALSE(large.SameDrawing(small));
    EXPECT_TRUE(large.SameDrawing(Frame(*fresh)));
}

// Every frame of a running transition is drawn as it stands then, and its end is kept.
TEST_F(OverlayPresenterTest, EveryFrameOfATransitionIsDrawn) {
    const char* css =
        ".box { width: 100px; height: 60px; background-color: red; translate: 0 0;"
        "       transition: background-color 1s linear, translate 1s linear }"
        " .box.on { background-color: blue; translate: 200px 0 }";
    auto panel = MakePanel();
    VisualElement* root = Show(*panel, "<VisualElement name='B' class='box'/>", css);
    // Gives the box a drawn starting state, red and unmoved, before the class is added.
    Drawn last = Frame(*panel);
    root->Q("B")->AddToClassList("on");
    int moved = 0;
    // Six frames of 0.25 s make 1.5 s, enough to outlast the one-second transition.
    for (int frame = 0; frame < 6; ++frame) {
        const Drawn now = Frame(*panel, 0.25f);
        moved += !now.SameDrawing(last);
        last = now;
    }
    // Linear steps of a quarter put the box at 50, 100, 150 and 200 px, four distinct drawings;
    // the other two frames may repeat one.
    EXPECT_GE(moved, 4) << "frames of the transition were not drawn";
    const Drawn settled = Frame(*panel, 0.25f);
    // Once the transition is over, passing time alone must not cause new batches.
    EXPECT_EQ(Frame(*panel, 0.25f).batches, settled.batches);
    auto fresh = MakePanel();
    Show(*fresh, "<VisualElement name='B' class='box on'/>", css);
    EXPECT_TRUE(settled.SameDrawing(Frame(*fresh)));
}
