// Packages whose resources expand to 16 MB from about 65 KB: previews,
// resolution, build and view show what they show without them, a
// replacement record that claims too many entries is refused, and property
// sets are read for what they hold, all in an address space far smaller
// than the expansions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/package/package.hpp"
#include "core/resources/resource_writers.hpp"
#include "demo/demo_environment.hpp"
#include "demo/expansion_bombs.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using test_support::readFile;

class ExpansionBombCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = demo::writeDemoEnvironment(dir.file("prefix"));
        maid = game.skin("female-maid")->path;
        withLarge = game.downloadsPath + "/LargeTextures.package";
        demo::writeWithLargeTextures(maid, withLarge, 3);
    }
    /// gladewick-cli in the temp folder, in an address space of about 40 MB
    /// beyond the 26 MB that libarchive's libraries map read-only at start
    /// (ICU's data among them) (one expansion alone takes 16 MB; the old
    /// reads took several).
    test_support::CliResult cli(const std::string& arguments) const
    {
#ifdef GLADEWICK_MEMORY_LIMITS_WORK
        const std::string limit = "ulimit -v 66000;";
#else
        const std::string limit;
#endif
        return test_support::runCliIn(dir.path(), arguments, dir.file("xdg"),
                                      limit + " WINEPREFIX=" + test_support::quoted(game.prefix));
    }
    std::string stored(const std::string& name) const
    {
        return dir.file("xdg") + "/gladewick/storage/female_maid/" + name + ".package";
    }

    test_support::TempDir dir;
    demo::DemoEnvironment game;
    std::string maid, withLarge;
};

TEST_F(ExpansionBombCliTest, LargeTexturesAreWalkedPastToTheSkinsOwn)
{
    const auto plain = cli("preview " + test_support::quoted(maid) + " -o plain.bmp");
    const auto large = cli("preview " + test_support::quoted(withLarge) + " -o large.bmp");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(large.status, 0) << large.err;
    EXPECT_EQ(readFile(dir.file("large.bmp")), readFile(dir.file("plain.bmp")));

    const auto resolvedPlain = cli("resolve --skin " + test_support::quoted(maid));
    const auto resolvedLarge = cli("resolve --skin " + test_support::quoted(withLarge));
    EXPECT_EQ(resolvedLarge.status, 0) << resolvedLarge.err;
    EXPECT_EQ(resolvedLarge.out, resolvedPlain.out);
    EXPECT_NE(resolvedLarge.out.find("txtTextureFile: ##0x1c0532fa!female-maid~stdMatBaseTextureName_txtr"),
              std::string::npos);

    // A replacement shows its skin's texture: the one past the large ones.
    const auto built = cli("build --npc 0 --skin " + test_support::quoted(withLarge) + " --name Large");
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    ASSERT_EQ(cli("build --npc 0 --skin " + test_support::quoted(maid) + " --name Plain").status, 0);
    const auto viewed = cli("view " + test_support::quoted(stored("Plain")) + " -o viewed.bmp");
    const auto viewedLarge = cli("view " + test_support::quoted(stored("Large")) + " -o viewed-large.bmp");
    ASSERT_EQ(viewedLarge.status, 0) << viewedLarge.out << viewedLarge.err;
    EXPECT_EQ(readFile(dir.file("viewed-large.bmp")), readFile(dir.file("viewed.bmp")));
}

TEST_F(ExpansionBombCliTest, ARecordClaimingTooManyEntriesIsRefusedBeforeItIsExpanded)
{
    ASSERT_EQ(cli("build --npc 0 --skin " + test_support::quoted(maid) + " --name Record").status, 0);
    PackageFile package;
    gsLoadPackage(stored("Record"), package);
    // 1.4 million entries claimed, and 16 MB of zeros to read them from.
    ASSERT_TRUE(demo::claimRecordEntries(package, 1400000));
    gsSavePackageFileNoCompB(dir.file("record.package"), package);

    // The record's overflow makes the package one the viewer cannot read.
    const auto details = cli("details record.package");
    EXPECT_EQ(details.status, 1) << details.out << details.err;
    EXPECT_EQ(details.out, "ERROR: Package file corrupt!!!\n");
}

} // namespace

TEST_F(ExpansionBombCliTest, PropertySetBombsAreListedByWhatTheyHoldNotWhatTheyExpandTo)
{
    std::size_t named = 0;
    for (int k = 0; k < 10; ++k)
        named = demo::writeWithPropertySetBomb(maid, game.downloadsPath + "/Bomb" + std::to_string(k) + ".package",
                                 "Bombed maid " + std::to_string(k));

    // The index reads the four properties it lists, not 1.4 million.
    const auto skins = cli("skins --json");
    ASSERT_EQ(skins.status, 0) << skins.err;
    int bombs = 0;
    for (const auto& skin : nlohmann::json::parse(skins.out)) {
        const std::string file = skin["file"];
        if (file.rfind("Bomb", 0) != 0)
            continue;
        ++bombs;
        EXPECT_EQ(skin["name"], "Bombed maid " + file.substr(4, 1));
        EXPECT_EQ(skin["outfit"], 8);
        EXPECT_EQ(skin["age"], 32);
    }
    EXPECT_EQ(bombs, 10);

    // inspect lists the empty ones as one run: its output follows the file.
    const auto inspected = cli("inspect " + test_support::quoted(game.downloadsPath + "/Bomb0.package") +
                               " --verify --decode --json");
    ASSERT_EQ(inspected.status, 0) << inspected.err;
    EXPECT_LT(inspected.out.size(), 16000u);
    const auto report = nlohmann::json::parse(inspected.out);
    const auto& properties = report["resources"][0]["decoded"]["properties"];
    ASSERT_GE(properties.size(), 5u);
    EXPECT_EQ(properties[0]["text"], "Bombed maid 0");
    EXPECT_EQ(properties[4]["name"], "");
    // 12 zero bytes each; the last, cut short, reads as one more like them.
    EXPECT_EQ(properties[4]["repeated"], (0xFFFFF0 - named + 11) / 12);
}

TEST_F(ExpansionBombCliTest, AListingOfPropertiesStopsAtWhatTheStoredSetCouldHold)
{
    // 140,000 properties in turn "a" = 1 and "b" = 2, stored compressed in a
    // few kilobytes, then one with a text of 10,000 bytes.
    using Kind = core::resources::PropertySpec::Kind;
    std::vector<core::resources::PropertySpec> properties;
    for (int k = 0; k < 140000; ++k)
        properties.push_back({Kind::Uint32, k % 2 ? "b" : "a", "", static_cast<std::uint32_t>(1 + k % 2)});
    test_support::PackageBuilder()
        .add("EBCF3E27", "1C0532FA", "7C8A4E20", core::resources::writeBinaryPropertySet(properties), true)
        .add("EBCF3E27", "1C0532FA", "7C8A4E21",
             core::resources::writeBinaryPropertySet({{Kind::String, "long", std::string(10000, 'x'), 0}}), true)
        .writeTo(dir.file("alternating.package"));

    const auto inspected = cli("inspect alternating.package --decode --json");
    ASSERT_EQ(inspected.status, 0) << inspected.err;
    const auto report = nlohmann::json::parse(inspected.out);
    const auto& listed = report["resources"][0]["decoded"];
    const std::uint64_t storedSize = report["resources"][0]["size"];
    EXPECT_LT(inspected.out.size(), 200 * storedSize + 100000);
    ASSERT_GT(listed["properties"].size(), 100u);
    EXPECT_EQ(listed["properties"].size() + listed["not_listed"].get<std::size_t>(), 140000u);
    EXPECT_EQ(listed["properties"][1], nlohmann::json::parse(R"({"name": "b", "number": 2.0, "text": "",
        "type": "EB61E4F7"})"));

    const auto& cut = report["resources"][1]["decoded"]["properties"][0];
    EXPECT_EQ(cut["text"], std::string(4096, 'x'));
    EXPECT_EQ(cut["text_length"], 10000);
    EXPECT_FALSE(report["resources"][1]["decoded"].contains("not_listed"));
}
