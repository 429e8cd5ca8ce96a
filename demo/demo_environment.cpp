/*
 * Builds a demo prefix on disk. It checks the target folder and user name, clears only the entries
 * it owns, and leaves a marker file. It then creates drive_c and a relative dosdevices/c: link,
 * and writes system.reg and user.reg from the key lists. Last come the mesh packages, the
 * Downloads folder and the skins. describeFolders derives every path from the prefix and options
 * alone, so describeDemoEnvironment gives the same paths without writing. useDemoGameFolders
 * copies those paths into the game-folder globals.
 */
#include "demo/demo_environment.hpp"

#include <filesystem>
#include <fstream>

#include "demo/demo_skins.hpp"
#include "demo/game_meshes.hpp"
#include "demo/wine_registry_file.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"

namespace demo {
namespace fs = std::filesystem;

namespace {

// Left in the prefix so that a later run knows the folder is its own to
// replace; a folder with other content is never cleared.
constexpr const char* kMarker = ".gladewick-demo";
// What the generator writes at the top of the prefix, and so may remove.
constexpr const char* kOwnEntries[] = {"drive_c", "dosdevices", "system.reg", "user.reg", kMarker};
// 2024-11-30, fixed so that the registry files come out the same every run.
constexpr std::int64_t kRegistryTime = 1733000000;

void writeTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The stream is checked after close, so a failed final flush is reported as well as a failed
    // open or write.
    if (!out)
        platform::throwRunError(platform::kPathFileAccess, "Could not write " + path);
}

void clearOwnEntries(const fs::path& prefix)
{
    // Only these names are removed, so anything else a user put in the prefix survives. An entry
    // that is not there is simply skipped.
    for (const char* entry : kOwnEntries)
        fs::remove_all(prefix / entry);  // does not follow the drive symlink
}

RegistryValue text(const char* name, const std::string& value)
{
    return {RegistryValue::Kind::String, name, value, 0};
}

// On a 64-bit prefix the game keys move under Wow6432Node and Program Files (x86), but the
// CurrentVersion key stays in the native view. The append below relies on that key being first in
// the list.
std::vector<RegistryKey> machineKeys(const DemoEnvironment& environment, bool win64)
{
    const std::string software = win64 ? "Software\\Wow6432Node\\" : "Software\\";
    const std::string programFiles = win64 ? "C:\\Program Files (x86)" : "C:\\Program Files";
    const RegistryValue english{RegistryValue::Kind::Dword, "Language", "", 0x409};
    std::vector<RegistryKey> keys = {
        {"Software\\Microsoft\\Windows\\CurrentVersion",
         {text("CommonFilesDir", "C:\\Program Files\\Common Files"), text("ProgramFilesDir", "C:\\Program Files")}},
        {software + "EA GAMES\\The Sims 2",
         {text("DisplayName", "The Sims\u2122 2"), text("EPsInstalled", "Sims2EP1.exe,Sims2EP3.exe"),
          text("Install Dir", environment.sims2WindowsPath), english, text("Version", "1.0.0.1")}},
        // Another EA product whose key starts with the game's name.
        {software + "EA GAMES\\The Sims 2 Body Shop",
         {text("DisplayName", "The Sims\u2122 2 Body Shop"),
          text("Install Dir", programFiles + "\\EA GAMES\\The Sims 2 Body Shop\\"), english}},
        {software + "EA GAMES\\The Sims 2 Nightlife",
         {text("DisplayName", "The Sims\u2122 2 Nightlife"), text("Install Dir", environment.nightlifeWindowsPath),
          english}},
        {software + "EA GAMES\\The Sims 2 University",
         {text("DisplayName", "The Sims\u2122 2 University"), text("Install Dir", environment.universityWindowsPath),
          english}},
    };
    if (win64)
        keys[0].values.push_back(text("ProgramFilesDir (x86)", "C:\\Program Files (x86)"));
    return keys;
}

// Personal must match documentsWindowsPath from describeFolders, which is built from the same user
// name. Otherwise the registry and the folders on disk would point to different Documents folders.
std::vector<RegistryKey> userKeys(const DemoEnvironment& environment, const std::string& user)
{
    const std::string home = "C:\\users\\" + user;
    const auto expand = [](const char* name, const char* value) {
        return RegistryValue{RegistryValue::Kind::ExpandString, name, value, 0};
    };
    return {
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
         {text("AppData", home + "\\AppData\\Roaming"), text("Desktop", home + "\\Desktop"),
          text("My Music", home + "\\Music"), text("My Pictures", home + "\\Pictures"),
          text("Personal", environment.documentsWindowsPath)}},
        // The same folders with variables, as Wine keeps them beside.
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
         {expand("AppData", "%USERPROFILE%\\AppData\\Roaming"), expand("Desktop", "%USERPROFILE%\\Desktop"),
          expand("Personal", "%USERPROFILE%\\Documents")}},
    };
}

DemoEnvironment describeFolders(const fs::path& prefix, const DemoOptions& options)
{
    DemoEnvironment environment;
    environment.prefix = prefix.string();
    environment.systemReg = (prefix / "system.reg").string();
    environment.userReg = (prefix / "user.reg").string();
    environment.driveC = (prefix / "drive_c").string();
    const std::string programFiles = options.win64 ? "Program Files (x86)" : "Program Files";
    const std::string games = environment.driveC + "/" + programFiles + "/EA GAMES/";
    environment.sims2Path = games + "The Sims 2/";
    environment.universityPath = games + "The Sims 2 University/";
    environment.nightlifePath = games + "The Sims 2 Nightlife/";
    const std::string windowsGames = "C:\\" + programFiles + "\\EA GAMES\\";
    environment.sims2WindowsPath = windowsGames + "The Sims 2\\";
    environment.universityWindowsPath = windowsGames + "The Sims 2 University\\";
    environment.nightlifeWindowsPath = windowsGames + "The Sims 2 Nightlife\\";
    environment.documentsPath = environment.driveC + "/users/" + options.user + "/Documents";
    environment.documentsWindowsPath = "C:\\users\\" + options.user + "\\Documents";
    environment.dataPath = environment.documentsPath + "/EA Games/The Sims 2";
    environment.downloadsPath = environment.dataPath + "/Downloads";
    return environment;
}

fs::path absolutePrefix(const std::string& dir)
{
    // A dir given with a trailing separator normalizes to a path with an empty filename. Dropping
    // it lets "/" joins produce single separators: "demo/" becomes ".../demo/", then ".../demo".
    fs::path prefix = fs::absolute(fs::path(dir)).lexically_normal();
    if (prefix.filename().empty())
        prefix = prefix.parent_path();
    return prefix;
}

} // namespace

void useDemoGameFolders(const DemoEnvironment& game)
{
    gstrSims2Path = game.sims2Path;
    gstrUniversityPath = game.universityPath;
    gstrNightlifePath = game.nightlifePath;
    gstrDocumentsPath = game.documentsPath;
    gstrDataPath = game.dataPath;
}

const DemoSkin* DemoEnvironment::skin(const std::string& key) const
{
    // Linear search, first match wins. The returned pointer lives only as long as skins is not
    // resized.
    for (const DemoSkin& candidate : skins)
        if (candidate.key == key)
            return &candidate;
    return nullptr;
}

std::optional<std::string> demoFolderProblem(const std::string& dir)
{
    if (dir.empty())
        return "No folder given for the demo game.";
    std::error_code error;
    const fs::path path(dir);
    // A folder that does not exist yet is acceptable, since writeDemoEnvironment creates it.
    if (!fs::exists(path, error))
        return std::nullopt;
    if (!fs::is_directory(path, error))
        return dir + " is not a folder.";
    // A folder holding the marker, or an empty one, is accepted. If the checks left an error, the
    // answer becomes a cannot-be-read message instead.
    if (fs::exists(path / kMarker, error) || fs::directory_iterator(path, error) == fs::directory_iterator())
        return error ? std::optional<std::string>(dir + " cannot be read: " + error.message()) : std::nullopt;
    return dir + " holds files that the demo game did not write; choose an empty or new folder.";
}

DemoEnvironment writeDemoEnvironment(const std::string& dir, const DemoOptions& options)
{
    if (const auto problem = demoFolderProblem(dir))
        platform::throwRunError(platform::kPathFileAccess, *problem);
    // A user name with a separator, or equal to "." or "..", would put users/<user> outside
    // drive_c, so it is refused before anything is written.
    if (options.user.empty() || options.user.find_first_of("/\\") != std::string::npos || options.user == "." ||
        options.user == "..")
        platform::throwRunError(platform::kBadFileName, "Not a user name: " + options.user);
    const fs::path prefix = absolutePrefix(dir);
    fs::create_directories(prefix);
    clearOwnEntries(prefix);
    // The marker is written right after clearing, so a run that fails later still leaves a folder
    // the next run is allowed to replace.
    writeTextFile((prefix / kMarker).string(), "Written by gladewick-cli demo-env; replaced by its next run.\n");

    DemoEnvironment environment = describeFolders(prefix, options);
    fs::create_directories(prefix / "drive_c" / "windows" / "system32");
    fs::create_directories(prefix / "dosdevices");
    // Creating the link throws if it already exists; clearing dosdevices first makes reruns work.
    // The relative target keeps the link valid if the prefix moves.
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");

    writeTextFile(environment.systemReg,
                  wineRegistryText(kMachineRoot, options.win64, machineKeys(environment, options.win64), kRegistryTime));
    writeTextFile(environment.userReg,
                  wineRegistryText(kUserRoot, options.win64, userKeys(environment, options.user), kRegistryTime));

    writeGameMeshPackages(environment.sims2Path, environment.universityPath, environment.nightlifePath);
    fs::create_directories(environment.downloadsPath);
    environment.meshes = gameMeshes();
    // addDemoSkins gets true here and false in describeDemoEnvironment. That call must return the
    // same description without writing.
    addDemoSkins(environment, true);
    return environment;
}

DemoEnvironment describeDemoEnvironment(const std::string& dir, const DemoOptions& options)
{
    DemoEnvironment environment = describeFolders(absolutePrefix(dir), options);
    environment.meshes = gameMeshes();
    addDemoSkins(environment, false);
    return environment;
}

bool isDemoEnvironment(const std::string& dir)
{
    std::error_code error;
    // Any error while checking counts as no demo game, and the marker must be a regular file.
    return !dir.empty() && fs::is_regular_file(fs::path(dir) / kMarker, error);
}

} // namespace demo
