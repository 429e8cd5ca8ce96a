// A skin whose texture is stored compressed and damaged: every command that
// reads the texture's images refuses it with the message inspect gives it,
// and resolution and build, which read only the texture's name, go on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/package/package.hpp"
#include "core/package/refpack_compressor.hpp"
#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/damaged_streams.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using test_support::quoted;

class DamagedStreamCliTest : public ::testing::Test {
protected:
    // Each test builds its own demo game, so skins written to Downloads never carry over between
    // tests.
    void SetUp() override { game = demo::writeDemoEnvironment(dir.file("prefix")); }

    test_support::CliResult cli(const std::string& arguments) const
    {
        // Unlike runCli, this keeps stderr apart in stderr.txt, so a refusal on stdout can be
        // compared exactly.
        return test_support::runCliIn(dir.path(), arguments, dir.file("xdg"), "WINEPREFIX=" + quoted(game.prefix));
    }
    /// The demo maid with its texture stored as textureStored, written below
    /// Downloads as name.package.
    std::string skinWithTexture(const std::string& name, const std::string& textureStored) const
    {
        // Loads the maid skin and swaps in the given bytes for every resource of the texture's
        // type. Size is set to match, so the index agrees with the new data.
        PackageFile package;
        gsLoadPackage(game.skin("female-maid")->path, package);
        for (PackageResource& resource : package.Resources)
            if (resource.TypeID == test_support::storedId("1C4A276C")) {
                resource.Data = textureStored;
                resource.Size = static_cast<std::int32_t>(textureStored.size());
            }
        const std::string path = game.downloadsPath + "/" + name + ".package";
        // The file goes below Downloads, so the game's skin search finds it as well as any path
        // given directly.
        gsSavePackageFileNoCompB(path, package);
        return path;
    }
    std::string maidTexture() const
    {
        PackageFile package;
        gsLoadPackage(game.skin("female-maid")->path, package);
        std::vector<PackageResource> textures;
        gflngGetPackageFilesOfType(package, textures, {test_support::storedId("1C4A276C")});
        // at(0) throws if the maid has no texture, so a broken demo fails loudly here.
        return textures.at(0).Data.bytes();
    }

    test_support::TempDir dir;
    demo::DemoEnvironment game;
};

TEST_F(DamagedStreamCliTest, EveryReaderOfTheImagesRefusesWithOneMessageAndResolutionGoesOn)
{
    // Named "Sound", this skin holds the texture compressed but undamaged. Its successful preview
    // shows that compression alone is not refused, and its resolve output is the baseline for the
    // damaged cases.
    const std::string texture = maidTexture();
    const std::string sound = skinWithTexture("Sound", core::package::compressResource(texture));
    const auto soundResolved = cli("resolve --skin " + quoted(sound));
    ASSERT_EQ(soundResolved.status, 0) << soundResolved.err;
    ASSERT_EQ(cli("preview " + quoted(sound) + " -o sound.bmp").status, 0);

    int n = 0;
    // Each case carries a name, the damaged stored bytes and headReads, which tells whether the
    // start of the stream still decodes.
    for (const auto& c : test_support::damagedStreams(core::package::compressResource(texture))) {
        SCOPED_TRACE(c.name);
        // The numbered names Damaged1, Damaged2 and so on keep every case's download and stored
        // package apart.
        const std::string name = "Damaged" + std::to_string(++n);
        const std::string skin = skinWithTexture(name, c.stored);

        const auto inspected = cli("inspect " + quoted(skin) + " --verify --decode --json");
        EXPECT_EQ(inspected.status, 1);
        const auto report = nlohmann::json::parse(inspected.out);
        std::string damage;
        for (const auto& resource : report["resources"])
            if (resource["type"] == "1C4A276C") {
                EXPECT_EQ(resource["ok"], false);
                damage = resource.value("damage", "");
            }
        // rfind with position 0 only matches at the very start, so this checks the prefix of
        // inspect's damage text.
        ASSERT_EQ(damage.rfind("Damaged compressed data: ", 0), 0u) << damage;
        // preview and view must print exactly this line, built from inspect's own damage text, so
        // all three commands agree.
        const std::string refusal = "Damaged Texture: " + damage + "\n";

        const auto preview = cli("preview " + quoted(skin) + " -o out.bmp");
        EXPECT_EQ(preview.status, 1) << preview.err;
        EXPECT_EQ(preview.out, refusal);

        // Resolution reads the texture's name only: damage past it changes nothing.
        const auto resolved = cli("resolve --skin " + quoted(skin));
        EXPECT_EQ(resolved.status, 0) << resolved.err;
        // Only when the head decodes does resolve see the same name as the undamaged skin.
        // Otherwise the test only asks that it succeed.
        if (c.headReads) {
            EXPECT_EQ(resolved.out, soundResolved.out);
        }
        // Build reads only the texture's name, so it succeeds even though the images are damaged.
        const auto built = cli("build --npc 0 --skin " + quoted(skin) + " --name " + name);
        ASSERT_EQ(built.status, 0) << built.out << built.err;

        // The stored package still carries the damaged texture, so view refuses it with the same
        // line.
        const auto viewed = cli("view " + quoted(dir.file("xdg") + "/gladewick/storage/female_maid/" + name +
                                                 ".package") + " -o viewed.bmp");
        EXPECT_EQ(viewed.status, 1) << viewed.err;
        EXPECT_EQ(viewed.out, refusal);
    }
}

} // namespace
