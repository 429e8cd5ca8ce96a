// Mesh data that costs a naive reader and renderer minutes or hundreds of
// megabytes: what is kept and drawn stays within the caps, and what could
// not be drawn is said.
#include <gtest/gtest.h>

#include <cmath>

#include "core/package/decompress_file.hpp"
#include "core/render/draw_mesh.hpp"
#include "core/render/mesh_renderer.hpp"
#include "core/resources/geometry_data.hpp"
#include "demo/hostile_meshes.hpp"

namespace {
using namespace core::render;
using core::resources::writeGeometryDataResource;

TEST(MeshBounds, HostileMeshesKeepWithinTheCapsAndSaySo)
{
    const struct {
        const char* what;
        std::string body;
        std::size_t kept;        // triangles kept for drawing
        std::size_t flat;        // counted, not kept
        std::size_t pastLimit;   // triangles after the triangle cap
        std::uint32_t groupsPast;
    } cases[] = {
        {"100,000 one-triangle flat groups", writeGeometryDataResource(demo::flatGroups(100000)), 0, kMostGroupsRead, 0,
         100000 - kMostGroupsRead},
        {"16 MB of flat faces", gfstrDecompressFile(demo::flatFaceBomb()), 0, 2796163, 0, 0},
        {"more covering triangles than are drawn",
         writeGeometryDataResource(demo::coveringTriangles(kMostTrianglesDrawn + 5000)), kMostTrianglesDrawn, 0, 5000,
         0},
        {"NaN coordinates", writeGeometryDataResource(demo::sameCoordinates(std::nanf(""))), 0, 4, 0, 0},
        {"equal coordinates", writeGeometryDataResource(demo::sameCoordinates(1.5f)), 0, 4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawMesh mesh = readDrawableMesh(c.body);
        EXPECT_EQ(mesh.triangleCount(), c.kept);
        EXPECT_EQ(mesh.flatTriangles, c.flat);
        EXPECT_EQ(mesh.trianglesPastLimit, c.pastLimit);
        EXPECT_EQ(mesh.groupsPastLimit, c.groupsPast);
        EXPECT_LE(mesh.positions.capacity(), 2 * 3 * kMostTrianglesDrawn) << "kept no more than it draws";
        EXPECT_EQ(mesh.limitNote().empty(), c.pastLimit == 0 && c.groupsPast == 0) << mesh.limitNote();
    }
}

TEST(MeshBounds, CoveringTrianglesStopAtThePixelCapAndSmallOnesStillDraw)
{
    DrawMesh mesh = drawableMesh(demo::coveringTriangles(21845));
    MeshRenderer renderer;
    renderer.render(mesh, nullptr, 512, 512, {});
    EXPECT_TRUE(renderer.stats().cutShort);
    EXPECT_GT(renderer.stats().pixelsDrawn, 512u * 512u / 4);

    // A small triangle after the covering ones is still drawn.
    for (const Vec3& corner : {Vec3{0.9f, -1, 0.9f}, Vec3{0.95f, -1, 0.9f}, Vec3{0.9f, -1, 0.95f}}) {
        mesh.positions.push_back(corner);
        mesh.normals.push_back({0, -1, 0});
        mesh.uvs.push_back({});
    }
    const std::size_t before = renderer.stats().pixelsDrawn;
    renderer.render(mesh, nullptr, 512, 512, {});
    EXPECT_GT(renderer.stats().pixelsDrawn, before);

    // Few enough fit within the cap: nothing is said.
    renderer.render(drawableMesh(demo::coveringTriangles(8)), nullptr, 512, 512, {});
    EXPECT_FALSE(renderer.stats().cutShort);
}

TEST(MeshBounds, ACancelledFrameStopsEarly)
{
    const DrawMesh mesh = drawableMesh(demo::coveringTriangles(20000));
    const std::atomic<bool> cancel{true};
    MeshRenderer renderer;
    renderer.setCancelFlag(&cancel);
    renderer.render(mesh, nullptr, 256, 256, {});
    EXPECT_TRUE(renderer.stats().cancelled);
    EXPECT_EQ(renderer.stats().pixelsDrawn, 0u);
}

TEST(MeshBounds, DamagedBodiesAreRefusedByTheOneReading)
{
    std::vector<demo::DamagedMesh> refused = demo::damagedMeshes();
    // More elements than a face index can reach: refused before they are kept.
    core::resources::GeometryData elements = demo::coveringTriangles(1);
    elements.elements.resize(core::resources::kMostElementsOrLinkages + 1, elements.elements.front());
    refused.push_back({"65,537 elements", writeGeometryDataResource(elements)});
    for (const demo::DamagedMesh& damaged : refused) {
        SCOPED_TRACE(damaged.what);
        EXPECT_THROW(readDrawableMesh(damaged.body), core::resources::GeometryDataError);
    }
}

} // namespace
