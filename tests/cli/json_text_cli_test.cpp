// Names written on Windows (Windows-1252 bytes) in set files, replacement
// records and file names: every --json output stays valid UTF-8, and text
// output keeps the bytes as they are.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/builder/package_save.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/package.hpp"
#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using test_support::CliRun;
using test_support::quoted;

// The same word in Windows-1252 and in UTF-8; wherever the input holds the first, JSON output must
// carry the second.
const std::string kCafe1252 = "caf\xE9";
const std::string kCafeUtf8 = "caf\xC3\xA9";

class JsonTextCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo = demo::writeDemoEnvironment(dir.file("prefix"));
        // Loaded in the test process itself, where writeWindowsPackage assembles packages; the
        // console runs are separate processes.
        core::catalogue::loadCatalogue();
        ASSERT_EQ(cli("manage 0").status, 0);  // makes the program's folders
    }
    CliRun cli(const std::string& arguments) const
    {
        return test_support::runCli(arguments, "HOME=" + quoted(dir.path()) + " XDG_DATA_HOME=" +
                                                   quoted(dir.file("xdg")) + " WINEPREFIX=" + quoted(demo.prefix));
    }
    /// A replacement package of the Female Maid whose record names were
    /// written on Windows.
    void writeWindowsPackage(const std::string& path) const
    {
        // The record's file names carry the Windows-1252 byte; the mesh and material bodies are
        // placeholders.
        app::builder::ReplacementInput input;
        input.npcCode = 0;
        input.meshBody = "mesh";
        input.txmtBody = "material";
        input.fileName = kCafe1252 + ".package";
        input.skinFileName = kCafe1252 + " skin.package";
        input.created = "1/2/2006 3:04:05 PM";
        PackageFile package = app::builder::assembleReplacementPackage(input);
        gsSavePackageFileNoCompB(path, package);
    }

    test_support::TempDir dir;
    demo::DemoEnvironment demo;
};

// The Windows name reaches each place the commands read names from: the installed package's
// records, a stored file name, a set file's name and its CRLF line, and two file names in
// Downloads.
TEST_F(JsonTextCliTest, EveryJsonOutputIsValidUtf8)
{
    const std::string store = dir.file("xdg") + "/gladewick/storage/";
    const std::string installed = demo.dataPath + "/SavedSims/Gladewick_Female_Maid.package";
    fs::create_directories(demo.dataPath + "/SavedSims");
    writeWindowsPackage(installed);
    writeWindowsPackage(store + "female_maid/" + kCafe1252 + ".package");
    test_support::writeFile(store + "npc_sets/" + kCafe1252 + ".npcset", "0=" + kCafe1252 + ".package\r\n");
    fs::copy_file(demo.skin("female-maid")->path, demo.downloadsPath + "/" + kCafe1252 + " skin.package");
    fs::copy_file(demo.overridePackage, demo.downloadsPath + "/" + kCafe1252 + " override.package");

    const char* commands[] = {
        "set list --json", "set show caf\xE9 --json", "manage 0 --json", "check --json", "scan --json",
    };
    // Any status but 3 is accepted; only the JSON and the converted name are checked.
    for (const char* command : commands) {
        const CliRun run = cli(command);
        EXPECT_NE(run.status, 3) << command;
        nlohmann::json parsed;
        // parse throws on invalid UTF-8 as well as on bad syntax, so passing it shows the output
        // is valid.
        EXPECT_NO_THROW(parsed = nlohmann::json::parse(run.out)) << command << "\n" << run.out;
        EXPECT_NE(run.out.find(kCafeUtf8), std::string::npos) << command << "\n" << run.out;
    }
    const CliRun details = cli("details " + quoted(installed) + " --json");
    ASSERT_EQ(details.status, 0);
    // details --json converts the skin package name read from the package's records.
    EXPECT_EQ(nlohmann::json::parse(details.out)["Skin Package"], kCafeUtf8 + " skin.package");

    // Text output keeps the bytes.
    EXPECT_NE(cli("manage 0").out.find("Filename: " + kCafe1252 + ".package\n"), std::string::npos);
}

// Files whose names differ only in case from what the program looks for must still be found and
// opened.
TEST_F(JsonTextCliTest, AFileFoundWithoutRegardToCaseIsTheOneOpened)
{
    const std::string store = dir.file("xdg") + "/gladewick/storage/";
    ASSERT_EQ(cli("set write " + quoted(store + "npc_sets/Upper.NPCSET") + " 0=blue.package").status, 0);
    // set list shows the file name as it is on disk, not lowered.
    EXPECT_EQ(cli("set list").out, "Upper.NPCSET\n");
    const CliRun shown = cli("set show upper --assigned");
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("0\tFemale Maid\tblue.package\n"), std::string::npos) << shown.out;

    fs::create_directories(demo.dataPath + "/SavedSims");
    const std::string typed = demo.dataPath + "/SavedSims/Gladewick_Female_Maid.package";
    // Written in a different case from the path the program builds; manage must still report it
    // installed.
    writeWindowsPackage(demo.dataPath + "/SavedSims/gladewick_female_maid.PACKAGE");
    EXPECT_NE(cli("manage 0 --json").out.find("\"state\": \"installed\""), std::string::npos);
    EXPECT_EQ(cli("details " + quoted(typed)).status, 0);
    // check returns 1 rather than failing on a missing file: the package was opened and its skin
    // looked up.
    EXPECT_EQ(cli("check").status, 1) << "its skin is not in Downloads, but it is read";
}

} // namespace
