#pragma once
// The start-up sequence without its window, so the GUI's title screen and
// the console share one implementation.
#include <functional>
#include <optional>
#include <string>

namespace app::shell {

/// Steps 2 to 7: finds the folders, runs the fatal checks, creates
/// SavedSims, checks the support version and seeds the random generator.
/// Returns the text of the fatal message when start-up must stop (the
/// caller shows it under the title "Fatal Error" and ends), else nothing.
/// programFolder is the folder compared against the data folder.
std::optional<std::string> runStartupChecks(const std::string& programFolder);

/// Loads the nine game packages in order; progress(k) is called with k =
/// 1..5 as the bar of the title screen advances.
void loadGamePackages(const std::function<void(int fifths)>& progress);

/// Both of the above plus the type constants and the catalogue, for the
/// console. Returns the fatal message, if any.
std::optional<std::string> startWithoutWindows();

} // namespace app::shell
