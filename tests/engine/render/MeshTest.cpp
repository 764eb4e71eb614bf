// Meshes: the built-in shapes' sizes, normals and windings; meshes built at run time; refused
// edits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using Engine::Mesh;
using Engine::PrimitiveType;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Meshes are checked by reading back their arrays and bounds and comparing them with values worked
// out by hand or with one another. Meshes built by hand get their vertices first, because
// triangles, normals, texture coordinates and colours are accepted or refused against the vertex
// count. Setters answer with a bool, so a refusal shows as false and as data left unchanged.
// Vectors are compared a component at a time within 1e-4, with a label naming the case.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

TEST(Mesh, BuiltInShapesHaveTheirSizeAndOutwardFrontFaces) {
    struct Case {
        PrimitiveType type;
        const char* name;
        Vector3 size;
        bool closed;  // normals point away from the centre
    };
    const Case cases[] = {
        {PrimitiveType::Box, "Box", {1, 1, 1}, true},         {PrimitiveType::Sphere, "Sphere", {1, 1, 1}, true},
        {PrimitiveType::Capsule, "Capsule", {1, 2, 1}, true}, {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}, true},
        {PrimitiveType::Plane, "Plane", {10, 0, 10}, false},  {PrimitiveType::Quad, "Quad", {1, 1, 0}, false},
    };
    for (const Case& c : cases) {
        auto mesh = Mesh::CreatePrimitive(c.type);
        ExpectNear(mesh->bounds().center, Vector3::Zero(), c.name);
        ExpectNear(mesh->bounds().size(), c.size, c.name);
        // These stop the test on a mismatch, since the loops below index normals and texture
        // coordinates by vertex number.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size()) << c.name;
        ASSERT_EQ(mesh->uv().size(), mesh->vertices().size()) << c.name;
        ASSERT_FALSE(mesh->triangles().empty()) << c.name;
        for (size_t i = 0; i < mesh->vertices().size(); ++i) {
            EXPECT_NEAR(mesh->normals()[i].Magnitude(), 1.0f, 1e-4f) << c.name << " vertex " << i;
            if (c.closed) {
                // The bounds are centred on the origin, so a vertex's position is also its
                // direction from the centre. In a flat shape through the origin this product is
                // zero whichever way the normal points, hence the closed flag.
                EXPECT_GE(Vector3::Dot(mesh->normals()[i], mesh->vertices()[i]), 0.0f) << c.name << " vertex " << i;
            }
            Vector2 uv = mesh->uv()[i];
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << c.name << " uv " << i;
        }
        // Every triangle's front (clockwise corners) faces the way its vertex normals point.
        const auto& t = mesh->triangles();
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        for (size_t k = 0; k < t.size(); k += 3) {
            Vector3 face = Vector3::Cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
            // Summing the three corner normals gives a curved face one overall direction. The
            // comparison is strict, so a triangle with no area, whose cross product is zero, fails
            // too.
            EXPECT_GT(Vector3::Dot(face, n[t[k]] + n[t[k + 1]] + n[t[k + 2]]), 0.0f) << c.name << " triangle " << k / 3;
        }
    }
    ExpectNear(Mesh::CreatePrimitive(PrimitiveType::Quad)->normals()[0], Vector3::Back(), "Quad faces -z");
    ExpectNear(Mesh::CreatePrimitive(PrimitiveType::Plane)->normals()[0], Vector3::Up(), "Plane faces up");
}

TEST(Mesh, RecalculateNormalsPointsOutOfTheFrontOfAQuad) {
    // A ground quad laid out as start-left, start-right, end-left, end-right along +z, with the
    // triangles (0, 2, 1) and (1, 2, 3): its front is up. Reversed corners put it down.
    struct Case {
        std::vector<uint32_t> triangles;
        Vector3 normal;
    };
    // Worked for (0, 2, 1): the edges (0, 0, 3) and (2, 0, 0) cross to (0, 6, 0), which is up; (0,
    // 1, 2) swaps them and gives (0, -6, 0).
    const Case cases[] = {{{0, 2, 1, 1, 2, 3}, Vector3::Up()}, {{0, 1, 2, 1, 3, 2}, Vector3::Down()}};
    for (const Case& c : cases) {
        auto mesh = Mesh::Create("RoadMesh");
        ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 0, 3}, {2, 0, 3}}));
        ASSERT_TRUE(mesh->SetTriangles(c.triangles));
        ASSERT_TRUE(mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
        mesh->RecalculateNormals();
        ASSERT_EQ(mesh->normals().size(), 4u);
        for (Vector3 n : mesh->normals()) ExpectNear(n, c.normal, "quad normal");
        // Nothing here asks for the bounds to be recomputed: the edits themselves must keep them
        // current.
        ExpectNear(mesh->bounds().min(), {0, 0, 0}, "bounds min");
        ExpectNear(mesh->bounds().max(), {2, 0, 3}, "bounds max");
    }
    // A tiny triangle still has a direction; a vertex no triangle uses has none.
    auto tiny = Mesh::Create();
    // The edges are 1e-4 long, so their cross product is only about 1e-8 long; a normalisation
    // that treats such lengths as zero would lose the direction.
    tiny->SetVertices({{0, 0, 0}, {0, 0, 1e-4f}, {1e-4f, 0, 0}, {5, 5, 5}});
    tiny->SetTriangles(std::vector<uint32_t>{0, 1, 2});
    tiny->RecalculateNormals();
    ExpectNear(tiny->normals()[0], Vector3::Up(), "tiny triangle");
    ExpectNear(tiny->normals()[3], Vector3::Zero(), "unused vertex");
}

TEST(Mesh, EditsThatWouldBreakTheMeshAreRefused) {
    auto mesh = Mesh::Create();
    ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_FALSE(mesh->SetTriangles(std::vector<uint32_t>{0, 1, 3}));  // past the vertices
    EXPECT_FALSE(mesh->SetTriangles(std::vector<uint32_t>{0, 1}));     // not whole triangles
    // Signed indices have their own overload, where -1 must be refused rather than wrap round to a
    // huge unsigned index.
    EXPECT_FALSE(mesh->SetTriangles(std::vector<int>{0, -1, 2}));
    EXPECT_FALSE(mesh->SetTriangles(std::vector<uint32_t>{0, 1, 2}, 1));  // no such sub-mesh
    EXPECT_FALSE(mesh->SetNormals({{0, 0, 1}}));
    EXPECT_FALSE(mesh->SetUVs({{0, 0}, {1, 1}}));
    // Both colour overloads want exactly one entry a vertex: two are too few for three vertices,
    // four too many.
    EXPECT_FALSE(mesh->SetColors(std::vector<Engine::Color>(2)));
    EXPECT_FALSE(mesh->SetColors(std::vector<uint32_t>(4)));
    ASSERT_TRUE(mesh->SetTriangles(std::vector<uint32_t>{0, 1, 2}));
    EXPECT_FALSE(mesh->SetVertices({{0, 0, 0}}));  // the triangle would point past them
    EXPECT_EQ(mesh->vertexCount(), 3);

    // Sub-mesh 1 must exist before it can be filled; the same index was refused above while there
    // was only one.
    mesh->SetSubMeshCount(2);
    EXPECT_TRUE(mesh->SetTriangles(std::vector<uint32_t>{2, 1, 0}, 1));
    EXPECT_EQ(mesh->triangles(1).size(), 3u);
    // Reading a sub-mesh that does not exist gives an empty list, whereas writing to one is
    // refused.
    EXPECT_TRUE(mesh->triangles(5).empty());
    mesh->Clear();
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_EQ(mesh->subMeshCount(), 1);
    // A single vertex was refused earlier because a triangle still used three; Clear drops the
    // triangles as well, so it now fits.
    EXPECT_TRUE(mesh->SetVertices({{0, 0, 0}}));
}

TEST(Mesh, ColoursAreKeptAtTheByteAChannelTheyAreDrawnAt) {
    auto mesh = Mesh::Create();
    ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}}));
    // Out of range channels are clamped, the rest rounded to the nearest step.
    ASSERT_TRUE(mesh->SetColors(std::vector<Engine::Color>{{1, 0.5f, 0, 1}, {2, -1, 0.2f, 0.999f}}));
    // Red is the top byte and alpha the lowest. 0.5 * 255 = 127.5 becomes 0x80, 0.2 gives 51 or
    // 0x33, and 0.999 gives 254.7, rounded up to 0xFF; 2 and -1 clamp to 0xFF and 0x00.
    EXPECT_EQ(mesh->colors(), (std::vector<uint32_t>{0xFF8000FFu, 0xFF0033FFu}));
    ASSERT_TRUE(mesh->SetColors(std::vector<uint32_t>{0x11223344u, 0x55667788u}));
    EXPECT_EQ(mesh->colors(), (std::vector<uint32_t>{0x11223344u, 0x55667788u}));
}

TEST(Mesh, TheSharedBuiltInShapesCannotBeChanged) {
    auto shared = Mesh::Primitive(PrimitiveType::Box);
    EXPECT_EQ(shared, Mesh::Primitive(PrimitiveType::Box));
    EXPECT_TRUE(shared->readOnly());
    uint64_t version = shared->version();
    EXPECT_FALSE(shared->SetVertices({}));
    // These two calls give no result to check, so the unchanged version below is what shows they
    // did nothing.
    shared->Clear();
    shared->RecalculateNormals();
    EXPECT_EQ(shared->version(), version);
    // 24 is 6 faces of 4 corners: faces cannot share a vertex when their normals differ.
    EXPECT_EQ(shared->vertexCount(), 24);
    EXPECT_FALSE(Mesh::CreatePrimitive(PrimitiveType::Box)->readOnly());
}
