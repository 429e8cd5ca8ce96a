#include <gtest/gtest.h>

#include <cmath>

#include "core/render/draw_mesh.hpp"
#include "core/render/mesh_renderer.hpp"
#include "core/render/png_writer.hpp"
#include "demo/humanoid_mesh.hpp"
#include "tests/core/render/png_decode.hpp"
#include "tests/core/resources/geometry_fixture.hpp"

namespace {
using namespace core::render;
using core::resources::RgbaImage;

/// Two triangles making the rectangle x0..x1, z0..z1 in the plane y, with
/// UVs from (0,0) at the top left to (1,1) at the bottom right.
void addRectangle(DrawMesh& mesh, Vec3 from, Vec3 to)
{
    // from and to are opposite corners; the rectangle is flat in x or in y.
    const Vec3 bottomLeft = from, bottomRight{to.x, to.y, from.z}, topRight = to, topLeft{from.x, from.y, to.z};
    const Vec3 corners[6] = {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft};
    const Vec2 uvs[6] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 6; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back({0, -1, 0});
        mesh.uvs.push_back(uvs[i]);
    }
}

/// A texture of one colour, or two stacked (top, bottom).
RgbaImage texture(std::array<std::uint8_t, 3> top, std::array<std::uint8_t, 3> bottom)
{
    RgbaImage image{2, 2, {}};
    for (const auto& colour : {top, top, bottom, bottom})
        image.rgba.insert(image.rgba.end(), {colour[0], colour[1], colour[2], 255});
    return image;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box coveredBox(const RgbaImage& image)
{
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t alpha = image.pixel(x, y)[3];
            EXPECT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
            if (alpha == 255)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    return box;
}

bool reddish(const std::uint8_t* p) { return p[3] == 255 && p[0] > 2 * p[2] && p[0] > 40; }
bool bluish(const std::uint8_t* p) { return p[3] == 255 && p[2] > 2 * p[0] && p[2] > 40; }

TEST(MeshRenderer, FitsTheScreenBoxToNinetyPercentCentred)
{
    DrawMesh mesh;
    addRectangle(mesh, {0, 0, 0}, {1, 0, 2});  // 1 wide, 2 high
    MeshRenderer renderer;
    const RgbaImage& image = renderer.render(mesh, nullptr, 100, 100, {});
    const Box box = coveredBox(image);
    // Height 2 spans 90 pixels, rows 5..94; width 45 pixels centred, columns 27.5..72.5.
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.bottom, 94);
    EXPECT_NEAR(box.left, 28, 1);
    EXPECT_NEAR(box.right, 72, 1);
    // Untextured: lit neutral grey, never brighter than the grey itself.
    const std::uint8_t* centre = image.pixel(50, 50);
    EXPECT_EQ(centre[0], centre[1]);
    EXPECT_EQ(centre[1], centre[2]);
    EXPECT_LE(centre[0], kNeutralGrey);
    EXPECT_GE(centre[0], static_cast<int>(kNeutralGrey * kAmbientLight));
}

TEST(MeshRenderer, YawTurnsPlusXTowardsPlusY)
{
    // A box whose +X side is red, -X side blue and -Y side green. At yaw 0
    // the viewer (on the -Y side) sees green; turning +X towards +Y (yaw 90)
    // brings the -X side round to face the viewer, yaw -90 the +X side.
    RgbaImage bands{1, 3, {230, 20, 20, 255, 20, 230, 20, 255, 20, 20, 230, 255}};
    DrawMesh box;
    const auto side = [&](Vec3 from, Vec3 to, int band) {
        const std::size_t first = box.uvs.size();
        addRectangle(box, from, to);
        for (std::size_t i = first; i < box.uvs.size(); ++i)
            box.uvs[i].v = (static_cast<float>(band) + 0.25f + box.uvs[i].v * 0.5f) / 3;
    };
    side({1, -1, 0}, {1, 1, 1}, 0);     // +X red
    side({-1, -1, 0}, {-1, 1, 1}, 2);   // -X blue
    side({-1, -1, 0}, {1, -1, 1}, 1);   // -Y green
    MeshRenderer renderer;
    const struct {
        double yaw;
        int channel;  // the colour seen in the middle
    } cases[] = {{0, 1}, {90, 2}, {-90, 0}, {270, 0}};
    for (const auto& c : cases) {
        const std::uint8_t* middle = renderer.render(box, &bands, 64, 64, {c.yaw, 1, false}).pixel(32, 32);
        for (int channel = 0; channel < 3; ++channel) {
            if (channel != c.channel) {
                EXPECT_GT(middle[c.channel], 2 * middle[channel]) << "yaw " << c.yaw;
            }
        }
    }
}

TEST(MeshRenderer, NearerFacesHideFartherOnesWhateverTheirOrder)
{
    // Two equal rectangles, the red one nearer the viewer (smaller y).
    DrawMesh nearRed, farBlue;
    addRectangle(nearRed, {0, -1, 0}, {1, -1, 1});
    addRectangle(farBlue, {0, 1, 0}, {1, 1, 1});
    for (Vec2& uv : nearRed.uvs)
        uv.v *= 0.4f;
    for (Vec2& uv : farBlue.uvs)
        uv.v = uv.v * 0.4f + 0.55f;
    const RgbaImage colours = texture({230, 20, 20}, {20, 20, 230});
    for (const bool nearFirst : {true, false}) {
        DrawMesh mesh = nearFirst ? nearRed : farBlue;
        const DrawMesh& second = nearFirst ? farBlue : nearRed;
        mesh.positions.insert(mesh.positions.end(), second.positions.begin(), second.positions.end());
        mesh.normals.insert(mesh.normals.end(), second.normals.begin(), second.normals.end());
        mesh.uvs.insert(mesh.uvs.end(), second.uvs.begin(), second.uvs.end());
        MeshRenderer renderer;
        EXPECT_TRUE(reddish(renderer.render(mesh, &colours, 32, 32, {}).pixel(16, 16))) << nearFirst;
    }
}

TEST(MeshRenderer, TextureTopIsVZero)
{
    DrawMesh mesh;
    addRectangle(mesh, {0, 0, 0}, {1, 0, 1});
    const RgbaImage colours = texture({230, 20, 20}, {20, 20, 230});
    MeshRenderer renderer;
    const RgbaImage& image = renderer.render(mesh, &colours, 40, 40, {});
    EXPECT_TRUE(reddish(image.pixel(20, 6)));
    EXPECT_TRUE(bluish(image.pixel(20, 33)));
}

TEST(MeshRenderer, DamagedCoordinatesDrawNothingAndDoNotCrash)
{
    DrawMesh mesh;
    const float nan = std::nanf(""), inf = INFINITY;
    addRectangle(mesh, {0, 0, 0}, {1, 0, 1});
    mesh.positions[1] = {nan, 0, 0};
    mesh.positions[4] = {inf, 0, -inf};
    mesh.normals[0] = {nan, nan, nan};
    mesh.uvs[2] = {inf, nan};
    MeshRenderer renderer;
    const RgbaImage colours = texture({1, 2, 3}, {4, 5, 6});
    for (const float zoom : {1.0f, 1e30f}) {
        const RgbaImage& image = renderer.render(mesh, &colours, 16, 16, {0, zoom, true});
        EXPECT_EQ(image.rgba.size(), 16u * 16u * 4u);
    }
}

/// Two horizontal quads at height 1: red over x 0..1, y 1..2 (further
/// away), blue over x 1..2, y 0..1, textured with the red-over-blue texture.
DrawMesh twoFloorTiles()
{
    DrawMesh mesh;
    const auto tile = [&mesh](float x, float y, float v) {
        const Vec3 c[4] = {{x, y, 1}, {x + 1, y, 1}, {x + 1, y + 1, 1}, {x, y + 1, 1}};
        for (const int k : {0, 1, 2, 0, 2, 3}) {
            mesh.positions.push_back(c[k]);
            mesh.normals.push_back({0, 0, 1});
            mesh.uvs.push_back({0.5f, v});
        }
    };
    tile(0, 1, 0.25f);
    tile(1, 0, 0.75f);
    return mesh;
}

TEST(MeshRenderer, PitchNinetyLooksDownOnTheTopWithXRightAndYUp)
{
    const RgbaImage colours = texture({230, 20, 20}, {20, 20, 230});
    MeshRenderer renderer;
    View fromAbove;
    fromAbove.pitchDegrees = 90;
    const RgbaImage& image = renderer.render(twoFloorTiles(), &colours, 64, 64, fromAbove);
    EXPECT_TRUE(reddish(image.pixel(16, 16))) << "+Y up, -X left";
    EXPECT_TRUE(bluish(image.pixel(48, 48)));
    EXPECT_EQ(image.pixel(48, 16)[3], 0);
    // Seen from below (pitch -90) +Y is down.
    fromAbove.pitchDegrees = -90;
    EXPECT_TRUE(reddish(renderer.render(twoFloorTiles(), &colours, 64, 64, fromAbove).pixel(16, 48)));
    // Level, the tiles are edge-on: nothing to see.
    renderer.render(twoFloorTiles(), &colours, 64, 64, {});
    EXPECT_EQ(renderer.stats().pixelsDrawn, 0u);
}

TEST(MeshRenderer, BandsMakeTheSamePictureAsTheWhole)
{
    const DrawMesh body = drawableMesh(demo::humanoidMesh("afBodyMaid"));
    View view;
    view.yawDegrees = 30;
    view.pitchDegrees = 20;
    MeshRenderer whole, band;
    const std::vector<std::uint8_t> expected = whole.render(body, nullptr, 70, 70, view).rgba;
    std::vector<std::uint8_t> stitched;
    for (int row = 0; row < 70; row += 16) {
        const RgbaImage& part = band.renderRows(body, nullptr, 70, 70, view, row, std::min(16, 70 - row));
        stitched.insert(stitched.end(), part.rgba.begin(), part.rgba.end());
    }
    EXPECT_EQ(stitched, expected);
}

TEST(MeshRenderer, PanPerspectiveAndHugeAnglesPlaceTheFigure)
{
    DrawMesh mesh;
    addRectangle(mesh, {0, 0, 0}, {1, 0, 2});
    addRectangle(mesh, {0, 1, 0}, {1, 1, 2});  // the same, further away
    MeshRenderer renderer;
    const Box plain = coveredBox(renderer.render(mesh, nullptr, 100, 100, {}));

    View panned;
    panned.panX = 10;
    panned.panY = -5;
    const Box moved = coveredBox(renderer.render(mesh, nullptr, 100, 100, panned));
    EXPECT_EQ(moved.left, plain.left + 10);
    EXPECT_EQ(moved.top, plain.top - 5);

    // In perspective the nearer rectangle is drawn larger than the fitted box.
    View camera;
    camera.perspective = true;
    const Box near = coveredBox(renderer.render(mesh, nullptr, 100, 100, camera));
    EXPECT_LT(near.top, plain.top);
    EXPECT_GT(near.bottom, plain.bottom);

    // An angle too large to turn into radians still turns by its remainder.
    View huge;
    huge.yawDegrees = 1e308;
    const std::vector<std::uint8_t> hugeTurn = renderer.render(mesh, nullptr, 100, 100, huge).rgba;
    EXPECT_GT(renderer.stats().pixelsDrawn, 0u);
    huge.yawDegrees = std::fmod(1e308, 360.0);
    EXPECT_EQ(renderer.render(mesh, nullptr, 100, 100, huge).rgba, hugeTurn);
}

TEST(PngWriter, WritesTheRowsOfTheImage)
{
    const RgbaImage image{3, 2, {1, 2, 3, 255, 9, 8, 7, 0, 200, 100, 50, 255, 0, 0, 0, 0, 5, 6, 7, 8, 255, 255, 255, 255}};
    const std::optional<RgbaImage> read = render_test::decodePng(encodePng(image));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->height, 2);
    EXPECT_EQ(read->rgba, image.rgba);
}

} // namespace
