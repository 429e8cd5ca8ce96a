/*
 * Derives each NPC's storage folder and package file name from its display name, creates the
 * storage folders, deletes files and supplies the replacement notes. Names come from gstrNPCnames
 * after npcCell has validated the code, so codes outside the 6 x 51 grid throw a RunError inside
 * the guarded wrappers. Each public routine runs its work through platform::guarded or guardedVoid
 * under this module name and sets glngErrLocation first. gfblnHasInfo answers true for exactly the
 * 14 codes that gfstrReplaceInfo has a note for.
 */
#include "npc_paths.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/catalogue/npc_table.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/program_folder.hpp"
#include "platform/winfs.hpp"

namespace {
constexpr const char* kModule = "modGladewick";
// Note lines are joined with CR LF.
constexpr const char* kCrLf = "\r\n";

// The NPC's display name with spaces turned to "_"; throws outside the table.
std::string underscoredName(std::int32_t npcCode)
{
    // npcCell runs before the tables are loaded, so an out-of-grid code throws before any loading
    // happens. A code inside the grid that has no NPC, such as 30, passes this check and yields an
    // empty name.
    const core::catalogue::NpcCell cell = core::catalogue::npcCell(npcCode);
    core::catalogue::loadCatalogue();
    // Example: code 104 gives edition 1, slot 4, which reads "Female Chinese Delivery" and becomes
    // "Female_Chinese_Delivery".
    std::string name = gstrNPCnames[static_cast<std::size_t>(cell.edition)][static_cast<std::size_t>(cell.slot)];
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

std::string storagePath(std::int32_t npcCode)
{
    // Only the folder path is lowercased, for example ".../storage/female_chinese_delivery". The
    // file name keeps the case of the display name.
    return platform::programFolder() + "/storage/" + platform::asciiLower(underscoredName(npcCode));
}

// Creates the folder unless some entry of that name is already there.
void makeFolder(const std::string& path)
{
    if (platform::entryExists(path))
        return;
    std::error_code ec;
    // create_directory returns false without an error when the folder already exists, so only a
    // set error code counts as failure.
    if (!std::filesystem::create_directory(path, ec) && ec)
        platform::throwRunError(platform::kPathFileAccess, "Path/File access error");
}

std::string partnerNote(const char* secondLine)
{
    return std::string("Replacing the mesh for this NPC will also replace") + kCrLf + secondLine;
}

// Two wrappings of the same four lines, as the notes have always been shown.
std::string userNote(const std::string& partner, bool wrapEarly)
{
    if (wrapEarly)
        return "This NPC uses the " + partner + " mesh. Only " + kCrLf +
               "the texture may be replaced. If you replace the " + kCrLf + partner +
               " mesh, this NPC's mesh will " + kCrLf + "also be replaced.";
    return "This NPC uses the " + partner + " mesh. Only the " + kCrLf +
           "texture may be replaced. If you replace the " + kCrLf + partner +
           " mesh, this NPC's mesh will also be " + kCrLf + "replaced.";
}
} // namespace

std::string gfstrGetSavePath(std::int32_t npcCode)
{
    return platform::guarded(kModule, "gfstrGetSavePath", std::string(), [&] {
        glngErrLocation = 1000;
        return storagePath(npcCode);
    });
}

std::string gfstrGetFilename(std::int32_t npcCode)
{
    return platform::guarded(kModule, "gfstrGetFilename", std::string(), [&] {
        glngErrLocation = 1000;
        // Example: code 0 gives "Gladewick_Female_Maid.package", while an empty grid cell gives
        // "Gladewick_.package".
        return "Gladewick_" + underscoredName(npcCode) + ".package";
    });
}

void gsMakeSavePaths()
{
    platform::guardedVoid(kModule, "gsMakeSavePaths", [] {
        glngErrLocation = 1000;
        const std::string root = platform::programFolder();
        // Parent folders are created first because create_directory makes only one level at a
        // time; each per-NPC folder needs storage to exist.
        makeFolder(root + "/temp");
        makeFolder(root + "/storage");
        makeFolder(root + "/storage/npc_sets");
        core::catalogue::loadCatalogue();
        // The loop walks the whole 6 x 51 grid, and edition * 100 + slot rebuilds the code that
        // npcCell would map back. Only cells with a name get a folder, which makes 49 folders.
        for (std::int32_t edition = 0; edition < kEditionCount; ++edition)
            for (std::int32_t slot = 0; slot < kSlotCount; ++slot)
                if (!gstrNPCnames[static_cast<std::size_t>(edition)][static_cast<std::size_t>(slot)].empty())
                    makeFolder(storagePath(edition * 100 + slot));
    });
}

bool gfblnHasInfo(std::int32_t npcCode)
{
    switch (npcCode) {
    case 12: case 13: case 25: case 27: case 28: case 29: case 104:
    case 105: case 110: case 111: case 200: case 201: case 202: case 203:
        return true;
    default:
        return false;
    }
}

std::string gfstrReplaceInfo(std::int32_t npcCode)
{
    switch (npcCode) {
    // partnerNote is for the NPCs whose mesh another NPC borrows, and userNote is for the
    // borrowers. The two sides name each other in matching pairs, for example 25 with 29 and 12
    // with 104.
    case 12: return partnerNote("the Female Chinese Delivery mesh.");
    case 13: return partnerNote("the Male Chinese Delivery mesh.");
    case 25: return partnerNote("the Repoman's mesh.");
    case 27: return partnerNote("the Nanny Alternate's mesh.");
    case 110: return partnerNote("the Cheerleader Alternate's mesh.");
    case 200: return partnerNote("the Female Waiter Alternate's mesh.");
    case 201: return partnerNote("the Male Waiter Alternate's mesh.");
    case 28: return userNote("Nanny", false);
    case 111: return userNote("Cheerleader", false);
    case 202: return userNote("Female Waiter", false);
    case 203: return userNote("Male Waiter", false);
    case 29: return userNote("Male Exterminator", true);
    case 104: return userNote("Female Pizza Delivery", true);
    case 105: return userNote("Male Pizza Delivery", true);
    // Codes without a note get this text as an ordinary return value; nothing is thrown.
    default: return "ERROR - No NPC information found!";
    }
}

void gsKillFile(const std::string& path)
{
    platform::guardedVoid(kModule, "gsKillFile", [&] {
        glngErrLocation = 1000;
        // A path that does not exist is not an error; the call simply returns.
        if (!platform::fileExists(path))
            return;
        // The attributes are cleared and the file is removed through the resolved native path. Any
        // failure reports errno's text inside the RunError.
        const std::string native = platform::resolvePath(path);
        platform::clearAttributes(native);
        if (std::remove(native.c_str()) != 0)
            platform::throwRunError(platform::kPathFileAccess,
                                    std::string("Path/File access error: ") + std::strerror(errno));
    });
}
