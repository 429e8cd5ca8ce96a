/*
 * Checks the npcs and paths commands end to end through runCli, which passes extra environment
 * settings to env. npcs must list the same catalogue as JSON and as a tab-separated table. paths
 * must report the demo prefix's folders, print ERROR with status 1 when HOME holds no prefix, and
 * list every prefix it finds with --all. An unknown option makes either command exit with status
 * 2.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_runner.hpp"
#include "tests/platform/wine_fixture.hpp"

namespace fs = std::filesystem;

namespace {

using test_support::CliRun;
using test_support::quoted;

// Environment settings must already be quoted; they pass straight to env.
CliRun cli(const std::string& arguments, const std::string& environment = "")
{
    return test_support::runCli(arguments, environment);
}

TEST(NpcsCommand, JsonAndTableCarryTheCatalogue)
{
    const CliRun json = cli("npcs --json");
    ASSERT_EQ(json.status, 0);
    const auto list = nlohmann::json::parse(json.out);
    // There are 49 entries, and codes are not positions: entry 28 has code 28, but entry 48 has
    // code 206.
    ASSERT_EQ(list.size(), 49u);
    EXPECT_EQ(list[0]["name"], "Female Maid");
    EXPECT_EQ(list[0]["mesh"], nlohmann::json({"1C0532FA", "FF162BF9", "3EA92511"}));
    const auto& nannyAlternate = list[28];
    EXPECT_EQ(nannyAlternate["code"], 28);
    EXPECT_EQ(nannyAlternate["age"], 16);
    EXPECT_EQ(nannyAlternate["gender"], 1);
    // Every mesh and txmt value is a list of three hex ids. Nanny Alternate has three empty
    // strings for its mesh.
    EXPECT_EQ(nannyAlternate["mesh"], nlohmann::json({"", "", ""}));
    EXPECT_EQ(nannyAlternate["txmt"], nlohmann::json({"1C0532FA", "FFEDB02B", "CFD9971F"}));
    EXPECT_EQ(list[48]["code"], 206);

    const CliRun table = cli("npcs");
    ASSERT_EQ(table.status, 0);
    // Only this one table row is matched, anywhere in the output, with its fields separated by
    // tabs.
    EXPECT_NE(table.out.find("\n111\tCheerleader Alternate\t8\t1\t-\t1C0532FA FFAAB687 FC47A634\n"), std::string::npos);
    EXPECT_EQ(cli("npcs --xml").status, 2);
}

TEST(PathsCommand, PrintsWhatStartUpFindsInTheDemoPrefix)
{
    test_support::TempDir dir;
    const std::string prefix = dir.file("demo");
    // demo-env writes a demo prefix that the paths run then finds through WINEPREFIX.
    ASSERT_EQ(cli("demo-env " + quoted(prefix)).status, 0);

    const CliRun run = cli("paths", "HOME=" + quoted(dir.path()) + " WINEPREFIX=" + quoted(prefix));
    EXPECT_EQ(run.status, 0);
    const std::string games = prefix + "/drive_c/Program Files (x86)/EA GAMES/";
    const std::string documents = prefix + "/drive_c/users/player/Documents";
    // The game folders end in a slash, while the documents and data folders do not.
    EXPECT_EQ(run.out, "gstrSims2Path=" + games + "The Sims 2/\n" +
                           "gstrUniversityPath=" + games + "The Sims 2 University/\n" +
                           "gstrNightlifePath=" + games + "The Sims 2 Nightlife/\n" +
                           "gstrDocumentsPath=" + documents + "\n" +
                           "gstrDataPath=" + documents + "/EA Games/The Sims 2\n" +
                           "Prefix=" + prefix + "\n");
}

TEST(PathsCommand, NothingFoundAndTheFullListing)
{
    wine_fixture::FakeHome home;
    // "-u WINEPREFIX" removes any inherited prefix, so only what lies below the fake HOME is
    // searched.
    const std::string env = "-u WINEPREFIX HOME=" + quoted(home.path());
    const CliRun none = cli("paths", env);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("gstrSims2Path=ERROR\n"), std::string::npos);
    EXPECT_NE(none.out.find("Prefix=ERROR\n"), std::string::npos);

    // ~/.wine gets a Documents shell folder that exists, so only its documents path resolves.
    // Games/sims has neither a game nor documents.
    wine_fixture::makePrefix(home / ".wine", "", wine_fixture::shellFolders("C:\\\\users\\\\me\\\\Documents"));
    fs::create_directories(home / ".wine/drive_c/users/me/Documents");
    wine_fixture::makePrefix(home / "Games/sims", "", "");
    const CliRun all = cli("paths --all", env);
    EXPECT_EQ(all.status, 0);
    // --all prints one block per prefix, separated by a blank line, with the ~/.wine prefix first
    // and reported as Wine and Games/sims reported as Lutris. The status is 0 even though nothing
    // names a game.
    EXPECT_EQ(all.out, "Prefix=" + (home / ".wine") + "\nSource=Wine\nEdition=none\n"
                       "gstrSims2Path=ERROR\ngstrUniversityPath=ERROR\ngstrNightlifePath=ERROR\n"
                       "gstrDocumentsPath=" + (home / ".wine/drive_c/users/me/Documents") + "\ngstrDataPath=ERROR\n"
                       "\nPrefix=" + (home / "Games/sims") + "\nSource=Lutris\nEdition=none\n"
                       "gstrSims2Path=ERROR\ngstrUniversityPath=ERROR\ngstrNightlifePath=ERROR\n"
                       "gstrDocumentsPath=ERROR\ngstrDataPath=ERROR\n");
    EXPECT_EQ(cli("paths --everything", env).status, 2);
}

} // namespace
