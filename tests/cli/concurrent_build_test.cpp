// Builds that run at the same time each keep their own temporary files: the
// package each one stores carries its own skin's material.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "demo/demo_environment.hpp"
#include "platform/program_folder.hpp"
#include "platform/run_temp_folder.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

namespace {

using test_support::quoted;

/// A console run started in the background; finish() waits for it.
class BackgroundRun {
public:
    // The constructor starts the command at once through popen, with standard error folded into
    // standard output by "2>&1". A test can therefore start a second run before waiting on the
    // first. If popen fails, m_pipe is null and finish() returns -1.
    explicit BackgroundRun(const std::string& command) : m_pipe(::popen((command + " 2>&1").c_str(), "r")) {}
    // Blocks until the child closes its output, keeping all of it in out. It then reaps the child
    // with pclose and returns its exit code, or -1 if the child ended by a signal.
    int finish()
    {
        if (!m_pipe)
            return -1;
        std::array<char, 4096> buffer{};
        std::size_t got = 0;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), m_pipe)) > 0)
            out.append(buffer.data(), got);
        const int status = ::pclose(m_pipe);
        // Clearing the pipe makes a second call return -1 instead of closing the same stream
        // twice.
        m_pipe = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out;

private:
    FILE* m_pipe;
};

class ConcurrentBuildTest : public ::testing::Test {
protected:
    // Each test gets a fresh TempDir, so the demo game and the program folder start empty every
    // time.
    void SetUp() override { demo = demo::writeDemoEnvironment(dir.file("prefix")); }

    // HOME and XDG_DATA_HOME both point into the temp dir, so every run shares programFolder() and
    // its temp folder. Both skins replace npc 0 and differ only in skin and name. The name is
    // passed unquoted, so it must be a plain shell word.
    std::string command(const std::string& skinKey, const std::string& name) const
    {
        return "env HOME=" + quoted(dir.path()) + " XDG_DATA_HOME=" + quoted(dir.file("xdg")) +
               " WINEPREFIX=" + quoted(demo.prefix) + " " + quoted(GLADEWICK_CLI) + " build --npc 0 --skin " +
               quoted(demo.skin(skinKey)->path) + " --name " + name + " --install --yes";
    }
    std::string programFolder() const { return dir.file("xdg") + "/gladewick"; }
    std::string stored(const std::string& name) const
    {
        // Both builds target npc 0, so both store under female_maid, told apart only by name.
        return programFolder() + "/storage/female_maid/" + name + ".package";
    }

    /// The material body and the resource count of a stored package.
    static std::pair<std::string, std::size_t> materialOf(const std::string& path)
    {
        test_support::TrapRecorder trap;
        PackageFile package;
        gsOpenPackageFile(path, package);
        std::vector<PackageResource> materials;
        // Keeps the first resource of the type the test reads as material, or an empty body if
        // there is none, along with the package's total resource count.
        gflngGetPackageFilesOfType(package, materials, {gfstr4HexToSimsID("49596978")});
        return {materials.empty() ? std::string() : materials.front().Data.bytes(), package.Resources.size()};
    }
    static bool holds(const std::string& body, const std::string& text) { return body.find(text) != std::string::npos; }

    test_support::TempDir dir;
    demo::DemoEnvironment demo;
};

TEST_F(ConcurrentBuildTest, TwoBuildsAtOnceEachStoreTheirOwnSkin)
{
    // Several rounds give the two runs more chances to overlap. Each round overwrites the same
    // stored and installed files.
    for (int round = 0; round < 4; ++round) {
        BackgroundRun maid(command("female-maid", "maid"));
        BackgroundRun cheer(command("cheerleader", "cheer"));
        // Both runs were started before either is awaited, so they ran side by side.
        ASSERT_EQ(maid.finish(), 0) << maid.out;
        ASSERT_EQ(cheer.finish(), 0) << cheer.out;

        const auto [maidMaterial, maidCount] = materialOf(stored("maid"));
        const auto [cheerMaterial, cheerCount] = materialOf(stored("cheer"));
        EXPECT_EQ(maidCount, 3u);
        EXPECT_EQ(cheerCount, 3u);
        EXPECT_TRUE(holds(maidMaterial, "female-maid_txmt")) << round;
        EXPECT_TRUE(holds(cheerMaterial, "cheerleader_txmt")) << round;
        // The installed package is whole: one of the two, never a mix.
        const auto [installed, installedCount] =
            materialOf(demo.dataPath + "/SavedSims/Gladewick_Female_Maid.package");
        EXPECT_EQ(installedCount, 3u);
        // Both builds install to the same file, so the last writer wins. Its material must equal
        // one of the stored ones, not a blend of both.
        EXPECT_TRUE(installed == maidMaterial || installed == cheerMaterial);
    }
    // Private folders of the runs are gone once they have ended.
    for (const auto& entry : std::filesystem::directory_iterator(programFolder() + "/temp"))
        EXPECT_FALSE(platform::isRunFolderName(entry.path().filename().string())) << entry.path();
}

// The test process takes the shared temp folder the way a running program would. Its two files
// stand for another run's work in progress.
TEST_F(ConcurrentBuildTest, ABuildWhileAnotherRunHoldsTheTempFolderLeavesItsFilesAlone)
{
    // This test process is the run that holds the temp folder.
    platform::setProgramFolder(programFolder());
    const std::string temp = platform::runTempFolder();
    // runTempFolder is expected to return the shared folder itself, not a private run folder.
    ASSERT_EQ(temp, programFolder() + "/temp");
    test_support::writeFile(temp + "/MeshTemp.Gladewick", "the other run's mesh");
    test_support::writeFile(temp + "/TXMTTemp.Gladewick", "the other run's material");

    BackgroundRun build(command("female-maid", "maid"));
    ASSERT_EQ(build.finish(), 0) << build.out;
    EXPECT_TRUE(holds(materialOf(stored("maid")).first, "female-maid_txmt"));
    EXPECT_EQ(test_support::readFile(temp + "/MeshTemp.Gladewick"), "the other run's mesh");
    EXPECT_EQ(test_support::readFile(temp + "/TXMTTemp.Gladewick"), "the other run's material");
    // The build may not leave savetemp.dat behind in the shared folder.
    EXPECT_FALSE(std::filesystem::exists(temp + "/savetemp.dat"));
}

// Only "run-" followed by exactly six letters or digits passes. Suffixes too short or too long, a
// capital R, a dot in the suffix, a leading character or an empty suffix all fail.
TEST(RunTempFolderTest, RunFolderNamesAreExactlyOurs)
{
    EXPECT_TRUE(platform::isRunFolderName("run-a1B2c3"));
    for (const char* name : {"run-a1B2c", "run-a1B2c34", "Run-a1B2c3", "run-a1B2c.", "xrun-a1B2c3", "run-"})
        EXPECT_FALSE(platform::isRunFolderName(name)) << name;
}

} // namespace
