// check, scan, view and details end to end on the demo game: two installed
// replacements, one of them with its skin gone, and a damaged third.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::CliRun;
using test_support::quoted;

class DiagnosticsCliTest : public ::testing::Test {
protected:
    void SetUp() override { demo = demo::writeDemoEnvironment(dir.file("prefix")); }

    CliRun cli(const std::string& arguments) const
    {
        // runCli drops standard error, so messages are checked on stdout and diagnostics appear
        // only in out.
        return test_support::runCli(arguments, "HOME=" + quoted(dir.path()) + " XDG_DATA_HOME=" +
                                                   quoted(dir.file("xdg")) + " WINEPREFIX=" + quoted(demo.prefix));
    }
    // Gives the path in the demo's SavedSims where an installed replacement named name lives.
    std::string installed(const std::string& name) const { return demo.dataPath + "/SavedSims/" + name; }
    /// Builds and installs a replacement of npc from a demo skin.
    void build(const char* skinKey, const char* npc)
    {
        // The replacement's name is the skin key, and npc arrives as the code's text.
        const CliRun run = cli(std::string("build --install --npc ") + npc + " --skin " +
                               quoted(demo.skin(skinKey)->path) + " --name " + skinKey);
        ASSERT_EQ(run.status, 0) << run.out;
    }

    test_support::TempDir dir;
    demo::DemoEnvironment demo;
};

TEST_F(DiagnosticsCliTest, CheckGivesEachInstalledPackageItsVerdict)
{
    // With nothing installed yet, check reports that no packages exist and still succeeds.
    CliRun none = cli("check");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "No NPC replacement packages found.\n");

    // Three installed files result: a good maid, a police officer whose skin is then deleted, and
    // a male maid file holding only text no build wrote.
    build("female-maid", "0");
    build("male-police-officer", "7");
    std::filesystem::remove(demo.skin("male-police-officer")->path);
    test_support::writeFile(installed("Gladewick_Male_Maid.package"), "DBPF damaged by hand");
    const CliRun report = cli("check");
    EXPECT_EQ(report.status, 1);
    // One failing verdict makes the status 1. The expected lines follow this order, and the JSON
    // form is indexed in the same order.
    EXPECT_EQ(report.out, "Gladewick_Female_Maid.package = Replacement package integrity confirmed.\n"
                          "Gladewick_Male_Maid.package = *** PACKAGE CORRUPT *** - GMDC segment missing!!!\n"
                          "Gladewick_Male_Police_Officer.package = *** SKIN FILE NOT FOUND *** - "
                          "PoliceOfficerMale.package\n"
                          "Report complete: 3 packages tested.\n");

    const auto json = nlohmann::json::parse(cli("check --json").out);
    EXPECT_EQ(json["tested"], 3);
    EXPECT_EQ(json["packages"][0]["verdict"], "confirmed");
    EXPECT_EQ(json["packages"][0]["skin"], "DemoMaidFemale.package");
    EXPECT_EQ(json["packages"][1]["verdict"], "gmdc-missing");
    EXPECT_EQ(json["packages"][2]["verdict"], "skin-not-found");
    // In JSON, path is the full path of the installed file, while skin is only the skin's file
    // name.
    EXPECT_EQ(json["packages"][2]["path"], installed("Gladewick_Male_Police_Officer.package"));
}

TEST_F(DiagnosticsCliTest, ScanFindsTheOtherToolsOverrideAndListsDamagedPackages)
{
    // A file holding only "DBPF" ends too soon, so scan lists it as damaged with the reader's
    // message. The scan still exits with status 0.
    const std::string damaged = demo.downloadsPath + "/Broken.package";
    test_support::writeFile(damaged, "DBPF");
    const CliRun scan = cli("scan");
    EXPECT_EQ(scan.status, 0);
    EXPECT_EQ(scan.out, "Male Maid: " + demo.overridePackage + "\nDamaged: " + damaged + ": Input past end of file\n");

    const auto json = nlohmann::json::parse(cli("scan --json").out);
    // The only finding is the demo's override from the other tool, which replaces Male Maid's
    // mesh.
    ASSERT_EQ(json["findings"].size(), 1u);
    EXPECT_EQ(json["findings"][0]["npc"], "Male Maid");
    EXPECT_EQ(json["findings"][0]["listed_by_window"], true);
    EXPECT_EQ(json["findings"][0]["overrides"][0]["kind"], "mesh");
    EXPECT_EQ(json["damaged"][0]["path"], damaged);
}

TEST_F(DiagnosticsCliTest, ViewWritesTheSkinTextureAndDetailsShowTheRecord)
{
    build("female-maid", "0");
    const std::string package = installed("Gladewick_Female_Maid.package");
    const std::string out = dir.file("preview.bmp");
    const CliRun view = cli("view " + quoted(package) + " -o " + quoted(out));
    EXPECT_EQ(view.status, 0) << view.out;
    EXPECT_TRUE(std::filesystem::exists(out));

    const CliRun details = cli("details " + quoted(package) + " --json");
    EXPECT_EQ(details.status, 0);
    const auto json = nlohmann::json::parse(details.out);
    EXPECT_EQ(json["Skin Package"], "DemoMaidFemale.package");
    // Only the presence of Created is checked, since its value varies from run to run.
    EXPECT_FALSE(json["Created"].get<std::string>().empty());

    // Once the skin is gone, view exits with status 1 and names the missing file and the Downloads
    // folder it searched.
    std::filesystem::remove(demo.skin("female-maid")->path);
    const CliRun gone = cli("view " + quoted(package) + " -o " + quoted(out));
    EXPECT_EQ(gone.status, 1);
    EXPECT_EQ(gone.out, "CRITICAL ERROR: Skin package file not found!!!\nSkin package: DemoMaidFemale.package\n"
                        "Looked for below: " + demo.dataPath + "/Downloads\n");

    // Leaving out -o is a usage error and gives status 2, distinct from failure status 1.
    const CliRun usage = cli("view " + quoted(package));
    EXPECT_EQ(usage.status, 2);
}

} // namespace
