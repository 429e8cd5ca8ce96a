#pragma once
// What the windows show of an intake plan before anything is copied: for
// each package found, whether it is a skin and which NPCs it fits.
#include <cstdint>
#include <string>
#include <vector>

#include "app/intake/intake_plan.hpp"

namespace app::intake {

/// Whether path names a download that holds packages rather than being one:
/// a .sims2pack or an archive we read, by its name.
bool isDownloadContainer(const std::string& path);

/// What a package of the plan is.
struct ItemFacts {
    bool read = false;  // false: its bytes could not be looked at (too large, inside a .sims2pack in an archive)
    bool isSkin = false;
    std::vector<std::int32_t> fits;  // the NPCs a skin fits, by code
};

/// Facts of every item the plan adds or finds in Downloads already, one per
/// item of plan.items (other items: not read). A member of an archive or a
/// .sims2pack is read into scratchFile (removed afterwards), so nothing is
/// written below Downloads.
std::vector<ItemFacts> readItemFacts(const IntakePlan& plan, const std::string& scratchFile);

/// "Female Maid, Male Maid" (at most three names, then "and N more"); "no
/// NPC" for none.
std::string fitsText(const std::vector<std::int32_t>& npcCodes);

/// The name a list shows for an item: the download's file name, and the
/// member's name inside it after " > ".
std::string itemName(const IntakeItem& item);

} // namespace app::intake
