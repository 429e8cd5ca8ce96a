/*
 * Tests the case-insensitive file layer against real temporary folders: wildcard matching,
 * resolving paths whose components differ in case, sorted listings, a breadth-first file search,
 * file-name splitting, clearing read-only permission, and an atomic copy that reports failures as
 * RunError numbers. Each test builds its own TempDir and fills it with touch, so no test sees
 * another's files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Parent folders are created first, so one call can lay down a deep tree. bytes defaults to one
// character so the file is not empty.
void touch(const std::string& path, const std::string& bytes = "x")
{
    fs::create_directories(fs::path(path).parent_path());
    test_support::writeFile(path, bytes);
}

TEST(Wildcard, MatchesLikeWindows)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Matching ignores case, and "*.*" accepts a name with no dot at all. "?" needs exactly one
    // character, and an empty pattern matches only an empty name. "xaxbxbx" fails because no "c"
    // ends it.
    const Case cases[] = {
        {"*.package", "Skin.PACKAGE", true}, {"*.package", "skin.package.bak", false},
        {"*.*", "README", true},             {"a?c", "ABC", true},
        {"a?c", "ac", false},                {"*sims 2*", "Los Sims 2 Legado", true},
        {"*a*b*c", "xaxbxbxc", true},        {"*a*b*c", "xaxbxbx", false},
        {"", "", true},                      {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    // Backtracking stays cheap on a hostile pattern.
    EXPECT_FALSE(platform::wildcardMatch(std::string(200, '*') + "b", std::string(5000, 'a')));
}

TEST(CaseInsensitivePaths, ResolveEachComponent)
{
    test_support::TempDir dir;
    touch(dir.file("Docs/EA Games/The Sims 2/Downloads/a.package"));
    // The path mixes forward slashes with backslashes. Both are accepted as separators, and the
    // result carries the spelling found on disk.
    EXPECT_EQ(platform::resolvePath(dir.path() + "\\docs\\ea games\\THE SIMS 2\\downloads"),
              dir.file("Docs/EA Games/The Sims 2/Downloads"));
    EXPECT_EQ(platform::resolvePath(dir.file("docs/missing/a.package")), "");
    EXPECT_EQ(platform::resolvePath(""), "");
    EXPECT_TRUE(platform::fileExists(dir.file("DOCS/ea games/the sims 2/downloads/A.Package")));
    // fileExists is true for files only, while entryExists also accepts a folder.
    EXPECT_FALSE(platform::fileExists(dir.file("Docs/EA Games")));
    EXPECT_TRUE(platform::entryExists(dir.file("Docs/EA Games")));

    // With two spellings on disk the exact one wins.
    touch(dir.file("Docs/Same"));
    touch(dir.file("Docs/SAME"), "upper");
    EXPECT_EQ(platform::resolvePath(dir.file("Docs/SAME")), dir.file("Docs/SAME"));
}

TEST(Listing, SortedIgnoringCaseWithoutHiddenEntries)
{
    test_support::TempDir dir;
    for (const char* name : {"b.package", "A.package", "_z.package", "C.txt", ".hidden.package"})
        touch(dir.file(name));
    fs::create_directories(dir.file("Sub.package"));
    fs::create_directories(dir.file(".git"));

    std::vector<std::string> names;
    // The third argument decides whether folders are listed. With true, Sub.package appears among
    // the files; with false below, no folder does. Names starting with a dot appear in neither
    // listing.
    for (const auto& entry : platform::listFolder(dir.path(), "*.PACKAGE", true))
        names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    // NTFS compares upper-case forms, so "_" follows the letters.
    EXPECT_EQ(names, (std::vector<std::string>{"A.package", "b.package", "Sub.package/", "_z.package"}));

    names.clear();
    for (const auto& entry : platform::listFolder(dir.path(), "*", false))
        names.push_back(entry.name);
    // Upper-casing puts "_" (0x5F) after "C" (0x43). Plain byte order would put "_z.package"
    // before "b.package" (0x62), yet here it ends the list.
    EXPECT_EQ(names, (std::vector<std::string>{"A.package", "b.package", "C.txt", "_z.package"}));
    // A folder that does not exist lists as empty instead of throwing.
    EXPECT_TRUE(platform::listFolder(dir.file("nowhere"), "*", true).empty());
}

TEST(FindFiles, BreadthFirstByFolder)
{
    test_support::TempDir dir;
    touch(dir.file("root/S/T/c.package"));
    touch(dir.file("root/S/b.package"));
    touch(dir.file("root/a.package"));
    touch(dir.file("root/R/T2/d.package"));
    touch(dir.file("root/R/e.PACKAGE"));
    touch(dir.file("root/.hidden/h.package"));
    touch(dir.file("root/S/notes.txt"));
    fs::create_directory_symlink("..", dir.file("root/S/T/up"));  // a loop must not hang the search

    // found starts non-empty to show that results are appended. The return value counts only the
    // five new paths.
    std::vector<std::string> found{"kept"};
    EXPECT_EQ(gflngFindFiles(dir.file("root"), "*.package", found), 5);
    const std::string r = dir.file("root");
    // Order is by depth: root files first, then R before S, then R/T2 before S/T. The .hidden
    // folder, notes.txt and the up link add nothing, and e.PACKAGE matches despite its case.
    EXPECT_EQ(found, (std::vector<std::string>{"kept", r + "/a.package", r + "/R/e.PACKAGE", r + "/S/b.package",
                                               r + "/R/T2/d.package", r + "/S/T/c.package"}));

    std::vector<std::string> untouched{"x"};
    EXPECT_EQ(gflngFindFiles("", "*.package", untouched), 0);
    EXPECT_EQ(gflngFindFiles(dir.file("absent"), "*.package", untouched), 0);
    // An empty or absent root returns 0 and leaves the vector as it was.
    EXPECT_EQ(untouched, std::vector<std::string>{"x"});
}

TEST(FileFromPath, SplitsAtEitherSeparator)
{
    EXPECT_EQ(gfstrFileFromPath("C:\\x\\y.package"), "y.package");
    EXPECT_EQ(gfstrFileFromPath("/home/p/y.package"), "y.package");
    EXPECT_EQ(gfstrFileFromPath("y.package"), "y.package");
    // A path ending in a separator has no file part.
    EXPECT_EQ(gfstrFileFromPath("C:\\x\\"), "");
}

TEST(Attributes, ClearGivesBackWriting)
{
    test_support::TempDir dir;
    touch(dir.file("f"));
    ::chmod(dir.file("f").c_str(), 0444);
    // The name is spelled "F" to show it is resolved ignoring case before write permission is
    // given back.
    platform::clearAttributes(dir.file("F"));
    EXPECT_NE(fs::status(dir.file("f")).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_THROW(platform::clearAttributes(dir.file("missing")), platform::RunError);
}

TEST(CopyFileAtomic, ReplacesWholeAndKeepsTheTargetsSpelling)
{
    test_support::TempDir dir;
    touch(dir.file("src.package"), "new contents");
    // The old contents are longer than the new, so any leftover tail would show in the comparison
    // below.
    touch(dir.file("SavedSims/Gladewick_Nanny.package"), "old contents that were longer");

    // The target is named in a different case, so the existing file is replaced under its own
    // spelling and no second file is made.
    platform::copyFileAtomic(dir.file("src.package"), dir.file("savedsims/GLADEWICK_NANNY.package"));
    EXPECT_EQ(test_support::readFile(dir.file("SavedSims/Gladewick_Nanny.package")), "new contents");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.file("SavedSims")))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Gladewick_Nanny.package"});  // no temporary file left

    platform::copyFileAtomic(dir.file("src.package"), dir.file("SavedSims/Fresh.package"));
    EXPECT_EQ(test_support::readFile(dir.file("SavedSims/Fresh.package")), "new contents");

    // An empty file is copied as one, not refused as unreadable.
    touch(dir.file("empty.package"), "");
    platform::copyFileAtomic(dir.file("empty.package"), dir.file("SavedSims/Fresh.package"));
    EXPECT_EQ(test_support::readFile(dir.file("SavedSims/Fresh.package")), "");
}

TEST(CopyFileAtomic, RefusesWhatWindowsRefuses)
{
    test_support::TempDir dir;
    touch(dir.file("src"), "s");
    touch(dir.file("ro"), "keep");
    ::chmod(dir.file("ro").c_str(), 0444);
    fs::create_directories(dir.file("folder"));
    struct Case {
        std::string from, to;
        int number;
    };
    // Each case names the RunError number expected for a missing source, a read-only target, a
    // folder as target and a target inside a missing folder.
    const Case cases[] = {
        {dir.file("missing"), dir.file("t"), 53},
        {dir.file("src"), dir.file("ro"), 75},
        {dir.file("src"), dir.file("folder"), 75},
        {dir.file("src"), dir.file("nowhere/t"), 76},
    };
    for (const auto& c : cases) {
        try {
            platform::copyFileAtomic(c.from, c.to);
            ADD_FAILURE() << c.to;
        } catch (const platform::RunError& e) {
            EXPECT_EQ(e.number(), c.number) << c.to;
        }
    }
    // The refused copy must leave the read-only file's contents intact.
    EXPECT_EQ(test_support::readFile(dir.file("ro")), "keep");
}

} // namespace
