#pragma once
// From what the player downloaded to packages below the game's Downloads
// folder. planIntake reads the downloads (loose packages, .sims2pack files,
// archives) and says, member by member, what would be added where and what
// is skipped or refused and why, writing nothing; executeIntake then copies
// what the plan adds, each copy whole or absent.
//
// An archive's or a .sims2pack's packages go into a folder named after it
// ("Skins.tar.gz" -> "Downloads/Skins/"), keeping the folders they have
// inside it; loose packages into "Gladewick Imports"; a folder the player
// chose takes everything instead.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "downloads_placement.hpp"

namespace app::intake {

enum class IntakeState {
    ToAdd,               // the plan would copy it
    Added,               // copied
    AlreadyInDownloads,  // the same name and bytes already lie below Downloads
    Skipped,             // not a package (a readme, a picture): nothing wrong
    Refused,             // could or must not be taken: a hostile name, a link, damage, no room
};

/// Where an item's bytes lie.
enum class ItemOrigin { File, InSims2Pack, InArchive, InSims2PackInArchive };

struct IntakeItem {
    std::string source;        // the downloaded file (native path)
    ItemOrigin origin = ItemOrigin::File;
    std::string member;        // its name inside the archive or .sims2pack, printable; empty for the file itself
    IntakeState state = IntakeState::Skipped;
    std::string reason;        // why it is skipped or refused
    std::string folder;        // where it goes, relative to Downloads
    std::string relativeName;  // its name within folder, inner folders included
    std::string path;          // native: where it goes or went, or the same file already there
    std::optional<std::uint64_t> size;

    // Where its bytes are found again: the member's place (1-based) in its
    // archive, and for a file inside a .sims2pack its offset there.
    std::size_t memberNumber = 0;
    std::uint64_t offset = 0;
};

struct IntakePlan {
    std::string downloads;
    FreeSpaceProbe freeSpace;
    std::vector<IntakeItem> items;
};

/// files: native paths of downloads. folderChoice: a folder relative to
/// Downloads, or empty for the folders named above; a choice that leads out
/// of Downloads throws PlacementRefused. downloads: the game's Downloads
/// folder (native). Never throws for what a download holds.
IntakePlan planIntake(const std::vector<std::string>& files, const std::string& folderChoice,
                      const std::string& downloads, FreeSpaceProbe freeSpace = freeSpaceOf);

/// Told before each copy how many of the plan's copies are done; false
/// cancels the rest (copies done stay).
using IntakeProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct IntakeResult {
    std::vector<IntakeItem> items;  // the plan's items, ToAdd ones now Added, AlreadyInDownloads or Refused
    bool cancelled = false;
};

IntakeResult executeIntake(const IntakePlan& plan, const IntakeProgress& progress = {});

/// planIntake and executeIntake in one go, for a player who said yes in
/// advance: plan receives the plan as planIntake makes it, the result is
/// executeIntake's. A member of an archive that can only be read from start
/// to end (.tar.gz) is copied as it is planned, so the archive is read once.
IntakeResult planAndExecuteIntake(const std::vector<std::string>& files, const std::string& folderChoice,
                                  const std::string& downloads, IntakePlan& plan,
                                  FreeSpaceProbe freeSpace = freeSpaceOf);

/// Every package found is below Downloads (added, or there already) and
/// nothing was refused; at least one package was found.
bool everyPackageInDownloads(const std::vector<IntakeItem>& items);

/// The folder an archive's or .sims2pack's packages go to by default: its
/// name without the container's extensions, made safe.
std::string defaultFolderFor(const std::string& fileName);

/// "Added", "Already in Downloads", ... as the lists show the state.
const char* stateText(IntakeState state);

} // namespace app::intake
