// A surface the UI is laid out and drawn on: the screen, scaled to a reference resolution, with
// the document trees shown on it, pointer input, focus and the per-frame update.
//
// Coordinates: the panel is top-left origin, y down, in panel units; screen pixels (as the input
// layer reports them) are bottom-left origin, y up. One panel unit is `scale()` screen pixels.
//
// Each frame, right after every component's Update, the panel resolves styles, advances
// transitions (in unscaled time, so the UI keeps moving while the game is paused), lays out, sends
// geometry and custom-style notifications, rebuilds the draw list and hands it to the presenter
// (see OverlayPresenter.h), ahead of the render phase that draws it. Each step runs only for what
// changed: a frame in which nothing was restyled, laid out, animated or marked for repaint hands
// the presenter the draw list it already had, under the same version, so it can draw what it kept. Changes made later in the
// frame (routines, LateUpdate, end-of-frame jobs) are drawn from the next frame, but are laid out
// again at the render phase, so end-of-frame code reads current bounds. Fingers and the mouse
// arrive from the input layer at the start of the frame; before dispatching them the panel lays
// out anything changed since, so a tap always hits what was last built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/DrawMesh.h"
#include "engine/ui/Events.h"
#include "engine/ui/Geometry.h"

namespace Engine::UI {

class VisualElement;
class TextField;

enum class PanelScaleMode {
    ConstantPixelSize,   // `scale` screen pixels per panel unit
    ScaleWithScreenSize  // fitted to referenceResolution as `screenMatch` says
};

enum class ScreenMatch {
    MatchWidthOrHeight,  // blends width and height matching by matchWidthOrHeight (0 width, 1 height)
    Expand,              // the whole reference resolution stays visible
    Shrink               // the reference resolution fills the screen, cropping one axis
};

struct PanelSettings {
    PanelScaleMode scaleMode = PanelScaleMode::ConstantPixelSize;
    float scale = 1.0f;                             // ConstantPixelSize: screen pixels per panel unit
    Vector2 referenceResolution{1080.0f, 1920.0f};  // ScaleWithScreenSize: panel units of the design
    ScreenMatch screenMatch = ScreenMatch::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    // Screen size in pixels; unset: the input layer's screen size, read every frame.
    std::optional<Vector2> screenSize;
};

class Panel : public std::enable_shared_from_this<Panel> {
public:
    // The draw list of one frame, with the panel it came from (for its scale and screen size).
    using Presenter = std::function<void(const Panel& panel, const DrawList& drawList)>;

    // A panel that updates itself every frame of the current world and listens to fingers and the
    // mouse; both stop when the panel is destroyed.
    static std::shared_ptr<Panel> Create(PanelSettings settings = {});
    // The panel documents share when they name none; made on first use and kept while a
    // document holds it.
    static std::shared_ptr<Panel> Default();
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    const PanelSettings& settings() const { return _settings; }
    void SetSettings(const PanelSettings& settings);

    // Screen pixels per panel unit, and the panel's size in panel units (both as of the last update).
    float scale() const { return _scale; }
    Vector2 size() const { return _size; }
    Vector2 screenSize() const { return _screenSize; }

    // The root of the panel's tree; documents are its children, ordered by sorting order.
    VisualElement* visualTree() const { return _root.get(); }
    // Shows `root` on this panel; a higher sortingOrder draws above and is hit first.
    void AddDocumentRoot(std::shared_ptr<VisualElement> root, float sortingOrder);
    // Takes a document's tree off the panel; it is freed at the next update, not during a dispatch.
    void RemoveDocumentRoot(VisualElement* root);

    // --- conversions ----------------------------------------------------------------------------
    // Screen pixels to panel units by scale alone: no axis flip and no origin shift, so it suits
    // offsets and insets as well as positions measured from the bottom-left (what the on-screen
    // sticks and the safe area need).
    Vector2 ScreenToPanel(Vector2 screenPixels) const;
    // A screen position (bottom-left origin, y up) to a panel position (top-left origin, y down).
    Vector2 ScreenPointToPanelPoint(Vector2 screenPoint) const;
    Vector2 PanelPointToScreenPoint(Vector2 panelPoint) const;

    // The device's safe area in screen pixels (bottom-left origin); the whole screen until set.
    static Rect SafeArea();
    static void SetSafeArea(Rect screenRect);
    static void ResetSafeArea();

    // --- frame ------------------------------------------------------------------------------
    // One frame: styles, transitions advanced by `deltaSeconds`, layout, notifications, draw list.
    void Update(float deltaSeconds);
    // Styles and layout now, without advancing time (tests, and before input dispatch).
    void Layout();
    // The draw list of the last Update (or built now by BuildDrawList).
    const DrawList& drawList() const { return _drawList; }
    const DrawList& BuildDrawList();
    // Changes each time the draw list is built, and no two panels share one: a presenter that sees
    // the version it saw last may draw what it made of that list again.
    uint64_t drawListVersion() const { return _drawListVersion; }
    // Every frame's draw list goes to the presenter (one for all panels); none: nothing is drawn.
    static void SetPresenter(Presenter presenter);

    // --- pointers ---------------------------------------------------------------------------
    // The topmost element at a panel point that takes pointer events; null when none.
    VisualElement* Pick(Vector2 panelPoint) const;
    // Pointer input in panel units, as the input layer's listeners deliver it.
    void PointerDown(PointerType type, int pointerId, Vector2 panelPoint);
    void PointerMove(PointerType type, int pointerId, Vector2 panelPoint);
    void PointerUp(PointerType type, int pointerId, Vector2 panelPoint);
    // Automation: a touch that goes down and up at the centre of `element`'s world bound, after
    // an up-to-date layout. Returns the element that was hit there (which may be one above it);
    // null, with nothing sent, when `element` is not visible on this panel.
    VisualElement* Tap(VisualElement* element, int pointerId = 1000);

    // Sends later move and up events of the pointer to `element` instead of what is under it.
    void CapturePointer(PointerType type, int pointerId, VisualElement* element);
    void ReleasePointer(PointerType type, int pointerId);
    VisualElement* GetCapturingElement(PointerType type, int pointerId) const;

    VisualElement* focusedElement() const { return _focused.lock().get(); }
    void Focus(VisualElement* element);

    // Runs `event` along the path to its target (see Events.h).
    void Dispatch(EventBase& event, VisualElement* target);
    bool isDispatching() const { return _dispatchDepth > 0; }

    // Every live panel (automation looks documents up through them).
    static std::vector<Panel*> All();
    // The keyboard is a text field's: one on a live panel has the focus, or gave it up to Return or
    // Escape in this frame. What is pressed then is typing, not the game's keys.
    static bool KeyboardTaken();

private:
    friend class VisualElement;
    friend class EventDispatch;
    Panel(PanelSettings settings);
    void RefreshScreen();
    void ResolveStyles();
    void AdvanceTransitions(float deltaSeconds);
    void RunLayout();
    void UpdateTransforms();
    void FlushGraveyard();
    void HandleKeyboard();
    void OnDetached(VisualElement* element);
    void MarkLayoutDirty() { _layoutDirty = true; }
    void MarkStyleDirty() { _styleDirty = true; }
    void MarkDrawDirty() { _drawDirty = true; }
    void AddAnimating(VisualElement* element);
    void RemoveAnimating(VisualElement* element);
    void Park(std::shared_ptr<VisualElement> element);
    void InstallInput();
    void RemoveInput();

    struct PointerState {
        std::vector<std::weak_ptr<VisualElement>> hovered;  // root first
        std::weak_ptr<VisualElement> capture;
        Vector2 last;
        bool down = false;
    };
    PointerState& Pointer(PointerType type, int pointerId);
    void UpdateHover(PointerType type, int pointerId, PointerState& state, VisualElement* picked, Vector2 point,
                     bool leaveAll);
    template <class E>
    void SendPointer(VisualElement* target, PointerType type, int pointerId, Vector2 point, Vector2 delta);

    PanelSettings _settings;
    // The frame in which Return or Escape last took the focus off a text field (-1: none yet).
    int64_t _keyboardReleasedFrame = -1;
    std::shared_ptr<VisualElement> _root;
    std::vector<std::pair<float, VisualElement*>> _documentOrder;
    float _scale = 1.0f;
    Vector2 _size;
    Vector2 _screenSize;
    bool _layoutDirty = true;
    bool _styleDirty = true;
    bool _repaintAll = true;
    // World transforms wait for a restyle, a layout or a transition step; the draw list for those or
    // an element's repaint.
    bool _transformsDirty = true;
    bool _drawDirty = true;
    uint32_t _drawnAtlasGeneration = 0;
    uint64_t _drawListVersion = 0;
    std::vector<VisualElement*> _animating;
    std::vector<std::shared_ptr<VisualElement>> _graveyard;
    std::map<std::pair<int, int>, PointerState> _pointers;
    std::weak_ptr<VisualElement> _focused;
    int _dispatchDepth = 0;
    bool _inLayout = false;
    DrawList _drawList;
    uint32_t _layoutPass = 0;
    std::vector<Engine::Subscription> _hooks;
    std::vector<Engine::Subscription> _inputListeners;
};

}  // namespace Engine::UI
