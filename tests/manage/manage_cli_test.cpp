// The manage and set commands end to end on the demo game: three stored
// replacements, install, remove, delete, and a set written and installed.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::CliRun;
using test_support::quoted;

// Each test builds a fresh demo game in a temporary prefix. HOME, XDG_DATA_HOME and WINEPREFIX are
// all pointed inside the temporary folder, so the CLI run only touches that tree.
class ManageCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo = demo::writeDemoEnvironment(dir.file("prefix"));
        savedSims = demo.dataPath + "/SavedSims/";
        // Stored replacements live under the XDG data folder, in one subfolder per NPC such as
        // female_maid.
        storage = dir.file("xdg") + "/gladewick/storage/";
    }
    CliRun cli(const std::string& arguments) const
    {
        return test_support::runCli(arguments, "HOME=" + quoted(dir.path()) + " XDG_DATA_HOME=" +
                                                   quoted(dir.file("xdg")) + " WINEPREFIX=" + quoted(demo.prefix));
    }
    // An ASSERT inside a void helper returns only from the helper, so a failed build is reported
    // but the calling test still goes on.
    void build(const char* npc, const char* skin, const char* name) const
    {
        const CliRun run = cli(std::string("build --npc ") + quoted(npc) + " --skin " +
                               quoted(demo.skin(skin)->path) + " --name " + quoted(name));
        ASSERT_EQ(run.status, 0) << run.out;
    }

    test_support::TempDir dir;
    demo::DemoEnvironment demo;
    std::string savedSims;
    std::string storage;
};

// Exit status 1 comes back both for an unconfirmed action and for deleting a stored file that is
// already gone. Status 2 comes back for a file name with a path in it and for an NPC that does not
// exist.
TEST_F(ManageCliTest, InstallRemoveAndDeleteAskAndAnswerYesOnlyWithYes)
{
    build("Female Maid", "female-maid", "blue maid");
    build("Female Maid", "female-bartender", "vest maid");

    // Without --yes the question is printed with its default [No] and taken as a no, so nothing is
    // moved into SavedSims.
    CliRun run = cli("install 'female maid' 'blue maid.package'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Confirm Action: Move this package file into the game now? [No]\n");
    EXPECT_FALSE(std::filesystem::exists(savedSims + "Gladewick_Female_Maid.package"));

    // The NPC can be named either by its name in any letter case, as above, or by its code, as
    // here.
    EXPECT_EQ(cli("install 0 'blue maid.package' --yes").status, 0);
    run = cli("manage 0 --json");
    ASSERT_EQ(run.status, 0);
    const auto shown = nlohmann::json::parse(run.out);
    EXPECT_EQ(shown["state"], "installed");
    EXPECT_EQ(shown["Filename"], "blue maid.package");
    EXPECT_EQ(shown["Skin Package"], "DemoMaidFemale.package");
    EXPECT_EQ(shown["stored"], (nlohmann::json{"blue maid.package", "vest maid.package"}));

    // The second install replaces the installed file in place, and manage then shows the new name.
    EXPECT_EQ(cli("install 0 'vest maid.package' --yes").status, 0);
    EXPECT_NE(cli("manage 0").out.find("Filename: vest maid.package\n"), std::string::npos);

    EXPECT_EQ(cli("remove 0").status, 1);
    EXPECT_TRUE(std::filesystem::exists(savedSims + "Gladewick_Female_Maid.package"));
    EXPECT_EQ(cli("remove 0 --yes").status, 0);
    EXPECT_FALSE(std::filesystem::exists(savedSims + "Gladewick_Female_Maid.package"));
    EXPECT_NE(cli("manage 0").out.find("Filename: (No replacement package currently installed.)\n"), std::string::npos);

    EXPECT_EQ(cli("delete-stored 0 'vest maid.package' --yes").status, 0);
    EXPECT_FALSE(std::filesystem::exists(storage + "female_maid/vest maid.package"));
    EXPECT_EQ(cli("delete-stored 0 'vest maid.package' --yes").status, 1);
    EXPECT_EQ(cli("install 0 ../female_maid/x.package --yes").status, 2);
    EXPECT_EQ(cli("manage 'Nobody'").status, 2);
}

TEST_F(ManageCliTest, SetWriteShowAndInstallWithAMissingPackage)
{
    build("Female Maid", "female-maid", "blue maid");
    build("Male Waiter", "male-police-officer", "red waiter");

    // The entries are given out of order, and the written file sorts them by code with CRLF line
    // ends. The entry 1=gone.package names a package that was never stored.
    CliRun run = cli("set write " + quoted(storage + "npc_sets/party") +
                     " '201=red waiter.package' '0=blue maid.package' 1=gone.package");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(test_support::readFile(storage + "npc_sets/party.npcset"),
              "0=blue maid.package\r\n1=gone.package\r\n201=red waiter.package\r\n");
    // set show finds the set by its bare name, without the .npcset extension.
    EXPECT_EQ(cli("set list").out, "party.npcset\n");
    run = cli("set show party --assigned --json");
    const auto rows = nlohmann::json::parse(run.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]["npc"], "Male Waiter");

    EXPECT_EQ(cli("set install party").status, 1);
    EXPECT_FALSE(std::filesystem::exists(savedSims + "Gladewick_Female_Maid.package"));
    // This time the prompt's default is [Yes]. The missing line is reported and skipped while the
    // other lines still install, but the run exits with status 1.
    run = cli("set install party.npcset --yes");
    EXPECT_EQ(run.status, 1) << "a package was missing";
    EXPECT_EQ(run.out, "Confirm Action: Install all NPC replacement packages defined in this set file? [Yes]\n"
                       "Female Maid - replaced with -> blue maid.package\n"
                       "Replacement Package Not Found!: The replacement package: \r\ngone.package\r\n"
                       "is used in this set, but was not found.\n"
                       "Male Maid - *File not found!* -> gone.package\n"
                       "Male Waiter - replaced with -> red waiter.package\n");
    EXPECT_TRUE(std::filesystem::exists(savedSims + "Gladewick_Male_Waiter.package"));
    EXPECT_FALSE(std::filesystem::exists(savedSims + "Gladewick_Male_Maid.package"));

    // A set name containing a path exits with status 2. A set file with code 600, which has no
    // NPC, exits with status 3.
    EXPECT_EQ(cli("set write " + quoted(dir.file("evil")) + " 0=../x.package").status, 2);
    test_support::writeFile(dir.file("bad.npcset"), "0=a\r\n600=b\r\n");
    EXPECT_EQ(cli("set show " + quoted(dir.file("bad.npcset"))).status, 3);
}

} // namespace
