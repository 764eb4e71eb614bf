/*
 * Lays out a tree of elements by flexbox rules, from the top down. For each container,
 * LayoutChildren turns the children in the flow into items, breaks them into lines, settles main
 * sizes, then cross sizes, then positions; Place stores each rectangle and descends into that
 * child. Measure and MeasureContent work the other way, finding natural sizes from the leaves up,
 * and keep the last result on each element for the current pass. Rectangles are border boxes
 * relative to the parent's border box, and a NaN length means "not set" or "unconstrained"
 * throughout.
 */
#include "engine/ui/internal/FlexLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::UI {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
// NaN never equals itself, so test for it with Defined, not with ==.
constexpr float NOT_SET = std::numeric_limits<float>::quiet_NaN();
// Tolerance for sums of floats, so that rounding alone neither breaks a line nor starts another
// round of flexing.
constexpr float EPS = 1e-3f;

bool Defined(float v) { return !std::isnan(v); }

struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
    float H() const { return left + right; }
    float V() const { return top + bottom; }
};

// All four sides take percentages of the same length, and callers pass a width, so a top margin in
// percent follows the width too. Margins may be negative; padding and borders are cut off at zero.
Edges MarginsOf(const ComputedStyle& s, float ref) {
    auto r = [ref](const Length& l) { return l.Resolve(ref, 0.0f); };
    return {r(s.marginLeft), r(s.marginTop), r(s.marginRight), r(s.marginBottom)};
}

Edges PaddingOf(const ComputedStyle& s, float ref) {
    auto r = [ref](const Length& l) { return std::max(0.0f, l.Resolve(ref, 0.0f)); };
    return {r(s.paddingLeft), r(s.paddingTop), r(s.paddingRight), r(s.paddingBottom)};
}

Edges BorderOf(const ComputedStyle& s) {
    return {std::max(0.0f, s.borderLeftWidth), std::max(0.0f, s.borderTopWidth), std::max(0.0f, s.borderRightWidth),
            std::max(0.0f, s.borderBottomWidth)};
}

// The three fallbacks differ on purpose: a size that is not fixed stays undefined so that it gets
// measured, while a missing minimum or maximum becomes 0 or infinity and clamps nothing.
float SizeOf(const Length& l, float ref) { return l.IsFixed() ? l.Resolve(ref, NOT_SET) : NOT_SET; }
float MinOf(const Length& l, float ref) { return l.IsFixed() ? std::max(0.0f, l.Resolve(ref, 0.0f)) : 0.0f; }
float MaxOf(const Length& l, float ref) { return l.IsFixed() ? l.Resolve(ref, INF) : INF; }
// A minimum wins over a maximum, as in CSS.
float ClampSize(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

bool IsRow(FlexDirection d) { return d == FlexDirection::Row || d == FlexDirection::RowReverse; }
bool IsReverse(FlexDirection d) { return d == FlexDirection::RowReverse || d == FlexDirection::ColumnReverse; }

// Two unconstrained keys have to match; with == alone, a measurement with a NaN key would never be
// found again.
bool SameKey(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// How free room along an axis is shared out: the offset of the first item (or line), the room
// between neighbours, and what each one grows by.
struct Distribution {
    float start = 0, gap = 0, grow = 0;
};

enum class Spread { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly, Stretch };

Spread SpreadOf(Justify justify) {
    switch (justify) {
        case Justify::FlexStart:
            return Spread::Start;
        case Justify::FlexEnd:
            return Spread::End;
        case Justify::Center:
            return Spread::Center;
        case Justify::SpaceBetween:
            return Spread::SpaceBetween;
        case Justify::SpaceAround:
            return Spread::SpaceAround;
        case Justify::SpaceEvenly:
            return Spread::SpaceEvenly;
    }
    // Reached only by a value that none of the cases lists.
    return Spread::Start;
}

// align-content's values; the ones that mean nothing for lines (auto) keep them at the start.
Spread LineSpreadOf(Align align) {
    switch (align) {
        case Align::FlexEnd:
            return Spread::End;
        case Align::Center:
            return Spread::Center;
        case Align::Stretch:
            return Spread::Stretch;
        case Align::SpaceBetween:
            return Spread::SpaceBetween;
        case Align::SpaceAround:
            return Spread::SpaceAround;
        default:
            return Spread::Start;
    }
}

// Shares `free` room (negative when the content overflows) among `count` items or lines. Spacing
// and stretching share out only room there is; with none, space-around and space-evenly centre
// the overflow when `centreOverflow` (items on a line) and leave it at the start otherwise (lines).
Distribution Distribute(Spread spread, float free, size_t count, bool centreOverflow) {
    Distribution d;
    if (count == 0) return d;
    const float n = static_cast<float>(count);
    switch (spread) {
        case Spread::Start:
            break;
        case Spread::End:
            // Negative room gives a negative start here and in Center: the overflow sticks out
            // before the start edge, or equally on both sides.
            d.start = free;
            break;
        case Spread::Center:
            d.start = free / 2;
            break;
        case Spread::SpaceBetween:
            // With 60 free and 3 items the gap is 30. A single item has no neighbour and stays at
            // the start.
            if (free > 0 && count > 1) d.gap = free / (n - 1);
            break;
        case Spread::SpaceAround:
            if (free > 0) {
                // With 90 free and 3 items the gap is 30 and the start 15, so the ends get half a
                // gap.
                d.gap = free / n;
                d.start = d.gap / 2;
            } else if (centreOverflow) {
                d.start = free / 2;
            }
            break;
        case Spread::SpaceEvenly:
            if (free > 0) {
                // With 80 free and 3 items there are 4 equal gaps of 20, the ends included.
                d.gap = free / (n + 1);
                d.start = d.gap;
            } else if (centreOverflow) {
                d.start = free / 2;
            }
            break;
        case Spread::Stretch:
            if (free > 0) d.grow = free / n;
            break;
    }
    return d;
}

}  // namespace

struct FlexLayout::Context {
    // Marks which cached measurements belong to this run. A caller has to pass a new number once
    // styles or content have changed, or sizes from the earlier run are reused.
    uint32_t pass;
    // Receives each element whose rectangle changed, paired with its old rectangle; the new one is
    // already in the element.
    std::vector<std::pair<VisualElement*, Rect>>& changed;

    struct Item {
        VisualElement* e;
        Edges m;
        float mainStart = 0, mainEnd = 0, crossStart = 0, crossEnd = 0;  // margins along the axes
        // `base` is the size before flexing, `hypo` is `base` within the limits, and `main` is the
        // final size along the main axis. `cross` is provisional for stretched items until
        // PlaceLine.
        float base = 0, hypo = 0, main = 0, cross = 0;
        float minMain = 0, maxMain = INF, minCross = 0, maxCross = INF;
        float grow = 0, shrink = 1;
        // `frozen` means ResolveFlexible has settled the item's main size; `stretch` means its
        // cross size is to follow the line's.
        bool frozen = false, stretch = false;
        // How far the limits moved the item from its share in the current round: positive when a
        // minimum raised it, negative when a maximum cut it.
        float violation = 0;
        float MainMargins() const { return mainStart + mainEnd; }
        float CrossMargins() const { return crossStart + crossEnd; }
    };

    // Border-box size of `e` given room for its border box (NaN: unconstrained) and the sizes its
    // percentages refer to.
    Vector2 Measure(VisualElement& e, float availW, float availH, float refW, float refH) {
        // Only the latest result is kept per element, so asking with other room measures again and
        // replaces it.
        if (e._measurePass == pass && SameKey(e._measureKeyWidth, availW) && SameKey(e._measureKeyHeight, availH)) {
            return e._measureValue;
        }
        const ComputedStyle& s = e.resolvedStyle();
        Edges pad = PaddingOf(s, refW), bor = BorderOf(s);
        float w = SizeOf(s.width, refW), h = SizeOf(s.height, refH);
        float minW = MinOf(s.minWidth, refW), maxW = MaxOf(s.maxWidth, refW);
        float minH = MinOf(s.minHeight, refH), maxH = MaxOf(s.maxHeight, refH);
        // With both sizes fixed by the style, the content cannot matter and the whole subtree is
        // skipped.
        if (!Defined(w) || !Defined(h)) {
            float outerW = Defined(w) ? w : availW;
            // A finite maximum also limits the room offered to the content, even when the caller
            // left the axis unconstrained, so content that adapts to its width is measured at a
            // width it can really get.
            if (std::isfinite(maxW)) outerW = Defined(outerW) ? std::min(outerW, maxW) : maxW;
            float outerH = Defined(h) ? h : availH;
            if (std::isfinite(maxH)) outerH = Defined(outerH) ? std::min(outerH, maxH) : maxH;
            float innerW = Defined(outerW) ? std::max(0.0f, outerW - pad.H() - bor.H()) : NOT_SET;
            float innerH = Defined(outerH) ? std::max(0.0f, outerH - pad.V() - bor.V()) : NOT_SET;
            Vector2 content = MeasureContent(e, innerW, innerH);
            if (!Defined(w)) w = content.x + pad.H() + bor.H();
            if (!Defined(h)) h = content.y + pad.V() + bor.V();
        }
        // The box never gets smaller than its padding and borders: a width of 10 with 8 of padding
        // on each side becomes 16. The maximum is raised to the same floor.
        Vector2 size{ClampSize(w, std::max(minW, pad.H() + bor.H()), std::max(maxW, pad.H() + bor.H())),
                     ClampSize(h, std::max(minH, pad.V() + bor.V()), std::max(maxH, pad.V() + bor.V()))};
        e._measurePass = pass;
        e._measureKeyWidth = availW;
        e._measureKeyHeight = availH;
        e._measureValue = size;
        return size;
    }

    // Size of what is inside `e`'s content box: its own content, or its children laid out in a row
    // or column at their natural sizes (wrapped when it wraps and the room is known).
    Vector2 MeasureContent(VisualElement& e, float innerW, float innerH) {
        Vector2 own;
        if (e.MeasuresContent()) own = e.MeasureContent(innerW, innerH);
        const ComputedStyle& s = e.resolvedStyle();
        bool row = IsRow(s.flexDirection);
        bool wrap = s.flexWrap != Wrap::NoWrap;
        float mainLimit = row ? innerW : innerH;
        float lineMain = 0, lineCross = 0, totalMain = 0, totalCross = 0;
        bool any = false;
        for (const auto& child : e._children) {
            const ComputedStyle& cs = child->resolvedStyle();
            if (cs.display == Display::None || cs.position == Position::Absolute) continue;
            Edges m = MarginsOf(cs, innerW);
            Vector2 size;
            if (row) {
                // The main axis is left unconstrained to get the child's natural size, while the
                // cross axis offers the content box less the child's margins.
                size = Measure(*child, NOT_SET, Defined(innerH) ? innerH - m.V() : NOT_SET, innerW, innerH);
            } else {
                size = Measure(*child, Defined(innerW) ? innerW - m.H() : NOT_SET, NOT_SET, innerW, innerH);
            }
            if (cs.flexBasis.IsFixed()) {
                float basis = cs.flexBasis.Resolve(mainLimit, NOT_SET);
                // A basis replaces the measured main size. One that cannot be resolved, such as a
                // percentage of unknown room, must not put NaN into the sums.
                if (Defined(basis)) (row ? size.x : size.y) = basis;
            }
            float itemMain = row ? size.x + m.H() : size.y + m.V();
            float itemCross = row ? size.y + m.V() : size.x + m.H();
            // With a limit of 100 and children of 60, 30 and 20, the third would reach 110, so the
            // first line closes at 90 and a second holds 20. `any` keeps the first child from
            // closing an empty line.
            if (wrap && Defined(mainLimit) && any && lineMain + itemMain > mainLimit + EPS) {
                totalMain = std::max(totalMain, lineMain);
                totalCross += lineCross;
                lineMain = lineCross = 0;
            }
            lineMain += itemMain;
            lineCross = std::max(lineCross, itemCross);
            any = true;
        }
        if (!any) return own;
        // The last line is still open when the loop ends and has to be counted here.
        totalMain = std::max(totalMain, lineMain);
        totalCross += lineCross;
        Vector2 content = row ? Vector2{totalMain, totalCross} : Vector2{totalCross, totalMain};
        // An element with both its own content and children gets the larger of the two on each
        // axis, not their sum.
        return {std::max(own.x, content.x), std::max(own.y, content.y)};
    }

    void Place(VisualElement& child, Rect rect, float refW) {
        child._layoutRefWidth = refW;
        // The old rectangle has to be recorded before it is overwritten. The descent below happens
        // even when the rectangle is unchanged, since something deeper may have changed.
        if (!(child._layout == rect)) {
            changed.emplace_back(&child, child._layout);
            child._layout = rect;
        }
        // Descendants of a hidden element are not visited and keep the rectangles they had.
        if (child.resolvedStyle().display == Display::None) return;
        LayoutChildren(child, rect.width, rect.height, refW);
    }

    // Shares the line's free room among its items in rounds. Each round gives every unfrozen item
    // its share, clamps it, and freezes the items whose limits got in the way, so that the others
    // can divide what is left.
    static void ResolveFlexible(std::vector<Item*>& line, float avail) {
        float used = 0;
        for (Item* it : line) used += it->hypo + it->MainMargins();
        for (Item* it : line) it->main = it->hypo;
        if (std::fabs(avail - used) < EPS) return;
        bool growing = used < avail;
        float margins = 0;
        for (Item* it : line) {
            margins += it->MainMargins();
            // Items that cannot move in this direction are settled at once. When growing, an item
            // with a base of 120 and a maximum of 100 already sits at its limit and stays at 100.
            it->frozen = growing ? (it->grow <= 0 || it->base > it->hypo) : (it->shrink <= 0 || it->base < it->hypo);
        }
        auto remainingSpace = [&] {
            float taken = margins;
            // Unfrozen items count with their base, not their latest size, because every round
            // shares the room out afresh.
            for (Item* it : line) taken += it->frozen ? it->main : it->base;
            return avail - taken;
        };
        float initialFree = remainingSpace();
        // Each round that does not end the loop freezes at least one item, so one round more than
        // there are items is enough.
        for (size_t round = 0; round <= line.size(); ++round) {
            float remaining = remainingSpace();
            float sumGrow = 0, sumShrink = 0, sumScaled = 0;
            bool anyLeft = false;
            for (Item* it : line) {
                if (it->frozen) continue;
                anyLeft = true;
                sumGrow += it->grow;
                sumShrink += it->shrink;
                sumScaled += it->shrink * it->base;
            }
            if (!anyLeft) break;
            // Factors summing below 1 hand out only that share of the free space.
            float factorSum = growing ? sumGrow : sumShrink;
            // With 100 free and a single item whose grow factor is 0.5, the item gets 50 and the
            // other 50 stays empty.
            if (factorSum < 1.0f && std::fabs(initialFree * factorSum) < std::fabs(remaining)) {
                remaining = initialFree * factorSum;
            }
            float totalViolation = 0;
            for (Item* it : line) {
                if (it->frozen) continue;
                float target = it->base;
                if (growing && sumGrow > 0) {
                    target = it->base + remaining * it->grow / sumGrow;
                } else if (!growing && sumScaled > 0) {
                    // Shrinking is weighted by base size: items of 300 and 100 with equal factors
                    // that must lose 100 end at 225 and 75. An item therefore cannot shrink below
                    // zero before a smaller one does.
                    target = it->base + remaining * (it->shrink * it->base) / sumScaled;
                }
                float clamped = ClampSize(target, it->minMain, it->maxMain);
                it->violation = clamped - target;
                totalViolation += it->violation;
                it->main = clamped;
            }
            // No net violation means the clamped sizes fill the shared room, so they are final.
            if (std::fabs(totalViolation) < EPS) break;
            for (Item* it : line) {
                if (it->frozen) continue;
                // Only violations on the side of the total are frozen. With 300 to fill and two
                // items of base 0 and grow 1, the first limited to 100, both get 150; the total is
                // -50, the first freezes at 100, and the next round gives the second 200.
                if ((totalViolation > 0 && it->violation > 0) || (totalViolation < 0 && it->violation < 0)) {
                    it->frozen = true;
                }
            }
        }
    }

    // The box a container lays its children out in, and its axes.
    struct Container {
        // A reference into the element's resolved style, so a Container must not outlive it.
        const ComputedStyle& s;
        float W, H;  // border box
        Edges pad, bor;
        float ox, oy;  // content box origin within the border box
        float cw, ch;  // content box size
        bool row, reverse;
        float mainAvail, crossAvail;
    };

    static Container ContainerOf(const VisualElement& e, float W, float H, float refW) {
        const ComputedStyle& s = e.resolvedStyle();
        Edges pad = PaddingOf(s, refW), bor = BorderOf(s);
        // Padding and borders wider than the box leave a content box of zero, never a negative
        // one.
        float cw = std::max(0.0f, W - pad.H() - bor.H()), ch = std::max(0.0f, H - pad.V() - bor.V());
        bool row = IsRow(s.flexDirection);
        return {.s = s,
                .W = W,
                .H = H,
                .pad = pad,
                .bor = bor,
                .ox = bor.left + pad.left,
                .oy = bor.top + pad.top,
                .cw = cw,
                .ch = ch,
                .row = row,
                .reverse = IsReverse(s.flexDirection),
                .mainAvail = row ? cw : ch,
                .crossAvail = row ? ch : cw};
    }

    // How an item sits across its line: its own align-self, else the container's align-items.
    static Align AlignOf(const Item& it, const Container& c) {
        const ComputedStyle& cs = it.e->resolvedStyle();
        Align align = cs.alignSelf == Align::Auto ? c.s.alignItems : cs.alignSelf;
        // When the item and the container both say auto, the item stretches.
        return align == Align::Auto ? Align::Stretch : align;
    }

    // A child in the flow with its margins along the axes, its limits and its base size.
    Item MakeItem(VisualElement& child, const Container& c) {
        const ComputedStyle& cs = child.resolvedStyle();
        const float cw = c.cw, ch = c.ch;
        const bool row = c.row, reverse = c.reverse;
        Item it;
        it.e = &child;
        it.m = MarginsOf(cs, cw);
        if (row) {
            // Positions are counted from the main start and mirrored in PlaceLine, so in a
            // reversed container the margins swap roles here to end up on their own sides again.
            it.mainStart = reverse ? it.m.right : it.m.left;
            it.mainEnd = reverse ? it.m.left : it.m.right;
            it.crossStart = it.m.top;
            it.crossEnd = it.m.bottom;
        } else {
            it.mainStart = reverse ? it.m.bottom : it.m.top;
            it.mainEnd = reverse ? it.m.top : it.m.bottom;
            it.crossStart = it.m.left;
            it.crossEnd = it.m.right;
        }
        Edges cpad = PaddingOf(cs, cw), cbor = BorderOf(cs);
        float pbMain = row ? cpad.H() + cbor.H() : cpad.V() + cbor.V();
        float pbCross = row ? cpad.V() + cbor.V() : cpad.H() + cbor.H();
        const Length& mainProp = row ? cs.width : cs.height;
        const Length& crossProp = row ? cs.height : cs.width;
        float mainRef = row ? cw : ch, crossRef = row ? ch : cw;
        // Both limits are at least padding plus border, and the maximum is at least the minimum,
        // so flexing cannot push an item below its own frame.
        it.minMain = std::max(pbMain, MinOf(row ? cs.minWidth : cs.minHeight, mainRef));
        it.maxMain = std::max(it.minMain, MaxOf(row ? cs.maxWidth : cs.maxHeight, mainRef));
        it.minCross = std::max(pbCross, MinOf(row ? cs.minHeight : cs.minWidth, crossRef));
        it.maxCross = std::max(it.minCross, MaxOf(row ? cs.maxHeight : cs.maxWidth, crossRef));
        // The base comes from flex-basis, else from the width or height along the main axis, else
        // from measuring the content.
        float base = cs.flexBasis.IsFixed() ? cs.flexBasis.Resolve(mainRef, NOT_SET) : NOT_SET;
        if (!Defined(base)) base = SizeOf(mainProp, mainRef);
        if (!Defined(base)) {
            if (row) {
                float crossLen = SizeOf(crossProp, crossRef);
                base = Measure(child, NOT_SET, Defined(crossLen) ? crossLen : ch - it.CrossMargins(), cw, ch).x;
            } else {
                base = Measure(child, cw - it.CrossMargins(), NOT_SET, cw, ch).y;
            }
        }
        it.base = base;
        // Line breaking and the choice between growing and shrinking use this clamped size; the
        // shares themselves start from `base`.
        it.hypo = ClampSize(base, it.minMain, it.maxMain);
        it.grow = std::max(0.0f, cs.flexGrow);
        it.shrink = std::max(0.0f, cs.flexShrink);
        return it;
    }

    // Items in order, a new line whenever the next one does not fit (only when the container wraps).
    static std::vector<std::vector<Item*>> BreakLines(std::vector<Item>& items, const Container& c) {
        std::vector<std::vector<Item*>> lines;
        // There is one line even without items, which PlaceLines relies on when it writes to the
        // first entry.
        lines.emplace_back();
        float lineUsed = 0;
        for (Item& it : items) {
            float outer = it.hypo + it.MainMargins();
            // An item too large for the container still goes on an empty line, so it gets a line
            // of its own rather than leaving a blank one before it.
            if (c.s.flexWrap != Wrap::NoWrap && !lines.back().empty() && lineUsed + outer > c.mainAvail + EPS) {
                lines.emplace_back();
                lineUsed = 0;
            }
            // Lines point into `items`, so that vector must not grow or move from here on.
            lines.back().push_back(&it);
            lineUsed += outer;
        }
        return lines;
    }

    // Main sizes from the flexible lengths, then cross sizes at those main sizes; returns each
    // line's cross size (its tallest item, margins included).
    std::vector<float> SizeLines(std::vector<std::vector<Item*>>& lines, const Container& c) {
        std::vector<float> lineCross(lines.size(), 0.0f);
        for (size_t l = 0; l < lines.size(); ++l) {
            // Main sizes have to be final first, because the cross size of content such as wrapped
            // text depends on them.
            ResolveFlexible(lines[l], c.mainAvail);
            for (Item* it : lines[l]) {
                const ComputedStyle& cs = it->e->resolvedStyle();
                float crossRef = c.row ? c.ch : c.cw;
                float crossLen = SizeOf(c.row ? cs.height : cs.width, crossRef);
                if (Defined(crossLen)) {
                    it->cross = ClampSize(crossLen, it->minCross, it->maxCross);
                } else {
                    Vector2 measured = c.row ? Measure(*it->e, it->main, NOT_SET, c.cw, c.ch)
                                             : Measure(*it->e, c.cw - it->CrossMargins(), it->main, c.cw, c.ch);
                    it->cross = ClampSize(c.row ? measured.y : measured.x, it->minCross, it->maxCross);
                    // Only items without a cross size of their own may stretch; a fixed height in
                    // a row is kept.
                    it->stretch = AlignOf(*it, c) == Align::Stretch;
                }
                lineCross[l] = std::max(lineCross[l], it->cross + it->CrossMargins());
            }
        }
        return lineCross;
    }

    // Where each line starts across the container (align-content); stretched lines grow in
    // `lineCross`. A container that does not wrap has one line as wide as its cross axis.
    static std::vector<float> PlaceLines(std::vector<float>& lineCross, const Container& c) {
        std::vector<float> lineOffset(lineCross.size(), 0.0f);
        if (c.s.flexWrap == Wrap::NoWrap) {
            // Without wrapping, BreakLines made exactly one line. It takes the whole cross axis,
            // so alignment and stretching work against the container and not against the tallest
            // item.
            lineCross[0] = c.crossAvail;
            return lineOffset;
        }
        float sum = 0;
        for (float cross : lineCross) sum += cross;
        // With 200 across and stretched lines of 50 and 70, 80 is free and each line grows by 40,
        // to 90 and 110, starting at 0 and 90.
        Distribution d = Distribute(LineSpreadOf(c.s.alignContent), c.crossAvail - sum, lineCross.size(), false);
        float at = d.start;
        for (size_t l = 0; l < lineCross.size(); ++l) {
            lineCross[l] += d.grow;
            lineOffset[l] = at;
            at += lineCross[l] + d.gap;
        }
        return lineOffset;
    }

    // Places a line's items along it (justify-content) and across it (align-items, align-self).
    void PlaceLine(const std::vector<Item*>& line, float lineOffset, float lineCross, const Container& c) {
        float used = 0;
        for (Item* it : line) used += it->main + it->MainMargins();
        Distribution d = Distribute(SpreadOf(c.s.justifyContent), c.mainAvail - used, line.size(), true);
        float pos = d.start;
        for (Item* it : line) {
            Align align = AlignOf(*it, c);
            // Stretching waits until here because the line's final cross size is known only after
            // PlaceLines. The item's limits still apply, so it may end up smaller than its line.
            if (it->stretch) it->cross = ClampSize(lineCross - it->CrossMargins(), it->minCross, it->maxCross);
            float mainPos = pos + it->mainStart;
            pos += it->main + it->MainMargins() + d.gap;
            // Mirrors the position along the main axis: in 300 of room, a first item of 100 at 0
            // moves to 200. `pos` itself keeps counting forward.
            if (c.reverse) mainPos = c.mainAvail - mainPos - it->main;
            float crossPos = lineOffset + it->crossStart;
            if (align == Align::FlexEnd) {
                crossPos = lineOffset + lineCross - it->cross - it->crossEnd;
            } else if (align == Align::Center) {
                // Centres the item with its margins: in a line of 100, an item of 40 with 10
                // before it and none after starts at 35.
                crossPos = lineOffset + (lineCross - it->cross - it->CrossMargins()) / 2 + it->crossStart;
            }
            if (c.s.flexWrap == Wrap::WrapReverse) crossPos = c.crossAvail - crossPos - it->cross;
            // Adds the content box origin, because rectangles are stored relative to the
            // container's border box.
            Rect rect = c.row ? Rect{c.ox + mainPos, c.oy + crossPos, it->main, it->cross}
                              : Rect{c.ox + crossPos, c.oy + mainPos, it->cross, it->main};
            Place(*it->e, rect, c.cw);
        }
    }

    // An absolutely placed child, by its offsets inside the container's padding box.
    void PlaceAbsolute(VisualElement& child, const Container& c) {
        const ComputedStyle& cs = child.resolvedStyle();
        const Edges& bor = c.bor;
        // Offsets and percentages refer to the padding box, which is the border box less the
        // borders, unlike items in the flow, which use the content box.
        float padW = std::max(0.0f, c.W - bor.H()), padH = std::max(0.0f, c.H - bor.V());
        Edges m = MarginsOf(cs, padW);
        float left = SizeOf(cs.left, padW), right = SizeOf(cs.right, padW);
        float top = SizeOf(cs.top, padH), bottom = SizeOf(cs.bottom, padH);
        float w = SizeOf(cs.width, padW), h = SizeOf(cs.height, padH);
        // Two opposite offsets without a size fill the space between them: left 10 and right 30 in
        // a box of 200 give a width of 160. A size set in the style wins over this.
        if (!Defined(w) && Defined(left) && Defined(right)) w = std::max(0.0f, padW - left - right - m.H());
        if (!Defined(h) && Defined(top) && Defined(bottom)) h = std::max(0.0f, padH - top - bottom - m.V());
        if (!Defined(w) || !Defined(h)) {
            // Content is measured in the width the offsets leave free, with its height
            // unconstrained unless already known.
            float roomW = Defined(w) ? w : padW - (Defined(left) ? left : 0) - (Defined(right) ? right : 0) - m.H();
            float roomH = Defined(h) ? h : NOT_SET;
            Vector2 measured = Measure(child, roomW, roomH, padW, padH);
            if (!Defined(w)) w = measured.x;
            if (!Defined(h)) h = measured.y;
        }
        Edges cpad = PaddingOf(cs, padW), cbor = BorderOf(cs);
        // Limits come after measuring and before positioning, since a child held by its right or
        // bottom offset is placed by its final size.
        w = ClampSize(w, std::max(cpad.H() + cbor.H(), MinOf(cs.minWidth, padW)), MaxOf(cs.maxWidth, padW));
        h = ClampSize(h, std::max(cpad.V() + cbor.V(), MinOf(cs.minHeight, padH)), MaxOf(cs.maxHeight, padH));
        // Left wins over right, and top over bottom below. With neither, the child sits at the
        // corner of the content box, as if it were the first item at the start.
        float x = Defined(left)    ? bor.left + left + m.left
                  : Defined(right) ? c.W - bor.right - right - m.right - w
                                   : c.ox + m.left;
        float y = Defined(top)      ? bor.top + top + m.top
                  : Defined(bottom) ? c.H - bor.bottom - bottom - m.bottom - h
                                    : c.oy + m.top;
        Place(child, {x, y, w, h}, padW);
    }

    void LayoutChildren(VisualElement& e, float W, float H, float refW) {
        const Container c = ContainerOf(e, W, H, refW);
        std::vector<Item> items;
        std::vector<VisualElement*> absolutes;
        // Every child might be in the flow, so this room is enough to fill the list without
        // reallocating.
        items.reserve(e._children.size());
        for (const auto& childPtr : e._children) {
            VisualElement& child = *childPtr;
            const ComputedStyle& cs = child.resolvedStyle();
            if (cs.display == Display::None) {
                // A hidden child gets an empty rectangle, reported as a change if it had another
                // one, and takes no part in the lines.
                Place(child, {}, c.cw);
            } else if (cs.position == Position::Absolute) {
                absolutes.push_back(&child);
            } else {
                items.push_back(MakeItem(child, c));
            }
        }
        std::vector<std::vector<Item*>> lines = BreakLines(items, c);
        std::vector<float> lineCross = SizeLines(lines, c);
        // Has to run before PlaceLine, since it also changes `lineCross`: stretched lines grow
        // there.
        std::vector<float> lineOffset = PlaceLines(lineCross, c);
        for (size_t l = 0; l < lines.size(); ++l) PlaceLine(lines[l], lineOffset[l], lineCross[l], c);
        // Absolute children depend only on the container's box, so they neither move the items nor
        // are moved by them.
        for (VisualElement* child : absolutes) PlaceAbsolute(*child, c);
    }
};

// Lays out everything below `element` at the given border-box size. The rectangle of `element`
// itself is neither set nor reported, so that is up to the caller. `width` also serves as the
// reference for the element's own percentage padding.
void FlexLayout::Run(VisualElement& element, float width, float height, uint32_t pass,
                     std::vector<std::pair<VisualElement*, Rect>>& changed) {
    Context context{pass, changed};
    context.LayoutChildren(element, width, height, width);
}

}  // namespace Engine::UI
