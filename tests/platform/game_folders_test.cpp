/*
 * Tests how gsGetSims2Paths finds the game's install folders, user Documents and data folder
 * inside Wine prefixes, built in a FakeHome from registry files, folder links and mesh packages.
 * key and value write registry sections and string values with backslashes doubled. discPrefix
 * sets up a disc install under either registry view, and discover runs the search and collects the
 * globals it fills along with the active prefix. Further tests cover the order in which prefixes
 * are searched and listed, the choice of data folder by name, and the parsing of launcher config
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/game_folders.hpp"
#include "platform/wine_prefix.hpp"
#include "platform/wine_prefix_game.hpp"
#include "platform/wine_prefix_search.hpp"
#include "tests/support/trap_recorder.hpp"
#include "tests/platform/wine_fixture.hpp"

namespace fs = std::filesystem;
using namespace wine_fixture;

namespace {

// Builds a registry section: the key path in brackets with each backslash doubled, a number after
// it, then the value lines.
std::string key(const std::string& path, const std::string& values)
{
    std::string escaped;
    for (char c : path)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "[" + escaped + "] 1733000000\n" + values + "\n";
}

// Writes one "name"="text" line, doubling each backslash as registry files escape them.
std::string value(const std::string& name, const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "\"" + name + "\"=\"" + escaped + "\"\n";
}

struct Found {
    std::string sims2, university, nightlife, documents, data, prefix;
};

// Runs the whole search and copies the globals it fills; a missing active prefix reads as "ERROR",
// the marker the globals hold when nothing is found.
Found discover()
{
    gsGetSims2Paths();
    const auto prefix = platform::activePrefix();
    return {gstrSims2Path, gstrUniversityPath, gstrNightlifePath, gstrDocumentsPath, gstrDataPath,
            prefix ? prefix->folder() : "ERROR"};
}

// A disc install: base game and University, folders on disk in other case.
void discPrefix(const std::string& prefix, bool win64, const std::string& user = "player")
{
    // For 64-bit, the keys go under Wow6432Node and the install under Program Files (x86), where a
    // 64-bit Windows shows 32-bit programs.
    const std::string software = win64 ? "Software\\Wow6432Node\\" : "Software\\";
    const std::string programs = win64 ? "C:\\Program Files (x86)" : "C:\\Program Files";
    makePrefix(prefix,
               key(software + "EA GAMES\\The Sims 2", value("Install Dir", programs + "\\EA GAMES\\The Sims 2\\")) +
                   key(software + "EA GAMES\\The Sims 2 University",
                       value("Install Dir", programs + "\\EA GAMES\\The Sims 2 University")),
               shellFolders("C:\\\\users\\\\" + user + "\\\\Documents"));
    const std::string games = prefix + "/drive_c/" + (win64 ? "Program Files (x86)" : "Program Files") + "/ea games";
    // The mesh subfolders also differ in case between the two games, so that part of the path must
    // match regardless of case too.
    addMeshes(games + "/the sims 2", "TSData/Res/Sims3D");
    addMeshes(games + "/The Sims 2 University", "tsdata/res/3d");
}

TEST(GameFolders, DiscInstallInPlainWine)
{
    // Both registry views are tried, each in its own FakeHome.
    for (bool win64 : {false, true}) {
        FakeHome home;
        discPrefix(home / ".wine", win64);
        // Plain Wine links Documents to the home folder's.
        fs::create_directories(home / "Documents/EA Games/The Sims 2");
        fs::create_directories(home / ".wine/drive_c/users/player");
        // Documents inside the prefix is a link to the home folder's Documents, and the found
        // paths are expected through the resolved link.
        fs::create_directory_symlink(home / "Documents", home / ".wine/drive_c/users/player/Documents");

        const Found found = discover();
        const std::string games = home / (win64 ? ".wine/drive_c/Program Files (x86)/ea games"
                                                : ".wine/drive_c/Program Files/ea games");
        // Paths keep their on-disk case and end in a slash; with no key for it, the third game
        // stays "ERROR".
        EXPECT_EQ(found.sims2, games + "/the sims 2/") << win64;
        EXPECT_EQ(found.university, games + "/The Sims 2 University/") << win64;
        EXPECT_EQ(found.nightlife, "ERROR");
        EXPECT_EQ(found.documents, home / "Documents");
        EXPECT_EQ(found.data, home / "Documents/EA Games/The Sims 2");
        EXPECT_EQ(found.prefix, home / ".wine");
    }
}

TEST(GameFolders, WowNodeComesFirst)
{
    FakeHome home;
    discPrefix(home / ".wine", true);
    // A stale 64-bit key beside it names a folder without the game.
    std::string system = test_support::readFile(home / ".wine/system.reg");
    system += key("Software\\EA GAMES\\The Sims 2", value("Install Dir", "C:\\Program Files\\Old"));
    writeText(home / ".wine/system.reg", system);
    // The install named under Wow6432Node is the one found.
    EXPECT_EQ(discover().sims2, home / ".wine/drive_c/Program Files (x86)/ea games/the sims 2/");
}

TEST(GameFolders, UltimateCollectionUnderWine)
{
    FakeHome home;
    const std::string prefix = home / ".wine";
    const std::string root = "C:\\Program Files\\EA GAMES\\The Sims 2 Ultimate Collection";
    // The DisplayName's \x2122 escape must come out as the same character as the UTF-8 bytes in
    // the folder name created below, so that this folder is chosen.
    makePrefix(prefix,
               key("Software\\Wow6432Node\\EA GAMES\\The Sims 2",
                   value("Install Dir", root) + "\"DisplayName\"=\"The Sims\\x2122 2 Ultimate Collection\"\n") +
                   key("Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Sims2EP1.exe",
                       value("Path", root + "\\University Life\\EP1\\TSBin")),
               shellFolders("C:\\\\users\\\\player\\\\Documents"));
    const std::string disk = prefix + "/drive_c/Program Files/EA GAMES/The Sims 2 Ultimate Collection";
    addMeshes(disk + "/Double Deluxe/Base", "TSData/Res/Sims3D");
    addMeshes(disk + "/University Life/EP1", "TSData/Res/3D");
    fs::create_directories(disk + "/University Life/EP1/TSBin");
    addMeshes(disk + "/Double Deluxe/EP2", "TSData/Res/3D");
    const std::string documents = prefix + "/drive_c/users/player/Documents";
    fs::create_directories(documents + "/EA Games/The Sims\xE2\x84\xA2 2 Ultimate Collection");
    fs::create_directories(documents + "/EA Games/The Sims 2");  // the display name wins over the old name

    const Found found = discover();
    // EP2 has no key of its own; it is found under Double Deluxe next to Base.
    EXPECT_EQ(found.sims2, disk + "/Double Deluxe/Base/");
    EXPECT_EQ(found.university, disk + "/University Life/EP1/");
    EXPECT_EQ(found.nightlife, disk + "/Double Deluxe/EP2/");
    EXPECT_EQ(found.data, documents + "/EA Games/The Sims\xE2\x84\xA2 2 Ultimate Collection");
}

// Install Dir already names Double Deluxe\Base, yet EP2 is still found beside it. With no user
// hive, Documents is "ERROR".
TEST(GameFolders, CollectionWhoseInstallDirIsItsBaseGame)
{
    FakeHome home;
    const std::string prefix = home / ".wine";
    const std::string root = "C:\\Games\\TS2UC";
    makePrefix(prefix,
               key("Software\\EA GAMES\\The Sims 2", value("Install Dir", root + "\\Double Deluxe\\Base")) +
                   key("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Sims2EP2.exe",
                       value("Path", root + "\\Double Deluxe\\EP2")),
               "");
    addMeshes(prefix + "/drive_c/Games/TS2UC/Double Deluxe/Base", "TSData/Res/Sims3D");
    addMeshes(prefix + "/drive_c/Games/TS2UC/Double Deluxe/EP2", "TSData/Res/3D");
    const Found found = discover();
    EXPECT_EQ(found.sims2, prefix + "/drive_c/Games/TS2UC/Double Deluxe/Base/");
    EXPECT_EQ(found.nightlife, prefix + "/drive_c/Games/TS2UC/Double Deluxe/EP2/");
    EXPECT_EQ(found.university, "ERROR");
    EXPECT_EQ(found.documents, "ERROR");
}

TEST(GameFolders, LegacyCollectionUnderProtonInAnotherLibrary)
{
    FakeHome home;
    // The game sits in a second library listed in libraryfolders.vdf, and the prefix is under that
    // library's compatdata.
    const std::string library = home / "drives/SteamLibrary";
    writeText(home / ".local/share/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + home.path() +
                  "/.local/share/Steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library +
                  "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"3314070\"\t\t\"1\"\n\t\t}\n\t}\n}\n");
    const std::string prefix = library + "/steamapps/compatdata/3314070/pfx";
    const std::string legacy = "Software\\Electronic Arts\\The Sims 2 Ultimate Collection 25";
    // The registry names the game inside the prefix; its files are in steamapps/common.
    const std::string where = "C:\\Program Files (x86)\\Steam\\steamapps\\common\\The Sims 2 Legacy Collection";
    // The system hive is empty; the user hive holds the shell folders and the legacy keys, whose
    // value name "path" is lower case.
    makePrefix(prefix, "",
               shellFolders("C:\\\\users\\\\steamuser\\\\Documents") +
                   key(legacy + "\\Sims2EP1.exe", value("path", where + "\\EP1")) +
                   key(legacy + "\\Sims2EP2.exe", value("path", where + "\\EP2")));
    const std::string game = library + "/steamapps/common/The Sims 2 Legacy Collection";
    addMeshes(game + "/Base", "TSData/Res/Sims3D");
    addMeshes(game + "/EP2", "TSData/Res/3D");
    const std::string documents = prefix + "/drive_c/users/steamuser/Documents";
    fs::create_directories(documents + "/EA Games/Los Sims 2 Legado");

    const Found found = discover();
    EXPECT_EQ(found.prefix, prefix);
    // The registry's C: path to steamapps\common resolves to the library's real common folder, not
    // to one inside drive_c. Base is found next to EP2 with no key of its own, and University
    // stays "ERROR" because EP1 has no files on disk.
    EXPECT_EQ(found.sims2, game + "/Base/");
    EXPECT_EQ(found.university, "ERROR");
    EXPECT_EQ(found.nightlife, game + "/EP2/");
    EXPECT_EQ(found.documents, documents);
    // This folder name is none of the fixed ones, so the data folder comes from the listing.
    EXPECT_EQ(found.data, documents + "/EA Games/Los Sims 2 Legado");
}

// A prefix in Games, one named by a launcher YAML config with ~ expanded, and one in a Flatpak
// bottles folder must each be found without WINEPREFIX.
TEST(GameFolders, LutrisAndBottlesPrefixes)
{
    {
        FakeHome home;
        discPrefix(home / "Games/the-sims-2", false);
        EXPECT_EQ(discover().prefix, home / "Games/the-sims-2");
    }
    {
        FakeHome home;
        discPrefix(home / "elsewhere/ts2", false);
        writeText(home / ".config/lutris/games/the-sims-2-1700000000.yml",
                  "game:\n  exe: drive_c/x.exe\n  prefix: ~/elsewhere/ts2\nsystem: {}\n");
        EXPECT_EQ(discover().prefix, home / "elsewhere/ts2");
    }
    {
        FakeHome home;
        discPrefix(home / ".var/app/com.usebottles.bottles/data/bottles/bottles/Sims", false);
        EXPECT_EQ(discover().prefix, home / ".var/app/com.usebottles.bottles/data/bottles/bottles/Sims");
    }
}

TEST(GameFolders, SearchOrderAndChoice)
{
    FakeHome home;
    discPrefix(home / ".wine", false);
    discPrefix(home / ".local/share/bottles/bottles/Sims", false);
    const std::string bottle = home / ".local/share/bottles/bottles/Sims";

    // Both found; the order decides, and the full listing shows both.
    const auto all = platform::examineAllPrefixes();
    // Both prefixes are listed in search order, with their source and edition.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].prefix, home / ".wine");
    EXPECT_EQ(all[1].prefix, bottle);
    EXPECT_EQ(all[1].source, "Bottles");
    EXPECT_EQ(all[1].edition, "Disc");
    EXPECT_EQ(discover().prefix, home / ".wine");

    // A prefix whose game files are gone gives way to one that has them.
    fs::remove_all(home / ".wine/drive_c/Program Files");
    EXPECT_EQ(discover().prefix, bottle);

    // WINEPREFIX alone is used when set, game or not.
    ::setenv("WINEPREFIX", (home / ".wine").c_str(), 1);
    const Found only = discover();
    EXPECT_EQ(only.prefix, home / ".wine");
    EXPECT_EQ(only.sims2, "ERROR");
}

TEST(GameFolders, RegistryWithoutMeshPackagesOrWithoutAnyPrefix)
{
    {
        FakeHome home;
        discPrefix(home / ".wine", false);
        // Removing a single mesh package is enough to reject the install, yet the prefix and its
        // data folder are still reported.
        fs::remove(home / ".wine/drive_c/Program Files/ea games/the sims 2/TSData/Res/Sims3D/Sims04.package");
        fs::create_directories(home / ".wine/drive_c/users/player/Documents/EA Games/Die Sims 2");
        const Found found = discover();
        EXPECT_EQ(found.sims2, "ERROR");
        EXPECT_EQ(found.prefix, home / ".wine");
        EXPECT_EQ(found.data, home / ".wine/drive_c/users/player/Documents/EA Games/Die Sims 2");
    }
    {
        FakeHome home;
        // An empty home has no prefix, so every path and the prefix are "ERROR".
        const Found found = discover();
        EXPECT_EQ(found.sims2 + found.university + found.nightlife + found.documents + found.data,
                  "ERRORERRORERRORERRORERROR");
        EXPECT_EQ(found.prefix, "ERROR");
    }
}

TEST(DataPath, LanguageNamesThenTheListing)
{
    struct Case {
        std::vector<std::string> folders;
        std::string displayName;
        std::string expected;  // "" for "ERROR"
    };
    // Expected choices: a known name matches regardless of case, and "The Sims 2" is preferred
    // over "Los Sims 2". The listing finds "Mis Sims 2 Extra" but not "mis sims 2". A display name
    // picks its folder regardless of case, but "../.." is ignored. With no folders the answer is
    // "ERROR".
    const Case cases[] = {
        {{"Die Sims 2"}, "", "Die Sims 2"},
        {{"Los Sims 2", "The Sims 2"}, "", "The Sims 2"},
        {{"the sims 2"}, "", "the sims 2"},
        {{"Aaa", "Mis Sims 2 Extra"}, "", "Mis Sims 2 Extra"},
        {{"The Sims\xE2\x84\xA2 2 Ultimate Collection", "Zz"}, "", "The Sims\xE2\x84\xA2 2 Ultimate Collection"},
        {{"mis sims 2"}, "", ""},
        {{"The Sims 2", "Legacy"}, "legacy", "Legacy"},
        {{"The Sims 2"}, "../..", "The Sims 2"},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        test_support::TempDir documents;
        for (const auto& folder : c.folders)
            fs::create_directories(documents.file("EA Games/" + folder));
        const std::string expected = c.expected.empty() ? "ERROR" : documents.file("EA Games/" + c.expected);
        EXPECT_EQ(platform::findDataPath(documents.path(), c.displayName), expected) << c.expected;
    }
    // A Documents path that is the not-found marker gives "ERROR" as well.
    EXPECT_EQ(platform::findDataPath("ERROR", ""), "ERROR");
}

TEST(PrefixSearch, ConfigFileParsing)
{
    // Reads both the form where numbered keys hold the path and the form with path entries; the
    // trailing slash is dropped and other keys such as label are ignored.
    EXPECT_EQ(platform::parseLibraryFolders("\"LibraryFolders\"\n{\n\t\"1\"\t\t\"/mnt/old\"\n\t\"path\"\t\"/mnt/new/\"\n"
                                            "\t\"label\"\t\"x\"\n}\n"),
              (std::vector<std::string>{"/mnt/old", "/mnt/new"}));
    // $HOME is replaced by the given home and the quotes are removed; a config with no prefix line
    // gives an empty string.
    EXPECT_EQ(platform::parseLutrisPrefix("game:\n  prefix: '$HOME/Games/ts2'\n", "/h"), "/h/Games/ts2");
    EXPECT_EQ(platform::parseLutrisPrefix("game:\n  exe: x\n", "/h"), "");
    // The library is the folder above steamapps/compatdata/<id>/pfx, with a trailing slash
    // allowed; a path of any other shape gives an empty string.
    EXPECT_EQ(platform::steamLibraryOfPrefix("/lib/steamapps/compatdata/3314070/pfx/", "3314070"), "/lib");
    EXPECT_EQ(platform::steamLibraryOfPrefix("/home/u/.wine", "3314070"), "");
}

} // namespace
