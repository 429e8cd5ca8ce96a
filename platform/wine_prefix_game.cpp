/*
 * Looks through each candidate Wine prefix for an install of the game and its two packs in three
 * registry layouts, and builds a GameInstall from them. discRelease, ultimateCollection and
 * legacyCollection each fill an Edition: they map registry values to native folders through
 * WinePrefix::nativePath and accept a folder only when gameFolder finds its mesh packages.
 * examinePrefix picks one Edition and adds the documents and data folders. chooseGameInstall also
 * makes the chosen prefix active for the registry and long-path readers, while examineAllPrefixes
 * leaves that untouched. Anything not found is "ERROR" throughout.
 */
#include "wine_prefix_game.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/winfs.hpp"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kNotFound = "ERROR";
constexpr const char* kDiscKey = "EA GAMES\\The Sims 2";
constexpr const char* kLegacyKey = "Electronic Arts\\The Sims 2 Ultimate Collection 25";
constexpr const char* kAppPaths = "Microsoft\\Windows\\CurrentVersion\\App Paths\\";
constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kBaseMeshes = "TSData/Res/Sims3D/";
constexpr const char* kPackMeshes = "TSData/Res/3D/";

// The folder, ending with "/", when the mesh packages are where the loader
// will look for them; "ERROR" otherwise.
std::string gameFolder(const std::string& native, const char* meshFolder)
{
    // All three packages must exist under the mesh folder. An empty path or any missing package
    // gives "ERROR"; otherwise the result is the resolved folder with a trailing "/".
    if (native.empty())
        return kNotFound;
    for (const char* name : {"Sims05.package", "Sims04.package", "Sims03.package"})
        if (!fileExists(native + "/" + meshFolder + name))
            return kNotFound;
    return resolvePath(native) + "/";
}

std::string below(const std::string& native, const std::string& relative)
{
    // An empty folder stays empty; joining it would otherwise produce a path from the filesystem
    // root, such as "/Base".
    return native.empty() ? std::string() : resolvePath(native + "/" + relative);
}

std::string parentOf(const std::string& native)
{
    // An empty path stays empty, and "/g/TSBin" gives "/g".
    return native.empty() ? std::string() : fs::path(native).parent_path().string();
}

std::string mapped(const WinePrefix& prefix, const std::optional<std::string>& windowsPath)
{
    // An absent registry value gives empty text, the same as a path that does not map.
    return windowsPath ? prefix.nativePath(*windowsPath) : std::string();
}

// Returns the first choice that is not "ERROR". Because the choices are arguments, every lookup
// has already run, even when an earlier one succeeds.
std::string firstFound(std::initializer_list<std::string> choices)
{
    for (const auto& choice : choices)
        if (choice != kNotFound)
            return choice;
    return kNotFound;
}

// recorded means the registry names this layout even when its files are missing. The folders start
// as "ERROR" and displayName starts empty.
struct Edition {
    explicit Edition(const char* editionName) : name(editionName) {}
    const char* name;
    bool recorded = false;
    std::string sims2 = kNotFound, university = kNotFound, nightlife = kNotFound;
    std::string displayName;
};

// An App Paths "Path" names the pack's folder or its TSBin folder.
std::string packFromAppPath(const WinePrefix& prefix, const char* exe)
{
    // The pack's "Path" value under App Paths is tried as the pack folder and then as a folder
    // inside it, through its parent.
    const std::string native = mapped(prefix, prefix.softwareValue(kHkeyLocalMachine, std::string(kAppPaths) + exe, "Path"));
    if (native.empty())
        return kNotFound;
    const std::string asIs = gameFolder(native, kPackMeshes);
    return asIs != kNotFound ? asIs : gameFolder(parentOf(native), kPackMeshes);
}

Edition discRelease(const WinePrefix& prefix)
{
    Edition e("Disc");
    const auto installDir = [&](const char* key) {
        return mapped(prefix, prefix.softwareValue(kHkeyLocalMachine, key, "Install Dir"));
    };
    // recorded depends only on whether "Install Dir" exists, not on whether it leads to any files.
    e.recorded = prefix.softwareValue(kHkeyLocalMachine, kDiscKey, "Install Dir").has_value();
    e.sims2 = gameFolder(installDir(kDiscKey), kBaseMeshes);
    // Some collections point "Install Dir" at their base game; their packs
    // are then found only through App Paths.
    e.university = firstFound({gameFolder(installDir("EA GAMES\\The Sims 2 University"), kPackMeshes),
                               packFromAppPath(prefix, "Sims2EP1.exe")});
    e.nightlife = firstFound({gameFolder(installDir("EA GAMES\\The Sims 2 Nightlife"), kPackMeshes),
                              packFromAppPath(prefix, "Sims2EP2.exe")});
    return e;
}

Edition ultimateCollection(const WinePrefix& prefix)
{
    Edition e("Ultimate Collection");
    // Both value names are tried in order. A value whose "Double Deluxe/Base" lacks the base game
    // still sets recorded, but the loop moves on; the first value that leads to the base game ends
    // the search.
    for (const char* valueName : {"Install Dir", "Folder"}) {
        const auto value = prefix.softwareValue(kHkeyLocalMachine, kDiscKey, valueName);
        if (!value)
            continue;
        e.recorded = true;
        const std::string root = prefix.nativePath(*value);
        e.sims2 = gameFolder(below(root, "Double Deluxe/Base"), kBaseMeshes);
        if (e.sims2 == kNotFound)
            continue;
        // Here App Paths comes before the collection's own folders, the reverse of the order in
        // discRelease.
        e.university = firstFound({packFromAppPath(prefix, "Sims2EP1.exe"),
                                   gameFolder(below(root, "University Life/EP1"), kPackMeshes)});
        e.nightlife = firstFound({packFromAppPath(prefix, "Sims2EP2.exe"),
                                  gameFolder(below(root, "Double Deluxe/EP2"), kPackMeshes)});
        break;
    }
    // The display name is read whichever value matched, and is empty when the value is absent.
    e.displayName = prefix.softwareValue(kHkeyLocalMachine, kDiscKey, "DisplayName").value_or("");
    return e;
}

Edition legacyCollection(const WinePrefix& prefix, const std::string& prefixFolder)
{
    Edition e("Legacy Collection");
    // Wine leaves out keys that hold only subkeys, so the packs' keys count too.
    e.recorded = prefix.hasSoftwareKey(kHkeyCurrentUser, kLegacyKey) ||
                 prefix.hasSoftwareKey(kHkeyCurrentUser, std::string(kLegacyKey) + "\\Sims2EP1.exe") ||
                 prefix.hasSoftwareKey(kHkeyCurrentUser, std::string(kLegacyKey) + "\\Sims2EP2.exe");
    const auto packPath = [&](const char* exe) {
        return mapped(prefix, prefix.softwareValue(kHkeyCurrentUser, std::string(kLegacyKey) + "\\" + exe, "path"));
    };
    const std::string ep1 = packPath("Sims2EP1.exe");
    const std::string ep2 = packPath("Sims2EP2.exe");
    // Under Proton the game's files lie in the Steam library, beside the prefix.
    const std::string library = steamLibraryOfPrefix(prefixFolder, kLegacySteamAppId);
    const std::string besidePrefix = below(library, "steamapps/common/The Sims 2 Legacy Collection");
    // With no registry trace and no folder beside the prefix, the edition is returned unrecorded
    // and every folder is "ERROR".
    if (!e.recorded && besidePrefix.empty())
        return e;
    // A folder beside the prefix is enough on its own to count as recorded.
    e.recorded = true;
    // Roots are tried in this order: the parent of the first pack's path, the parent of the
    // second's, then the folder beside the prefix. An empty root gives "ERROR" through below and
    // gameFolder, so it is passed over.
    for (const std::string& root : {parentOf(ep1), parentOf(ep2), besidePrefix}) {
        e.sims2 = gameFolder(below(root, "Base"), kBaseMeshes);
        if (e.sims2 == kNotFound)
            continue;
        // Each pack prefers the path the registry gives for it over the root's own subfolder.
        e.university = firstFound({gameFolder(ep1, kPackMeshes), gameFolder(below(root, "EP1"), kPackMeshes)});
        e.nightlife = firstFound({gameFolder(ep2, kPackMeshes), gameFolder(below(root, "EP2"), kPackMeshes)});
        break;
    }
    e.displayName = prefix.softwareValue(kHkeyCurrentUser, kLegacyKey, "DisplayName").value_or("");
    return e;
}

std::string documentsFolder(const WinePrefix& prefix)
{
    const RegistryFile* user = prefix.hive(kHkeyCurrentUser);
    // A missing user hive or a missing "Personal" value gives "ERROR".
    const auto personal = user ? user->stringValue(kShellFolders, "Personal") : std::nullopt;
    if (!personal)
        return kNotFound;
    const std::string native = prefix.nativePath(personal->text);
    std::error_code ec;
    // Plain Wine links Documents to the home folder's; follow the link.
    const fs::path real = native.empty() ? fs::path() : fs::canonical(native, ec);
    // The link is resolved and the result must be an existing directory; any error gives "ERROR".
    return ec || real.empty() || !fs::is_directory(real, ec) ? std::string(kNotFound) : real.string();
}

bool holdsSims2(const std::string& name)
{
    // Accepts a name that contains either of the two literal spellings, compared byte for byte.
    return name.find("Sims 2") != std::string::npos || name.find("Sims\xE2\x84\xA2 2") != std::string::npos;
}

} // namespace

// Tries, in order: the display name, taken only as a single plain component so it cannot lead
// outside the folder; six fixed folder names; then the first entry listFolder yields whose name
// holds either spelling. Documents that are empty or "ERROR" give "ERROR".
std::string findDataPath(const std::string& documents, const std::string& displayName)
{
    if (documents.empty() || documents == kNotFound)
        return kNotFound;
    const std::string eaGames = documents + "/EA Games";
    if (!displayName.empty() && displayName.find_first_of("/\\") == std::string::npos && displayName != "." &&
        displayName != "..")
        if (const std::string folder = resolvePath(eaGames + "/" + displayName); !folder.empty())
            return folder;
    for (const char* name : {"The Sims 2", "Los Sims 2", "Die Sims 2", "Les Sims 2", "De Sims 2", "Os Sims 2"})
        if (const std::string folder = resolvePath(eaGames + "/" + name); !folder.empty())
            return folder;
    const std::string native = resolvePath(eaGames);
    for (const auto& entry : listFolder(eaGames, "*", true))
        if (holdsSims2(entry.name))
            return native + "/" + entry.name;
    return kNotFound;
}

GameInstall examinePrefix(const PrefixCandidate& candidate, const WinePrefix& prefix)
{
    GameInstall install;
    install.prefix = candidate.folder;
    install.source = candidate.source;
    install.edition = "none";
    // All three editions are examined before one is chosen. The first with a base-game folder
    // wins; failing that, the first recorded one in the same order wins; with neither, the edition
    // stays "none".
    const Edition editions[] = {discRelease(prefix), ultimateCollection(prefix),
                                legacyCollection(prefix, candidate.folder)};
    const Edition* chosen = nullptr;
    for (const auto& edition : editions)
        if (!chosen && edition.sims2 != kNotFound)
            chosen = &edition;
    for (const auto& edition : editions)
        if (!chosen && edition.recorded)
            chosen = &edition;
    if (chosen) {
        install.edition = chosen->name;
        install.recorded = chosen->recorded;
        install.sims2 = chosen->sims2;
        install.university = chosen->university;
        install.nightlife = chosen->nightlife;
    }
    install.documents = documentsFolder(prefix);
    // The data search uses the chosen edition's display name, or none when no edition was chosen.
    install.data = findDataPath(install.documents, chosen ? chosen->displayName : "");
    return install;
}

std::vector<GameInstall> examineAllPrefixes()
{
    std::vector<GameInstall> all;
    for (const auto& candidate : findPrefixCandidates())
        all.push_back(examinePrefix(candidate, WinePrefix(candidate.folder)));
    return all;
}

// The first prefix whose base game is found is made active and returned at once. Otherwise the
// fallback is the first prefix examined, replaced only by the first recorded one if the fallback
// is not recorded itself. That prefix is made active. With no candidates, the active prefix is
// cleared and a default GameInstall is returned.
GameInstall chooseGameInstall()
{
    std::optional<std::pair<GameInstall, std::shared_ptr<const WinePrefix>>> fallback;
    for (const auto& candidate : findPrefixCandidates()) {
        // Held by shared pointer so the same object can become the active prefix once it is
        // chosen.
        auto prefix = std::make_shared<const WinePrefix>(candidate.folder);
        GameInstall install = examinePrefix(candidate, *prefix);
        if (install.sims2 != kNotFound) {
            setActivePrefix(prefix);
            return install;
        }
        if (!fallback || (install.recorded && !fallback->first.recorded))
            fallback.emplace(std::move(install), std::move(prefix));
    }
    if (!fallback) {
        setActivePrefix(nullptr);
        return {};
    }
    setActivePrefix(fallback->second);
    return fallback->first;
}

} // namespace platform
