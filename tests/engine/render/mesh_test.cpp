/*
 * Checks the geometry of the built-in primitives and the recalculation of normals. Each primitive
 * is compared with a table of triangle counts and bounds, then walked triangle by triangle to see
 * that its winding, stored normal and outward side agree. A second test gives RecalculateNormals
 * an index beyond the vertex list.
 */
#include "engine/geometry/mesh.h"

#include <gtest/gtest.h>

#include "engine/math/vector.h"
#include "tests/engine/math/math_expect.h"

namespace sniper::testing {
namespace {

using engine::Mesh;
using engine::Vec3;
using engine::test::VecNear;

TEST(MeshTest, PrimitivesHaveTheirSizeTrianglesAndOutwardFlatFaces) {
    struct Case {
        const char* name;
        int triangles;
        Vec3 min;
        Vec3 max;
        bool closed;      // convex around the origin: every face points away from it
        Vec3 faceNormal;  // for the flat ones
    };
    const Case cases[] = {
        {"cube", 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {}},
        {"sphere", 120, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {}},
        {"capsule", 144, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {}},
        {"cylinder", 48, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {}},
        {"plane", 200, {-5, 0, -5}, {5, 0, 5}, false, {0, 1, 0}},
        {"Quad", 2, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Mesh> mesh = Mesh::Primitive(c.name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->TriangleCount(), c.triangles);
        EXPECT_TRUE(VecNear(mesh->GetBounds().Min(), c.min));
        EXPECT_TRUE(VecNear(mesh->GetBounds().Max(), c.max));
        // Split vertices: one triangle's three corners are never shared with another triangle.
        EXPECT_EQ(mesh->vertices.size(), mesh->normals.size());
        EXPECT_EQ(mesh->vertices.size(), mesh->uvs.size());
        // Indices come in threes, one triangle per step, so t / 3 in the messages is the
        // triangle's number.
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            Vec3 a = mesh->vertices[mesh->indices[t]];
            Vec3 b = mesh->vertices[mesh->indices[t + 1]];
            Vec3 cc = mesh->vertices[mesh->indices[t + 2]];
            Vec3 winding = glm::cross(b - a, cc - a);
            // The cross product's length is twice the triangle's area. This has to stop the test
            // before the normalizing below, which has no meaningful result for a zero vector.
            ASSERT_GT(engine::Magnitude(winding), 1e-6f) << "degenerate triangle " << t / 3;
            Vec3 normal = mesh->normals[mesh->indices[t]];
            EXPECT_NEAR(engine::Magnitude(normal), 1.0f, 1e-5f);
            EXPECT_TRUE(VecNear(normal, engine::Normalized(winding), 1e-4f)) << "triangle " << t / 3;
            if (c.closed) {
                // The corner average points from the origin to the face, so its dot product with
                // an outward normal is positive. On the cube's top face it is 0.5. This holds
                // because the closed shapes are convex around the origin.
                EXPECT_GT(engine::Dot(normal, (a + b + cc) / 3.0f), 0.0f) << "inward triangle " << t / 3;
            } else {
                EXPECT_TRUE(VecNear(normal, c.faceNormal)) << "triangle " << t / 3;
            }
        }
    }
    EXPECT_EQ(Mesh::Primitive("torus"), nullptr);
}

TEST(MeshTest, NormalsIgnoreTrianglesWithBrokenIndices) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // The second triangle names vertex 7 of a three-vertex mesh and has to be skipped without
    // losing the first one.
    mesh.indices = {0, 1, 2, 0, 1, 7};
    uint64_t version = mesh.Version();
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 3u);
    // Edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1), so the good triangle alone
    // decides this normal.
    EXPECT_TRUE(VecNear(mesh.normals[2], {0, 0, -1}));
    // The vertices and indices were assigned before the version was taken, so the rise comes from
    // RecalculateNormals.
    EXPECT_GT(mesh.Version(), version);
}

}  // namespace
}  // namespace sniper::testing
