// Turns the chain of path points under it into a road: a slab of constant thickness along cubic
// Bezier segments, with the half-width and side direction given per point, closed at both ends.
// Every face has its own four vertices, so the edges stay hard once normals are worked out.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace PathTool {

class RoadMeshGenerator : public Engine::Component {
public:
    // Mesh steps per path segment.
    int Segments = 4;
    std::shared_ptr<Engine::Mesh> generatedMesh;

    // Builds from the path points on this object and its active children, in hierarchy order,
    // and hangs the result on a new child "GeneratedRoad" (a second build adds a second one).
    void GenerateRoadMesh();
    // Keeping the mesh as a file is an editor matter; the game has nowhere to keep it.
    void SaveMeshAsAsset() {}

    static Engine::Vector3 Bezier(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, Engine::Vector3 p3,
                                  float t);
    // Appends one quad given start-left, start-right, end-left, end-right.
    static void AddQuad(std::vector<Engine::Vector3>& verts, std::vector<int>& tris, std::vector<Engine::Vector2>& uvs,
                        const std::array<Engine::Vector3, 4>& points, bool flipNormal);
    static void AddQuad(std::vector<Engine::Vector3>& verts, std::vector<int>& tris, std::vector<Engine::Vector2>& uvs,
                        Engine::Vector3 startLeft, Engine::Vector3 startRight, Engine::Vector3 endLeft,
                        Engine::Vector3 endRight, bool flipNormal);
};

}  // namespace PathTool
