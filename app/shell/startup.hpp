#pragma once
// The start-up sequence without its window, so the GUI's title screen and
// the console share one implementation.
#include <functional>
#include <optional>
#include <string>

namespace app::shell {

/// What the checks ask of the system; tests replace them.
struct StartupSeams {
    std::function<void()> findFolders;        // fills the folder globals
    std::function<double()> supportVersion;   // the support code's version
};
/// The real seams: gsGetSims2Paths and GetDLLversion.
StartupSeams systemSeams();

/// Steps 2 to 7: finds the folders, runs the fatal checks, creates
/// SavedSims, checks the support version and seeds the random generator.
/// Returns the text of the fatal message when start-up must stop (the
/// caller shows it under the title "Fatal Error" and ends), else nothing.
/// programFolder is the folder compared against the data folder.
/// Unexpected failures (SavedSims cannot be made, the support code fails)
/// are thrown as platform::RunError for the caller's error handling.
std::optional<std::string> runStartupChecks(const std::string& programFolder);
std::optional<std::string> runStartupChecks(const std::string& programFolder, const StartupSeams& seams);

/// Loads the nine game packages in order; progress(k) is called with k =
/// 1..5 as the bar of the title screen advances.
void loadGamePackages(const std::function<void(int fifths)>& progress);

/// Both of the above plus the type constants, the catalogue and the
/// program's storage folders, for the console. Returns the fatal message,
/// if any. Unexpected failures go to the error trap as the title screen's.
/// A command that never reads the game's meshes leaves the packages out.
std::optional<std::string> startWithoutWindows(bool withGamePackages = true);

/// The title of the fatal start-up boxes.
inline constexpr const char* kFatalTitle = "Fatal Error";
/// The fatal texts of runStartupChecks other than obsoleteSupportText's.
inline constexpr const char* kNoDocumentsFolderText = "Can not find the documents folder!";
inline constexpr const char* kNoGameFolderText = "Can not find the path to the Sims 2!";
inline constexpr const char* kNoDataFolderText = "Can not find Sims 2 data path!";
inline constexpr const char* kRunFromDataFolderText = "Program can not be run from the sims data folder!";
/// The lowest support version the program works with.
inline constexpr double kRequiredSupportVersion = 1.31;

/// Whether the program folder starts with the data folder's text, ignoring
/// case (so siblings such as "The Sims 2 Tools" are refused as well).
bool programInDataFolder(const std::string& programFolder, const std::string& dataPath);
/// The fatal text for a support version below the required one.
std::string obsoleteSupportText(double found);

/// A number in its shortest decimal form, as a version is shown: 1.3, 1.31.
std::string shortestNumberText(double value);

} // namespace app::shell
