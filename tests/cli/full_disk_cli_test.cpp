// A full disk (a file size limit standing in for one) while a command writes
// a file for the player: the command fails with the error report, the file
// that was there stays as it was, and no temporary is left beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using test_support::CliRun;
using test_support::readFile;

// Smaller than any replacement package or bitmap the commands write.
const std::string kFullDisk = test_support::fileSizeLimitPrelude(512);

// Each test gets its own temporary folder with a demo game prefix in it; the store, SavedSims and
// the error log all live inside that folder, so no run touches the real home.
class FullDiskCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo = demo::writeDemoEnvironment(dir.file("prefix"));
        savedSims = demo.dataPath + "/SavedSims/";
        installed = savedSims + "Gladewick_Female_Maid.package";
        store = dir.file("xdg") + "/gladewick/storage/female_maid/";
    }
    // Runs the console with HOME, XDG_DATA_HOME and WINEPREFIX pointed into the temporary folder,
    // after prelude; passing kFullDisk caps the size of any file the command writes.
    CliRun cli(const std::string& arguments, const std::string& prelude = "") const
    {
        return test_support::runCli(arguments,
                                    "HOME=" + test_support::quoted(dir.path()) + " XDG_DATA_HOME=" + test_support::quoted(dir.file("xdg")) +
                                        " WINEPREFIX=" + test_support::quoted(demo.prefix),
                                    prelude);
    }
    // Builds a replacement for NPC 0 from the named demo skin and installs it without asking, so
    // the package lands both in the store and in SavedSims.
    CliRun build(const char* skin, const char* name, const std::string& prelude = "") const
    {
        return cli(std::string("build --npc 0 --skin ") + test_support::quoted(demo.skin(skin)->path) + " --name " + test_support::quoted(name) +
                       " --install --yes",
                   prelude);
    }
    test_support::TempDir dir;
    demo::DemoEnvironment demo;
    std::string savedSims, installed, store;
};

TEST_F(FullDiskCliTest, InstallsLeaveTheInstalledPackageAsItWas)
{
    ASSERT_EQ(build("female-maid", "blue maid").status, 0);
    ASSERT_EQ(cli("build --npc 0 --skin " + test_support::quoted(demo.skin("female-bartender")->path) + " --name 'vest maid'")
                  .status,
              0);
    ASSERT_EQ(cli("set write " + test_support::quoted(dir.file("xdg") + "/gladewick/storage/npc_sets/vest") +
                  " '0=vest maid.package'")
                  .status,
              0);
    // Snapshot of the installed package, compared after each failed command; it must be larger
    // than the limit, or a capped rewrite of it could still succeed.
    const std::string sound = readFile(installed);
    ASSERT_GT(sound.size(), 512u);

    // Both commands replace the installed package for NPC 0 with the stored vest maid package,
    // once by name and once through the set written above.
    const char* commands[] = {"install 0 'vest maid.package' --yes", "set install vest --yes"};
    for (const char* command : commands) {
        const CliRun run = cli(command, kFullDisk);
        // Status 3 is the unexpected-failure exit status that --help lists.
        EXPECT_EQ(run.status, 3) << command << "\n" << run.out;
        EXPECT_EQ(readFile(installed), sound) << command;
        // A temporary made for the write would show as a second entry here.
        EXPECT_EQ(test_support::entryNames(savedSims), "Gladewick_Female_Maid.package\n") << command;
        EXPECT_NE(readFile(dir.file("xdg") + "/gladewick/errorlog.txt").find("Disk full"), std::string::npos)
            << command;
    }
    // With room again, the same install goes through.
    EXPECT_EQ(cli("install 0 'vest maid.package' --yes").status, 0);
    // Different bytes show that the earlier runs failed because of the limit, not because the
    // install changes nothing.
    EXPECT_NE(readFile(installed), sound);
}

TEST_F(FullDiskCliTest, ABuildLeavesTheStoredAndInstalledPackagesAsTheyWere)
{
    ASSERT_EQ(build("female-maid", "blue maid").status, 0);
    const std::string stored = readFile(store + "blue maid.package");
    const std::string sound = readFile(installed);

    // Same name from another skin, so a build that went through would overwrite both the stored
    // and the installed package.
    const CliRun run = build("female-bartender", "blue maid", kFullDisk);
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_EQ(run.out.find("Stored:"), std::string::npos) << run.out;
    EXPECT_EQ(readFile(store + "blue maid.package"), stored);
    EXPECT_EQ(readFile(installed), sound);
    EXPECT_EQ(test_support::entryNames(store), "blue maid.package\n");
    EXPECT_EQ(test_support::entryNames(savedSims), "Gladewick_Female_Maid.package\n");
}

// view writes a bitmap of the installed package over an existing file of the player's; under the
// limit the old file must remain and no temporary may appear beside it.
TEST_F(FullDiskCliTest, ViewLeavesTheOutputFileAsItWas)
{
    ASSERT_EQ(build("female-maid", "blue maid").status, 0);
    fs::create_directory(dir.file("pictures"));
    test_support::writeFile(dir.file("pictures/maid.bmp"), "the player's picture");
    const CliRun run = cli("view " + test_support::quoted(installed) + " -o " + test_support::quoted(dir.file("pictures/maid.bmp")), kFullDisk);
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_EQ(readFile(dir.file("pictures/maid.bmp")), "the player's picture");
    EXPECT_EQ(test_support::entryNames(dir.file("pictures")), "maid.bmp\n");
}

} // namespace
