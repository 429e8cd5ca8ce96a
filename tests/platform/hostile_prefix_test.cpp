// Prefixes a player (or a broken installer) can leave behind: string values
// without their end, registry files that are folders, FIFOs or endless
// devices, and paths that climb above their drive. Discovery answers each
// without a failure, a hang or a write outside the drive.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/game_folders.hpp"
#include "platform/wine_prefix.hpp"
#include "platform/wine_registry.hpp"
#include "tests/platform/wine_fixture.hpp"
#include "tests/support/trap_recorder.hpp"

namespace fs = std::filesystem;
using namespace wine_fixture;

namespace {

/// text as REG_SZ data in hex(1) form, UTF-16 little-endian, with no final NUL.
std::string hexString(const std::string& text)
{
    // Each byte of the text becomes one little-endian UTF-16 unit with a zero high byte, so 'C' is
    // written as "43,00".
    std::string out = "hex(1):";
    static const char* kDigits = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += std::string(i ? "," : "") + kDigits[c >> 4] + kDigits[c & 15] + ",00";
    }
    return out;
}

// The user hive's Shell Folders section header, to which each test appends a Personal value.
const char* kShellFolders = "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1\n";

/// A base game in drive_c/Games/Sims2 and a user folder in drive_c/users/p/Documents.
void gameFiles(const std::string& prefix)
{
    addMeshes(prefix + "/drive_c/Games/Sims2", "TSData/Res/Sims3D");
    fs::create_directories(prefix + "/drive_c/users/p/Documents/EA Games/The Sims 2");
}

struct Found {
    std::string sims2, documents, data;
};

// Only the base game, Documents and data paths, the ones these prefixes can affect.
Found discover()
{
    gsGetSims2Paths();
    return {gstrSims2Path, gstrDocumentsPath, gstrDataPath};
}

TEST(HostilePrefix, StringValuesWithoutTheirEndAreReadAsTheirText)
{
    FakeHome home;
    const std::string prefix = home / ".wine";
    // Install Dir, DisplayName and Personal are all hex(1) data without a closing NUL, and each
    // must still read as its plain text.
    makePrefix(prefix,
               "[Software\\\\EA GAMES\\\\The Sims 2] 1\n\"Install Dir\"=" + hexString("C:\\Games\\Sims2") +
                   "\n\"DisplayName\"=" + hexString("The Sims 2") + "\n",
               std::string(kShellFolders) + "\"Personal\"=" + hexString("C:\\users\\p\\Documents") + "\n");
    gameFiles(prefix);
    // The recorder must stay empty, meaning no run error is raised while these values are read.
    test_support::TrapRecorder trap;
    const Found found = discover();
    EXPECT_TRUE(trap.empty());
    EXPECT_EQ(found.sims2, prefix + "/drive_c/Games/Sims2/");
    EXPECT_EQ(found.documents, prefix + "/drive_c/users/p/Documents");
    EXPECT_EQ(found.data, prefix + "/drive_c/users/p/Documents/EA Games/The Sims 2");
    std::int32_t length = 0;
    EXPECT_EQ(gfstrGetRegistryValue(platform::kHkeyLocalMachine, "Software\\EA GAMES\\The Sims 2", "DisplayName",
                                    length),
              "The Sims 2");
    // 10 characters plus the added NUL make 11.
    EXPECT_EQ(length, 11);  // the text and the NUL a reader adds
}

TEST(HostilePrefix, RegistryFilesThatAreNoPlainFileAreLeftUnread)
{
    // Each unreadable kind takes the place of one hive file at a time, while the other hive stays
    // intact.
    enum class Kind { Folder, Fifo, EndlessDevice, Oversized };
    for (const Kind kind : {Kind::Folder, Kind::Fifo, Kind::EndlessDevice, Kind::Oversized}) {
        for (const char* which : {"system.reg", "user.reg"}) {
            FakeHome home;
            const std::string prefix = home / ".wine";
            makePrefix(prefix, "[Software\\\\EA GAMES\\\\The Sims 2] 1\n\"Install Dir\"=\"C:\\\\Games\\\\Sims2\"\n",
                       std::string(kShellFolders) + "\"Personal\"=\"C:\\\\users\\\\p\\\\Documents\"\n");
            gameFiles(prefix);
            const std::string path = prefix + "/" + which;
            fs::remove(path);
            if (kind == Kind::Folder) {
                fs::create_directory(path);
            } else if (kind == Kind::Fifo) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            } else if (kind == Kind::EndlessDevice) {
                // A link to an endless device must not be read until it runs out.
                fs::create_symlink("/dev/zero", path);
            } else {
                // A registry's header in front of 65 MB (a sparse file).
                test_support::writeFile(path, registry("[Software\\\\EA GAMES\\\\The Sims 2] 1\n"));
                fs::resize_file(path, (65u << 20));
            }
            test_support::TrapRecorder trap;
            const Found found = discover();
            EXPECT_TRUE(trap.empty()) << which;
            // system.reg holds the install key and user.reg the Personal folder, so a broken
            // system.reg costs only the game path and a broken user.reg only Documents.
            const bool machine = std::string(which) == "system.reg";
            // The other file of the prefix is still read.
            EXPECT_EQ(found.sims2 == kNotFound, machine) << which << static_cast<int>(kind);
            EXPECT_EQ(found.documents == kNotFound, !machine) << which << static_cast<int>(kind);
        }
    }
}

TEST(HostilePrefix, ParentFoldersStopAtTheDrivesRoot)
{
    FakeHome home;
    const std::string prefix = home / ".wine";
    makePrefix(prefix, "", "");
    fs::create_directories(prefix + "/drive_c/outside");
    fs::create_directories(home / "outside");
    const platform::WinePrefix wine(prefix);
    const std::string driveC = fs::canonical(prefix + "/drive_c").string();
    struct Case {
        std::string windowsPath;
        std::string expected;
    };
    // 300,000 parent steps make a path of some 900,000 characters, which must still end at the
    // drive root.
    std::string climb = "C:";
    for (int i = 0; i < 300000; ++i)
        climb += "\\..";
    // Each .. stops at the resolved drive_c root, so C:\..\..\outside is drive_c/outside and not
    // the home's outside; Z: maps to the file-system root, where .. also stops.
    const Case cases[] = {
        {"C:\\..", driveC},
        {"C:\\..\\..\\outside", driveC + "/outside"},
        {"C:\\outside\\..\\..\\..\\outside", driveC + "/outside"},
        {"C:\\windows\\..\\outside", driveC + "/outside"},
        {"C:\\outside\\.\\..\\windows", driveC + "/windows"},
        {climb, driveC},
        {climb + "\\outside", driveC + "/outside"},
        {"Z:\\..\\..", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wine.nativePath(c.windowsPath), c.expected) << c.windowsPath.substr(0, 40);
}

TEST(HostilePrefix, APersonalFolderAboveTheDriveStaysOnTheDrive)
{
    FakeHome home;
    const std::string prefix = home / ".wine";
    makePrefix(prefix, "[Software\\\\EA GAMES\\\\The Sims 2] 1\n\"Install Dir\"=\"C:\\\\Games\\\\Sims2\"\n",
               std::string(kShellFolders) + "\"Personal\"=\"C:\\\\..\\\\..\\\\outside\"\n");
    gameFiles(prefix);
    // The same folder names above the prefix: a climbing path would find them.
    fs::create_directories(home / "outside/EA Games/The Sims 2");
    fs::create_directories(prefix + "/drive_c/outside");
    const Found found = discover();
    // The Personal path stays on the drive as drive_c/outside, which has no EA Games folder, so no
    // data folder is found even though the climbed-to place has one.
    EXPECT_EQ(found.documents, fs::canonical(prefix + "/drive_c/outside").string());
    EXPECT_EQ(found.data, kNotFound);
}

} // namespace
