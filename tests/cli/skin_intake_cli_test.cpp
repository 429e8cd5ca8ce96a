// A skin from outside the game's Downloads folder on the console: build
// copies it in (only with --yes) and check then confirms the replacement.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::CliRun;

// Fixture: a demo game in "prefix", plus a home Downloads folder holding the maid skin under
// another name, outside the game's folders.
class SkinIntakeCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo = demo::writeDemoEnvironment(dir.file("prefix"));
        // The demo is written before the copy, because copy_file reads the path of the demo's maid
        // skin.
        std::filesystem::create_directories(dir.file("home/Downloads"));
        // What a browser saved: the demo's maid skin under another name, outside the game.
        std::filesystem::copy_file(demo.skin("female-maid")->path, outsideSkin);
    }
    CliRun cli(const std::string& arguments) const
    {
        // HOME, XDG_DATA_HOME and WINEPREFIX all point into the temporary folder, so runs read and
        // write only there.
        return test_support::runCli(arguments, "HOME=" + test_support::quoted(dir.path()) + " XDG_DATA_HOME=" +
                                                   test_support::quoted(dir.file("xdg")) + " WINEPREFIX=" + test_support::quoted(demo.prefix));
    }
    std::string build(const std::string& extra) const
    {
        // Every build uses the outside skin for the Female Maid under the name "cop"; extra adds
        // flags such as --install or --yes.
        return "build --npc 'Female Maid' --skin " + test_support::quoted(outsideSkin) + " --name cop " + extra;
    }

    test_support::TempDir dir;
    demo::DemoEnvironment demo;
    // dir is declared before this member, so it is already built when this initialiser calls
    // dir.file.
    std::string outsideSkin = dir.file("home/Downloads/MyMaidSkin.package");
};

TEST_F(SkinIntakeCliTest, BuildCopiesOnlyWithYesAndCheckConfirmsWhatWasBuilt)
{
    const std::string imports = demo.downloadsPath + "/Gladewick Imports";
    // Reading the skin where it is copies nothing.
    EXPECT_EQ(cli("resolve --skin " + test_support::quoted(outsideSkin)).status, 0);
    EXPECT_EQ(cli("preview " + test_support::quoted(outsideSkin) + " -o " + test_support::quoted(dir.file("p.bmp"))).status, 0);
    EXPECT_FALSE(std::filesystem::exists(imports));

    // Without --yes the build asks, takes the default [No], exits 1, and neither copies the skin
    // nor stores the package.
    const CliRun asked = cli(build("--install"));
    EXPECT_EQ(asked.status, 1);
    EXPECT_EQ(asked.out, "Confirm Action: The game loads skins only from its Downloads folder. Copy MyMaidSkin.package "
                         "into Downloads/Gladewick Imports? [No]\n");
    EXPECT_FALSE(std::filesystem::exists(imports));
    EXPECT_FALSE(std::filesystem::exists(dir.file("xdg/gladewick/storage/female_maid/cop.package")));

    // With --yes the skin is copied into Gladewick Imports before the build, and check then
    // confirms the installed replacement.
    const CliRun built = cli(build("--install --yes"));
    EXPECT_EQ(built.status, 0) << built.out;
    EXPECT_NE(built.out.find("Skin: " + imports + "/MyMaidSkin.package\n"), std::string::npos) << built.out;
    EXPECT_NE(built.out.find("moved into the game sucessfully."), std::string::npos);
    const CliRun checked = cli("check");
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(checked.out.find("Gladewick_Female_Maid.package = Replacement package integrity confirmed."),
              std::string::npos)
        << checked.out;

    // Built again from the same download: the copy is used, nothing asked or copied twice.
    const CliRun again = cli(build("--yes"));
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out.find("Confirm Action: The game loads"), std::string::npos) << again.out;
    // The imports folder still holds one file, so the second build reused the earlier copy.
    EXPECT_EQ(test_support::entryNames(imports), "MyMaidSkin.package\n");
}

TEST_F(SkinIntakeCliTest, ChosenFolderAndRefusedFolders)
{
    // The backslash in the folder becomes a nested Skins/Maids folder under Downloads.
    const CliRun built = cli(build("--folder 'Skins\\Maids' --yes"));
    EXPECT_EQ(built.status, 0) << built.out;
    EXPECT_TRUE(std::filesystem::exists(demo.downloadsPath + "/Skins/Maids/MyMaidSkin.package"));
    // The link makes "Home/x" name a place inside Downloads that resolves outside it.
    std::filesystem::create_directory_symlink(dir.file("home"), demo.downloadsPath + "/Home");
    // A parent escape, an absolute path, and a path through the link must each be refused before
    // anything is stored.
    for (const char* folder : {"../SavedSims", "/tmp", "Home/x"}) {
        const CliRun refused = cli(build(std::string("--yes --folder ") + test_support::quoted(folder)));
        EXPECT_NE(refused.status, 0) << folder;
        EXPECT_EQ(refused.out.find("Stored:"), std::string::npos) << refused.out;
    }
    // Home still holds only Downloads, which holds only the original skin, so nothing was written
    // through the link.
    EXPECT_EQ(test_support::entryNames(dir.file("home")), "Downloads\n");
    EXPECT_EQ(test_support::entryNames(dir.file("home/Downloads")), "MyMaidSkin.package\n");
}

} // namespace
