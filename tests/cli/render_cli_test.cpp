// gladewick-cli render: the picture of a package's mesh data, and its exit
// statuses on every kind of bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/resources/geometry_data.hpp"
#include "core/resources/resource_writers.hpp"
#include "demo/hostile_meshes.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/core/render/png_decode.hpp"
#include "tests/core/resources/geometry_fixture.hpp"
#include "tests/platform/image_fixtures.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using namespace core::resources;
using test_support::PackageBuilder;

// Fixture: each test gets a fresh temporary folder, and every command, file and picture below
// lives in it.
struct RenderCliTest : ::testing::Test {
    test_support::TempDir dir;

    test_support::CliResult cli(const std::string& arguments)
    {
        // The folder is both the working folder and the program folder, so arguments can name
        // files such as "mesh.package" without a path.
        return test_support::runCliIn(dir.path(), arguments, dir.path());
    }
    std::string meshPackage(const std::string& name, const std::string& body)
    {
        const std::string path = dir.file(name);
        // Writes a package holding one resource under a fixed key, with the given bytes as its
        // body, and returns the full path; a later call with the same name replaces the file.
        PackageBuilder().add("AC4F8687", "1C0532FA", "FF162BF9", "3EA92511", body).writeTo(path);
        return path;
    }
    // The optional lets a test assert that the PNG was written and can be decoded before it reads
    // any pixel.
    std::optional<RgbaImage> picture(const std::string& name) { return render_test::decodePng(test_support::readFile(dir.file(name))); }
};

TEST_F(RenderCliTest, DrawsTheMeshFittedWithTheSkinsTextureUpright)
{
    // quadWithShadow gives the 1 x 2 quad plus a shadow group; no skin package exists yet, so the
    // first render is shaded grey.
    meshPackage("mesh.package", writeGeometryDataResource(geometry_test::quadWithShadow(4)));
    // The texture is red over blue, so its orientation can be read off the picture's top and
    // bottom rows.
    const auto red = image_test::redOverBlueInEveryFormat().front();
    PackageBuilder()
        .add("1C4A276C", "1C0532FA", "00000001", writeTextureResource("skin_txtr", 8, 8, red.format, 1, {{{0, red.image, ""}}}))
        .writeTo(dir.file("skin.package"));

    const auto run = cli("render mesh.package -o grey.png --size 100");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::optional<RgbaImage> grey = picture("grey.png");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->width, 100);
    EXPECT_EQ(grey->pixel(0, 0)[3], 0);      // background
    EXPECT_EQ(grey->pixel(50, 50)[3], 255);  // the quad: 1 x 2, so 45 x 90 pixels in the middle
    // Worked numbers: the quad is 90 pixels tall, centred in 100, so it spans rows 5 to 95; row 3
    // is background and row 6 is inside.
    EXPECT_EQ(grey->pixel(50, 3)[3], 0);
    EXPECT_EQ(grey->pixel(50, 6)[3], 255);
    // Equal red and blue channels tell an untextured grey shading apart from the skinned picture.
    EXPECT_EQ(grey->pixel(50, 50)[0], grey->pixel(50, 50)[2]);  // shaded grey

    // With no --size the picture is 512 wide, so the quad spans roughly rows 26 to 486, and rows
    // 60 and 450 fall near its top and bottom.
    ASSERT_EQ(cli("render mesh.package -o skin.png --skin skin.package").status, 0);
    const std::optional<RgbaImage> skinned = picture("skin.png");
    ASSERT_TRUE(skinned);
    EXPECT_EQ(skinned->width, 512);
    const std::uint8_t* top = skinned->pixel(256, 60);
    const std::uint8_t* bottom = skinned->pixel(256, 450);
    // Red above and blue below means the texture is not drawn upside down.
    EXPECT_GT(top[0], 2 * top[2]) << "the texture's top (red) at the quad's top";
    EXPECT_GT(bottom[2], 2 * bottom[0]);
}

TEST_F(RenderCliTest, BadInputGivesItsStatusAndLeavesTheOutputAlone)
{
    // Three broken meshes: the first keeps only the shadow group and so has no triangles, the
    // second has a face index of 40 among 4 vertices, and the third has version 9.
    GeometryData onlyShadow = geometry_test::quadWithShadow(4);
    onlyShadow.groups.erase(onlyShadow.groups.begin());
    GeometryData damaged = geometry_test::quadWithShadow(4);
    damaged.groups[0].faces[0] = 40;
    GeometryData version9 = geometry_test::quadWithShadow(4);
    version9.version = 9;
    meshPackage("shadow.package", writeGeometryDataResource(onlyShadow));
    meshPackage("damaged.package", writeGeometryDataResource(damaged));
    meshPackage("version9.package", writeGeometryDataResource(version9));
    // Only the first 90 bytes of a good mesh body are kept, so the data ends early.
    meshPackage("cut.package", writeGeometryDataResource(geometry_test::quadWithShadow(4)).substr(0, 90));
    meshPackage("good.package", writeGeometryDataResource(geometry_test::quadWithShadow(4)));
    // The package is readable but its only resource has another type, so there is no mesh to find.
    PackageBuilder().add("49596978", "1C0532FA", "00000001", "TXMT body").writeTo(dir.file("nomesh.package"));
    test_support::writeFile(dir.file("garbage.package"), "not a package at all");

    // Statuses: 1 for mesh data that cannot be drawn, 2 for a bad command line or a missing file,
    // and 3 for a file that is not a package; an empty "says" matches any output because find("")
    // returns 0.
    const struct {
        std::string arguments;
        int status;
        const char* says;  // on standard output
    } cases[] = {
        {"render nomesh.package -o out.png", 1, "Mesh Preview: nomesh.package holds no mesh data."},
        {"render shadow.package -o out.png", 1, "has no triangles to draw"},
        {"render version9.package -o out.png", 1, "version 9"},
        {"render damaged.package -o out.png", 1, "Damaged mesh data: group \"body\" names value 40 of 4"},
        {"render cut.package -o out.png", 1, "Damaged mesh data"},
        {"render garbage.package -o out.png", 3, ""},
        {"render good.package", 2, ""},
        {"render good.package -o out.png --size 0", 2, ""},
        {"render good.package -o out.png --size 5000", 2, ""},
        {"render good.package -o out.png --yaw north", 2, ""},
        {"render good.package -o out.png --pitch 1e400", 2, ""},
        {"render missing.package -o out.png", 2, ""},
        {"render good.package -o out.png --skin missing.package", 2, ""},
    };
    // A file is already sitting at out.png, and every case must fail without touching it, which
    // shows that output is only written on success.
    test_support::writeFile(dir.file("out.png"), "the user's own file");
    for (const auto& c : cases) {
        const auto run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << ": " << run.out;
        EXPECT_EQ(test_support::readFile(dir.file("out.png")), "the user's own file") << c.arguments;
    }
}

// 256 MB of address space where a limit can stand for memory (not under the
// address sanitizer).
std::string memoryLimit()
{
#ifdef GLADEWICK_MEMORY_LIMITS_WORK
    // ulimit -v counts kilobytes: 262144 KB is 256 MB, and the string is prefixed to the shell
    // command.
    return "ulimit -v 262144;";
#else
    // An empty prefix runs the command with no limit.
    return "";
#endif
}

TEST_F(RenderCliTest, HostileMeshesAreDrawnWithinBoundsOrRefusedWithAMessage)
{
    // Status 0 with a warning means a partial picture was still written, and status 1 means the
    // mesh was refused.
    const struct {
        const char* name;
        std::string stored;
        int status;
        const char* says;
    } cases[] = {
        {"covering", writeGeometryDataResource(demo::coveringTriangles(21845)), 0, "The picture is not complete"},
        {"covering16mb", demo::compressedSixteenMegabytes(false), 0, "Only the first 400000 triangles are drawn"},
        {"groups", writeGeometryDataResource(demo::flatGroups(100000)), 1, "Only the first 4096 groups"},
        {"flatfaces", demo::flatFaceBomb(), 1, "nothing to draw"},
        {"nan", writeGeometryDataResource(demo::sameCoordinates(std::nanf(""))), 1, "nothing to draw"},
        {"equal", writeGeometryDataResource(demo::sameCoordinates(2)), 1, "nothing to draw"},
    };
    for (const auto& c : cases) {
        const std::string package = std::string(c.name) + ".package";
        demo::writeMeshPackage(dir.file(package), c.stored);
        // The memory limit applies only to these hostile runs, so a run that allocated without
        // bound would fail instead of passing.
        const auto run = test_support::runCliIn(dir.path(), "render " + package + " -o " + c.name + ".png",
                                                dir.path(), memoryLimit());
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.name << ": " << run.out;
        // The picture exists exactly when the run succeeded, so a refused mesh leaves no partial
        // file behind.
        EXPECT_EQ(std::filesystem::exists(dir.file(std::string(c.name) + ".png")), c.status == 0) << c.name;
    }
}

TEST_F(RenderCliTest, ThePitchTipsTheTopTowardsTheViewerAndTheLargestPictureFitsInMemory)
{
    meshPackage("good.package", writeGeometryDataResource(geometry_test::quadWithShadow(4)));
    // The 1 x 2 quad stands upright: tipped by 60 degrees it looks square
    // and fills the picture's width; seen from above it is edge-on.
    ASSERT_EQ(cli("render good.package -o level.png --size 64").status, 0);
    ASSERT_EQ(cli("render good.package -o tipped.png --size 64 --pitch 60").status, 0);
    const auto level = picture("level.png"), tipped = picture("tipped.png");
    ASSERT_TRUE(level && tipped);
    // Column 8 lies outside the upright quad, which is about 29 of 64 pixels wide and centred, but
    // inside the tipped quad, which fills the width.
    EXPECT_EQ(level->pixel(8, 32)[3], 0);
    EXPECT_EQ(tipped->pixel(8, 32)[3], 255);
    // At a pitch of 90 the quad is seen edge-on and covers no area, so the run fails with status
    // 1.
    const auto above = cli("render good.package -o above.png --pitch 90");
    EXPECT_EQ(above.status, 1);
    EXPECT_NE(above.out.find("nothing to draw"), std::string::npos) << above.out;

    // The largest picture within 256 MB where a limit can tell; under the
    // address sanitizer a smaller one still drawn in several bands.
    const int size = memoryLimit().empty() ? 700 : 4096;
    const auto large = test_support::runCliIn(
        dir.path(), "render good.package -o large.png --size " + std::to_string(size), dir.path(), memoryLimit());
    ASSERT_EQ(large.status, 0) << large.out << large.err;
    const auto largePicture = picture("large.png");
    ASSERT_TRUE(largePicture);
    EXPECT_EQ(largePicture->width, size);
    // The quad's top sits at about 5% of the height: size/30 (about 3.3%) lies above it and
    // size/15 (about 6.7%) lies inside; at 4096 these are rows 136 and 273, with the top near row
    // 205.
    EXPECT_EQ(largePicture->pixel(size / 2, size / 2)[3], 255);
    EXPECT_EQ(largePicture->pixel(size / 2, size / 30)[3], 0);
    EXPECT_EQ(largePicture->pixel(size / 2, size / 15)[3], 255) << "the quad's top";
}

TEST_F(RenderCliTest, InspectAndRenderGiveDamagedMeshDataOneVerdict)
{
    // For each damaged body, inspect and render must both return 1, and render's damage line must
    // appear word for word in inspect's output.
    for (const demo::DamagedMesh& damaged : demo::damagedMeshes()) {
        SCOPED_TRACE(damaged.what);
        meshPackage("damaged.package", damaged.body);
        const auto inspect = cli("inspect damaged.package --verify --decode");
        const auto render = cli("render damaged.package -o out.png");
        EXPECT_EQ(inspect.status, 1) << inspect.out;
        EXPECT_EQ(render.status, 1) << render.out;
        const std::size_t at = render.out.find("Damaged mesh data");
        ASSERT_NE(at, std::string::npos) << render.out;
        // The reason runs from "Damaged mesh data" to the end of that line.
        const std::string reason = render.out.substr(at, render.out.find('\n', at) - at);
        std::string listed = inspect.out;  // JSON text: quotes come escaped
        // Removing backslashes undoes JSON escaping, so \"body\" in inspect's output matches
        // "body" in render's plain text.
        std::erase(listed, '\\');
        EXPECT_NE(listed.find(reason), std::string::npos) << reason << "\n" << inspect.out;
    }
}

TEST_F(RenderCliTest, AStandInWithoutTrianglesGivesWayToTheNextMeshData)
{
    // The first resource in the package keeps only the shadow group, so render has to pass over it
    // to the second resource, which has triangles.
    GeometryData standIn = geometry_test::quadWithShadow(4);
    standIn.groups.erase(standIn.groups.begin());  // only the shadow
    PackageBuilder()
        .add("AC4F8687", "1C0532FA", "00000001", "00000000", writeGeometryDataResource(standIn))
        .add("AC4F8687", "1C0532FA", "00000002", "00000000", writeGeometryDataResource(geometry_test::quadWithShadow(4)))
        .writeTo(dir.file("door.package"));
    const auto run = cli("render door.package -o door.png --size 64");
    EXPECT_EQ(run.status, 0) << run.out;
    const auto door = picture("door.png");
    ASSERT_TRUE(door);
    // An opaque centre shows that the second resource's quad was drawn, rather than the run
    // failing on the first.
    EXPECT_EQ(door->pixel(32, 32)[3], 255);
}

} // namespace
