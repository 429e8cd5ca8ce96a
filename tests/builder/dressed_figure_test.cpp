// The figure dressed in a skin, on the demo game: the mesh found quietly as
// the builder finds it, drawn in the skin's texture.
#include "app/builder/dressed_figure.hpp"

#include <gtest/gtest.h>

#include "app/builder/custom_mesh_catalogue.hpp"
#include "app/builder/custom_mesh_search.hpp"
#include "app/builder/skin_resolution.hpp"
#include "app/shell/startup.hpp"
#include "core/render/mesh_renderer.hpp"
#include "core/render/png_writer.hpp"
#include "demo/demo_environment.hpp"
#include "tests/builder/builder_fixture.hpp"
#include "tests/cli/cli_runner.hpp"

namespace {

using app::builder::drawDressedFigure;
using app::builder::SkinMeshResolver;

// Builds on BuilderTest's temporary folder a demo game with its own Downloads and skins, and
// points the game folders at that game.
class DressedFigureTest : public builder_test::BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        game = demo::writeDemoEnvironment(dir.file("demo"));
        demo::useDemoGameFolders(game);
        // The load's progress callback is ignored.
        app::shell::loadGamePackages([](int) {});
        // Loading can record boxes, so they are cleared here and the tests' "no message" checks
        // see only their own boxes.
        messages.shown.clear();
    }
    const demo::DemoSkin& skin(const char* key) const
    {
        const demo::DemoSkin* found = game.skin(key);
        EXPECT_TRUE(found) << key;
        return *found;
    }

    demo::DemoEnvironment game;
};

TEST_F(DressedFigureTest, EverySkinResolvesToTheMeshTheBuilderFindsWithoutAMessage)
{
    // A SkinMeshResolver is checked against a SkinResolver on the same skin file: the quiet one
    // must reach the same mesh package without showing any box.
    SkinMeshResolver quiet(game.downloadsPath);
    for (const demo::DemoSkin& demoSkin : game.skins) {
        SCOPED_TRACE(demoSkin.key);
        PackageFile package;
        gsLoadPackage(demoSkin.path, package);
        const app::builder::SkinMesh found = quiet.meshOf(package);
        // Whatever is streamed after a gtest expectation is evaluated only when the expectation
        // fails, and here that means the vector is not empty, so front() has an element.
        EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();

        app::builder::SkinResolver builder;
        builder.msOpenSkinFile(demoSkin.path);
        if (demoSkin.meshPackage.empty()) {
            // When the demo skin has no mesh package, the builder's mesh box shows the not-found
            // text, and the quiet resolver returns no mesh plus the same stop reason.
            EXPECT_EQ(builder.boxes().txtMeshPackage, app::builder::kMeshNotFoundText);
            EXPECT_FALSE(found.mesh);
            EXPECT_EQ(found.stop, app::builder::meshNotFoundStop());
        } else {
            EXPECT_EQ(found.meshPackage, builder.boxes().txtMeshPackage);
            ASSERT_TRUE(found.mesh);
            EXPECT_GT(found.mesh->triangleCount(), 0u);
            // The custom flag holds exactly for skins that the demo marks as a user-made custom
            // mesh.
            EXPECT_EQ(found.custom, demoSkin.meshType == "User Made Custom Mesh");
        }
        // Cleared for each skin, so every skin's quiet check starts from an empty record.
        messages.shown.clear();
    }
}

TEST_F(DressedFigureTest, TheFigureIsDrawnInTheSkinsTextureOnATransparentBackground)
{
    SkinMeshResolver meshes(game.downloadsPath);
    for (const char* key : {"female-maid", "female-bartender"}) {
        SCOPED_TRACE(key);
        const app::builder::DressedFigure figure = drawDressedFigure(skin(key).path, meshes, 128);
        ASSERT_TRUE(figure.dressed) << figure.stop.text;
        ASSERT_EQ(figure.picture.width, 128);
        ASSERT_EQ(figure.picture.height, 128);
        // Alpha 0 in two opposite corners: the background is transparent.
        EXPECT_EQ(figure.picture.pixel(0, 0)[3], 0);
        EXPECT_EQ(figure.picture.pixel(127, 127)[3], 0);
        // The body stands in the middle, in its texture's colours, not the grey of a bare mesh.
        PackageFile package;
        gsLoadPackage(skin(key).path, package);
        const app::builder::SkinMesh mesh = meshes.meshOf(package);
        ASSERT_TRUE(mesh.mesh);
        core::render::MeshRenderer renderer;
        // The same mesh drawn bare (no texture, default options) at the same size, as the
        // reference for the dressed picture.
        const core::resources::RgbaImage& bare = renderer.render(*mesh.mesh, nullptr, 128, 128, {});
        int covered = 0, dressed = 0, moved = 0;
        // Steps through RGBA bytes four at a time, where k+3 is the alpha byte.
        for (std::size_t k = 0; k < bare.rgba.size(); k += 4) {
            // Any pixel whose alpha differs would mean the silhouette changed, so the count must
            // stay 0.
            moved += figure.picture.rgba[k + 3] != bare.rgba[k + 3];
            if (bare.rgba[k + 3] == 255) {
                ++covered;
                // Among fully covered pixels, a pixel counts as dressed when its red or blue
                // differs from the bare grey.
                dressed += figure.picture.rgba[k] != bare.rgba[k] || figure.picture.rgba[k + 2] != bare.rgba[k + 2];
            }
        }
        EXPECT_EQ(moved, 0);  // the same figure, in the same place
        // 128*128/20 is 819 in integer division, so the figure must cover more than about 5% of
        // the picture.
        EXPECT_GT(covered, 128 * 128 / 20);
        EXPECT_GT(dressed, covered / 2);
    }
    // Turned a quarter, the same skin shows another picture.
    const auto front = drawDressedFigure(skin("female-maid").path, meshes, 64);
    // The same skin at size 64 with yaw 90 must give different pixels from the default yaw.
    const auto side = drawDressedFigure(skin("female-maid").path, meshes, 64, 90);
    EXPECT_NE(front.picture.rgba, side.picture.rgba);
}

TEST_F(DressedFigureTest, WithoutAMeshTheTextureSheetIsShownAndTheReasonKept)
{
    SkinMeshResolver meshes(game.downloadsPath);
    const app::builder::DressedFigure figure = drawDressedFigure(skin("child-overalls").path, meshes, 64);
    EXPECT_FALSE(figure.dressed);
    EXPECT_EQ(figure.stop, app::builder::meshNotFoundStop());
    // child-overalls has no mesh, so the texture sheet is shown scaled until its longer side is
    // 64.
    EXPECT_EQ(std::max(figure.picture.width, figure.picture.height), 64);  // the sheet, scaled to fit

    // A package that cannot be read at all gives a reason too, never a trap.
    const std::string cut = put(game.downloadsPath + "/cut.package", std::string("DBPF\x01\x00", 6));
    const app::builder::DressedFigure none = drawDressedFigure(cut, meshes, 64);
    EXPECT_TRUE(none.picture.empty());
    // The reason comes back in stop, with an empty picture; nothing is trapped and no box is
    // shown.
    EXPECT_EQ(none.stop.title, "Skin Load Failure");
    EXPECT_TRUE(traps.empty()) << traps.front();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
}

TEST_F(DressedFigureTest, TheConsoleRendersASkinAsItsThumbnailOrSaysWhyNot)
{
    const auto quoted = [](const std::string& text) { return test_support::quoted(text); };
    // HOME points at the temporary folder and WINEPREFIX at the demo's prefix, so the console
    // finds the same game as the in-process code.
    const std::string environment = "HOME=" + quoted(dir.path()) + " WINEPREFIX=" + quoted(game.prefix);
    SkinMeshResolver meshes(game.downloadsPath);
    for (const char* key : {"female-maid", "female-bartender"}) {
        SCOPED_TRACE(key);
        const std::string out = dir.file(std::string(key) + ".png");
        const auto run = test_support::runCliIn(dir.path(), "render " + quoted(skin(key).path) + " -o " + quoted(out) +
                                                                " --size 96 --yaw 30", dir.file("xdg"), environment);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // The PNG the console writes at size 96 and yaw 30 must be byte for byte the PNG of
        // drawDressedFigure called with the same skin, size and yaw.
        EXPECT_EQ(test_support::readFile(out),
                  core::render::encodePng(drawDressedFigure(skin(key).path, meshes, 96, 30).picture));
    }
    // An existing file in the output path: a render that fails must exit with status 1, print the
    // stop as "TITLE: TEXT" and leave that file untouched.
    test_support::writeFile(dir.file("out.png"), "the user's own file");
    const auto run = test_support::runCliIn(
        dir.path(), "render " + quoted(skin("child-overalls").path) + " -o out.png", dir.file("xdg"), environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Mesh Package Not Found: The mesh package for the selected skin was not found.\n");
    EXPECT_EQ(test_support::readFile(dir.file("out.png")), "the user's own file");
}

TEST_F(DressedFigureTest, TheCatalogueTakesThePackageTheCustomMeshSearchTakes)
{
    const builder_test::MeshChain chain = builder_test::defaultChain();
    ResourceKey other = chain.shape;
    // The instance is set to four raw bytes, so this key matches only other.package.
    other.InstanceID = std::string("\x01\x02\x03\x04", 4);
    ResourceKey refused = chain.shape;
    refused.InstanceID = std::string("\x05\x06\x07\x08", 4);
    // Found first in the search's order, and a second one with the same shape.
    put(downloads() + "/A/first.package", builder_test::customMeshPackage(chain.shape, {"mesh one"}));
    put(downloads() + "/B/second.package", builder_test::customMeshPackage(chain.shape, {"mesh two"}));
    put(downloads() + "/B/other.package", builder_test::customMeshPackage(other, {"mesh three"}));
    // A skin's own package names its shape after its texture: never a mesh package.
    builder_test::SkinSpec recipe;
    // The skin package names the refused key, and that key appears in no mesh package, so both
    // lookups must give an empty path.
    recipe.shape = refused;
    put(downloads() + "/C/skin.package", builder_test::skinPackage(recipe));
    // Only four bytes: a damaged package that both the catalogue and the search have to get past.
    put(downloads() + "/C/damaged.package", "DBPF");

    // The catalogue is built once for the whole folder and must answer each key as a fresh
    // findCustomMesh would.
    const app::builder::CustomMeshCatalogue catalogue(downloads());
    for (const ResourceKey& shape : {chain.shape, other, refused}) {
        const std::string searched =
            app::builder::findCustomMesh({downloads(), shape.GroupID, shape.InstanceID, shape.ResourceID});
        EXPECT_EQ(catalogue.packageFor(shape), searched);
    }
    // A/first.package comes before B/second.package in the search order, even though both hold the
    // same shape.
    EXPECT_EQ(catalogue.packageFor(chain.shape), downloads() + "/A/first.package");
    EXPECT_EQ(catalogue.packageFor(refused), "");
}

} // namespace
