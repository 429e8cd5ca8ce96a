#pragma once
// Where the game and the user's Sims 2 folder are. Each global holds a native
// path or the marker "ERROR". Install folders end with "/"; the documents and
// data folders do not.
#include <string>

extern std::string gstrSims2Path;
extern std::string gstrUniversityPath;
extern std::string gstrNightlifePath;
extern std::string gstrDocumentsPath;
extern std::string gstrDataPath;

inline constexpr const char* kNotFound = "ERROR";

/// Finds the five folders (from the Wine prefix's registry) and sets the globals.
void gsGetSims2Paths();
