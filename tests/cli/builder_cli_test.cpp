// The build and resolve commands end to end on the demo game.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::CliRun;
using test_support::quoted;

class BuilderCliTest : public ::testing::Test {
protected:
    void SetUp() override { demo = demo::writeDemoEnvironment(dir.file("prefix")); }

    CliRun cli(const std::string& arguments, const std::string& prefix = {}) const
    {
        // HOME and XDG_DATA_HOME point into the temp folder, so the stored package lands under
        // xdg. WINEPREFIX is the demo prefix unless another one is passed, as the fatal start-up
        // case does.
        return test_support::runCli(arguments, "HOME=" + quoted(dir.path()) + " XDG_DATA_HOME=" + quoted(dir.file("xdg")) +
                                                   " WINEPREFIX=" + quoted(prefix.empty() ? demo.prefix : prefix));
    }
    std::string skin(const char* key) const
    {
        const demo::DemoSkin* found = demo.skin(key);
        // An unknown key yields a path that does not exist, so the CLI fails on it instead of the
        // test dereferencing null.
        return found ? quoted(found->path) : "missing-skin";
    }

    test_support::TempDir dir;
    demo::DemoEnvironment demo;
};

// 'FEMALE maid' matches the NPC regardless of case. The package is stored under
// storage/female_maid by its --name and installed under SavedSims. NPC 0 later stores into the
// same female_maid folder.
TEST_F(BuilderCliTest, BuildStoresInstallsAndAsksBeforeOverwriting)
{
    const std::string installed = demo.dataPath + "/SavedSims/Gladewick_Female_Maid.package";
    const std::string stored = dir.file("xdg") + "/gladewick/storage/female_maid/my maid.package";
    const CliRun first = cli("build --npc 'FEMALE maid' --skin " + skin("female-maid") + " --name 'my maid' --install");
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out, "Confirm Action: Move this package file into the game now? [Yes]\n"
                         "NPC Replacement Complete: New Female Maid moved into the game sucessfully.\n"
                         "Stored: " + stored + "\nInstalled: " + installed + "\n");
    ASSERT_TRUE(std::filesystem::exists(installed));
    const auto firstSize = std::filesystem::file_size(installed);

    // Without --yes the installed replacement stays and the run says so with
    // exit 1; the store gets the new one.
    const CliRun second = cli("build --npc 0 --skin " + skin("female-maid") + " --name other --install");
    // Without --yes the overwrite question defaults to [No]: the exit is 1, yet the new package is
    // still stored.
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.out.find("overwrite it with the new one? [No]\n"), std::string::npos);
    // The tail from the last "Stored: " must be exactly these two lines.
    EXPECT_EQ(second.out.substr(second.out.rfind("Stored: ")),
              "Stored: " + dir.file("xdg") + "/gladewick/storage/female_maid/other.package\n"
              "Not Installed: the replacement already installed for this NPC was kept; --yes replaces it\n");
    // An unchanged size shows the installed file was not replaced.
    EXPECT_EQ(std::filesystem::file_size(installed), firstSize);

    // Without --install the build succeeds and nothing is installed.
    const CliRun third = cli("build --npc 0 --skin " + skin("female-maid") + " --name third");
    EXPECT_EQ(third.status, 0);
    EXPECT_EQ(third.out.find("Installed:"), std::string::npos);
}

// Each pairs a demo skin with an NPC whose checks refuse it. A refusal exits 1, its message starts
// the output and nothing is stored.
TEST_F(BuilderCliTest, RefusalsPrintTheirMessagesAndExitOne)
{
    struct Case {
        const char* skin;
        const char* npc;
        const char* message;
    };
    const Case cases[] = {
        {"female-police-top", "6", "Invalid Skin File Selected: The skin file selected is not a full body skin"},
        {"child-overalls", "0", "Invalid Skin File Selected: The skin file selected is not an adult skin"},
        {"female-maid", "'Male Maid'", "Invalid Selection: The skin selected is not the appropriate gender"},
        {"female-clerk", "0", "Invalid Selection: The skin selected is not the appropriate age"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(std::string("build --npc ") + c.npc + " --skin " + skin(c.skin) + " --name x");
        EXPECT_EQ(run.status, 1) << c.skin;
        // rfind starting at position 0 can only match at the start, so this checks the output's
        // prefix.
        EXPECT_EQ(run.out.rfind(c.message, 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("Stored:"), std::string::npos);
    }
}

// For a game mesh and custom meshes alike, resolve --json must reproduce the demo's expected boxes
// with an empty messages array. The text form starts with its txtMeshPackage line.
TEST_F(BuilderCliTest, ResolveShowsTheBoxesForGameAndCustomMeshes)
{
    for (const char* key : {"female-maid", "female-bartender", "cheerleader"}) {
        const demo::DemoSkin* expected = demo.skin(key);
        ASSERT_NE(expected, nullptr);
        const CliRun run = cli(std::string("resolve --json --skin ") + quoted(expected->path));
        EXPECT_EQ(run.status, 0) << key;
        const auto boxes = nlohmann::json::parse(run.out);
        EXPECT_EQ(boxes["txtMeshPackage"], expected->meshPackage) << key;
        EXPECT_EQ(boxes["txtMeshType"], expected->meshType) << key;
        EXPECT_EQ(boxes["txtMeshName"], expected->meshName) << key;
        EXPECT_EQ(boxes["txtTextureFile"], expected->textureName) << key;
        EXPECT_EQ(boxes["messages"], nlohmann::json::array()) << key;
    }
    const CliRun text = cli("resolve --skin " + skin("female-maid"));
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out.rfind("txtMeshPackage: " + demo.skin("female-maid")->meshPackage + "\n", 0), 0u) << text.out;
}

TEST_F(BuilderCliTest, DamagedDownloadsAreNamedAndTheCustomMeshStillFound)
{
    // A failed download and a cut file beside the custom mesh: each is named
    // once as "Damaged: PATH: ERROR" and the search finds the mesh all the same.
    std::filesystem::create_directories(demo.dataPath + "/Downloads/Broken");
    const std::string empty = demo.dataPath + "/Downloads/Broken/a_empty.package";
    const std::string cut = demo.dataPath + "/Downloads/b_cut.package";
    test_support::writeFile(empty, "");
    test_support::writeFile(cut, std::string(24, 'D'));
    const demo::DemoSkin* custom = demo.skin("female-bartender");
    ASSERT_NE(custom, nullptr);
    const CliRun text = cli("resolve --skin " + quoted(custom->path));
    EXPECT_EQ(text.status, 0) << text.out;
    for (const auto& path : {empty, cut})
        EXPECT_NE(text.out.find("Damaged: " + path + ": Input past end of file\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("txtMeshPackage: " + custom->meshPackage + "\n"), std::string::npos) << text.out;

    const CliRun json = cli("resolve --json --skin " + quoted(custom->path));
    EXPECT_EQ(json.status, 0);
    const auto boxes = nlohmann::json::parse(json.out);
    // One JSON message for each of the two damaged files.
    EXPECT_EQ(boxes["messages"].size(), 2u) << json.out;
    EXPECT_EQ(boxes["txtMeshType"], "User Made Custom Mesh");
}

TEST_F(BuilderCliTest, UsageErrorsAndFatalStartUp)
{
    // Exit 2 marks usage errors: no --name, an unknown NPC, a name containing a slash, a skin file
    // that does not exist, and an unknown option.
    EXPECT_EQ(cli("build --npc 0 --skin " + skin("female-maid")).status, 2);
    EXPECT_EQ(cli("build --npc 'Nobody' --skin " + skin("female-maid") + " --name x").status, 2);
    EXPECT_EQ(cli("build --npc 0 --skin " + skin("female-maid") + " --name 'a/b'").status, 2);
    EXPECT_EQ(cli("build --npc 0 --skin /no/such.package --name x").status, 2);
    EXPECT_EQ(cli("resolve --skin " + skin("female-maid") + " --xml").status, 2);

    // An empty prefix has no game to start from: the exit is 1 and the output begins with "Fatal
    // Error: ".
    std::filesystem::create_directories(dir.file("empty-prefix"));
    const CliRun fatal = cli("build --npc 0 --skin " + skin("female-maid") + " --name x", dir.file("empty-prefix"));
    EXPECT_EQ(fatal.status, 1);
    EXPECT_EQ(fatal.out.rfind("Fatal Error: ", 0), 0u) << fatal.out;
}

} // namespace
