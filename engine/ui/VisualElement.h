// The element of a UI tree: name, classes, children, style, layout results, event callbacks, a
// user-data slot and custom drawing.
//
// Elements are always owned through std::shared_ptr (make them with std::make_shared); a parent
// owns its children. Raw pointers returned by queries and Add stay valid while the element is in
// a tree that someone holds; an element taken out of a panel while the panel dispatches an event
// or whose document is dropped lives on until the panel's next update, so a callback may detach
// or hide its own screen and keep using the elements it holds.
//
// Geometry (layout, worldBound, contentRect) is that of the last layout pass (once per frame at
// the render phase, or Panel::Layout on demand); resolvedStyle likewise.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/DrawMesh.h"
#include "engine/ui/Events.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/InlineStyle.h"
#include "engine/ui/StyleProperties.h"
#include "engine/ui/StyleSheet.h"

namespace Engine::UI {

class Panel;
class Painter2D;

enum class PickingMode : uint8_t {
    Position,  // receives pointer events where its box is
    Ignore     // never the target itself; its children still may be
};

// Handed to custom drawing callbacks: the painter, in the element's local space.
class MeshGenerationContext {
public:
    MeshGenerationContext(VisualElement& element, Painter2D& painter) : _element(element), _painter(painter) {}
    VisualElement& visualElement() const { return _element; }
    Painter2D& painter2D() const { return _painter; }

private:
    VisualElement& _element;
    Painter2D& _painter;
};

class VisualElement : public std::enable_shared_from_this<VisualElement> {
public:
    VisualElement();
    virtual ~VisualElement();
    VisualElement(const VisualElement&) = delete;
    VisualElement& operator=(const VisualElement&) = delete;

    // --- identity ---------------------------------------------------------------------------
    const std::string& name() const { return _name; }
    void SetName(std::string name);
    // The type that selectors and document tags name ("Label", or a registered custom type).
    std::string_view typeName() const;

    // --- style classes ----------------------------------------------------------------------
    void AddToClassList(std::string_view className);
    void RemoveFromClassList(std::string_view className);
    void ToggleInClassList(std::string_view className);
    void EnableInClassList(std::string_view className, bool enable);
    bool ClassListContains(std::string_view className) const;
    std::vector<std::string> GetClasses() const;
    void ClearClassList();

    // --- hierarchy --------------------------------------------------------------------------
    VisualElement* parent() const { return _parent; }
    // The panel the element is shown on; null while it is not in a panel's tree.
    Panel* panel() const { return _panel; }
    int childCount() const { return static_cast<int>(_children.size()); }
    // Null when out of range.
    VisualElement* ElementAt(int index) const;
    const std::vector<std::shared_ptr<VisualElement>>& Children() const { return _children; }
    // Appends `child` (taking it from its old parent). Refused, with a log error and null, for a
    // null child, the element itself or one of its ancestors.
    template <class T>
    T* Add(std::shared_ptr<T> child) {
        return InsertChild(childCount(), child) ? child.get() : nullptr;
    }
    // `index` is clamped to 0..childCount().
    template <class T>
    T* Insert(int index, std::shared_ptr<T> child) {
        return InsertChild(index, child) ? child.get() : nullptr;
    }
    void Remove(VisualElement* child);
    void RemoveAt(int index);
    void Clear();
    // Detaches the element from its parent and hands it back (callers may drop it or add it elsewhere).
    std::shared_ptr<VisualElement> RemoveFromHierarchy();
    int IndexOf(const VisualElement* child) const;
    // True for the element itself and anything below it.
    bool Contains(const VisualElement* element) const;

    // --- queries (this element included; depth first, document order) ------------------------
    // First element with this name (any when empty) and class (any when empty); null when none.
    VisualElement* Q(std::string_view name = {}, std::string_view className = {});
    template <class T>
    T* Q(std::string_view name = {}, std::string_view className = {}) {
        T* found = nullptr;
        Find(name, className, [&found](VisualElement* e) {
            found = dynamic_cast<T*>(e);
            return found != nullptr;
        });
        return found;
    }
    std::vector<VisualElement*> Query(std::string_view name = {}, std::string_view className = {});
    template <class T>
    std::vector<T*> Query(std::string_view name = {}, std::string_view className = {}) {
        std::vector<T*> all;
        Find(name, className, [&all](VisualElement* e) {
            if (T* t = dynamic_cast<T*>(e)) all.push_back(t);
            return false;
        });
        return all;
    }

    // --- style ------------------------------------------------------------------------------
    // The element's own style (overrides the sheets); made on first use.
    InlineStyle& style();
    // Values in effect after the last style pass, transitions included.
    const ComputedStyle& resolvedStyle() const;
    // Sheets that apply to this element and everything below it, after the sheets of its ancestors.
    void AddStyleSheet(std::shared_ptr<const StyleSheet> sheet);
    void RemoveStyleSheet(const StyleSheet* sheet);
    const std::vector<std::shared_ptr<const StyleSheet>>& styleSheets() const { return _styleSheets; }

    // --- geometry (panel units) ---------------------------------------------------------------
    // Border box relative to the parent's border box, before translate/rotate/scale.
    const Rect& layout() const { return _layout; }
    // Bounding box in panel space with every transform applied.
    const Rect& worldBound() const { return _worldBound; }
    // Local space (origin at the element's top-left corner): inside the border, and inside the padding.
    Rect paddingRect() const;
    Rect contentRect() const;
    const Affine2D& worldTransform() const { return _world; }
    Vector2 WorldToLocal(Vector2 panelPoint) const;
    Vector2 LocalToWorld(Vector2 localPoint) const;
    bool ContainsPoint(Vector2 localPoint) const;
    // This element and every ancestor are displayed (resolved display is not none).
    bool IsDisplayedInHierarchy() const;
    // Displayed, and its resolved (inherited) visibility is visible.
    bool IsVisibleInHierarchy() const;

    PickingMode pickingMode() const { return _picking; }
    void SetPickingMode(PickingMode mode) { _picking = mode; }

    // --- events -----------------------------------------------------------------------------
    // Returns an id for UnregisterCallback.
    template <class E>
    int RegisterCallback(std::function<void(E&)> callback, TrickleDown trickle = TrickleDown::No) {
        return AddCallback(E::TypeId(), trickle,
                           [callback = std::move(callback)](EventBase& e) { callback(static_cast<E&>(e)); });
    }
    void UnregisterCallback(int id);
    template <class E>
    void UnregisterCallbacks() {
        RemoveCallbacksOfType(E::TypeId());
    }

    // --- drawing ----------------------------------------------------------------------------
    // Adds a drawing callback, run on repaint after the element's background, border and content.
    int AddVisualContent(std::function<void(MeshGenerationContext&)> draw);
    void RemoveVisualContent(int id);
    // Asks for the element's drawing to be made again before the next frame is drawn.
    void MarkDirtyRepaint();

    // Anything code wants to keep with the element; dropped with it.
    std::any userData;

    // The element's pseudo states (hover, active, focus); see PseudoState.
    uint8_t pseudoStates() const { return _pseudo; }
    void SetPseudoState(uint8_t bit, bool on);

protected:
    // Type name used when no document registered another (subclasses return their own).
    virtual std::string_view DefaultTypeName() const { return "VisualElement"; }
    // Elements with content of their own (text, a picture) report its size for layout.
    virtual bool MeasuresContent() const { return false; }
    // Size of the content box's content; `availableWidth` is NaN when unconstrained.
    virtual Vector2 MeasureContent(float availableWidth, float availableHeight);
    // Built-in drawing of subclasses, after background and border, before custom callbacks.
    virtual void GenerateContent(DrawMesh& mesh, float pixelScale);
    // Custom elements may override this instead of adding a callback.
    virtual void GenerateVisualContent(MeshGenerationContext& context) { (void)context; }
    // Called after every style pass that changed this element's resolved style.
    virtual void OnStyleResolved() {}
    // Layout-affecting content changed (text, picture).
    void MarkDirtyLayout();

private:
    friend class Panel;
    friend class StyleResolver;
    friend class FlexLayout;
    friend class EventDispatch;
    friend class DrawListBuilder;
    friend class DocumentAsset;
    friend class InlineStyle;

    struct Callback {
        uint32_t type;
        int id;
        TrickleDown trickle;
        std::function<void(EventBase&)> fn;
    };
    struct Transition;
    struct AnimationState;

    bool InsertChild(int index, std::shared_ptr<VisualElement> child);
    std::shared_ptr<VisualElement> DetachChild(int index);
    void SetPanelRecursive(Panel* panel);
    bool Find(std::string_view name, std::string_view className, const std::function<bool(VisualElement*)>& visit);
    int AddCallback(uint32_t type, TrickleDown trickle, std::function<void(EventBase&)> fn);
    void RemoveCallbacksOfType(uint32_t type);
    bool HasCallbacks(uint32_t type) const;
    Atom TypeAtom() const;
    // What selectors match below may have changed too (a name, class, pseudo-state, style sheet or
    // place in the tree): the whole subtree is resolved again.
    void MarkStyleDirty();
    // Only this element's own declarations changed: what is below is resolved again only where the
    // computed style it takes from this one changes.
    void MarkInlineStyleDirty();

    std::string _name;
    Atom _nameAtom = 0;
    mutable Atom _typeAtom = 0;
    std::vector<Atom> _classes;
    VisualElement* _parent = nullptr;
    Panel* _panel = nullptr;
    std::vector<std::shared_ptr<VisualElement>> _children;
    std::unique_ptr<InlineStyle> _inline;
    std::vector<std::shared_ptr<const StyleSheet>> _styleSheets;
    ComputedStyle _computed;                // the cascade's result (transition targets)
    std::unique_ptr<AnimationState> _anim;  // running transitions and the values they show
    std::vector<Callback> _callbacks;
    std::vector<std::pair<int, std::function<void(MeshGenerationContext&)>>> _painters;
    int _nextCallbackId = 0;

    Rect _layout;
    Rect _worldBound;
    Affine2D _world;
    DrawMesh _mesh;
    float _meshScale = 0;  // pixel scale the mesh was made for (text is rasterised for it)
    uint32_t _meshAtlasGeneration = 0;

    // Measurement cache of the current layout pass.
    uint32_t _measurePass = 0;
    float _measureKeyWidth = 0, _measureKeyHeight = 0;
    Vector2 _measureValue;

    PickingMode _picking = PickingMode::Position;
    uint8_t _pseudo = 0;
    uint8_t _hoverCount = 0;
    bool _styleDirty = true;        // this element's style must be resolved again
    bool _childStyleDirty = false;  // some element below must
    bool _restyleBelow = true;      // and, with it, every element below (see MarkStyleDirty)
    bool _usesInherit = false;      // its last cascade took a value with the inherit keyword
    bool _resolvedOnce = false;     // styled at least once since it joined a panel
    bool _wasDisplayed = false;     // displayed in hierarchy at the previous style pass
    bool _repaint = true;
    float _layoutRefWidth = 0;  // what percentages of its padding referred to in the last layout
};

}  // namespace Engine::UI
