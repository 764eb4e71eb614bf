/*
 * Keeps the element tree, its classes and callbacks, and the inline style of an element. Changes
 * are stored at once but mostly just set dirty flags, from which the panel later redoes styles,
 * layout and drawing. Children come and go through InsertChild and DetachChild, which keep the
 * parent and panel pointers in step with the child list and reset what belonged to the old panel.
 * Q and Query share one walk, Find, which compares interned atoms instead of strings.
 */
#include "engine/ui/VisualElement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Panel.h"
#include "engine/ui/internal/StyleResolver.h"

namespace Engine::UI {

// One counter serves the whole program, so each call gives the next id, starting at 1.
uint32_t NextEventTypeId() {
    static uint32_t next = 0;
    return ++next;
}

VisualElement::VisualElement() = default;

VisualElement::~VisualElement() {
    // Children outlive this only if someone else holds them; they must not point back.
    for (auto& child : _children) child->_parent = nullptr;
}

void VisualElement::SetName(std::string name) {
    if (name == _name) return;
    _name = std::move(name);
    // Find compares the atom and not the string, so the two must change together.
    _nameAtom = Intern(_name);
    MarkStyleDirty();
}

Atom VisualElement::TypeAtom() const {
    // Done on first use and not in the constructor, where the virtual DefaultTypeName would not
    // yet reach the subclass.
    if (!_typeAtom) _typeAtom = Intern(DefaultTypeName());
    return _typeAtom;
}

std::string_view VisualElement::typeName() const { return AtomText(TypeAtom()); }

// --- classes -------------------------------------------------------------------------------------

void VisualElement::AddToClassList(std::string_view className) {
    if (className.empty()) return;
    Atom atom = Intern(className);
    // A class added twice is kept once, so a single RemoveFromClassList takes it away.
    if (std::find(_classes.begin(), _classes.end(), atom) != _classes.end()) return;
    _classes.push_back(atom);
    MarkStyleDirty();
}

void VisualElement::RemoveFromClassList(std::string_view className) {
    Atom atom = Intern(className);
    auto it = std::find(_classes.begin(), _classes.end(), atom);
    if (it == _classes.end()) return;
    _classes.erase(it);
    MarkStyleDirty();
}

void VisualElement::ToggleInClassList(std::string_view className) {
    EnableInClassList(className, !ClassListContains(className));
}

void VisualElement::EnableInClassList(std::string_view className, bool enable) {
    if (enable) {
        AddToClassList(className);
    } else {
        RemoveFromClassList(className);
    }
}

bool VisualElement::ClassListContains(std::string_view className) const {
    if (className.empty()) return false;
    Atom atom = Intern(className);
    return std::find(_classes.begin(), _classes.end(), atom) != _classes.end();
}

std::vector<std::string> VisualElement::GetClasses() const {
    std::vector<std::string> out;
    for (Atom a : _classes) out.push_back(AtomText(a));
    return out;
}

void VisualElement::ClearClassList() {
    if (_classes.empty()) return;
    _classes.clear();
    MarkStyleDirty();
}

// --- hierarchy -----------------------------------------------------------------------------------

VisualElement* VisualElement::ElementAt(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)].get();
}

// The refusals come before the first change, so a failed insert leaves both trees as they were.
bool VisualElement::InsertChild(int index, std::shared_ptr<VisualElement> child) {
    if (!child) {
        Log::Error("UI: cannot add a null element");
        return false;
    }
    // Walks up from this element. Inserting one of its own ancestors would close a ring of owning
    // pointers that is never freed.
    for (const VisualElement* a = this; a; a = a->_parent) {
        if (a == child.get()) {
            Log::Error("UI: cannot add element '" + child->_name + "' under itself or its own descendant");
            return false;
        }
    }
    if (VisualElement* old = child->_parent) {
        int at = old->IndexOf(child.get());
        // Taking out an earlier sibling moves the later ones down by one. With children A, B, C,
        // inserting A at 3 turns the index into 2, and B, C becomes B, C, A.
        if (old == this && at < index) --index;
        // The by-value `child` keeps the element alive while its old parent lets go of it.
        old->DetachChild(at);
    }
    // Clamped after the detach, when childCount() no longer counts the moved child.
    index = std::clamp(index, 0, childCount());
    child->_parent = this;
    _children.insert(_children.begin() + index, child);
    // DetachChild has already cleared the panel of a child that was shown, so even a move within
    // one panel passes through here and starts its styles afresh.
    if (child->_panel != _panel) child->SetPanelRecursive(_panel);
    // Needed even after SetPanelRecursive, which flags the subtree but not the new ancestors. It
    // must follow the setting of _parent, as the flags travel up that pointer.
    child->MarkStyleDirty();
    MarkDirtyLayout();
    return true;
}

// Gives null for an index out of range, which covers the -1 that IndexOf returns for a stranger.
// The caller receives the parent's share of ownership.
std::shared_ptr<VisualElement> VisualElement::DetachChild(int index) {
    if (index < 0 || index >= childCount()) return nullptr;
    std::shared_ptr<VisualElement> child = std::move(_children[static_cast<size_t>(index)]);
    _children.erase(_children.begin() + index);
    child->_parent = nullptr;
    if (Panel* panel = child->_panel) {
        // The panel is told while the subtree still points to it; by then the element is out of
        // its parent's list and has no parent.
        panel->OnDetached(child.get());
        child->SetPanelRecursive(nullptr);
        // A callback of this dispatch may still hold the element; it is freed at the next update.
        if (panel->isDispatching()) panel->Park(child);
    }
    MarkDirtyLayout();
    return child;
}

// Runs over the whole subtree, since each element stores its own panel pointer. Name, classes,
// inline style, callbacks and userData are kept; only state tied to being shown is reset.
void VisualElement::SetPanelRecursive(Panel* panel) {
    _panel = panel;
    // Joining (or leaving) a panel starts the element afresh: first styles apply without transitions.
    _resolvedOnce = false;
    _wasDisplayed = false;
    _anim.reset();
    _pseudo = 0;
    _hoverCount = 0;
    _styleDirty = true;
    _restyleBelow = true;
    _repaint = true;
    for (auto& child : _children) child->SetPanelRecursive(panel);
}

void VisualElement::Remove(VisualElement* child) {
    int index = IndexOf(child);
    if (index >= 0) DetachChild(index);
}

void VisualElement::RemoveAt(int index) { DetachChild(index); }

// Takes children from the end, so those left need not shift.
void VisualElement::Clear() {
    while (!_children.empty()) DetachChild(childCount() - 1);
}

std::shared_ptr<VisualElement> VisualElement::RemoveFromHierarchy() {
    // With no parent there is nothing to detach. The lock gives null, where shared_from_this would
    // throw, if no shared_ptr owns the element.
    if (!_parent) return weak_from_this().lock();
    return _parent->DetachChild(_parent->IndexOf(this));
}

int VisualElement::IndexOf(const VisualElement* child) const {
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

bool VisualElement::Contains(const VisualElement* element) const {
    for (const VisualElement* e = element; e; e = e->_parent) {
        if (e == this) return true;
    }
    return false;
}

// --- queries -------------------------------------------------------------------------------------

bool VisualElement::Find(std::string_view name, std::string_view className,
                         const std::function<bool(VisualElement*)>& visit) {
    // Names and classes are compared as atoms; one never interned is borne by no element.
    const Atom wanted = Interned(name);
    const Atom cls = Interned(className);
    // A name or class never interned gives 0, which below means no filter. Without this return, a
    // search for an unknown name would match elements of every name.
    if ((!name.empty() && !wanted) || (!className.empty() && !cls)) return false;
    // Iterative, so deep trees cost no stack; children are pushed last-first to visit in order.
    std::vector<VisualElement*> stack{this};
    while (!stack.empty()) {
        VisualElement* e = stack.back();
        stack.pop_back();
        bool nameOk = !wanted || e->_nameAtom == wanted;
        bool classOk = !cls || std::find(e->_classes.begin(), e->_classes.end(), cls) != e->_classes.end();
        // A true result from visit ends the walk. The stack holds raw pointers and the children of
        // e are read afterwards, so visit must not free elements of this tree.
        if (nameOk && classOk && visit(e)) return true;
        for (size_t i = e->_children.size(); i-- > 0;) stack.push_back(e->_children[i].get());
    }
    return false;
}

VisualElement* VisualElement::Q(std::string_view name, std::string_view className) {
    VisualElement* found = nullptr;
    Find(name, className, [&found](VisualElement* e) {
        found = e;
        return true;
    });
    return found;
}

std::vector<VisualElement*> VisualElement::Query(std::string_view name, std::string_view className) {
    std::vector<VisualElement*> all;
    Find(name, className, [&all](VisualElement* e) {
        all.push_back(e);
        // False keeps the walk going, so every match is gathered.
        return false;
    });
    return all;
}

// --- style ---------------------------------------------------------------------------------------

InlineStyle& VisualElement::style() {
    // The style keeps a pointer to this element to report changes; elements cannot be copied, so
    // the pointer stays right.
    if (!_inline) _inline = std::make_unique<InlineStyle>(this);
    return *_inline;
}

// During a transition this gives the values on their way, while _computed already holds the
// targets.
const ComputedStyle& VisualElement::resolvedStyle() const { return _anim ? _anim->current : _computed; }

void VisualElement::AddStyleSheet(std::shared_ptr<const StyleSheet> sheet) {
    if (!sheet) return;
    _styleSheets.push_back(std::move(sheet));
    MarkStyleDirty();
}

void VisualElement::RemoveStyleSheet(const StyleSheet* sheet) {
    // Drops every copy of the sheet, since AddStyleSheet does not look for duplicates.
    auto n = std::erase_if(_styleSheets, [sheet](const auto& s) { return s.get() == sheet; });
    if (n) MarkStyleDirty();
}

void VisualElement::MarkStyleDirty() {
    _restyleBelow = true;
    MarkInlineStyleDirty();
}

void VisualElement::MarkInlineStyleDirty() {
    _styleDirty = true;
    // Marks the way up so that a style pass can find this element from the root. The climb stops
    // at the first ancestor already marked, because those above it were marked at that time. Code
    // that clears these flags must keep that true, or a later change would not be reported to the
    // top.
    for (VisualElement* p = _parent; p && !p->_childStyleDirty; p = p->_parent) p->_childStyleDirty = true;
    if (_panel) _panel->MarkStyleDirty();
}

void VisualElement::MarkDirtyLayout() {
    // Set even without a panel, so the drawing is still due when the element joins one.
    _repaint = true;
    if (_panel) {
        _panel->MarkLayoutDirty();
        _panel->MarkDrawDirty();
    }
}

void VisualElement::MarkDirtyRepaint() {
    _repaint = true;
    if (_panel) _panel->MarkDrawDirty();
}

void VisualElement::SetPseudoState(uint8_t bit, bool on) {
    uint8_t next = on ? (_pseudo | bit) : (_pseudo & ~bit);
    // Setting a state already held must not cost a new style pass over the whole subtree.
    if (next == _pseudo) return;
    _pseudo = next;
    MarkStyleDirty();
}

// --- geometry ------------------------------------------------------------------------------------

Rect VisualElement::paddingRect() const {
    const ComputedStyle& s = resolvedStyle();
    float l = std::max(0.0f, s.borderLeftWidth), t = std::max(0.0f, s.borderTopWidth);
    float r = std::max(0.0f, s.borderRightWidth), b = std::max(0.0f, s.borderBottomWidth);
    // Negative borders count as 0, and borders wider than the box leave size 0: a width of 100
    // with 60 on each side gives x = 60 and width 0.
    return {l, t, std::max(0.0f, _layout.width - l - r), std::max(0.0f, _layout.height - t - b)};
}

Rect VisualElement::contentRect() const {
    const ComputedStyle& s = resolvedStyle();
    Rect p = paddingRect();
    // All four paddings take percentages of the same reference width, top and bottom included, as
    // in CSS. It is stored by the last layout, so the result matches that layout.
    float ref = _layoutRefWidth;
    float l = std::max(0.0f, s.paddingLeft.Resolve(ref, 0)), t = std::max(0.0f, s.paddingTop.Resolve(ref, 0));
    float r = std::max(0.0f, s.paddingRight.Resolve(ref, 0)), b = std::max(0.0f, s.paddingBottom.Resolve(ref, 0));
    return {p.x + l, p.y + t, std::max(0.0f, p.width - l - r), std::max(0.0f, p.height - t - b)};
}

Vector2 VisualElement::WorldToLocal(Vector2 panelPoint) const {
    Affine2D inverse;
    // A transform scaled to zero has no inverse. Callers must expect NaN then, for which ordered
    // comparisons are false.
    if (!_world.TryInverse(inverse)) return {NAN, NAN};
    return inverse.Apply(panelPoint);
}

Vector2 VisualElement::LocalToWorld(Vector2 localPoint) const { return _world.Apply(localPoint); }

bool VisualElement::ContainsPoint(Vector2 localPoint) const {
    // The local origin is the element's own corner, so only the size of _layout counts, not its
    // position.
    return Rect(0, 0, _layout.width, _layout.height).Contains(localPoint);
}

bool VisualElement::IsDisplayedInHierarchy() const {
    if (!_panel) return false;
    // An ancestor with display none hides what is below without changing the display value there,
    // so the whole chain is checked.
    for (const VisualElement* e = this; e; e = e->_parent) {
        if (e->resolvedStyle().display == Display::None) return false;
    }
    return true;
}

bool VisualElement::IsVisibleInHierarchy() const {
    // Visibility is inherited, so the element's own resolved value is enough here.
    return IsDisplayedInHierarchy() && resolvedStyle().visibility == Visibility::Visible;
}

// --- events and drawing --------------------------------------------------------------------------

int VisualElement::AddCallback(uint32_t type, TrickleDown trickle, std::function<void(EventBase&)> fn) {
    // Ids start at 1 and are unique within this element only, so an id must be given back to the
    // element that issued it.
    int id = ++_nextCallbackId;
    _callbacks.push_back({type, id, trickle, std::move(fn)});
    return id;
}

void VisualElement::UnregisterCallback(int id) {
    std::erase_if(_callbacks, [id](const Callback& c) { return c.id == id; });
}

void VisualElement::RemoveCallbacksOfType(uint32_t type) {
    std::erase_if(_callbacks, [type](const Callback& c) { return c.type == type; });
}

bool VisualElement::HasCallbacks(uint32_t type) const {
    return std::any_of(_callbacks.begin(), _callbacks.end(), [type](const Callback& c) { return c.type == type; });
}

int VisualElement::AddVisualContent(std::function<void(MeshGenerationContext&)> draw) {
    // Shares the counter with event callbacks, but each kind is removed only by its own function.
    int id = ++_nextCallbackId;
    _painters.emplace_back(id, std::move(draw));
    MarkDirtyRepaint();
    return id;
}

void VisualElement::RemoveVisualContent(int id) {
    std::erase_if(_painters, [id](const auto& p) { return p.first == id; });
    MarkDirtyRepaint();
}

Vector2 VisualElement::MeasureContent(float availableWidth, float availableHeight) {
    (void)availableWidth;
    (void)availableHeight;
    return {};
}

void VisualElement::GenerateContent(DrawMesh& mesh, float pixelScale) {
    (void)mesh;
    (void)pixelScale;
}

// --- inline style --------------------------------------------------------------------------------

void InlineStyle::Changed(PropertyId id) {
    (void)id;
    // The id makes no difference: any change has the owner's whole style resolved again.
    _owner->MarkInlineStyleDirty();
}

void InlineStyle::Set(PropertyId id, StyleValue value) {
    for (auto& d : _declarations) {
        if (d.id == id) {
            d.value = std::move(value);
            // Clears a keyword left by an earlier SetKeyword; otherwise the entry would still
            // count as a keyword and Apply would pass over the new value.
            d.keyword = Declaration::Keyword::Value;
            Changed(id);
            return;
        }
    }
    _declarations.push_back({id, std::move(value), Declaration::Keyword::Value});
    Changed(id);
}

void InlineStyle::SetKeyword(PropertyId id, Declaration::Keyword keyword) {
    for (auto& d : _declarations) {
        if (d.id == id) {
            // The old value stays in the entry, but Apply does not read it while the keyword is
            // anything but Value.
            d.keyword = keyword;
            Changed(id);
            return;
        }
    }
    // The 0.0f only fills the value slot.
    _declarations.push_back({id, 0.0f, keyword});
    Changed(id);
}

void InlineStyle::Unset(PropertyId id) {
    // The owner is marked only if a declaration was really removed.
    if (std::erase_if(_declarations, [id](const Declaration& d) { return d.id == id; })) Changed(id);
}

// The pointer leads into the declaration list, so use it before the next change to this style;
// null means the property is not set inline.
const Declaration* InlineStyle::Find(PropertyId id) const {
    for (const auto& d : _declarations) {
        if (d.id == id) return &d;
    }
    return nullptr;
}

void InlineStyle::SetCustom(std::string_view name, std::string_view value) {
    auto it = std::find_if(_custom.begin(), _custom.end(), [name](const auto& c) { return c.first == name; });
    // An empty value means removal, so a custom property cannot be set to empty text.
    if (value.empty()) {
        if (it != _custom.end()) _custom.erase(it);
    } else if (it != _custom.end()) {
        it->second = std::string(value);
    } else {
        _custom.emplace_back(std::string(name), std::string(value));
    }
    _owner->MarkInlineStyleDirty();
}

// Merges the block into this style: properties it does not name are kept, and a property it names
// twice ends with the later value. Custom entries with an empty value remove the one set here.
void InlineStyle::Apply(const DeclarationBlock& block) {
    for (const Declaration& d : block.properties) {
        if (d.keyword == Declaration::Keyword::Value) {
            Set(d.id, d.value);
        } else {
            SetKeyword(d.id, d.keyword);
        }
    }
    for (const auto& [name, value] : block.custom) SetCustom(name, value);
}

}  // namespace Engine::UI
