#pragma once
// What the windows list before files are added to Downloads, and the adding:
// one row per file found, skins with the NPCs they fit, everything that is
// no package listed as skipped with the reason.
#include <cstdint>
#include <string>
#include <vector>

#include "app/intake/downloads_placement.hpp"

namespace app::intake {

/// One row of the list shown before adding.
struct AddItem {
    std::string name;          // as listed
    std::string source;        // the file the bytes come from
    std::string relativeName;  // where it goes below the chosen folder
    bool isSkin = false;
    std::vector<std::int32_t> fits;  // the NPCs a skin fits, by code
    std::string skipReason;          // not empty: listed, never added
};

/// A file the player gave, as a row: a *.package (any file beginning with
/// "DBPF") is added under its name made safe; anything else is skipped.
AddItem describeLooseFile(const std::string& path);

/// Whether path names a download that holds packages rather than being one:
/// a .sims2pack or an archive (.zip, .rar, .7z, .tar and its compressed
/// forms), by its extension in any letter case.
bool isDownloadContainer(const std::string& path);

/// "Female Maid, Male Maid" (at most three names, then "and N more"); "no
/// NPC" for none.
std::string fitsText(const std::vector<std::int32_t>& npcCodes);

/// What adding did, row by row in the order given.
struct AddOutcome {
    std::vector<std::string> added;         // paths copied now
    std::vector<std::string> alreadyThere;  // paths of files found below Downloads
    std::vector<std::string> problems;      // "NAME: REASON" of rows refused or skipped
    std::string firstSkin;                  // path of the first skin added or found, or ""
};
/// Adds every row that is not skipped; a row refused (a full disk) is told
/// in problems and the others still go.
AddOutcome addItems(DownloadsPlacement& placement, const std::vector<AddItem>& items);

} // namespace app::intake
