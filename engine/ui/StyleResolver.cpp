/*
 * Computes the style of each element that needs it and runs the transitions between old and new
 * styles. Resolve walks the tree downwards, gathering the sheets in scope; Cascade matches rules
 * against an element and applies them over the inherited values. Apply then compares the result
 * with the previous style, notes what changed and starts or drops transitions, and that change
 * decides which children are recomputed. Between resolves, Advance moves one element's transitions
 * forward. Throughout, _computed holds the end values and _anim->current what is shown at the
 * moment.
 */
#include "engine/ui/internal/StyleResolver.h"

#include <algorithm>

namespace Engine::UI {
namespace {

// The flags that stand for work to be done, 2 + 4 + 8 = 14. INHERITED and ANIMATABLE only describe
// a property and are masked out: font-size has 23, and 23 & 14 leaves 6, LAYOUT and REPAINT.
constexpr uint8_t CHANGE_FLAGS = LAYOUT | REPAINT | TRANSFORM;

// Built on the first call rather than at program start, because its initializers call functions
// from other source files whose statics might not be ready yet.
const ComputedStyle& Initial() {
    static const ComputedStyle initial;
    return initial;
}

// A zero atom in the selector places no condition on that part, so a compound written as "*"
// accepts every element.
bool MatchCompound(const CompoundSelector& c, Atom type, Atom name, const std::vector<Atom>& classes, uint8_t pseudo) {
    // Must be honoured: the parser drops the unknown state itself, so without this test
    // "Button:foo" would match like plain "Button".
    if (c.never) return false;
    if (c.type && c.type != type) return false;
    if (c.name && c.name != name) return false;
    // All states asked for must be present, but the element may have others too: ":hover" still
    // matches while the element is also focused.
    if ((pseudo & c.pseudo) != c.pseudo) return false;
    for (Atom cls : c.classes) {
        if (std::find(classes.begin(), classes.end(), cls) == classes.end()) return false;
    }
    return true;
}

// One matching selector with its sort keys. rulePtr points into the sheet's own rule list, so the
// sheet must stay alive and unchanged until the declarations are applied.
struct Match {
    uint32_t specificity;
    uint32_t sheetOrder;
    uint32_t rule;
    const StyleRule* rulePtr;
};

// Whether the declaration took its value from the parent.
bool ApplyDeclaration(ComputedStyle& style, const Declaration& d, const ComputedStyle* parent) {
    switch (d.keyword) {
        case Declaration::Keyword::Value:
            style.Set(d.id, d.value);
            break;
        case Declaration::Keyword::Initial:
            style.Set(d.id, Initial().Get(d.id));
            break;
        case Declaration::Keyword::Inherit:
            // Without a parent, inherit falls back to the initial value. It still reports true,
            // which only marks the element as one that depends on its parent.
            style.Set(d.id, (parent ? *parent : Initial()).Get(d.id));
            return true;
    }
    return false;
}

// A missing map and an empty one count as equal. The pointer test settles the common case cheaply,
// as an element that declares no custom properties shares its parent's map.
bool SameCustom(const std::shared_ptr<const CustomProperties>& a, const std::shared_ptr<const CustomProperties>& b) {
    if (a == b) return true;
    bool aEmpty = !a || a->empty(), bEmpty = !b || b->empty();
    if (aEmpty || bEmpty) return aEmpty && bEmpty;
    return *a == *b;
}

// The transition that applies to `id` in `style`: the last entry naming it (or "all"), with its
// timing taken from the lists cycled as CSS cycles them.
bool FindTransition(const ComputedStyle& style, PropertyId id, float& duration, float& delay, Easing& easing) {
    const auto& props = *style.transitionProperty;
    const auto& durations = *style.transitionDuration;
    const auto& delays = *style.transitionDelay;
    const auto& easings = *style.transitionTimingFunction;
    // Counts down so that the last matching entry wins, and i-- > 0 keeps the unsigned index from
    // wrapping on an empty list.
    for (size_t i = props.size(); i-- > 0;) {
        if (props[i] != TRANSITION_ALL && props[i] != static_cast<int>(id)) continue;
        // The index is that of the property entry. With three properties and durations of 1s and
        // 2s, the third entry has i = 2, and 2 % 2 = 0 gives it 1s.
        duration = durations.empty() ? 0.0f : durations[i % durations.size()];
        delay = delays.empty() ? 0.0f : delays[i % delays.size()];
        easing = easings.empty() ? Easing{} : easings[i % easings.size()];
        // The matching entry is final even at 0 seconds, so "opacity" with 0s after "all" with 1s
        // turns the transition off for opacity. A positive result also guarantees that later
        // divisions by the duration are never by zero.
        return duration > 0.0f;
    }
    return false;
}

// Working state of one walk. Walk keeps scope up to date as it enters and leaves elements; matches
// is a buffer cleared and refilled for each element, which saves allocations.
class Cascade {
public:
    // Sheets of outer elements come first, and that position decides ties. The pointers do not own
    // the sheets.
    std::vector<const StyleSheet*> scope;
    std::vector<Match> matches;

    // `inherits` tells whether a declaration took a value from `parent` with the inherit keyword.
    ComputedStyle Compute(const VisualElement& e, Atom type, Atom name, const std::vector<Atom>& classes,
                          const InlineStyle* inlineStyle, const ComputedStyle* parent, bool& inherits) {
        inherits = false;
        ComputedStyle s;
        if (parent) {
// Copies the inherited members only. The rest keep their initial values, and so does everything
// when there is no parent.
#define ENGINE_UI_INHERIT(pid, css, Type, member, initial, kind, flags) \
    if constexpr (((flags)&INHERITED) != 0) s.member = parent->member;
            ENGINE_UI_STYLE_PROPERTIES(ENGINE_UI_INHERIT)
#undef ENGINE_UI_INHERIT
            s.custom = parent->custom;
        }
        matches.clear();
        for (uint32_t k = 0; k < scope.size(); ++k) {
            const StyleSheet& sheet = *scope[k];
            auto consider = [&](const std::vector<StyleSheet::Candidate>* list) {
                if (!list) return;
                for (const auto& c : *list) {
                    const StyleRule& rule = sheet.rules()[c.rule];
                    const Selector& selector = rule.selectors[c.selector];
                    if (StyleResolver::Matches(selector, e)) {
                        // The index has checked the rightmost key only, so the full match is made
                        // here. A rule with several matching selectors is entered once for each;
                        // after sorting, its strongest entry is applied last and decides.
                        matches.push_back({selector.specificity, k, c.rule, &rule});
                    }
                }
            };
            // Zero means the element has no name. Each selector is filed under a single key, so
            // the four lookups do not return the same selector under different keys.
            if (name) consider(sheet.ByName(name));
            for (Atom cls : classes) consider(sheet.ByClass(cls));
            consider(sheet.ByType(type));
            consider(&sheet.Universal());
        }
        // Ascending, because later declarations overwrite earlier ones. On equal specificity the
        // sheet attached nearer to the element wins, then the later rule in the sheet. Entries
        // equal in all three keys come from the same rule, so the unstable sort does no harm.
        std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
            if (a.specificity != b.specificity) return a.specificity < b.specificity;
            if (a.sheetOrder != b.sheetOrder) return a.sheetOrder < b.sheetOrder;
            return a.rule < b.rule;
        });
        std::shared_ptr<CustomProperties> custom;
        auto addCustom = [&](const std::vector<std::pair<std::string, std::string>>& list) {
            if (list.empty()) return;
            // The inherited map is shared with the parent and must not be written to, so it is
            // copied at the first custom declaration and only then.
            if (!custom) custom = std::make_shared<CustomProperties>(s.custom ? *s.custom : CustomProperties{});
            for (const auto& [k, v] : list) (*custom)[k] = v;
        };
        for (const Match& m : matches) {
            // |= does not short-circuit, so the declaration is applied even when inherits is
            // already true. The flag stays set if a later rule overrides the inherited value; the
            // cost is at most a needless recompute.
            for (const Declaration& d : m.rulePtr->declarations.properties) inherits |= ApplyDeclaration(s, d, parent);
            addCustom(m.rulePtr->declarations.custom);
        }
        if (inlineStyle) {
            // Applied after all the rules, so inline values win whatever the rules' specificity.
            for (const Declaration& d : inlineStyle->declarations()) inherits |= ApplyDeclaration(s, d, parent);
            addCustom(inlineStyle->custom());
        }
        if (custom) s.custom = std::move(custom);
        return s;
    }
};

}  // namespace

bool StyleResolver::Matches(const Selector& selector, const VisualElement& element) {
    // Right to left: the last compound names the element, the others its ancestors.
    struct Step {
        // combinators[index - 1] stands between parts[index - 1] and parts[index]. For a
        // descendant combinator each ancestor is tried in turn, not just the nearest that fits:
        // with ".a > .b .c", a near .b whose parent is not .a fails, and a .b further up may still
        // succeed.
        static bool From(const Selector& s, size_t index, const VisualElement* e) {
            if (!MatchCompound(s.parts[index], e->TypeAtom(), e->_nameAtom, e->_classes, e->_pseudo)) return false;
            if (index == 0) return true;
            if (s.combinators[index - 1] == Selector::Combinator::Child) {
                return e->_parent && From(s, index - 1, e->_parent);
            }
            for (const VisualElement* p = e->_parent; p; p = p->_parent) {
                if (From(s, index - 1, p)) return true;
            }
            return false;
        }
    };
    // The selector needs at least one part or the index would wrap; ParseSelector never returns
    // one without.
    return Step::From(selector, selector.parts.size() - 1, &element);
}

struct StyleResolver::Walker {
    Cascade cascade;
    StyleResolver::Outcome& outcome;

    // What a resolve changed of what the element's children take from it.
    struct Change {
        bool any = false;        // some property: a child that inherits it by keyword must see it
        bool inherited = false;  // an inherited or custom property
    };

    Change Apply(VisualElement& e, ComputedStyle next, bool displayed);

    // `subtree`: what selectors match may have changed above, so every element below is resolved
    // again. `recompute`: the parent's computed style changed in what this element takes from it.
    // Elsewhere only the elements marked dirty are resolved, and what they pass down decides whether
    // their children are; an element that is only shown or hidden with its parent keeps its style
    // and learns that it is (its transitions start or stop on it).
    void Walk(VisualElement& e, const ComputedStyle* parent, bool parentDisplayed, bool subtree, bool recompute) {
        // Remembered so that this element's sheets can be dropped on the way out; its siblings
        // must not see them.
        size_t scopeSize = cascade.scope.size();
        // Added before the element itself is computed, so its own sheets apply to it as well as to
        // its descendants.
        for (const auto& sheet : e._styleSheets) cascade.scope.push_back(sheet.get());
        const bool resolve = subtree || recompute || e._styleDirty;
        const bool below = subtree || e._restyleBelow;
        Change change;
        bool shownOrHidden = false;
        if (resolve) {
            bool inherits = false;
            ComputedStyle next =
                cascade.Compute(e, e.TypeAtom(), e._nameAtom, e._classes, e._inline.get(), parent, inherits);
            // An element counts as displayed only if none of its ancestors in the walk has display
            // none.
            bool displayed = parentDisplayed && next.display != Display::None;
            change = Apply(e, std::move(next), displayed);
            e._usesInherit = inherits;
            e._styleDirty = false;
        } else if (e._resolvedOnce) {
            const bool displayed = parentDisplayed && e._computed.display != Display::None;
            shownOrHidden = displayed != e._wasDisplayed;
            if (shownOrHidden) Redisplay(e, displayed);
        }
        // An element that was not resolved and has no _childStyleDirty mark ends the walk here.
        // Marking an element dirty therefore needs that mark on its ancestors too, or the walk may
        // never reach it.
        if (resolve || shownOrHidden || e._childStyleDirty) {
            bool displayed = parentDisplayed && e._computed.display != Display::None;
            for (const auto& child : e._children) {
                const bool takes = change.inherited || (change.any && child->_usesInherit);
                // Children receive the end values in _computed, not the values of a transition in
                // progress.
                Walk(*child, &e._computed, displayed, below, takes);
            }
        }
        e._restyleBelow = false;
        e._childStyleDirty = false;
        cascade.scope.resize(scopeSize);
    }

    // As Apply does for an element whose style is the same: a hidden element's transitions stop,
    // and it starts from its new values when it shows again.
    void Redisplay(VisualElement& e, bool displayed) {
        e._wasDisplayed = displayed;
        if (!displayed && e._anim) {
            e._anim.reset();
            outcome.stoppedAnimating.push_back(&e);
        }
    }
};

StyleResolver::Walker::Change StyleResolver::Walker::Apply(VisualElement& e, ComputedStyle next, bool displayed) {
    // A reference to the style about to be replaced, so every comparison with it must come before
    // the move into e._computed.
    const ComputedStyle& before = e._computed;
    uint8_t flags = 0;
    Change change;
    // A first style is news to every child.
    change.inherited = !e._resolvedOnce;
    // Transitions need an earlier style to start from and an element that was and stays displayed.
    // One that has just appeared takes its values at once.
    bool animate = e._resolvedOnce && e._wasDisplayed && displayed;
    bool customChanged =
        !SameCustom(before.custom, next.custom) || (!e._resolvedOnce && next.custom && !next.custom->empty());
    // Read before the reset below, otherwise the end of the animation would not be reported.
    bool hadAnimation = e._anim != nullptr;
    if (!animate && e._anim) e._anim.reset();
    // A first style has nothing to compare with: everything about the element is new.
    if (!e._resolvedOnce) flags = CHANGE_FLAGS;
    for (size_t i = 0; i < PROPERTY_COUNT && e._resolvedOnce; ++i) {
        auto id = static_cast<PropertyId>(i);
        // Compares end values, so a running transition whose target stays the same carries on
        // undisturbed.
        if (before.SameValue(id, next)) continue;
        const PropertyInfo& info = InfoOf(id);
        flags |= info.flags & CHANGE_FLAGS;
        change.any = true;
        if (info.flags & INHERITED) change.inherited = true;
        if (!animate) continue;
        float duration = 0, delay = 0;
        Easing easing;
        bool transitioned = (info.flags & ANIMATABLE) && FindTransition(next, id, duration, delay, easing);
        if (e._anim) {
            // The old transition aims at an outdated value. It is replaced below or, if nothing
            // applies any more, the property jumps to its new value.
            std::erase_if(e._anim->running, [id](const VisualElement::Transition& t) { return t.id == id; });
        }
        if (!transitioned) continue;
        if (!e._anim) {
            e._anim = std::make_unique<VisualElement::AnimationState>();
            // Without a running animation the old style is exactly what is shown, so it serves as
            // the starting point.
            e._anim->current = before;
        }
        VisualElement::Transition t;
        t.id = id;
        // If opacity has got to 0.4 on its way from 0 to 1 and is sent back to 0, the new
        // transition starts at 0.4 and does not jump.
        t.from = e._anim->current.Get(id);  // from what is shown now, mid-transition or not
        t.to = next.Get(id);
        t.delay = delay;
        t.duration = duration;
        t.easing = easing;
        e._anim->running.push_back(std::move(t));
    }
    e._computed = std::move(next);
    if (e._anim) {
        if (e._anim->running.empty()) {
            e._anim.reset();
        } else {
            // Rebuilt from the new style so that properties not in transition show their new
            // values at once; the running ones are then laid over it.
            e._anim->current = e._computed;
            for (const auto& t : e._anim->running) {
                float progress = t.elapsed < t.delay ? 0.0f : (t.elapsed - t.delay) / t.duration;
                e._anim->current.Set(t.id, Interpolate(t.id, t.from, t.to, t.easing.Evaluate(progress)));
            }
        }
    }
    // Only the switch between animated and not animated is reported, so a caller's list gets no
    // second entry when a transition is added to running ones.
    if (!hadAnimation && e._anim) outcome.startedAnimating.push_back(&e);
    if (hadAnimation && !e._anim) outcome.stoppedAnimating.push_back(&e);
    e._resolvedOnce = true;
    e._wasDisplayed = displayed;
    if (flags & REPAINT) e._repaint = true;
    outcome.flags |= flags;
    if (customChanged) {
        // Every child takes the custom map, so all of them are recomputed. The change has no flags
        // of its own and reaches the caller through customResolved instead.
        change.any = change.inherited = true;
        // The lock yields nothing for an element that no shared_ptr owns, and such an element is
        // left out of the list.
        if (auto self = e.weak_from_this().lock()) outcome.customResolved.push_back(std::move(self));
    }
    if (flags) e.OnStyleResolved();
    return change;
}

// A root with a parent reads that parent's computed style as it stands, so the parent must have
// been resolved before. The root is treated as being inside a displayed parent.
void StyleResolver::Resolve(VisualElement& root, Outcome& outcome) {
    Walker walker{{}, outcome};
    walker.Walk(root, root._parent ? &root._parent->_computed : nullptr, true, false, false);
}

// Returns what the step invalidates, or 0 when nothing is running. The caller supplies the time
// passed since the last call, in seconds.
uint8_t StyleResolver::Advance(VisualElement& e, float deltaSeconds) {
    if (!e._anim) return 0;
    uint8_t flags = 0;
    auto& anim = *e._anim;
    // Starting again from the computed style puts transitions that end in this step exactly on
    // their final values.
    anim.current = e._computed;
    for (auto& t : anim.running) {
        t.elapsed += deltaSeconds;
        // Collected before finished transitions are removed, so the last step to the end value is
        // reported too.
        flags |= InfoOf(t.id).flags & CHANGE_FLAGS;
    }
    std::erase_if(anim.running, [](const VisualElement::Transition& t) { return t.elapsed >= t.delay + t.duration; });
    for (const auto& t : anim.running) {
        // With a delay of 0.5, a duration of 2 and 1.5 seconds elapsed, progress is (1.5 - 0.5) /
        // 2 = 0.5. During the delay it stays at 0 and the old value is shown.
        float progress = t.elapsed < t.delay ? 0.0f : (t.elapsed - t.delay) / t.duration;
        anim.current.Set(t.id, Interpolate(t.id, t.from, t.to, t.easing.Evaluate(progress)));
    }
    // This frees the object that anim refers to, so anim must not be used below this line.
    if (anim.running.empty()) e._anim.reset();
    if (flags & REPAINT) e._repaint = true;
    return flags;
}

}  // namespace Engine::UI
