/*
 * Builds the ordered list of Wine prefix folders to try, from the WINEPREFIX variable, ~/.wine,
 * Steam libraries, Lutris game files and ~/Games, and the two Bottles locations. Small text
 * parsers turn Steam's libraryfolders.vdf and Lutris .yml files into paths. findPrefixCandidates
 * sends every path through one add step, which keeps only folders holding system.reg or user.reg
 * and drops a folder already seen under another spelling. The order of the add calls is the search
 * order. When WINEPREFIX is set, the search stops after it.
 */
#include "wine_prefix_search.hpp"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/winfs.hpp"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string readSmallFile(const std::string& path)
{
    // Config files are small; a huge one is not what we are looking for.
    constexpr std::uint64_t kLimit = 4u << 20;
    // 4u << 20 is 4 MiB; a missing, non-regular or oversized file becomes empty text, which the
    // parsers read as having no entries.
    return readFileBytes(path, kLimit).value_or(std::string());
}

std::string envText(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable reads as empty text, which callers treat as absent.
    return value ? value : "";
}

std::string withoutTrailingSlash(std::string path)
{
    // A lone "/" is kept so the root stays a path; "/a//" becomes "/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isPrefix(const std::string& folder)
{
    std::error_code ec;
    // ec turns file system errors into false instead of exceptions.
    return fs::is_directory(folder, ec) &&
           (fs::is_regular_file(folder + "/system.reg", ec) || fs::is_regular_file(folder + "/user.reg", ec));
}

// Subfolders of folder that are prefixes, in name order.
std::vector<std::string> prefixesBelow(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : listFolder(folder, "*", true))
        if (entry.isDirectory && isPrefix(folder + "/" + entry.name))
            found.push_back(folder + "/" + entry.name);
    return found;
}

std::vector<std::string> quotedTokens(const std::string& line)
{
    std::vector<std::string> tokens;
    // Each pass starts on an opening quote and ends past the closing one, so find looks for the
    // next token's quote; a backslash takes the following character as it is. A token with no
    // closing quote is dropped and ends the scan. For example, the line "path" "/mnt/lib" gives
    // the tokens path and /mnt/lib.
    for (std::size_t pos = line.find('"'); pos != std::string::npos; pos = line.find('"', pos)) {
        std::string token;
        ++pos;
        while (pos < line.size() && line[pos] != '"') {
            if (line[pos] == '\\' && pos + 1 < line.size())
                ++pos;
            token += line[pos++];
        }
        if (pos >= line.size())
            break;
        ++pos;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

} // namespace

std::vector<std::string> parseLibraryFolders(const std::string& vdfText)
{
    std::vector<std::string> libraries;
    std::istringstream lines(vdfText);
    std::string line;
    while (std::getline(lines, line)) {
        const auto tokens = quotedTokens(line);
        // Lines such as "libraryfolders" or a brace give fewer than two tokens and are skipped.
        if (tokens.size() != 2 || tokens[1].empty())
            continue;
        // The old layout uses a numbered key with an absolute path ("1" "/mnt/lib"); newer files
        // use a "path" key inside a numbered block.
        const bool oldStyle = tokens[0].find_first_not_of("0123456789") == std::string::npos && tokens[1][0] == '/';
        if (equalsIgnoreCase(tokens[0], "path") || oldStyle)
            libraries.push_back(withoutTrailingSlash(tokens[1]));
    }
    return libraries;
}

std::string parseLutrisPrefix(const std::string& ymlText, const std::string& home)
{
    std::istringstream lines(ymlText);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t key = line.find_first_not_of(" \t");
        // Any indentation is accepted, and the first "prefix:" line in the file wins.
        if (key == std::string::npos || line.compare(key, 7, "prefix:") != 0)
            continue;
        std::string value = line.substr(key + 7);
        value.erase(0, value.find_first_not_of(" \t"));
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        // Only a matching pair of quotes is stripped: '~/Games/ts2' becomes ~/Games/ts2.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // With home /home/u, "~/Games/ts2" and "$HOME/Games/ts2" both become /home/u/Games/ts2;
        // substr keeps the slash after the marker.
        if (value.rfind("~/", 0) == 0)
            value = home + value.substr(1);
        else if (value.rfind("$HOME/", 0) == 0)
            value = home + value.substr(5);
        return withoutTrailingSlash(value);
    }
    return {};
}

std::string steamLibraryOfPrefix(const std::string& prefixFolder, const std::string& appId)
{
    const std::string tail = "/steamapps/compatdata/" + appId + "/pfx";
    const std::string folder = withoutTrailingSlash(prefixFolder);
    // Something must come before the tail, so "/mnt/lib/steamapps/compatdata/<app>/pfx/" gives
    // "/mnt/lib", and the bare tail gives empty text.
    if (folder.size() <= tail.size() || folder.compare(folder.size() - tail.size(), tail.size(), tail) != 0)
        return {};
    return folder.substr(0, folder.size() - tail.size());
}

std::vector<PrefixCandidate> findPrefixCandidates()
{
    std::vector<PrefixCandidate> candidates;
    std::set<std::string> seen;
    // Empty text (from an unparsed Lutris file) is ignored. The duplicate key is the weakly
    // canonical path, so a linked folder and its target count once; if canonicalising fails, the
    // raw text is the key. The first spelling seen is the one stored.
    const auto add = [&](const std::string& folder, const char* source) {
        if (folder.empty() || !isPrefix(folder))
            return;
        std::error_code ec;
        const std::string key = fs::weakly_canonical(folder, ec).string();
        if (seen.insert(ec ? folder : key).second)
            candidates.push_back({withoutTrailingSlash(folder), source});
    };

    const std::string winePrefix = envText("WINEPREFIX");
    if (!winePrefix.empty()) {
        add(winePrefix, "WINEPREFIX");
        // Nothing else is searched here, even when WINEPREFIX names no prefix; the list is then
        // empty.
        return candidates;
    }
    const std::string home = withoutTrailingSlash(envText("HOME"));
    // Without HOME, no per-user location can be built.
    if (home.empty())
        return candidates;
    add(home + "/.wine", "Wine");

    std::vector<std::string> libraries;
    // Each Steam root that exists is itself a library, and the libraries its two lists name are
    // added after it.
    for (const char* root : {"/.steam/steam", "/.local/share/Steam", "/.var/app/com.valvesoftware.Steam/.local/share/Steam"}) {
        const std::string steam = home + root;
        std::error_code ec;
        if (!fs::is_directory(steam, ec))
            continue;
        libraries.push_back(steam);
        // Newer clients keep the list in config/ as well; duplicates are dropped below.
        for (const char* list : {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"})
            for (auto& library : parseLibraryFolders(readSmallFile(steam + list)))
                libraries.push_back(std::move(library));
    }
    // Library paths that were listed more than once reach add repeatedly and are dropped there.
    for (const auto& library : libraries)
        add(library + "/steamapps/compatdata/" + kLegacySteamAppId + "/pfx", "Steam Proton");

    // false leaves out directories; each .yml file contributes the prefix its "prefix:" line
    // names.
    for (const auto& entry : listFolder(home + "/.config/lutris/games", "*.yml", false))
        add(parseLutrisPrefix(readSmallFile(home + "/.config/lutris/games/" + entry.name), home), "Lutris");
    for (const auto& folder : prefixesBelow(home + "/Games"))
        add(folder, "Lutris");

    // The Flatpak Bottles folder is tried before the native one.
    for (const char* root : {"/.var/app/com.usebottles.bottles/data/bottles/bottles", "/.local/share/bottles/bottles"})
        for (const auto& folder : prefixesBelow(home + root))
            add(folder, "Bottles");
    return candidates;
}

} // namespace platform
