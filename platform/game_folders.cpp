/*
 * Fills the five folder globals from the install chooseGameInstall picks, inside a guard that
 * reports any exception under this module and procedure.
 */
#include "game_folders.hpp"

#include "platform/error_trap.hpp"
#include "platform/wine_prefix_game.hpp"

std::string gstrSims2Path;
std::string gstrUniversityPath;
std::string gstrNightlifePath;
std::string gstrDocumentsPath;
std::string gstrDataPath;

void gsGetSims2Paths()
{
    platform::guardedVoid("modSims2General", "gsGetSims2Paths", [] {
        // The location the report shows if anything below throws.
        glngErrLocation = 1000;
        // A failure part way leaves everything "not found" rather than stale.
        gstrSims2Path = gstrUniversityPath = gstrNightlifePath = gstrDocumentsPath = gstrDataPath = kNotFound;
        // If this throws, every global stays kNotFound and the function still returns normally.
        const platform::GameInstall install = platform::chooseGameInstall();
        gstrSims2Path = install.sims2;
        gstrUniversityPath = install.university;
        gstrNightlifePath = install.nightlife;
        gstrDocumentsPath = install.documents;
        gstrDataPath = install.data;
    });
}
