#include "engine/ui/internal/FlexLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::UI {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NOT_SET = std::numeric_limits<float>::quiet_NaN();
constexpr float EPS = 1e-3f;

bool Defined(float v) { return !std::isnan(v); }

struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
    float H() const { return left + right; }
    float V() const { return top + bottom; }
};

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

float SizeOf(const Length& l, float ref) { return l.IsFixed() ? l.Resolve(ref, NOT_SET) : NOT_SET; }
float MinOf(const Length& l, float ref) { return l.IsFixed() ? std::max(0.0f, l.Resolve(ref, 0.0f)) : 0.0f; }
float MaxOf(const Length& l, float ref) { return l.IsFixed() ? l.Resolve(ref, INF) : INF; }
// A minimum wins over a maximum, as in CSS.
float ClampSize(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

bool IsRow(FlexDirection d) { return d == FlexDirection::Row || d == FlexDirection::RowReverse; }
bool IsReverse(FlexDirection d) { return d == FlexDirection::RowReverse || d == FlexDirection::ColumnReverse; }

bool SameKey(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

struct FlexLayout::Context {
    uint32_t pass;
    std::vector<std::pair<VisualElement*, Rect>>& changed;

    struct Item {
        VisualElement* e;
        Edges m;
        float mainStart = 0, mainEnd = 0, crossStart = 0, crossEnd = 0;  // margins along the axes
        float base = 0, hypo = 0, main = 0, cross = 0;
        float minMain = 0, maxMain = INF, minCross = 0, maxCross = INF;
        float grow = 0, shrink = 1;
        bool frozen = false, stretch = false;
        float violation = 0;
        float MainMargins() const { return mainStart + mainEnd; }
        float CrossMargins() const { return crossStart + crossEnd; }
    };

    // Border-box size of `e` given room for its border box (NaN: unconstrained) and the sizes its
    // percentages refer to.
    Vector2 Measure(VisualElement& e, float availW, float availH, float refW, float refH) {
        if (e._measurePass == pass && SameKey(e._measureKeyWidth, availW) && SameKey(e._measureKeyHeight, availH)) {
            return e._measureValue;
        }
        const ComputedStyle& s = e.resolvedStyle();
        Edges pad = PaddingOf(s, refW), bor = BorderOf(s);
        float w = SizeOf(s.width, refW), h = SizeOf(s.height, refH);
        float minW = MinOf(s.minWidth, refW), maxW = MaxOf(s.maxWidth, refW);
        float minH = MinOf(s.minHeight, refH), maxH = MaxOf(s.maxHeight, refH);
        if (!Defined(w) || !Defined(h)) {
            float outerW = Defined(w) ? w : availW;
            if (std::isfinite(maxW)) outerW = Defined(outerW) ? std::min(outerW, maxW) : maxW;
            float outerH = Defined(h) ? h : availH;
            if (std::isfinite(maxH)) outerH = Defined(outerH) ? std::min(outerH, maxH) : maxH;
            float innerW = Defined(outerW) ? std::max(0.0f, outerW - pad.H() - bor.H()) : NOT_SET;
            float innerH = Defined(outerH) ? std::max(0.0f, outerH - pad.V() - bor.V()) : NOT_SET;
            Vector2 content = MeasureContent(e, innerW, innerH);
            if (!Defined(w)) w = content.x + pad.H() + bor.H();
            if (!Defined(h)) h = content.y + pad.V() + bor.V();
        }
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
                size = Measure(*child, NOT_SET, Defined(innerH) ? innerH - m.V() : NOT_SET, innerW, innerH);
            } else {
                size = Measure(*child, Defined(innerW) ? innerW - m.H() : NOT_SET, NOT_SET, innerW, innerH);
            }
            if (cs.flexBasis.IsFixed()) {
                float basis = cs.flexBasis.Resolve(mainLimit, NOT_SET);
                if (Defined(basis)) (row ? size.x : size.y) = basis;
            }
            float itemMain = row ? size.x + m.H() : size.y + m.V();
            float itemCross = row ? size.y + m.V() : size.x + m.H();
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
        totalMain = std::max(totalMain, lineMain);
        totalCross += lineCross;
        Vector2 content = row ? Vector2{totalMain, totalCross} : Vector2{totalCross, totalMain};
        return {std::max(own.x, content.x), std::max(own.y, content.y)};
    }

    void Place(VisualElement& child, Rect rect, float refW) {
        child._layoutRefWidth = refW;
        if (!(child._layout == rect)) {
            changed.emplace_back(&child, child._layout);
            child._layout = rect;
        }
        if (child.resolvedStyle().display == Display::None) return;
        LayoutChildren(child, rect.width, rect.height, refW);
    }

    static void ResolveFlexible(std::vector<Item*>& line, float avail) {
        float used = 0;
        for (Item* it : line) used += it->hypo + it->MainMargins();
        for (Item* it : line) it->main = it->hypo;
        if (std::fabs(avail - used) < EPS) return;
        bool growing = used < avail;
        float margins = 0;
        for (Item* it : line) {
            margins += it->MainMargins();
            it->frozen = growing ? (it->grow <= 0 || it->base > it->hypo) : (it->shrink <= 0 || it->base < it->hypo);
        }
        auto remainingSpace = [&] {
            float taken = margins;
            for (Item* it : line) taken += it->frozen ? it->main : it->base;
            return avail - taken;
        };
        float initialFree = remainingSpace();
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
                    target = it->base + remaining * (it->shrink * it->base) / sumScaled;
                }
                float clamped = ClampSize(target, it->minMain, it->maxMain);
                it->violation = clamped - target;
                totalViolation += it->violation;
                it->main = clamped;
            }
            if (std::fabs(totalViolation) < EPS) break;
            for (Item* it : line) {
                if (it->frozen) continue;
                if ((totalViolation > 0 && it->violation > 0) || (totalViolation < 0 && it->violation < 0)) {
                    it->frozen = true;
                }
            }
        }
    }

    void LayoutChildren(VisualElement& e, float W, float H, float refW) {
        const ComputedStyle& s = e.resolvedStyle();
        Edges pad = PaddingOf(s, refW), bor = BorderOf(s);
        float ox = bor.left + pad.left, oy = bor.top + pad.top;
        float cw = std::max(0.0f, W - pad.H() - bor.H()), ch = std::max(0.0f, H - pad.V() - bor.V());
        bool row = IsRow(s.flexDirection), reverse = IsReverse(s.flexDirection);
        float mainAvail = row ? cw : ch, crossAvail = row ? ch : cw;

        std::vector<Item> items;
        std::vector<VisualElement*> absolutes;
        items.reserve(e._children.size());
        for (const auto& childPtr : e._children) {
            VisualElement& child = *childPtr;
            const ComputedStyle& cs = child.resolvedStyle();
            if (cs.display == Display::None) {
                Place(child, {}, cw);
                continue;
            }
            if (cs.position == Position::Absolute) {
                absolutes.push_back(&child);
                continue;
            }
            Item it;
            it.e = &child;
            it.m = MarginsOf(cs, cw);
            if (row) {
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
            it.minMain = std::max(pbMain, MinOf(row ? cs.minWidth : cs.minHeight, mainRef));
            it.maxMain = std::max(it.minMain, MaxOf(row ? cs.maxWidth : cs.maxHeight, mainRef));
            it.minCross = std::max(pbCross, MinOf(row ? cs.minHeight : cs.minWidth, crossRef));
            it.maxCross = std::max(it.minCross, MaxOf(row ? cs.maxHeight : cs.maxWidth, crossRef));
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
            it.hypo = ClampSize(base, it.minMain, it.maxMain);
            it.grow = std::max(0.0f, cs.flexGrow);
            it.shrink = std::max(0.0f, cs.flexShrink);
            items.push_back(it);
        }

        // Lines.
        std::vector<std::vector<Item*>> lines;
        lines.emplace_back();
        float lineUsed = 0;
        for (Item& it : items) {
            float outer = it.hypo + it.MainMargins();
            if (s.flexWrap != Wrap::NoWrap && !lines.back().empty() && lineUsed + outer > mainAvail + EPS) {
                lines.emplace_back();
                lineUsed = 0;
            }
            lines.back().push_back(&it);
            lineUsed += outer;
        }

        // Main sizes, then cross sizes at those main sizes.
        std::vector<float> lineCross(lines.size(), 0.0f);
        for (size_t l = 0; l < lines.size(); ++l) {
            ResolveFlexible(lines[l], mainAvail);
            for (Item* it : lines[l]) {
                const ComputedStyle& cs = it->e->resolvedStyle();
                Align align = cs.alignSelf == Align::Auto ? s.alignItems : cs.alignSelf;
                if (align == Align::Auto) align = Align::Stretch;
                float crossRef = row ? ch : cw;
                float crossLen = SizeOf(row ? cs.height : cs.width, crossRef);
                if (Defined(crossLen)) {
                    it->cross = ClampSize(crossLen, it->minCross, it->maxCross);
                } else {
                    Vector2 measured = row ? Measure(*it->e, it->main, NOT_SET, cw, ch)
                                           : Measure(*it->e, cw - it->CrossMargins(), it->main, cw, ch);
                    it->cross = ClampSize(row ? measured.y : measured.x, it->minCross, it->maxCross);
                    it->stretch = align == Align::Stretch;
                }
                lineCross[l] = std::max(lineCross[l], it->cross + it->CrossMargins());
            }
        }
        std::vector<float> lineOffset(lines.size(), 0.0f);
        if (s.flexWrap == Wrap::NoWrap) {
            lineCross[0] = crossAvail;
        } else {
            float sum = 0;
            for (float c : lineCross) sum += c;
            float extra = crossAvail - sum;
            size_t n = lines.size();
            float start = 0, gap = 0;
            switch (s.alignContent) {
                case Align::Stretch:
                    if (extra > 0) {
                        for (float& c : lineCross) c += extra / static_cast<float>(n);
                    }
                    break;
                case Align::FlexEnd: start = extra; break;
                case Align::Center: start = extra / 2; break;
                case Align::SpaceBetween:
                    if (extra > 0 && n > 1) gap = extra / static_cast<float>(n - 1);
                    break;
                case Align::SpaceAround:
                    if (extra > 0) {
                        gap = extra / static_cast<float>(n);
                        start = gap / 2;
                    }
                    break;
                default: break;
            }
            float at = start;
            for (size_t l = 0; l < n; ++l) {
                lineOffset[l] = at;
                at += lineCross[l] + gap;
            }
        }

        for (size_t l = 0; l < lines.size(); ++l) {
            float used = 0;
            for (Item* it : lines[l]) used += it->main + it->MainMargins();
            float free = mainAvail - used;
            size_t n = lines[l].size();
            float start = 0, gap = 0;
            switch (s.justifyContent) {
                case Justify::FlexStart: break;
                case Justify::FlexEnd: start = free; break;
                case Justify::Center: start = free / 2; break;
                case Justify::SpaceBetween:
                    if (free > 0 && n > 1) gap = free / static_cast<float>(n - 1);
                    break;
                case Justify::SpaceAround:
                    if (free > 0) {
                        gap = free / static_cast<float>(n);
                        start = gap / 2;
                    } else {
                        start = free / 2;
                    }
                    break;
                case Justify::SpaceEvenly:
                    if (free > 0) {
                        gap = free / static_cast<float>(n + 1);
                        start = gap;
                    } else {
                        start = free / 2;
                    }
                    break;
            }
            float pos = start;
            for (Item* it : lines[l]) {
                const ComputedStyle& cs = it->e->resolvedStyle();
                Align align = cs.alignSelf == Align::Auto ? s.alignItems : cs.alignSelf;
                if (align == Align::Auto) align = Align::Stretch;
                if (it->stretch) it->cross = ClampSize(lineCross[l] - it->CrossMargins(), it->minCross, it->maxCross);
                float mainPos = pos + it->mainStart;
                pos += it->main + it->MainMargins() + gap;
                if (reverse) mainPos = mainAvail - mainPos - it->main;
                float crossPos = lineOffset[l] + it->crossStart;
                if (align == Align::FlexEnd) {
                    crossPos = lineOffset[l] + lineCross[l] - it->cross - it->crossEnd;
                } else if (align == Align::Center) {
                    crossPos = lineOffset[l] + (lineCross[l] - it->cross - it->CrossMargins()) / 2 + it->crossStart;
                }
                if (s.flexWrap == Wrap::WrapReverse) crossPos = crossAvail - crossPos - it->cross;
                Rect rect = row ? Rect{ox + mainPos, oy + crossPos, it->main, it->cross}
                                : Rect{ox + crossPos, oy + mainPos, it->cross, it->main};
                Place(*it->e, rect, cw);
            }
        }

        // Absolutely placed children, inside the padding box.
        float padW = std::max(0.0f, W - bor.H()), padH = std::max(0.0f, H - bor.V());
        for (VisualElement* child : absolutes) {
            const ComputedStyle& cs = child->resolvedStyle();
            Edges m = MarginsOf(cs, padW);
            float left = SizeOf(cs.left, padW), right = SizeOf(cs.right, padW);
            float top = SizeOf(cs.top, padH), bottom = SizeOf(cs.bottom, padH);
            float w = SizeOf(cs.width, padW), h = SizeOf(cs.height, padH);
            if (!Defined(w) && Defined(left) && Defined(right)) w = std::max(0.0f, padW - left - right - m.H());
            if (!Defined(h) && Defined(top) && Defined(bottom)) h = std::max(0.0f, padH - top - bottom - m.V());
            if (!Defined(w) || !Defined(h)) {
                float roomW = Defined(w) ? w : padW - (Defined(left) ? left : 0) - (Defined(right) ? right : 0) - m.H();
                float roomH = Defined(h) ? h : NOT_SET;
                Vector2 measured = Measure(*child, roomW, roomH, padW, padH);
                if (!Defined(w)) w = measured.x;
                if (!Defined(h)) h = measured.y;
            }
            Edges cpad = PaddingOf(cs, padW), cbor = BorderOf(cs);
            w = ClampSize(w, std::max(cpad.H() + cbor.H(), MinOf(cs.minWidth, padW)), MaxOf(cs.maxWidth, padW));
            h = ClampSize(h, std::max(cpad.V() + cbor.V(), MinOf(cs.minHeight, padH)), MaxOf(cs.maxHeight, padH));
            float x = Defined(left)    ? bor.left + left + m.left
                      : Defined(right) ? W - bor.right - right - m.right - w
                                       : ox + m.left;
            float y = Defined(top)      ? bor.top + top + m.top
                      : Defined(bottom) ? H - bor.bottom - bottom - m.bottom - h
                                        : oy + m.top;
            Place(*child, {x, y, w, h}, padW);
        }
    }
};

void FlexLayout::Run(VisualElement& element, float width, float height, uint32_t pass,
                     std::vector<std::pair<VisualElement*, Rect>>& changed) {
    Context context{pass, changed};
    context.LayoutChildren(element, width, height, width);
}

}  // namespace Engine::UI
