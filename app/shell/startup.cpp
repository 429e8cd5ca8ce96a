/*
 * Runs the program's start-up in stages that the title screen and the console share.
 * runStartupChecks returns the first fatal text it meets, checking the documents, game and data
 * folders, then whether the program sits in the data folder, then the support version. Before
 * those last two checks it makes SavedSims and clears stale temporaries. loadGamePackages loads
 * the base packages and those of each expansion that was found. startWithoutWindows chains both,
 * then loads the type constants, the catalogue and the save paths, each stage first setting
 * glngErrLocation to its own value.
 */
#include "app/shell/startup.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "app/shell/game_packages.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/program_folder.hpp"
#include "platform/support_library.hpp"
#include "platform/timing.hpp"
#include "platform/pending_file.hpp"
#include "platform/winfs.hpp"

namespace app::shell {
namespace {

void makeSavedSimsFolder()
{
    const std::string savedSims = gstrDataPath + "/SavedSims";
    if (platform::entryExists(savedSims))
        return;
    std::error_code ec;
    // The error_code form keeps a failure from throwing filesystem_error; it becomes a run error
    // just below, as does a path that is still no folder.
    std::filesystem::create_directories(savedSims, ec);
    if (ec || !std::filesystem::is_directory(savedSims))
        platform::throwRunError(platform::kPathFileAccess, "Path/File access error");
}

/// Temporaries of copies that a killed run left in SavedSims and the store.
void removeStaleCopies(const std::string& programFolder)
{
    platform::removeStaleTemporaries(platform::resolvePath(gstrDataPath + "/SavedSims"));
    const std::string storage = programFolder + "/storage";
    platform::removeStaleTemporaries(storage);
    // Only the store and its direct subfolders are cleaned; deeper folders are not visited.
    for (const auto& entry : platform::listFolder(storage, "*", true))
        if (entry.isDirectory)
            platform::removeStaleTemporaries(storage + "/" + entry.name);
}

// folder must end with a separator, since the relative part and the file names are appended
// directly; the order is Sims05, Sims04, Sims03.
void loadThree(const std::string& folder, const char* relative, PackageFile& sims05, PackageFile& sims04,
               PackageFile& sims03)
{
    gsLoadPackage(folder + relative + "Sims05.package", sims05);
    gsLoadPackage(folder + relative + "Sims04.package", sims04);
    gsLoadPackage(folder + relative + "Sims03.package", sims03);
}

} // namespace

std::string shortestNumberText(double value)
{
    std::array<char, 64> buffer{};
    // Without a format, to_chars gives the shortest text that reads back to the same double, so
    // 1.31 prints as 1.31 and 1.3 as 1.3; 64 bytes hold any double, and result.ptr marks the end
    // because no terminator is written.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// A text comparison, not a folder comparison: the data folder itself, any
// folder inside it, and any sibling whose path merely starts with the same
// characters are all refused.
bool programInDataFolder(const std::string& programFolder, const std::string& dataPath)
{
    // substr stops at the program folder's end: with data path /home/u/Data, the program folder
    // /home/u/Data Tools yields /home/u/Data and is refused, while /home/u yields /home/u and is
    // allowed.
    return platform::asciiUpper(programFolder.substr(0, dataPath.size())) == platform::asciiUpper(dataPath);
}

std::string obsoleteSupportText(double found)
{
    return "Vell Support DLL version obsolete!\r\n\r\nDLL version found: " + shortestNumberText(found) +
           "\r\nDLL version required: " + shortestNumberText(kRequiredSupportVersion);
}

StartupSeams systemSeams() { return {&gsGetSims2Paths, &GetDLLversion}; }

std::optional<std::string> runStartupChecks(const std::string& programFolder)
{
    return runStartupChecks(programFolder, systemSeams());
}

std::optional<std::string> runStartupChecks(const std::string& programFolder, const StartupSeams& seams)
{
    glngErrLocation = 1000;
    seams.findFolders();
    if (gstrDocumentsPath == kNotFound)
        return kNoDocumentsFolderText;
    if (gstrSims2Path == kNotFound)
        return kNoGameFolderText;
    if (gstrDataPath == kNotFound)
        return kNoDataFolderText;

    glngErrLocation = 2000;
    // SavedSims is made before the data-folder refusal, so even a refused run leaves it created.
    makeSavedSimsFolder();
    removeStaleCopies(programFolder);

    glngErrLocation = 3000;
    if (programInDataFolder(programFolder, gstrDataPath))
        return kRunFromDataFolderText;
    const double version = seams.supportVersion();
    if (!(version >= kRequiredSupportVersion))  // also refuses NaN
        return obsoleteSupportText(version);
    platform::seedRandomFromClock();
    return std::nullopt;
}

void loadGamePackages(const std::function<void(int fifths)>& progress)
{
    // An empty progress function is allowed; startWithoutWindows passes one.
    const auto step = [&](int fifths) {
        if (progress)
            progress(fifths);
    };
    // Install folders end with a separator, so the names are appended as they are.
    glngErrLocation = 4000;
    gsLoadPackage(gstrSims2Path + "TSData/Res/Sims3D/Sims05.package", gudtBaseSims05);
    step(1);
    gsLoadPackage(gstrSims2Path + "TSData/Res/Sims3D/Sims04.package", gudtBaseSims04);
    step(2);
    gsLoadPackage(gstrSims2Path + "TSData/Res/Sims3D/Sims03.package", gudtBaseSims03);
    step(3);

    glngErrLocation = 5000;
    if (gstrUniversityPath != kNotFound)
        loadThree(gstrUniversityPath, "TSData/Res/3D/", gudtUniversitySims05, gudtUniversitySims04,
                  gudtUniversitySims03);
    // step(4) and step(5) run whether or not the expansion was found, so the bar always reaches
    // five fifths.
    step(4);

    glngErrLocation = 6000;
    if (gstrNightlifePath != kNotFound)
        loadThree(gstrNightlifePath, "TSData/Res/3D/", gudtNightlifeSims05, gudtNightlifeSims04,
                  gudtNightlifeSims03);
    step(5);
}

std::optional<std::string> startWithoutWindows(bool withGamePackages)
{
    try {
        if (auto fatal = runStartupChecks(platform::programFolder()))
            return fatal;
        if (withGamePackages)
            loadGamePackages({});
        glngErrLocation = 7000;
        gsLoadTypeIDs();
        core::catalogue::loadCatalogue();
        gsMakeSavePaths();
        return std::nullopt;
    } catch (...) {
        // Failures are reported under the title screen's form and routine names, so the console's
        // read like the title screen's.
        platform::reportCurrentException("frmTitleScreen", "Form_Activate");
    }
    // The trap returned: start-up cannot go on.
    return gstrErrDescription;
}

} // namespace app::shell
