// Mesh colliders: ray hits with texture coordinates, one-sided faces, convex hulls on bodies.

#include "engine/physics/mesh_collider.h"

#include "engine/core/fields.h"
#include "engine/data/component_registry.h"
#include "engine/math/quaternion.h"
#include "engine/physics/register_physics_components.h"
#include "engine/geometry/mesh.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sniper::testing {
namespace {

using engine::Physics;
using engine::Ray;
using engine::Vec2;
using engine::Vec3;

class MeshColliderTest : public PhysicsTest {
public:
    // Sets the mesh before the convex flag. The collider shares the mesh with the caller, who can
    // keep a pointer and edit the vertices later. Without the convex flag the faces are one-sided;
    // the falling rock passes true.
    engine::MeshCollider& MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                     Vec3 position, bool convex = false) {
        auto& collider = Object(name, position).Add<engine::MeshCollider>();
        collider.SetSharedMesh(std::move(mesh));
        collider.SetConvex(convex);
        return collider;
    }
};

TEST_F(MeshColliderTest, RayHitsReportTheTextureCoordinateOfTheFrontFace) {
    // A quad facing -Z, scaled to 4 x 2: uv = (x / 4 + 0.5, y / 2 + 0.5).
    auto& quad = MeshObject("quad", engine::Mesh::Quad(), {0, 0, 5});
    quad.GetTransform().SetLocalScale({4, 2, 1});
    struct Case {
        Vec3 origin;
        Vec2 uv;
    };
    // For the first ray, 1 / 4 + 0.5 = 0.75 and -0.5 / 2 + 0.5 = 0.25. The second lies near a
    // corner: -1.9 / 4 + 0.5 = 0.025 and 0.9 / 2 + 0.5 = 0.95.
    for (const Case& c : {Case{{1, -0.5f, 0}, {0.75f, 0.25f}}, Case{{-1.9f, 0.9f, 0}, {0.025f, 0.95f}}}) {
        auto hit = Physics::CastRay(Ray::Make(c.origin, {0, 0, 1}));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &quad);
        EXPECT_NEAR(hit->distance, 5, 1e-4f);
        EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
        EXPECT_NEAR(hit->textureCoord.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit->textureCoord.y, c.uv.y, 1e-4f);
        // Checks only that a triangle was reported, not which one, so the order of the quad's
        // triangles may change.
        EXPECT_GE(hit->triangleIndex, 0);
    }
    // From behind, the face lets the ray through.
    EXPECT_FALSE(Physics::CastRay(Ray::Make({1, -0.5f, 10}, {0, 0, -1})));
}

TEST_F(MeshColliderTest, ARayFromInsideAClosedMeshDoesNotHitIt) {
    auto& cube = MeshObject("cube", engine::Mesh::Cube(), {0, 0, 0});
    cube.GetTransform().SetLocalScale({2, 2, 2});
    auto& wall = Box("wall", {0, 0, 10}, {5, 5, 1});
    // The cube spans -1 to 1 after scaling. From its centre the ray meets the face at z = 1 from
    // behind, passes through and goes on to the wall.
    auto inside = Physics::CastRay(Ray::Make({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->collider, &wall);
    auto outside = Physics::CastRay(Ray::Make({0.5f, 0, -10}, {0, 0, 1}));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->collider, &cube);
    // From outside, the face at z = -1 looks towards the ray and stops it.
    EXPECT_NEAR(outside->point.z, -1, 1e-4f);
    EXPECT_NEAR(cube.ClosestPoint({0, 5, 0}).y, 1, 1e-4f);
}

TEST_F(MeshColliderTest, AConvexMeshBodyLandsOnAMeshGround) {
    auto& ground = MeshObject("ground", engine::Mesh::Plane(), {0, 0, 0});
    auto& groundLog = ground.Owner().Add<MessageLog>();
    auto& rock = MeshObject("rock", engine::Mesh::Cube(), {0, 3, 0}, true);
    Body(rock, false);
    Steps(200);
    // Half the height of the 1 m cube above the plane at y = 0; the tolerance leaves room for a
    // small overlap or gap at rest.
    EXPECT_NEAR(rock.GetTransform().Position().y, 0.5f, 0.03f);
    // A single line after 200 steps: the lasting contact is not reported again at each step.
    EXPECT_EQ(groundLog.lines, (std::vector<std::string>{"hit rock"}));
}

TEST_F(MeshColliderTest, EditingTheMeshRebuildsTheCollider) {
    auto mesh = engine::Mesh::Quad();
    auto& quad = MeshObject("quad", mesh, {0, 0, 5});
    // At x = 3 the ray misses the quad, which spans -0.5 to 0.5 until its vertices are shifted to
    // 2.5 to 3.5. The transform stays as it is, so only rebuilt collision data can make the second
    // cast hit.
    Ray ray = Ray::Make({3, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(Physics::CastRay(ray));
    for (Vec3& v : mesh->vertices)
        v.x += 3;
    // Writing to the vertices goes straight into the shared mesh, so this call is what announces
    // the edit; the step after it lets the collider pick it up.
    mesh->MarkChanged();
    Steps(1);
    auto hit = Physics::CastRay(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &quad);
}

TEST(PhysicsComponents, AreRegisteredWithTheirDesignerFieldNames) {
    engine::ComponentRegistry registry;
    engine::RegisterPhysicsComponents(registry);
    // Passed to Reflect as a visitor that keeps the names and ignores the values. Each name is
    // copied into a string, since a string_view does not own its text.
    struct NameCollector : engine::Fields {
        void Field(std::string_view name, engine::FieldRef) override { names.emplace_back(name); }
        std::vector<std::string> names;
    };
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"RigidBody", {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "constraints"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "mesh", "convex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto component = registry.Create(c.type);
        ASSERT_TRUE(component);
        // A fresh collector for each type, so names of the previous one do not carry over.
        NameCollector names;
        component->Reflect(names);
        // Compares whole vectors, so a missing, extra or reordered field fails as well as a
        // renamed one.
        EXPECT_EQ(names.names, c.fields);
    }
}

}  // namespace
}  // namespace sniper::testing
