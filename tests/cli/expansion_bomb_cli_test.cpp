// Packages whose resources expand to 16 MB from about 65 KB: previews,
// resolution, build and view show what they show without them, and a
// replacement record that claims too many entries is refused, all in an
// address space far smaller than the expansions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/package/package.hpp"
#include "demo/demo_environment.hpp"
#include "demo/expansion_bombs.hpp"
#include "tests/cli/cli_runner.hpp"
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
