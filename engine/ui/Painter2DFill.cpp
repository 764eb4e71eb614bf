// The painter's fill: a sweep from top to bottom over the polygons' edges that cuts the filled
// area into trapezoids.
//
// The sweep keeps the edges that cross the current height ordered left to right in a treap, and
// stops at every height where something happens: edges start or end, two neighbouring edges cross
// (they swap places), or a horizontal edge lies there. Each edge remembers the winding number of
// the gap to its right and, when that gap is filled, the height where its current trapezoid began.
// At each stop the sweep touches the edges at the points where edges start or end and under the
// horizontal edges, with the edge just left of each: it closes their trapezoids, makes the
// changes, then works out their windings afresh and opens new trapezoids. Every other gap keeps
// its trapezoid going, which is what makes the output proportional to the events rather than to
// events times edges.
//
// Windings of untouched edges stay right because the polygons are closed: at every vertex the
// edges that end and start there add up to no change, except where a horizontal edge carries the
// change to its other end, and every edge between the two ends is touched.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>

#include "engine/ui/Painter2D.h"

namespace Engine::UI {
namespace {

constexpr double NOT_OPEN = std::numeric_limits<double>::quiet_NaN();
// Relative height within which events count as one.
constexpr double MERGE = 1e-6;

struct ActiveNode;

struct SweepEdge {
    double x0, y0, x1, y1;  // y0 < y1
    double slope;           // dx / dy
    int dir;                // +1 downwards, -1 upwards as the polygon runs
    int winding = 0;        // of the gap to the right, valid while not touched
    double openTop = NOT_OPEN;
    ActiveNode* node = nullptr;
    bool touched = false;
    bool done = false;

    // Exact at the ends, so trapezoids that meet at a vertex share its corner.
    double X(double y) const {
        if (y <= y0) return x0;
        if (y >= y1) return x1;
        return x0 + (y - y0) * slope;
    }
};

struct ActiveNode {
    SweepEdge* edge = nullptr;
    ActiveNode* left = nullptr;
    ActiveNode* right = nullptr;
    ActiveNode* parent = nullptr;
    uint32_t priority = 0;
};

// The edges crossing the sweep line, in order. Positions are found by comparisons made here, so
// inconsistent ones (rounding on garbage geometry) can only misplace an edge, never break the tree.
class ActiveList {
public:
    explicit ActiveList(size_t capacity) : _pool(capacity) {}

    ActiveNode* First() const {
        ActiveNode* n = _root;
        while (n && n->left) n = n->left;
        return n;
    }

    static ActiveNode* Next(ActiveNode* n) {
        if (n->right) {
            n = n->right;
            while (n->left) n = n->left;
            return n;
        }
        while (n->parent && n->parent->right == n) n = n->parent;
        return n->parent;
    }

    static ActiveNode* Prev(ActiveNode* n) {
        if (n->left) {
            n = n->left;
            while (n->right) n = n->right;
            return n;
        }
        while (n->parent && n->parent->left == n) n = n->parent;
        return n->parent;
    }

    // The last node whose edge lies left of x at height y, edges at x taken as left when their slope
    // is at most `slope`; null when there is none.
    ActiveNode* Predecessor(double x, double slope, double y) const {
        ActiveNode* best = nullptr;
        for (ActiveNode* n = _root; n != nullptr;) {
            double nx = n->edge->X(y);
            if (nx < x || (nx == x && n->edge->slope <= slope)) {
                best = n;
                n = n->right;
            } else {
                n = n->left;
            }
        }
        return best;
    }

    // `after` null: at the front.
    ActiveNode* InsertAfter(ActiveNode* after, SweepEdge* edge) {
        ActiveNode* node = &_pool[_used++];
        node->edge = edge;
        _seed ^= _seed << 13;
        _seed ^= _seed >> 17;
        _seed ^= _seed << 5;
        node->priority = _seed;
        if (_root == nullptr) {
            _root = node;
            return node;
        }
        ActiveNode* parent;
        if (after == nullptr) {
            parent = _root;
            while (parent->left) parent = parent->left;
            parent->left = node;
        } else if (after->right == nullptr) {
            parent = after;
            parent->right = node;
        } else {
            parent = after->right;
            while (parent->left) parent = parent->left;
            parent->left = node;
        }
        node->parent = parent;
        while (node->parent && node->priority > node->parent->priority) RotateUp(node);
        return node;
    }

    void Erase(ActiveNode* n) {
        while (n->left || n->right) {
            ActiveNode* child = n->left == nullptr                       ? n->right
                                : n->right == nullptr                    ? n->left
                                : n->left->priority > n->right->priority ? n->left
                                                                         : n->right;
            RotateUp(child);
        }
        if (n->parent == nullptr) {
            _root = nullptr;
        } else if (n->parent->left == n) {
            n->parent->left = nullptr;
        } else {
            n->parent->right = nullptr;
        }
    }

private:
    void RotateUp(ActiveNode* n) {
        ActiveNode* p = n->parent;
        ActiveNode* g = p->parent;
        if (p->left == n) {
            p->left = n->right;
            if (n->right) n->right->parent = p;
            n->right = p;
        } else {
            p->right = n->left;
            if (n->left) n->left->parent = p;
            n->left = p;
        }
        p->parent = n;
        n->parent = g;
        if (g == nullptr) {
            _root = n;
        } else if (g->left == p) {
            g->left = n;
        } else {
            g->right = n;
        }
    }

    std::vector<ActiveNode> _pool;
    size_t _used = 0;
    ActiveNode* _root = nullptr;
    uint32_t _seed = 0x9E3779B9u;
};

struct Horizontal {
    double y, xMin, xMax;
};

struct Span {
    double xMin, xMax;
};

struct Crossing {
    double y;
    SweepEdge* left;
    SweepEdge* right;
    bool operator>(const Crossing& other) const { return y > other.y; }
};

struct EdgeEnd {
    double y;
    SweepEdge* edge;
    bool operator>(const EdgeEnd& other) const { return y > other.y; }
};

class Sweep {
public:
    Sweep(DrawMesh& mesh, FillRule rule, uint32_t rgba, size_t budget)
        : _mesh(mesh), _rule(rule), _rgba(rgba), _budget(budget) {}

    void AddPolygon(const std::vector<Vector2>& polygon) {
        // Leaving a point out keeps the outline closed, which the windings rely on.
        _points.clear();
        for (Vector2 p : polygon) {
            if (std::isfinite(p.x) && std::isfinite(p.y)) _points.push_back(p);
        }
        size_t n = _points.size();
        for (size_t i = 0; i < n; ++i) {
            Vector2 a = _points[i], b = _points[(i + 1) % n];
            if (a.y == b.y) {
                if (a.x != b.x) _horizontals.push_back({a.y, std::min<double>(a.x, b.x), std::max<double>(a.x, b.x)});
                continue;
            }
            bool down = a.y < b.y;
            Vector2 top = down ? a : b, bottom = down ? b : a;
            SweepEdge edge{top.x, top.y, bottom.x, bottom.y, 0.0, down ? 1 : -1};
            edge.slope = (edge.x1 - edge.x0) / (edge.y1 - edge.y0);
            _edges.push_back(edge);
        }
    }

    // False when the budget ran out; the mesh then holds part of the fill, which the caller removes.
    bool Run() {
        if (_edges.size() < 2) return true;
        std::vector<SweepEdge*> starts;
        starts.reserve(_edges.size());
        for (SweepEdge& e : _edges) starts.push_back(&e);
        std::sort(starts.begin(), starts.end(), [](const SweepEdge* a, const SweepEdge* b) { return a->y0 < b->y0; });
        std::sort(_horizontals.begin(), _horizontals.end(),
                  [](const Horizontal& a, const Horizontal& b) { return a.y < b.y; });
        ActiveList active(_edges.size());
        _active = &active;

        size_t nextStart = 0, nextHorizontal = 0;
        const double none = std::numeric_limits<double>::infinity();
        while (true) {
            double y = none;
            if (nextStart < starts.size()) y = starts[nextStart]->y0;
            if (!_ends.empty()) y = std::min(y, _ends.top().y);
            if (!_crossings.empty()) y = std::min(y, _crossings.top().y);
            if (y == none) break;
            // A horizontal edge at a height where no other edge starts or ends belongs to an
            // outline of no area, which winds nothing.
            while (nextHorizontal < _horizontals.size() && _horizontals[nextHorizontal].y < y) ++nextHorizontal;
            // Events a few rounding errors apart (the two sides of a symmetric arc) are taken
            // together, which saves a cut through the whole shape; nothing moves by a visible amount.
            const double until = y + MERGE * std::max(1.0, std::fabs(y));

            while (!_crossings.empty() && _crossings.top().y <= until) {
                Crossing c = _crossings.top();
                _crossings.pop();
                if (!Swap(c.left, c.right, y)) return false;
            }
            // Every point where something happens is covered before anything changes, so each
            // touched gap closes with the neighbours it had.
            _ending.clear();
            _spans.clear();
            while (!_ends.empty() && _ends.top().y <= until) {
                _ending.push_back(_ends.top().edge);
                _spans.push_back({_ending.back()->x1, _ending.back()->x1});
                _ends.pop();
            }
            size_t firstStart = nextStart;
            for (; nextStart < starts.size() && starts[nextStart]->y0 <= until; ++nextStart) {
                SweepEdge* e = starts[nextStart];
                if (e->y1 <= until) {
                    // It would start and end at once: at this resolution it is a horizontal edge.
                    e->done = true;
                    _spans.push_back({std::min(e->x0, e->x1), std::max(e->x0, e->x1)});
                } else {
                    _spans.push_back({e->x0, e->x0});
                }
            }
            for (; nextHorizontal < _horizontals.size() && _horizontals[nextHorizontal].y <= until; ++nextHorizontal) {
                _spans.push_back({_horizontals[nextHorizontal].xMin, _horizontals[nextHorizontal].xMax});
            }
            if (!CoverSpans(y, until)) return false;
            for (SweepEdge* e : _ending) Remove(e, y);
            for (size_t i = firstStart; i < nextStart; ++i) {
                if (!starts[i]->done) Insert(starts[i], y);
            }
            if (!Settle(y)) return false;
        }
        return true;
    }

    size_t spent() const { return _spent; }

private:
    bool Filled(int winding) const { return _rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0; }

    static SweepEdge* EdgeOf(ActiveNode* n) { return n ? n->edge : nullptr; }
    SweepEdge* NextOf(SweepEdge* e) const { return EdgeOf(ActiveList::Next(e->node)); }
    SweepEdge* PrevOf(SweepEdge* e) const { return EdgeOf(ActiveList::Prev(e->node)); }

    bool Spend() {
        if (_spent >= _budget) return false;
        ++_spent;
        return true;
    }

    // Judged in the mesh's floats: events a rounding error apart give slivers of no area there.
    void Emit(const SweepEdge& l, const SweepEdge& r, double top, double bottom) {
        auto f = [](double v) { return static_cast<float>(v); };
        float y0 = f(top), y1 = f(bottom);
        if (!(y1 > y0)) return;
        float lt = f(l.X(top)), rt = f(r.X(top)), lb = f(l.X(bottom)), rb = f(r.X(bottom));
        if (!(rt > lt) && !(rb > lb)) return;
        uint32_t base = _mesh.Begin(nullptr);
        _mesh.AddVertex({lt, y0}, SOLID_UV, _rgba);
        _mesh.AddVertex({rt, y0}, SOLID_UV, _rgba);
        _mesh.AddVertex({rb, y1}, SOLID_UV, _rgba);
        _mesh.AddVertex({lb, y1}, SOLID_UV, _rgba);
        _mesh.AddTriangle(base, 0, 1, 2);
        _mesh.AddTriangle(base, 0, 2, 3);
    }

    // Ends the trapezoid of e's gap at y (the gap is about to change) and queues e for Settle.
    void Touch(SweepEdge* e, double y) {
        if (e == nullptr || e->touched) return;
        if (!std::isnan(e->openTop)) {
            if (SweepEdge* r = NextOf(e)) Emit(*e, *r, e->openTop, y);
            e->openTop = NOT_OPEN;
        }
        e->touched = true;
        _touched.push_back(e);
    }

    // Neighbours l, r swap places where they cross; a pair only ever swaps towards the order of
    // their slopes, so it never swaps back and every swap is paid for once.
    bool Swap(SweepEdge* l, SweepEdge* r, double y) {
        if (l->done || r->done || NextOf(l) != r || !(l->slope > r->slope)) return true;
        if (!Spend()) return false;
        Touch(PrevOf(l), y);
        Touch(l, y);
        Touch(r, y);
        ActiveNode* ln = l->node;
        ActiveNode* rn = r->node;
        ln->edge = r;
        rn->edge = l;
        l->node = rn;
        r->node = ln;
        return true;
    }

    void Remove(SweepEdge* e, double y) {
        Touch(PrevOf(e), y);
        Touch(e, y);
        _active->Erase(e->node);
        e->node = nullptr;
        e->done = true;
    }

    void Insert(SweepEdge* e, double y) {
        ActiveNode* after = _active->Predecessor(e->x0, e->slope, y);
        Touch(EdgeOf(after), y);
        e->node = _active->InsertAfter(after, e);
        Touch(e, y);
        _ends.push({e->y1, e});
    }

    // Touches the edges within each span and the edge left of it, walking each edge once however
    // the spans overlap. An edge that does not end here lies across a horizontal edge or runs
    // through a vertex: it is paid for like a crossing.
    bool CoverSpans(double y, double until) {
        std::sort(_spans.begin(), _spans.end(), [](const Span& a, const Span& b) { return a.xMin < b.xMin; });
        for (size_t i = 0; i < _spans.size();) {
            Span merged = _spans[i];
            for (++i; i < _spans.size() && _spans[i].xMin <= merged.xMax; ++i) {
                merged.xMax = std::max(merged.xMax, _spans[i].xMax);
            }
            ActiveNode* n = _active->Predecessor(merged.xMin, -std::numeric_limits<double>::infinity(), y);
            Touch(EdgeOf(n), y);
            for (n = n ? ActiveList::Next(n) : _active->First(); n && n->edge->X(y) <= merged.xMax;
                 n = ActiveList::Next(n)) {
                if (n->edge->y1 > until && !Spend()) return false;
                Touch(n->edge, y);
            }
        }
        return true;
    }

    // Recomputes the windings of the touched runs, opens the trapezoids of their filled gaps, and
    // looks for crossings between the new neighbours; crossings due at y are made at once.
    bool Settle(double y) {
        std::vector<std::pair<SweepEdge*, SweepEdge*>> now;
        while (!_touched.empty()) {
            for (size_t i = 0; i < _touched.size(); ++i) {
                SweepEdge* e = _touched[i];
                if (!e->touched || e->done) continue;
                ActiveNode* start = e->node;
                for (ActiveNode* p = ActiveList::Prev(start); p && p->edge->touched; p = ActiveList::Prev(p)) start = p;
                ActiveNode* before = ActiveList::Prev(start);
                int winding = before ? before->edge->winding : 0;
                if (before) Look(before->edge, start->edge, y, now);
                for (ActiveNode* n = start; n && n->edge->touched; n = ActiveList::Next(n)) {
                    SweepEdge* t = n->edge;
                    winding += t->dir;
                    t->winding = winding;
                    t->touched = false;
                    ActiveNode* next = ActiveList::Next(n);
                    if (next == nullptr) break;
                    if (Filled(winding)) t->openTop = y;
                    Look(t, next->edge, y, now);
                }
            }
            _touched.clear();
            for (auto [l, r] : now) {
                if (!Swap(l, r, y)) return false;
            }
            now.clear();
        }
        return true;
    }

    // Schedules the crossing of neighbours l and r, or lists it in `now` when it is due at y.
    void Look(SweepEdge* l, SweepEdge* r, double y, std::vector<std::pair<SweepEdge*, SweepEdge*>>& now) {
        if (!(l->slope > r->slope)) return;
        // Neighbours already out of order (rounding) come out due now.
        double at = y + (r->X(y) - l->X(y)) / (l->slope - r->slope);
        if (!(at < std::min(l->y1, r->y1))) return;
        if (at <= y) {
            now.emplace_back(l, r);
        } else {
            _crossings.push({at, l, r});
        }
    }

    DrawMesh& _mesh;
    FillRule _rule;
    uint32_t _rgba;
    size_t _budget;
    size_t _spent = 0;
    std::vector<Vector2> _points;
    std::vector<SweepEdge> _edges;
    std::vector<Horizontal> _horizontals;
    std::vector<SweepEdge*> _touched;
    std::vector<SweepEdge*> _ending;
    std::vector<Span> _spans;
    std::priority_queue<EdgeEnd, std::vector<EdgeEnd>, std::greater<>> _ends;
    std::priority_queue<Crossing, std::vector<Crossing>, std::greater<>> _crossings;
    ActiveList* _active = nullptr;
};

}  // namespace

bool Painter2D::FillPolygons(DrawMesh& mesh, const std::vector<std::vector<Vector2>>& polygons, FillRule rule,
                             Color color, std::size_t budget, std::size_t* spent) {
    const size_t vertices = mesh.vertices.size(), indices = mesh.indices.size(), parts = mesh.parts.size();
    const uint32_t lastPartIndices = parts > 0 ? mesh.parts.back().indexCount : 0;
    Sweep sweep(mesh, rule, color.Packed(), budget);
    for (const auto& polygon : polygons) sweep.AddPolygon(polygon);
    bool done = sweep.Run();
    if (spent != nullptr) *spent = sweep.spent();
    if (!done) {
        mesh.vertices.resize(vertices);
        mesh.indices.resize(indices);
        mesh.parts.resize(parts);
        if (parts > 0) mesh.parts.back().indexCount = lastPartIndices;
    }
    return done;
}

}  // namespace Engine::UI
