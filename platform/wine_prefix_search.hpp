#pragma once
// Where players keep Wine prefixes: $WINEPREFIX, ~/.wine, Steam's Proton
// prefix of the Legacy Collection, Lutris and Bottles. Only folders are
// looked at here; the registry is read by whoever examines a candidate.
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kLegacySteamAppId = "3314070";

struct PrefixCandidate {
    std::string folder;  // native, without a trailing "/"
    std::string source;  // "WINEPREFIX", "Wine", "Steam Proton", "Lutris", "Bottles"
};

/// Existing prefixes (a folder with system.reg or user.reg), in the order
/// they are tried, each once. When WINEPREFIX is set only that one.
std::vector<PrefixCandidate> findPrefixCandidates();

/// The Steam library folder a Proton prefix of the given app lies in
/// (".../steamapps/compatdata/<app>/pfx" gives "..."), or empty text.
std::string steamLibraryOfPrefix(const std::string& prefixFolder, const std::string& appId);

/// Library folders named in a Steam libraryfolders.vdf text.
std::vector<std::string> parseLibraryFolders(const std::string& vdfText);

/// The prefix folder named by "prefix:" in a Lutris game file ("~" is home).
std::string parseLutrisPrefix(const std::string& ymlText, const std::string& home);

} // namespace platform
