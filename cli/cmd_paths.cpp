// gladewick-cli paths: where the game and the user's Sims 2 folder were found,
// as the program's start-up finds them; --all lists every Wine prefix seen.
#include <iostream>

#include "command_registry.hpp"
#include "platform/game_folders.hpp"
#include "platform/wine_prefix.hpp"
#include "platform/wine_prefix_game.hpp"

namespace cli {
namespace {

// Prints the five folders as NAME=VALUE lines keyed by the start-up globals' names, so the
// single-install and --all forms use the same keys in the same order.
void printFolders(const std::string& sims2, const std::string& university, const std::string& nightlife,
                  const std::string& documents, const std::string& data)
{
    std::cout << "gstrSims2Path=" << sims2 << '\n'
              << "gstrUniversityPath=" << university << '\n'
              << "gstrNightlifePath=" << nightlife << '\n'
              << "gstrDocumentsPath=" << documents << '\n'
              << "gstrDataPath=" << data << '\n';
}

int runPaths(const Arguments& args)
{
    // The only accepted argument is --all; it may be repeated, and anything else throws UsageError
    // before any folder is looked up.
    bool all = false;
    for (const auto& arg : args) {
        if (arg != "--all")
            throw UsageError{"unexpected argument: " + arg};
        all = true;
    }
    if (all) {
        const auto installs = platform::examineAllPrefixes();
        // With no prefix the loop prints nothing more and the command still exits kExitOk.
        if (installs.empty())
            std::cout << "No Wine prefix found.\n";
        // A blank line goes before every prefix block but the first, so the blocks are separated
        // without a leading or trailing blank line.
        bool first = true;
        for (const auto& install : installs) {
            std::cout << (first ? "" : "\n") << "Prefix=" << install.prefix << '\n'
                      << "Source=" << install.source << '\n'
                      << "Edition=" << install.edition << '\n';
            printFolders(install.sims2, install.university, install.nightlife, install.documents, install.data);
            first = false;
        }
        return kExitOk;
    }
    // Called before the globals are printed on the next line, as start-up calls it.
    gsGetSims2Paths();
    printFolders(gstrSims2Path, gstrUniversityPath, gstrNightlifePath, gstrDocumentsPath, gstrDataPath);
    const auto prefix = platform::activePrefix();
    // No active prefix prints kNotFound, the same marker the folder globals use.
    std::cout << "Prefix=" << (prefix ? prefix->folder() : std::string(kNotFound)) << '\n';
    // The same three folders whose absence stops the program at start-up.
    const bool usable = gstrDocumentsPath != kNotFound && gstrSims2Path != kNotFound && gstrDataPath != kNotFound;
    // Only the Documents, Sims 2 and Data folders decide the exit code; a missing University or
    // Nightlife folder still gives kExitOk.
    return usable ? kExitOk : kExitProblem;
}

RegisterCommand reg("paths", "paths [--all]", &runPaths);

} // namespace
} // namespace cli
