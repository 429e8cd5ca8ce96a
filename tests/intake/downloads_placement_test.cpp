#include "app/intake/downloads_placement.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/error_trap.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace intake_test {
namespace {

using namespace app::intake;
using test_support::entryNames;
using test_support::readFile;
using test_support::writeFile;

TEST(PlacementNames, SafeNames)
{
    const struct {
        std::string given;
        std::optional<std::string> safe;
    } cases[] = {
        {"MyCopSkin.package", "MyCopSkin.package"},
        {"Ünïcode Skin.package", "Ünïcode Skin.package"},
        {"a\x01" "b\x7f.package", "a_b_.package"},
        {"a:b*c?d\"e<f>g|h\\i/j", "a_b_c_d_e_f_g_h_i_j"},
        {"bad\xff\xfe.package", "bad__.package"},
        {"overlong\xc0\xaf.package", "overlong__.package"},
        {"surrogate\xed\xa0\x80.package", "surrogate___.package"},
        {"cut\xe2\x82", "cut__"},
        {".hidden.package", "_hidden.package"},
        {"trailing. . ", "trailing"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {" ..", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeName(c.given), c.safe) << c.given;
}

TEST(PlacementNames, RelativeFolders)
{
    EXPECT_EQ(checkedRelativeFolder(""), "Gladewick Imports");
    EXPECT_EQ(checkedRelativeFolder("./."), "Gladewick Imports");
    EXPECT_EQ(checkedRelativeFolder("Skins\\Cops/"), "Skins/Cops");
    EXPECT_EQ(checkedRelativeFolder("./Skins//Ünï"), "Skins/Ünï");
    for (const std::string refused : {"..", "a/../b", "/home/x", "\\\\server\\x", "C:\\Skins", "c:x", "~/x",
                                      "a\tb", "a:b", "a/.hidden", "dots."})
        EXPECT_THROW(checkedRelativeFolder(refused), PlacementRefused) << refused;
    EXPECT_EQ(numberedName("MyCopSkin.package", 2), "MyCopSkin (2).package");
    EXPECT_EQ(numberedName("a.b.package", 3), "a.b (3).package");
    EXPECT_EQ(numberedName("noextension", 2), "noextension (2)");
}

/// A game's Downloads folder and a folder outside it, as a browser leaves it.
class PlacementTest : public ::testing::Test {
protected:
    PlacementTest()
    {
        std::filesystem::create_directories(downloads);
        std::filesystem::create_directories(outside);
    }
    std::string skinOutside(const std::string& name, const std::string& bytes)
    {
        writeFile(outside + "/" + name, bytes);
        return outside + "/" + name;
    }
    test_support::TempDir dir;
    std::string downloads = dir.file("Sims 2/Downloads");
    std::string outside = dir.file("home/Downloads");
};

TEST_F(PlacementTest, CopiesWholeIntoTheImportsFolderAndNothingElse)
{
    DownloadsPlacement placement(downloads);
    const Placement placed = placement.placeFile("MyCopSkin.package", skinOutside("MyCopSkin.package", "DBPF cop"));
    EXPECT_FALSE(placed.alreadyThere);
    EXPECT_EQ(placed.path, downloads + "/Gladewick Imports/MyCopSkin.package");
    EXPECT_EQ(readFile(placed.path), "DBPF cop");
    EXPECT_EQ(entryNames(downloads), "Gladewick Imports\n");
    EXPECT_EQ(entryNames(downloads + "/Gladewick Imports"), "MyCopSkin.package\n");  // no temporary left
    EXPECT_TRUE(isBelowDownloads(downloads, placed.path));
}

TEST_F(PlacementTest, NameRulesAgainstEverythingBelowDownloads)
{
    std::filesystem::create_directories(downloads + "/Skins/Deep");
    writeFile(downloads + "/Skins/Deep/mycopskin.PACKAGE", "DBPF old cop");
    writeFile(downloads + "/Skins/MyCopSkin (2).package", "DBPF other");
    struct Case {
        std::string bytes;
        bool alreadyThere;
        std::string path;
    };
    const Case cases[] = {
        // the same bytes under the same name in any letter case: used where it is
        {"DBPF old cop", true, downloads + "/Skins/Deep/mycopskin.PACKAGE"},
        // a prefix, or more bytes, are other bytes: a name used nowhere yet
        {"DBPF old", false, downloads + "/Gladewick Imports/MyCopSkin (3).package"},
        {"DBPF old cop!", false, downloads + "/Gladewick Imports/MyCopSkin (4).package"},
        // a numbered copy made earlier, and what this placement brought in, count too
        {"DBPF other", true, downloads + "/Skins/MyCopSkin (2).package"},
        {"DBPF old", true, downloads + "/Gladewick Imports/MyCopSkin (3).package"},
    };
    DownloadsPlacement placement(downloads);
    for (const Case& c : cases) {
        const std::string source = skinOutside("MyCopSkin.package", c.bytes);
        const Placement planned = placement.plan("MyCopSkin.package", fileSource(source));
        const Placement placed = placement.placeFile("MyCopSkin.package", source);
        EXPECT_EQ(planned.alreadyThere, c.alreadyThere) << c.bytes;
        EXPECT_EQ(planned.path, c.path) << c.bytes;
        EXPECT_EQ(placed.alreadyThere, c.alreadyThere) << c.bytes;
        EXPECT_EQ(placed.path, c.path) << c.bytes;
        EXPECT_EQ(readFile(placed.path), c.bytes);
    }
    EXPECT_EQ(readFile(downloads + "/Skins/Deep/mycopskin.PACKAGE"), "DBPF old cop");
    EXPECT_EQ(readFile(downloads + "/Skins/MyCopSkin (2).package"), "DBPF other");
}

TEST_F(PlacementTest, PlanWritesNothingAndAFileAlreadyThereMakesNoFolder)
{
    writeFile(downloads + "/skin.package", "DBPF skin");
    DownloadsPlacement placement(downloads, "New/Folder");
    const std::string source = skinOutside("skin.package", "DBPF other skin");
    EXPECT_EQ(placement.plan("inner/skin.package", fileSource(source)).path,
              downloads + "/New/Folder/inner/skin (2).package");
    EXPECT_EQ(entryNames(downloads), "skin.package\n");
    EXPECT_TRUE(placement.placeFile("skin.package", skinOutside("same.package", "DBPF skin")).alreadyThere);
    EXPECT_EQ(entryNames(downloads), "skin.package\n");
    EXPECT_EQ(placement.placeFile("inner/skin.package", source).path, downloads + "/New/Folder/inner/skin (2).package");
}

TEST_F(PlacementTest, ExistingFoldersAreFoundWithoutRegardToCase)
{
    std::filesystem::create_directories(downloads + "/gladewick imports");
    DownloadsPlacement placement(downloads);
    EXPECT_EQ(placement.placeFile("a.package", skinOutside("a.package", "DBPF")).path,
              downloads + "/gladewick imports/a.package");
    EXPECT_EQ(downloadsFolderOf(dir.file("Sims 2")), downloads);
    EXPECT_EQ(downloadsFolderOf(dir.file("none")), dir.file("none") + "/Downloads");
}

TEST_F(PlacementTest, LinksOutOfDownloadsAndUnsafeNamesAreRefused)
{
    std::filesystem::create_directories(dir.file("elsewhere"));
    std::filesystem::create_directory_symlink(dir.file("elsewhere"), downloads + "/Out");
    std::filesystem::create_directories(downloads + "/Real");
    std::filesystem::create_directory_symlink(downloads + "/Real", downloads + "/Inside");
    writeFile(downloads + "/plain", "a file");
    EXPECT_THROW(DownloadsPlacement(downloads, "Out"), PlacementRefused);
    EXPECT_THROW(DownloadsPlacement(downloads, "out/Sub"), PlacementRefused);
    EXPECT_THROW(DownloadsPlacement(downloads, "plain"), PlacementRefused);
    EXPECT_THROW(DownloadsPlacement(downloads, "../home"), PlacementRefused);

    DownloadsPlacement inside(downloads, "Inside");
    const std::string source = skinOutside("s.package", "DBPF");
    EXPECT_EQ(inside.placeFile("s.package", source).path, downloads + "/Inside/s.package");
    for (const std::string name : {"../s.package", "Out/../../s.package", "/tmp/s.package", "a\x01/s.package", ""})
        EXPECT_THROW(inside.placeFile(name, source), PlacementRefused) << name;
    EXPECT_EQ(entryNames(dir.file("elsewhere")), "");
    EXPECT_TRUE(isBelowDownloads(downloads, downloads + "/Inside/s.package"));
    EXPECT_FALSE(isBelowDownloads(downloads, downloads + "/Out/s.package"));
    EXPECT_FALSE(isBelowDownloads(downloads, source));
}

TEST_F(PlacementTest, TooLittleSpaceLeavesNothingBehind)
{
    writeFile(downloads + "/big.package", "DBPF old");
    const std::string big(3 << 20, 'x');
    const std::string source = skinOutside("big.package", "DBPF" + big);
    const auto freeBytes = [](std::uint64_t free) { return [free](const std::string&) { return free; }; };

    // declared too large: refused before a byte is written
    DownloadsPlacement declared(downloads, "", freeBytes(kFreeSpaceReserve + (1 << 20)));
    EXPECT_THROW(declared.placeFile("big.package", source), NotEnoughSpace);
    // declared small (a lying archive header) or not at all: stopped as the bytes arrive
    DownloadsPlacement streamed(downloads, "", freeBytes(kFreeSpaceReserve + (1 << 20)));
    EXPECT_THROW(streamed.place("big.package", fileSource(source), 100), NotEnoughSpace);
    EXPECT_THROW(streamed.place("big.package", fileSource(source)), NotEnoughSpace);

    // a real full disk part way through the write
    const int status = test_support::inChildWithFileSizeLimit(1 << 20, [&] {
        try {
            DownloadsPlacement(downloads).placeFile("big.package", source);
        } catch (const NotEnoughSpace&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(entryNames(downloads), "big.package\n");
    EXPECT_EQ(readFile(downloads + "/big.package"), "DBPF old");
}

TEST_F(PlacementTest, ASourceFailingPartWayLeavesNothing)
{
    int calls = 0;
    const ByteSource damaged = [&]() -> std::string_view {
        if (++calls > 2)
            throw std::runtime_error("archive damaged");
        return "DBPF piece";
    };
    DownloadsPlacement placement(downloads, "From Archive");
    EXPECT_THROW(placement.place("inner/x.package", damaged), std::runtime_error);
    EXPECT_EQ(entryNames(downloads), "");
    EXPECT_THROW(fileSource(outside + "/missing.package"), platform::RunError);
}

} // namespace
} // namespace intake_test
