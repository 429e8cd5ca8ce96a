#include "game_folders.hpp"

#include "platform/error_trap.hpp"

std::string gstrSims2Path;
std::string gstrUniversityPath;
std::string gstrNightlifePath;
std::string gstrDocumentsPath;
std::string gstrDataPath;

void gsGetSims2Paths()
{
    platform::guardedVoid("modSims2General", "gsGetSims2Paths", [] {
        glngErrLocation = 1000;
        gstrSims2Path = gstrUniversityPath = gstrNightlifePath = gstrDocumentsPath = gstrDataPath = kNotFound;
    });
}
