// Marks its object's subtree as one piece of a floor that navigation is built from piece by piece.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class NavMeshBlock : public Component {
public:
    // Names the kind of piece: placed pieces with the same key and the same geometry (measured
    // from each piece's own corner) share one build. Empty: the object's name, which for an
    // instance of a template is the template's name.
    std::string key;
    // The footprint in the object's local space, metres: its centre (y unused), its full width
    // along x and depth along z. In the world it must span a whole number of tiles
    // (tileSize x cellSize of the surface's settings) with its corner on the tile grid that the
    // other pieces share; neighbours meet edge to edge. Geometry outside it reaches the piece's
    // tiles only as far as their borders (the agent radius and a few cells), to shape their edges.
    Vector3 center;
    float width = 0.0f;
    float depth = 0.0f;

    // `key`, or the object's name when it is empty.
    std::string CacheKey() const;
};

}  // namespace Engine
