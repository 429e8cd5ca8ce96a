/*
 * Tests the lookups keyed by NPC code: storage folders and installed file names, creating the
 * storage tree, note texts, and deleting files. The fixture makes a fresh temporary directory the
 * program folder and loads the catalogue before each test, so every expected path is built from
 * dir.path(). A TrapRecorder held by the fixture collects reports sent to the error trap, and
 * tests that expect a quiet run check that it is empty at the end. Codes outside the name table
 * give empty strings plus a report, while codes inside it with no NPC give an empty folder name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/program_folder.hpp"
#include "tests/support/trap_recorder.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

struct NpcPathsTest : ::testing::Test {
    test_support::TempDir dir;
    test_support::TrapRecorder trap;
    void SetUp() override
    {
        // The program folder is set before the catalogue loads, so every path built afterwards
        // lies inside the temporary directory.
        platform::setProgramFolder(dir.path());
        core::catalogue::loadCatalogue();
    }
};

TEST_F(NpcPathsTest, StorageFoldersAndInstalledNames)
{
    struct Case {
        int code;
        const char* storage;
        const char* file;
    };
    // Codes 30 and 550 still give a path, but it is the storage folder itself: dir + "/storage/"
    // with nothing after it. The file name is the bare "Gladewick_.package".
    const Case cases[] = {
        {0, "female_maid", "Gladewick_Female_Maid.package"},
        {13, "male_pizza_delivery", "Gladewick_Male_Pizza_Delivery.package"},
        {28, "nanny_alternate", "Gladewick_Nanny_Alternate.package"},
        {111, "cheerleader_alternate", "Gladewick_Cheerleader_Alternate.package"},
        {206, "gypsy", "Gladewick_Gypsy.package"},
        // Inside the table but no NPC: the store itself, and an empty name.
        {30, "", "Gladewick_.package"},
        {550, "", "Gladewick_.package"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gfstrGetSavePath(c.code), dir.path() + "/storage/" + c.storage) << c.code;
        EXPECT_EQ(gfstrGetFilename(c.code), c.file) << c.code;
    }
    EXPECT_TRUE(trap.empty());
}

TEST_F(NpcPathsTest, CodesOutsideTheNameTableGoToTheTrap)
{
    // By these cases, a code reads as row code/100 and slot code%100 of the name table. 550 is row
    // 5, slot 50, which is still inside. 51 (slot 51) and 600 (row 6) fall outside, and so do
    // negatives and the largest int.
    for (int code : {-1, -100, 51, 600, 2147483647}) {
        // A recorder per code keeps each code's two reports apart from those of the other codes.
        test_support::TrapRecorder codeTrap;
        EXPECT_EQ(gfstrGetSavePath(code), "") << code;
        EXPECT_EQ(gfstrGetFilename(code), "") << code;
        // Both lookups report on their own, path first, so each bad code yields exactly two
        // entries.
        ASSERT_EQ(codeTrap.errors().size(), 2u) << code;
        EXPECT_EQ(codeTrap.errors()[0].module, "modGladewick");
        EXPECT_EQ(codeTrap.errors()[0].procedure, "gfstrGetSavePath");
        EXPECT_EQ(codeTrap.errors()[1].procedure, "gfstrGetFilename");
    }
}

TEST_F(NpcPathsTest, MakeSavePathsCreatesEveryFolderOnceAndQuietly)
{
    // One call makes temp, storage/npc_sets and one folder per NPC. That is 49 folders beside
    // npc_sets, the same as the 49 names in the name grid.
    gsMakeSavePaths();
    EXPECT_TRUE(fs::is_directory(dir.file("temp")));
    EXPECT_TRUE(fs::is_directory(dir.file("storage/npc_sets")));
    int npcFolders = 0;
    for (const auto& entry : fs::directory_iterator(dir.file("storage")))
        npcFolders += entry.path().filename() != "npc_sets" && entry.is_directory() ? 1 : 0;
    EXPECT_EQ(npcFolders, 49);
    EXPECT_TRUE(fs::is_directory(dir.file("storage/female_chinese_delivery")));

    test_support::writeFile(dir.file("storage/gypsy/kept.package"), "x");
    // A second call must treat existing folders as done. It must neither delete kept.package nor
    // report anything.
    gsMakeSavePaths();
    EXPECT_TRUE(fs::exists(dir.file("storage/gypsy/kept.package")));
    EXPECT_TRUE(trap.empty());
}

TEST_F(NpcPathsTest, MakeSavePathsLeavesAFileInPlaceAndTrapsWhenItCannotGoOn)
{
    // A file named "temp" is no failure; a file named "storage" makes the
    // next folder impossible, which the trap hears about.
    test_support::writeFile(dir.file("temp"), "");
    test_support::writeFile(dir.file("storage"), "");
    gsMakeSavePaths();
    EXPECT_TRUE(fs::is_regular_file(dir.file("temp")));
    // A single report shows the procedure stops at the first folder it cannot make. It does not
    // report once per folder under storage.
    ASSERT_EQ(trap.errors().size(), 1u);
    EXPECT_EQ(trap.errors()[0].procedure, "gsMakeSavePaths");
    EXPECT_EQ(trap.errors()[0].number, 75);
}

TEST(NpcNotes, WhoHasANote)
{
    const std::set<int> withNote = {12, 13, 25, 27, 28, 29, 104, 105, 110, 111, 200, 201, 202, 203};
    // The range runs from below zero to past every row in use. Each code outside the 14 must
    // answer false and get the fixed error text.
    for (int code = -5; code < 320; ++code) {
        EXPECT_EQ(gfblnHasInfo(code), withNote.count(code) == 1) << code;
        EXPECT_EQ(gfstrReplaceInfo(code) == "ERROR - No NPC information found!", withNote.count(code) == 0) << code;
    }
}

TEST(NpcNotes, ExactTextsOfEachKind)
{
    // Notes of the shared-mesh kind are one sentence naming the other NPC, broken once with CRLF.
    EXPECT_EQ(gfstrReplaceInfo(25), "Replacing the mesh for this NPC will also replace\r\nthe Repoman's mesh.");
    EXPECT_EQ(gfstrReplaceInfo(201),
              "Replacing the mesh for this NPC will also replace\r\nthe Male Waiter Alternate's mesh.");
    // Notes of the borrowed-mesh kind break at fixed places, each after a trailing space. The text
    // must match character for character.
    EXPECT_EQ(gfstrReplaceInfo(28), "This NPC uses the Nanny mesh. Only the \r\n"
                                    "texture may be replaced. If you replace the \r\n"
                                    "Nanny mesh, this NPC's mesh will also be \r\n"
                                    "replaced.");
    EXPECT_EQ(gfstrReplaceInfo(29), "This NPC uses the Male Exterminator mesh. Only \r\n"
                                    "the texture may be replaced. If you replace the \r\n"
                                    "Male Exterminator mesh, this NPC's mesh will \r\n"
                                    "also be replaced.");
    // Only the start is checked, which is enough to tell which mesh's note came back.
    EXPECT_EQ(gfstrReplaceInfo(104).substr(0, 48), "This NPC uses the Female Pizza Delivery mesh. On");
    EXPECT_EQ(gfstrReplaceInfo(203).substr(0, 43), "This NPC uses the Male Waiter mesh. Only th");
}

TEST_F(NpcPathsTest, KillFileDeletesNormalFilesOnly)
{
    fs::create_directories(dir.file("SavedSims"));
    test_support::writeFile(dir.file("SavedSims/Locked.package"), "x");
    ::chmod(dir.file("SavedSims/Locked.package").c_str(), 0444);
    test_support::writeFile(dir.file("SavedSims/.hidden.package"), "x");
    fs::create_directories(dir.file("SavedSims/folder.package"));

    // Windows-style spelling and letter case still find the file.
    gsKillFile(dir.path() + "\\savedsims\\LOCKED.package");
    EXPECT_FALSE(fs::exists(dir.file("SavedSims/Locked.package")));

    gsKillFile(dir.file("SavedSims/.hidden.package"));
    gsKillFile(dir.file("SavedSims/folder.package"));
    gsKillFile(dir.file("SavedSims/missing.package"));
    // A dot file, a directory named like a package, and a missing file are all left alone without
    // any report.
    EXPECT_TRUE(fs::exists(dir.file("SavedSims/.hidden.package")));
    EXPECT_TRUE(fs::is_directory(dir.file("SavedSims/folder.package")));
    EXPECT_TRUE(trap.empty());
}

} // namespace
