// skins end to end on the demo game: the list, the fit to an NPC, the
// search, the JSON form, damaged packages, and several runs sharing one
// index at the same time.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::CliRun;
using test_support::quoted;

class SkinsCliTest : public ::testing::Test {
protected:
    void SetUp() override { demo = demo::writeDemoEnvironment(dir.file("prefix")); }

    std::string environment() const
    {
        // XDG_CACHE_HOME is set as well, because the skins index is kept there, at
        // cache/gladewick/skins.sqlite.
        return "HOME=" + quoted(dir.path()) + " XDG_DATA_HOME=" + quoted(dir.file("xdg")) +
               " XDG_CACHE_HOME=" + quoted(dir.file("cache")) + " WINEPREFIX=" + quoted(demo.prefix);
    }
    CliRun cli(const std::string& arguments) const { return test_support::runCli(arguments, environment()); }

    test_support::TempDir dir;
    demo::DemoEnvironment demo;
};

TEST_F(SkinsCliTest, ListsTheSkinsThatFitAnNpcAndWhyTheOthersDoNot)
{
    // The NPC is matched regardless of case, and without --all only fitting skins are listed, in
    // path order, with Downloads-relative paths.
    const CliRun fitting = cli("skins --npc 'female maid'");
    EXPECT_EQ(fitting.status, 0);
    EXPECT_EQ(fitting.out, "Downloads/CustomMesh/BartenderVestSkin.package: Full Body Mesh, Adult, Female: fits\n"
                           "Downloads/DemoMaidFemale.package: Full Body Mesh, Adult and Young Adult, Female: fits\n"
                           "Downloads/Uniforms/CheerleaderCampus.package: Full Body Mesh, Adult, Female: fits\n");

    // With --all the non-fitting skins are listed too, each with the reason it does not fit.
    const std::string allText = cli("skins --npc 'Female Maid' --all --json").out;
    const auto all = nlohmann::json::parse(allText);
    ASSERT_TRUE(all.is_array());
    // Written as the skins are listed, the text is the one the console's
    // other JSON lists print.
    EXPECT_EQ(allText, all.dump(2) + "\n");
    std::map<std::string, std::string> reasons;
    for (const auto& skin : all)
        reasons[skin["file"]] = skin["reason"];
    EXPECT_EQ(reasons, (std::map<std::string, std::string>{{"BartenderVestSkin.package", ""},
                                                           {"CheerleaderCampus.package", ""},
                                                           {"ChefFemaleElder.package", "for elders"},
                                                           {"ClerkTeenFemale.package", "for teens"},
                                                           {"DemoMaidFemale.package", ""},
                                                           {"FirefighterMale.package", "for male Sims"},
                                                           {"OverallsChild.package", "for children"},
                                                           {"PoliceOfficerMale.package", "for male Sims"},
                                                           {"PoliceTopFemale.package", "not a full body skin"}}));
    // The second entry is the demo maid skin; outfit, age and gender are reported as numbers,
    // alongside the verdict.
    const auto& maid = all[1];
    EXPECT_EQ(maid, nlohmann::json::parse(R"({"path": "Downloads/DemoMaidFemale.package",
        "file": "DemoMaidFemale.package", "name": "Gladewick demo female-maid",
        "outfit": 8, "age": 72, "gender": 1, "fits": true, "reason": ""})"));

    // Without an NPC every skin is listed, without a verdict.
    const auto plain = nlohmann::json::parse(cli("skins --json").out);
    EXPECT_EQ(plain.size(), all.size());
    EXPECT_FALSE(plain[0].contains("fits"));
    // An NPC that is not known is a usage error, with status 2.
    EXPECT_EQ(cli("skins --npc 'Nobody'").status, 2);
}

TEST_F(SkinsCliTest, FindsByFileNameOrNameAndNamesDamagedPackagesLast)
{
    // Packages holding only "DBPF" end early; the second name contains the byte 0xE9, which is not
    // valid UTF-8 on its own.
    test_support::writeFile(demo.downloadsPath + "/Broken.package", "DBPF");
    test_support::writeFile(demo.downloadsPath + "/Odd\xE9.package", "DBPF");
    // --find ignores case and matches the file name (POLICE) or the skin's name (DEMO female-ch);
    // damaged packages follow the matches, listed with full paths.
    const CliRun found = cli("skins --find POLICE");
    EXPECT_EQ(found.status, 0);
    const std::string damaged = "Damaged: " + demo.downloadsPath + "/Broken.package: Input past end of file\n" +
                                "Damaged: " + demo.downloadsPath + "/Odd\xE9.package: Input past end of file\n";
    EXPECT_EQ(found.out, "Downloads/Partial/PoliceTopFemale.package: Upper Body Mesh, Adult, Female\n"
                         "Downloads/Uniforms/PoliceOfficerMale.package: Full Body Mesh, Adult, Male\n" +
                             damaged);
    const auto byName = nlohmann::json::parse(cli("skins --find 'DEMO female-ch' --json").out);
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(byName[0]["path"], "Downloads/Uniforms/ChefFemaleElder.package");

    // The damaged packages are named again on a run that reads nothing new.
    EXPECT_EQ(cli("skins --find nothing-like-this").out, damaged);
}

TEST_F(SkinsCliTest, RunsAtTheSameTimeShareOneIndexSafely)
{
    // Four runs start together on an empty index; each lists every skin and
    // the file is whole afterwards.
    const std::string command = "for k in 1 2 3 4; do env " + environment() + " " + quoted(GLADEWICK_CLI) +
                                " skins >" + quoted(dir.file("run")) + "$k.txt 2>&1 & done; wait";
    ASSERT_EQ(std::system(("sh -c " + quoted(command)).c_str()), 0);
    const std::string expected = cli("skins").out;
    // The demo holds nine skins, so the expected listing has nine lines.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 9);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(test_support::readFile(dir.file("run" + std::to_string(k) + ".txt")), expected) << k;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("cache/gladewick/skins.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

} // namespace
