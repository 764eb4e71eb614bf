/*
 * Runs the UI of one panel: finger, mouse and key input becomes events on elements, and every
 * frame brings styles, layout, transforms and the draw list up to date. Dirty flags pass work from
 * step to step: a restyle may mark layout, both mark transforms, and fresh transforms mark the
 * draw list, so an idle frame reuses the old list. Handlers may change or remove elements while a
 * step runs, so loops that call out hold shared pointers and check _panel again, and removed
 * documents are parked until no dispatch runs. Hooks and input listeners need a panel already
 * owned by a shared pointer, so Create installs them after construction.
 */
#include "engine/ui/Panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VisualElement.h"
#include "engine/ui/internal/DrawListBuilder.h"
#include "engine/ui/internal/FlexLayout.h"
#include "engine/ui/internal/StyleResolver.h"

namespace Engine::UI {

// Runs one event along its path; a friend of the event and element classes.
class EventDispatch {
public:
    // Builds the path by climbing from the target, then walks it down and up again. The path is
    // fixed before the first callback, so moving elements during the dispatch does not change who
    // is visited, though Invoke skips those that have left the panel. The target must not be null,
    // which Dispatch checks.
    static void Run(Panel& panel, EventBase& event, VisualElement* target) {
        std::vector<std::shared_ptr<VisualElement>> path;  // root first; held for the whole dispatch
        for (VisualElement* e = target; e; e = e->_parent) {
            auto held = e->weak_from_this().lock();
            if (!held) return;  // not owned by a shared pointer: not part of any tree
            path.push_back(std::move(held));
        }
        std::reverse(path.begin(), path.end());
        // The propagation state is reset here, so an event object that was stopped in one dispatch
        // can be sent again.
        event._target = target;
        event._stopped = event._stoppedImmediately = false;
        // While the depth is above zero FlushGraveyard frees nothing. It is a count and not a flag
        // because a callback may dispatch another event.
        ++panel._dispatchDepth;
        size_t n = path.size();
        if (event.bubbles()) {
            for (size_t i = 0; i + 1 < n && !event._stopped; ++i) {
                Invoke(panel, event, *path[i], PropagationPhase::TrickleDown);
            }
            if (!event._stopped) Invoke(panel, event, *path[n - 1], PropagationPhase::AtTarget);
            // Starts at the target's parent: with a path of three, the way down visits 0 and 1,
            // the target is 2, and the way up visits 1 and 0. The decrement inside the condition
            // lets an unsigned index reach 0 without wrapping.
            for (size_t i = n - 1; i-- > 0 && !event._stopped;) {
                Invoke(panel, event, *path[i], PropagationPhase::BubbleUp);
            }
        } else {
            Invoke(panel, event, *path[n - 1], PropagationPhase::AtTarget);
        }
        event._currentTarget = nullptr;
        event._phase = PropagationPhase::None;
        --panel._dispatchDepth;
    }

private:
    // Runs one element's callbacks for one phase. On the way down only trickle callbacks match, on
    // the way up only the others, and at the target both kinds run in the order they are stored.
    static void Invoke(Panel& panel, EventBase& event, VisualElement& e, PropagationPhase phase) {
        // An element taken out of the panel by an earlier callback hears no more of this event.
        if (e._panel != &panel) return;
        uint32_t type = event.typeId();
        // The matching functions are copied first, since a callback may add or remove callbacks on
        // this element and so disturb the list. One removed by an earlier callback of the same
        // batch therefore still runs this time.
        std::vector<std::function<void(EventBase&)>> calls;
        for (const auto& c : e._callbacks) {
            if (c.type != type) continue;
            bool trickle = c.trickle == TrickleDown::Yes;
            if (phase == PropagationPhase::TrickleDown && !trickle) continue;
            if (phase == PropagationPhase::BubbleUp && trickle) continue;
            calls.push_back(c.fn);
        }
        if (calls.empty()) return;
        event._currentTarget = &e;
        event._phase = phase;
        auto* pointer = dynamic_cast<PointerData*>(&event);
        for (auto& call : calls) {
            // Only an immediate stop ends the batch here. A plain stop is looked at by Run between
            // elements, so the remaining callbacks of this element still hear the event.
            if (event._stoppedImmediately || e._panel != &panel) break;
            // Worked out anew before each call, because the local position depends on the element
            // being visited and an earlier callback may have written to the event.
            if (pointer) pointer->localPosition = e.WorldToLocal(pointer->position);
            call(event);
        }
    }
};

namespace {

std::vector<Panel*>& LivePanels() {
    static std::vector<Panel*> panels;
    return panels;
}

std::weak_ptr<Panel>& DefaultPanel() {
    static std::weak_ptr<Panel> panel;
    return panel;
}

Panel::Presenter& CurrentPresenter() {
    static Panel::Presenter presenter;
    return presenter;
}

// Shared by every panel, so a version never means two lists.
uint64_t NextDrawListVersion() {
    // The first version handed out is 1, so a panel whose version is still 0 has not built a list
    // yet.
    static uint64_t version = 0;
    return ++version;
}

std::optional<Rect>& SafeAreaValue() {
    static std::optional<Rect> value;
    return value;
}

// Maps an element's own space to its parent's. The rightmost factor applies first: the origin is
// moved to zero, then scale, rotation, and the way back plus the translation. For a 100 by 40
// element with its origin at (50, 20) and a scale of 2, the corner (0, 0) goes to (-50, -20),
// (-100, -40) and then (-50, -20), before the layout offset is added.
Affine2D LocalTransform(const VisualElement& e) {
    const ComputedStyle& s = e.resolvedStyle();
    const Rect& r = e.layout();
    Affine2D m = Affine2D::Translation(r.x, r.y);
    bool moved = s.translate.x.value != 0 || s.translate.y.value != 0;
    bool turned = s.rotate != 0;
    bool scaled = s.scale.x != 1 || s.scale.y != 1;
    // Without a translation, rotation or scale the origin cancels out, so the layout offset alone
    // gives the same result.
    if (!moved && !turned && !scaled) return m;
    // Translation and origin are resolved against the element's own laid-out size, so these values
    // are only right once layout has run.
    float tx = s.translate.x.Resolve(r.width, 0), ty = s.translate.y.Resolve(r.height, 0);
    float ox = s.transformOrigin.x.Resolve(r.width, 0), oy = s.transformOrigin.y.Resolve(r.height, 0);
    return m * Affine2D::Translation(tx + ox, ty + oy) * Affine2D::Rotation(s.rotate) *
           Affine2D::Scaling(s.scale.x, s.scale.y) * Affine2D::Translation(-ox, -oy);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::shared_ptr<Panel> Panel::Create(PanelSettings settings) {
    // Both faces labels are set in are read and checked as the first panel is made, at start-up,
    // rather than at the first show of whichever screen first sets words in each: a whole face's
    // check would take most of that show.
    Font::Default(FontFace::Regular);
    Font::Default(FontFace::Bold);
    std::shared_ptr<Panel> panel(new Panel(std::move(settings)));
    std::weak_ptr<Panel> weak = panel;
    // The frame's update comes after every Update, so its draw list reaches the overlay before
    // the render phase draws; a second, cheap layout at the render phase brings in what routines
    // and LateUpdate changed, so end-of-frame code reads this frame's bounds.
    panel->_hooks.push_back(World::Current().OnPhase(FramePhase::Update, [weak] {
        if (auto p = weak.lock()) p->Update(Time::unscaledDeltaTime());
    }));
    panel->_hooks.push_back(World::Current().OnPhase(FramePhase::Render, [weak] {
        if (auto p = weak.lock()) p->Layout();
    }));
    panel->InstallInput();
    return panel;
}

// Only a weak reference is kept here, so the shared panel goes away with its last holder and the
// next call makes a new one. The caller has to keep the result.
std::shared_ptr<Panel> Panel::Default() {
    auto& weak = DefaultPanel();
    if (auto existing = weak.lock()) return existing;
    auto panel = Create();
    weak = panel;
    return panel;
}

Panel::Panel(PanelSettings settings) : _settings(std::move(settings)), _root(std::make_shared<VisualElement>()) {
    _root->SetName("PanelRoot");
    // The root covers the whole panel. Ignoring it in picking makes a point over no element give
    // null instead of the root.
    _root->SetPickingMode(PickingMode::Ignore);
    _root->SetPanelRecursive(this);
    LivePanels().push_back(this);
    // Sets the scale and size at once, so conversions work before the first update.
    RefreshScreen();
}

// The hooks and input listeners go before the tree is touched. The root is told last that it has
// no panel, since elements may be held elsewhere and outlive this object, and would otherwise keep
// a pointer to it.
Panel::~Panel() {
    std::erase(LivePanels(), this);
    _hooks.clear();
    RemoveInput();
    _graveyard.clear();
    _animating.clear();
    _root->SetPanelRecursive(nullptr);
}

std::vector<Panel*> Panel::All() { return LivePanels(); }

bool Panel::KeyboardTaken() {
    return std::any_of(LivePanels().begin(), LivePanels().end(), [](const Panel* panel) {
        // The frame test covers the rest of the frame in which Return or Escape took the focus
        // away, when no field is focused any more but the key still reads as pressed. With nothing
        // focused the cast gets a null pointer and gives null.
        return panel->_keyboardReleasedFrame == Time::frameCount() ||
               dynamic_cast<TextField*>(panel->_focused.lock().get()) != nullptr;
    });
}

void Panel::SetSettings(const PanelSettings& settings) {
    _settings = settings;
    RefreshScreen();
}

void Panel::SetPresenter(Presenter presenter) { CurrentPresenter() = std::move(presenter); }

Rect Panel::SafeArea() {
    if (SafeAreaValue()) return *SafeAreaValue();
    return {0, 0, static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
}

void Panel::SetSafeArea(Rect screenRect) { SafeAreaValue() = screenRect; }
void Panel::ResetSafeArea() { SafeAreaValue().reset(); }

// Derives scale and panel size from the settings and the screen, and marks work only when a value
// differs, so it is cheap to call before every layout and input event. Screen and reference sides
// are kept at 1 or more, which avoids dividing by zero and taking the logarithm of zero.
void Panel::RefreshScreen() {
    Vector2 screen = _settings.screenSize.value_or(
        Vector2{static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())});
    screen.x = std::max(1.0f, screen.x);
    screen.y = std::max(1.0f, screen.y);
    float scale = 1.0f;
    if (_settings.scaleMode == PanelScaleMode::ConstantPixelSize) {
        scale = _settings.scale > 0 ? _settings.scale : 1.0f;
    } else {
        float rw = std::max(1.0f, _settings.referenceResolution.x),
              rh = std::max(1.0f, _settings.referenceResolution.y);
        float sx = screen.x / rw, sy = screen.y / rh;
        switch (_settings.screenMatch) {
            case ScreenMatch::MatchWidthOrHeight: {
                // Blending in log space keeps the result fair between a wide and a tall screen.
                float t = Mathf::Clamp01(_settings.matchWidthOrHeight);
                // With sx 2, sy 0.5 and t 0.5 the logarithms 1 and -1 average to 0, giving a scale
                // of 1, where a plain average would give 1.25.
                scale = std::pow(2.0f, std::log2(sx) * (1 - t) + std::log2(sy) * t);
                break;
            }
            case ScreenMatch::Expand:
                // For a 1080 by 2400 screen and a 1080 by 1920 reference the ratios are 1 and
                // 1.25. Expand takes 1, so the panel is 1080 by 2400 units; Shrink takes 1.25, so
                // it is 864 by 1920 and loses width.
                scale = std::min(sx, sy);
                break;
            case ScreenMatch::Shrink:
                scale = std::max(sx, sy);
                break;
        }
    }
    Vector2 size = screen / scale;
    if (scale != _scale || !(size == _size) || !(screen == _screenSize)) {
        // A new scale asks for a repaint of everything, while a new size alone only asks for
        // layout. The flag is combined with its old value so that a repaint already waiting is not
        // lost.
        _repaintAll = _repaintAll || scale != _scale;
        _scale = scale;
        _size = size;
        _screenSize = screen;
        _layoutDirty = true;
    }
}

// --- documents -----------------------------------------------------------------------------------

void Panel::AddDocumentRoot(std::shared_ptr<VisualElement> root, float sortingOrder) {
    if (!root) return;
    if (root->_parent) root->RemoveFromHierarchy();
    // A root that is added again loses its old entry first, so it appears once and its new sorting
    // order counts.
    std::erase_if(_documentOrder, [&](const auto& d) { return d.second == root.get(); });
    size_t at = 0;
    while (at < _documentOrder.size() && _documentOrder[at].first <= sortingOrder) ++at;
    // The entry goes after those with an equal order, so among equals the latest lies on top:
    // adding 1 to the orders 0, 1, 1, 2 puts it at index 3. The same index is used for the child
    // below, which keeps this list and the root's children in step.
    _documentOrder.insert(_documentOrder.begin() + static_cast<std::ptrdiff_t>(at), {sortingOrder, root.get()});
    _root->Insert(static_cast<int>(at), std::move(root));
}

void Panel::RemoveDocumentRoot(VisualElement* root) {
    int index = _root->IndexOf(root);
    if (index < 0) return;
    std::erase_if(_documentOrder, [root](const auto& d) { return d.second == root; });
    // Dropped at the next update, never in the middle of whatever asked for it.
    if (auto held = _root->DetachChild(index)) Park(std::move(held));
}

void Panel::Park(std::shared_ptr<VisualElement> element) { _graveyard.push_back(std::move(element)); }

void Panel::FlushGraveyard() {
    if (_dispatchDepth > 0) return;
    // The list is moved out before anything is freed, so an element parked by a destructor lands
    // in the emptied member and waits for the next flush instead of changing the list being
    // cleared.
    auto dropped = std::move(_graveyard);
    _graveyard.clear();
    dropped.clear();
}

// Forgets a whole subtree that has left the panel. The animating list holds raw pointers, so an
// entry left behind could be followed after its element is freed; focus and captures are cleared
// by the same walk.
void Panel::OnDetached(VisualElement* element) {
    std::vector<VisualElement*> stack{element};
    VisualElement* focused = _focused.lock().get();
    while (!stack.empty()) {
        VisualElement* e = stack.back();
        stack.pop_back();
        std::erase(_animating, e);
        if (e == focused) _focused.reset();
        for (auto& [key, state] : _pointers) {
            if (state.capture.lock().get() == e) state.capture.reset();
        }
        for (auto& child : e->_children) stack.push_back(child.get());
    }
    _layoutDirty = true;
}

void Panel::AddAnimating(VisualElement* element) {
    if (std::find(_animating.begin(), _animating.end(), element) == _animating.end()) _animating.push_back(element);
}

void Panel::RemoveAnimating(VisualElement* element) { std::erase(_animating, element); }

// --- frame ---------------------------------------------------------------------------------------

void Panel::ResolveStyles() {
    if (!_styleDirty) return;
    // Cleared before the work and not after, so that a handler below which changes a style sets it
    // again and Layout goes another round.
    _styleDirty = false;
    _transformsDirty = true;
    StyleResolver::Outcome outcome;
    StyleResolver::Resolve(*_root, outcome);
    if (outcome.flags & LAYOUT) _layoutDirty = true;
    // Stopped elements are taken out before started ones go in, so an element named in both lists
    // stays animating.
    for (VisualElement* e : outcome.stoppedAnimating) RemoveAnimating(e);
    for (VisualElement* e : outcome.startedAnimating) AddAnimating(e);
    for (auto& e : outcome.customResolved) {
        if (e->_panel != this) continue;
        CustomStyleResolvedEvent event;
        event.style = &e->resolvedStyle();
        Dispatch(event, e.get());
    }
}

void Panel::AdvanceTransitions(float deltaSeconds) {
    if (_animating.empty()) return;
    _transformsDirty = true;
    // Loops over a copy because elements leave the real list as they finish. The look-up comes
    // before the pointer is used, since an element no longer in the list may not exist any more.
    auto animating = _animating;
    for (VisualElement* e : animating) {
        if (std::find(_animating.begin(), _animating.end(), e) == _animating.end()) continue;
        uint8_t flags = StyleResolver::Advance(*e, deltaSeconds);
        if (flags & LAYOUT) _layoutDirty = true;
        if (!e->_anim) RemoveAnimating(e);
    }
}

// Lays out each document at the full panel size, then reports the changes. The dirty flag is
// cleared first so that a handler can ask for another pass. Handlers run only after all documents
// are laid out, so they see finished bounds throughout the panel.
void Panel::RunLayout() {
    _layoutDirty = false;
    _transformsDirty = true;
    ++_layoutPass;
    std::vector<std::pair<VisualElement*, Rect>> changed;
    _root->_layout = {0, 0, _size.x, _size.y};
    for (const auto& document : _root->_children) {
        Rect full{0, 0, _size.x, _size.y};
        document->_layoutRefWidth = _size.x;
        // Records the old rectangle before overwriting it, since it becomes the event's oldRect.
        // This happens even for a hidden document, whose contents are then not laid out.
        if (!(document->_layout == full)) {
            changed.emplace_back(document.get(), document->_layout);
            document->_layout = full;
        }
        if (document->resolvedStyle().display == Display::None) continue;
        FlexLayout::Run(*document, full.width, full.height, _layoutPass, changed);
    }
    for (auto& [e, old] : changed) e->_repaint = true;
    // Handlers may change styles (a safe-area container sets its borders); the update loops on.
    std::vector<std::pair<std::shared_ptr<VisualElement>, Rect>> notify;
    for (auto& [e, old] : changed) {
        if (!e->HasCallbacks(GeometryChangedEvent::TypeId())) continue;
        // References to all listeners are taken before the first handler runs, because a handler
        // may drop elements that are still waiting their turn in the raw list.
        if (auto held = e->weak_from_this().lock()) notify.emplace_back(std::move(held), old);
    }
    for (auto& [e, old] : notify) {
        if (e->_panel != this) continue;
        GeometryChangedEvent event;
        event.oldRect = old;
        event.newRect = e->_layout;
        Dispatch(event, e.get());
    }
}

// Walks the tree with its own stack instead of recursion. An element is finished before its
// children are pushed, so each child receives its parent's new world transform.
void Panel::UpdateTransforms() {
    std::vector<std::pair<VisualElement*, Affine2D>> stack{{_root.get(), Affine2D{}}};
    while (!stack.empty()) {
        auto [e, parent] = stack.back();
        stack.pop_back();
        e->_world = parent * LocalTransform(*e);
        // The rectangle starts at zero because the layout offset is already part of the world
        // transform; using the layout position here would count it twice.
        e->_worldBound = e->_world.TransformRect({0, 0, e->_layout.width, e->_layout.height});
        for (auto& child : e->_children) stack.emplace_back(child.get(), e->_world);
    }
}

void Panel::HandleKeyboard() {
    auto* field = dynamic_cast<TextField*>(_focused.lock().get());
    if (!field) return;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) {
        // Noted before the focus is dropped, so KeyboardTaken stays true until the frame ends and
        // the same key press does not also act in the game.
        _keyboardReleasedFrame = Time::frameCount();
        Focus(nullptr);
        return;
    }
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    std::string typed;
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k) {
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) {
            // The offset from A picks the letter: for C it is 2, giving 'c', or 'C' with shift.
            // Keys pressed in the same frame are added in the order of these loops and not in the
            // order pressed, so B and A together give "ab".
            char c = static_cast<char>('a' + (k - static_cast<int>(KeyCode::A)));
            typed.push_back(shift ? static_cast<char>(c - 'a' + 'A') : c);
        }
    }
    for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k) {
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) {
            typed.push_back(static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
        }
    }
    if (Input::GetKeyDown(KeyCode::Space)) typed.push_back(' ');
    if (Input::GetKeyDown(KeyCode::Minus)) typed.push_back('-');
    if (Input::GetKeyDown(KeyCode::Equals)) typed.push_back('=');
    // Keeps the field alive across both edits, in case the first one leads to its removal.
    auto held = field->weak_from_this().lock();
    // Deleting comes before inserting, so Backspace pressed together with a letter removes older
    // text and not the letter just typed.
    if (Input::GetKeyDown(KeyCode::Backspace)) field->DeleteBackward();
    if (!typed.empty()) field->InsertText(typed);
}

void Panel::Layout() {
    // A geometry or custom-style handler that asks for a layout gets the one already under way,
    // which goes round again for whatever it changed.
    if (_inLayout) return;
    _inLayout = true;
    RefreshScreen();
    // Geometry and custom-style handlers may change styles again; a few rounds settle it.
    for (int round = 0; round < 4 && (_styleDirty || _layoutDirty); ++round) {
        ResolveStyles();
        // The layout flag is read after styles are resolved, since resolving may set it. If the
        // rounds run out with a flag still set, the rest waits for the next call.
        if (_layoutDirty) RunLayout();
    }
    if (_transformsDirty) {
        _transformsDirty = false;
        UpdateTransforms();
        _drawDirty = true;
    }
    _inLayout = false;
}

void Panel::Update(float deltaSeconds) {
    // The order matters: freeing comes first, outside any dispatch of this update; typed text and
    // transition steps come before Layout, so this frame's draw list already shows them.
    FlushGraveyard();
    RefreshScreen();
    HandleKeyboard();
    // A negative time step counts as zero, so transitions never run backwards.
    AdvanceTransitions(std::max(0.0f, deltaSeconds));
    Layout();
    // A glyph atlas started afresh moves every glyph, so the labels' meshes are made again.
    if (_drawDirty || _repaintAll || GlyphAtlas::Get().generation() != _drawnAtlasGeneration) BuildDrawList();
    // The presenter is called even when nothing was rebuilt, and can tell from the unchanged
    // version that the list is the same.
    if (CurrentPresenter()) CurrentPresenter()(*this, _drawList);
}

const DrawList& Panel::BuildDrawList() {
    // Read before building: if the atlas starts afresh in the middle of the build, the number
    // noted here is already out of date and the next update builds again.
    _drawnAtlasGeneration = GlyphAtlas::Get().generation();
    DrawListBuilder::Build(*_root, _scale, _repaintAll, _drawList);
    _repaintAll = false;
    _drawDirty = false;
    _drawListVersion = NextDrawListVersion();
    return _drawList;
}

// --- conversions ---------------------------------------------------------------------------------

Vector2 Panel::ScreenToPanel(Vector2 screenPixels) const { return screenPixels / _scale; }

Vector2 Panel::ScreenPointToPanelPoint(Vector2 screenPoint) const {
    // With a screen height of 1920 and a scale of 2, the screen point (100, 1900) becomes (50,
    // 10). The flip is done in pixels, before the division.
    return Vector2{screenPoint.x, _screenSize.y - screenPoint.y} / _scale;
}

Vector2 Panel::PanelPointToScreenPoint(Vector2 panelPoint) const {
    Vector2 p = panelPoint * _scale;
    return {p.x, _screenSize.y - p.y};
}

// --- pointers ------------------------------------------------------------------------------------

namespace {

// Finds the topmost hit by trying children from last to first and the element itself after them. A
// display of none rules out the whole subtree, whereas an ignored or invisible element only rules
// out itself.
VisualElement* PickIn(VisualElement& e, Vector2 point) {
    const ComputedStyle& s = e.resolvedStyle();
    if (s.display == Display::None) return nullptr;
    Vector2 local = e.WorldToLocal(point);
    // A point that has no usable position in this element's space ends the search here, children
    // included.
    if (std::isnan(local.x)) return nullptr;
    // Clipping is tested against the padding rectangle, so a point on the border of such an
    // element hits neither its children nor the element.
    if (s.overflow == Overflow::Hidden && !e.paddingRect().Contains(local)) return nullptr;
    const auto& children = e.Children();
    for (size_t i = children.size(); i-- > 0;) {
        if (VisualElement* hit = PickIn(*children[i], point)) return hit;
    }
    if (e.pickingMode() == PickingMode::Position && s.visibility == Visibility::Visible && e.ContainsPoint(local)) {
        return &e;
    }
    return nullptr;
}

}  // namespace

VisualElement* Panel::Pick(Vector2 panelPoint) const { return PickIn(*_root, panelPoint); }

Panel::PointerState& Panel::Pointer(PointerType type, int pointerId) {
    // An unknown pointer gets a fresh state here, so code that must not create one uses find
    // instead. References into a map stay valid when other pointers are added, but not once this
    // entry is erased.
    return _pointers[{static_cast<int>(type), pointerId}];
}

void Panel::Dispatch(EventBase& event, VisualElement* target) {
    // An event for an element of another panel, or of none, is dropped without a word to the
    // caller.
    if (!target || target->_panel != this) return;
    EventDispatch::Run(*this, event, target);
}

template <class E>
void Panel::SendPointer(VisualElement* target, PointerType type, int pointerId, Vector2 point, Vector2 delta) {
    if (!target) return;
    E event;
    event.pointerId = pointerId;
    event.pointerType = type;
    event.position = point;
    event.deltaPosition = delta;
    Dispatch(event, target);
}

// Compares the old and new chains of hovered elements and reports only the difference. Moving from
// B to C, both inside A, sends a leave to B and an enter to C, while A hears nothing.
void Panel::UpdateHover(PointerType type, int pointerId, PointerState& state, VisualElement* picked, Vector2 point,
                        bool leaveAll) {
    std::vector<std::shared_ptr<VisualElement>> next;
    if (!leaveAll) {
        for (VisualElement* e = picked; e && e != _root.get(); e = e->_parent) {
            if (auto held = e->weak_from_this().lock()) next.push_back(std::move(held));
        }
        std::reverse(next.begin(), next.end());
    }
    std::vector<std::shared_ptr<VisualElement>> previous;
    for (auto& weak : state.hovered) {
        if (auto held = weak.lock(); held && held->_panel == this) previous.push_back(std::move(held));
    }
    auto contains = [](const std::vector<std::shared_ptr<VisualElement>>& list, const VisualElement* e) {
        return std::any_of(list.begin(), list.end(), [e](const auto& x) { return x.get() == e; });
    };
    // The new chain is stored before any event goes out, so a handler that causes another hover
    // update compares against the current state.
    state.hovered.clear();
    for (auto& e : next) state.hovered.push_back(e);
    // Deepest first, as a pointer leaves the innermost element before its containers.
    for (size_t i = previous.size(); i-- > 0;) {
        VisualElement* e = previous[i].get();
        if (contains(next, e) || e->_panel != this) continue;
        // Several pointers can be over one element, so the hover state is counted: with the mouse
        // and a finger on it, the count is 2 and the state ends only when both have left.
        if (e->_hoverCount > 0 && --e->_hoverCount == 0) e->SetPseudoState(PSEUDO_HOVER, false);
        SendPointer<PointerLeaveEvent>(e, type, pointerId, point, {});
    }
    for (auto& held : next) {
        VisualElement* e = held.get();
        if (contains(previous, e) || e->_panel != this) continue;
        if (e->_hoverCount++ == 0) e->SetPseudoState(PSEUDO_HOVER, true);
        SendPointer<PointerEnterEvent>(e, type, pointerId, point, {});
    }
}

void Panel::PointerDown(PointerType type, int pointerId, Vector2 point) {
    // Brings layout up to date first, since picking reads world transforms that a recent change
    // may have made stale.
    Layout();
    PointerState& state = Pointer(type, pointerId);
    // A new press has no movement behind it, so its delta is zero; the last position could belong
    // to an earlier place of the pointer.
    Vector2 delta = state.down ? point - state.last : Vector2{};
    state.last = point;
    state.down = true;
    VisualElement* picked = Pick(point);
    UpdateHover(type, pointerId, Pointer(type, pointerId), picked, point, false);
    // Asked for only after the hover events, whose handlers may capture the pointer or remove the
    // element that held it.
    VisualElement* capture = GetCapturingElement(type, pointerId);
    VisualElement* target = capture ? capture : picked;
    // Focus follows presses: onto the text field pressed, off it when anything else is.
    VisualElement* field = target;
    while (field && !dynamic_cast<TextField*>(field)) field = field->parent();
    if (!field) Focus(nullptr);
    SendPointer<PointerDownEvent>(target, type, pointerId, point, delta);
}

void Panel::PointerMove(PointerType type, int pointerId, Vector2 point) {
    // Fingers exist only while down; the mouse hovers without a press.
    if (type == PointerType::Touch && !_pointers.count({static_cast<int>(type), pointerId})) return;
    Layout();
    PointerState& state = Pointer(type, pointerId);
    Vector2 delta = point - state.last;
    state.last = point;
    VisualElement* picked = Pick(point);
    UpdateHover(type, pointerId, Pointer(type, pointerId), picked, point, false);
    VisualElement* capture = GetCapturingElement(type, pointerId);
    SendPointer<PointerMoveEvent>(capture ? capture : picked, type, pointerId, point, delta);
}

void Panel::PointerUp(PointerType type, int pointerId, Vector2 point) {
    Layout();
    PointerState& state = Pointer(type, pointerId);
    Vector2 delta = point - state.last;
    state.last = point;
    state.down = false;
    VisualElement* picked = Pick(point);
    UpdateHover(type, pointerId, Pointer(type, pointerId), picked, point, false);
    VisualElement* capture = GetCapturingElement(type, pointerId);
    SendPointer<PointerUpEvent>(capture ? capture : picked, type, pointerId, point, delta);
    // Released after the up event, so the capturing element receives that event and still counts
    // as capturing while it handles it. The next press starts without a capture.
    ReleasePointer(type, pointerId);
    if (type == PointerType::Touch) {
        // A lifted finger is over nothing any more.
        UpdateHover(type, pointerId, Pointer(type, pointerId), nullptr, point, true);
        // Touch ids live only as long as the finger, so the entry is dropped and later moves with
        // that id are ignored. The mouse keeps its entry, and with it its hover and last position.
        _pointers.erase({static_cast<int>(type), pointerId});
    }
}

VisualElement* Panel::Tap(VisualElement* element, int pointerId) {
    Layout();
    // Nobody could tap what is not shown, so neither can automation.
    if (!element || element->_panel != this || !element->IsVisibleInHierarchy()) return nullptr;
    Vector2 center = element->worldBound().center();
    // Picked before the events are sent, because their handlers may move or remove what was hit.
    VisualElement* hit = Pick(center);
    PointerDown(PointerType::Touch, pointerId, center);
    PointerUp(PointerType::Touch, pointerId, center);
    return hit;
}

void Panel::CapturePointer(PointerType type, int pointerId, VisualElement* element) {
    if (!element || element->_panel != this) return;
    // Held weakly, so a capture does not keep an element alive. A second capture of the same
    // pointer replaces the first.
    Pointer(type, pointerId).capture = element->weak_from_this();
}

void Panel::ReleasePointer(PointerType type, int pointerId) {
    auto it = _pointers.find({static_cast<int>(type), pointerId});
    if (it != _pointers.end()) it->second.capture.reset();
}

VisualElement* Panel::GetCapturingElement(PointerType type, int pointerId) const {
    auto it = _pointers.find({static_cast<int>(type), pointerId});
    if (it == _pointers.end()) return nullptr;
    VisualElement* e = it->second.capture.lock().get();
    // An element that is still alive but no longer on this panel does not count, and events go
    // back to what is under the pointer.
    return e && e->_panel == this ? e : nullptr;
}

// The old element loses its state before the new one gains it. Passing null, or an element of
// another panel, simply clears the focus.
void Panel::Focus(VisualElement* element) {
    VisualElement* current = _focused.lock().get();
    if (current == element) return;
    if (current) current->SetPseudoState(PSEUDO_FOCUS, false);
    _focused.reset();
    if (element && element->_panel == this) {
        _focused = element->weak_from_this();
        element->SetPseudoState(PSEUDO_FOCUS, true);
    }
}

// --- input ---------------------------------------------------------------------------------------

void Panel::InstallInput() {
    // The panel owns its listeners, so a strong reference inside them would form a cycle and the
    // panel would never be freed.
    std::weak_ptr<Panel> weak = weak_from_this();
    // Makes a listener for one of the three finger handlers. The screen is refreshed before the
    // point is converted, because the conversion uses the current height and scale, which may have
    // changed since the last update.
    auto finger = [weak](void (Panel::*handler)(PointerType, int, Vector2)) {
        return [weak, handler](const Finger& f) {
            if (auto p = weak.lock()) {
                p->RefreshScreen();
                ((*p).*handler)(PointerType::Touch, f.id, p->ScreenPointToPanelPoint(f.position));
            }
        };
    };
    _inputListeners.push_back(Input::OnFingerDown(finger(&Panel::PointerDown)));
    _inputListeners.push_back(Input::OnFingerMove(finger(&Panel::PointerMove)));
    _inputListeners.push_back(Input::OnFingerUp(finger(&Panel::PointerUp)));
    // A finger reaches the panel as itself; the pointer changes it also makes would press twice.
    _inputListeners.push_back(Input::OnPointerPressChanged([weak] {
        auto p = weak.lock();
        if (!p || Input::PointerFollowsFinger()) return;
        p->RefreshScreen();
        Vector2 point = p->ScreenPointToPanelPoint(Input::PointerPosition());
        // The press is a strength and not a flag: 0.6 counts as down and 0.4 as up.
        if (Input::PointerPress() > 0.5f) {
            p->PointerDown(PointerType::Mouse, 0, point);
        } else {
            p->PointerUp(PointerType::Mouse, 0, point);
        }
    }));
    _inputListeners.push_back(Input::OnPointerPositionChanged([weak] {
        auto p = weak.lock();
        if (!p || Input::PointerFollowsFinger()) return;
        p->RefreshScreen();
        p->PointerMove(PointerType::Mouse, 0, p->ScreenPointToPanelPoint(Input::PointerPosition()));
    }));
}

void Panel::RemoveInput() { _inputListeners.clear(); }

}  // namespace Engine::UI
