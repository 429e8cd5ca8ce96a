// The demo game's body meshes: real, small standing figures that the mesh
// preview can draw, with their shadows left out.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/render/draw_mesh.hpp"
#include "core/render/mesh_renderer.hpp"
#include "core/resources/geometry_data.hpp"
#include "demo/demo_skins.hpp"
#include "demo/game_meshes.hpp"

namespace {

TEST(DemoMeshes, AreSmallFiguresStandingOnTheFloorAlongZ)
{
    for (const demo::DemoMesh& chain : demo::gameMeshes()) {
        SCOPED_TRACE(chain.meshName);
        const std::string body = demo::meshResources(chain).meshData.body;
        const core::resources::GeometryData data = core::resources::readGeometryData(body);
        EXPECT_EQ(data.resourceName, chain.meshName);
        const core::render::DrawMesh mesh = core::render::drawableMesh(data);
        EXPECT_EQ(mesh.leftOutGroups, std::vector<std::string>{"shadow"});
        EXPECT_GT(mesh.triangleCount(), 500u);
        EXPECT_LE(mesh.triangleCount(), 5000u);
        float lowest = 1e9f, highest = -1e9f, widest = 0;
        for (const core::render::Vec3& p : mesh.positions) {
            lowest = std::min(lowest, p.z);
            highest = std::max(highest, p.z);
            widest = std::max(widest, std::abs(p.x));
        }
        EXPECT_FLOAT_EQ(lowest, 0.0f) << "feet on the floor";
        EXPECT_GT(highest, 1.5f);
        EXPECT_LT(highest, 1.8f);
        EXPECT_LT(widest, 0.5f);
        for (const core::render::Vec2& uv : mesh.uvs) {
            ASSERT_GE(uv.u, 0.0f);
            ASSERT_LE(uv.u, 1.0f);
            ASSERT_GE(uv.v, 0.0f);
            ASSERT_LE(uv.v, 1.0f);
        }
        EXPECT_EQ(body, demo::meshResources(chain).meshData.body) << "the same bytes every time";
    }
}

TEST(DemoMeshes, ShowTheSkinsPanelOnTheChestAtTheFront)
{
    // The female maid's picture: dark cloth with a white panel carrying the initials.
    const demo::DemoMesh maid = demo::gameMeshes().front();
    const core::render::DrawMesh mesh =
        core::render::drawableMesh(core::resources::readGeometryData(demo::meshResources(maid).meshData.body));
    const demo::Picture picture = demo::skinPicture("female-maid");
    const core::resources::RgbaImage texture{picture.width, picture.height, picture.rgba};
    core::render::MeshRenderer renderer;
    const auto light = [](const std::uint8_t* p) { return p[3] == 255 && p[0] > 150 && p[1] > 150 && p[2] > 150; };
    // From the front (yaw 0) the chest shows the white panel; the back shows
    // only the cloth and its narrower stripes.
    const auto chest = [&](double yaw) {
        const core::resources::RgbaImage& image = renderer.render(mesh, &texture, 200, 200, {yaw, 1, false});
        int lit = 0;
        for (int y = 54; y < 84; ++y)
            for (int x = 85; x < 115; ++x)
                lit += light(image.pixel(x, y));
        return lit;
    };
    EXPECT_GT(chest(0), 2 * chest(180)) << chest(0) << " lit at the front, " << chest(180) << " at the back";
}

} // namespace
