#pragma once
// Building and saving a replacement package (cmdSave_Click without the
// window): the age/gender check, the name, the package of the resolved mesh
// and material under the NPC's identifiers plus the replacement record,
// savetemp.dat, the stored copy and, on Yes, the installed copy. Questions
// and messages go through platform::messages().
#include <cstdint>
#include <functional>
#include <string>

#include "core/package/package.hpp"

namespace app::builder {

class SkinResolver;

/// The bodies and texts a replacement package is made of.
struct ReplacementInput {
    std::int32_t npcCode = 0;
    std::string meshBody;   // uncompressed mesh data
    std::string txmtBody;   // uncompressed material definition
    std::string fileName;   // saved package's name, no folder
    std::string skinFileName;  // skin package's name, no folder
    std::string created;    // date and time text
};

/// Resources #1..#3 (and #4, #5 for NpcCode 1) with the default header.
/// Empty mesh identifiers are stored as four spaces.
PackageFile assembleReplacementPackage(const ReplacementInput& input);

/// The current local date and time as the record's "Created" text.
std::string currentDateTimeText();

/// Asks for the package's full path given the NPC's storage folder; empty
/// text means Cancel (also a dialog closed by its frame).
using SaveNameChooser = std::function<std::string(const std::string& savePath)>;

struct SaveOutcome {
    bool stored = false;
    std::string storedPath;
    bool installed = false;
    std::string installedPath;
};

inline constexpr const char* kNothingToSaveTitle = "Nothing To Save";
inline constexpr const char* kNothingToSaveText = "Choose a skin whose mesh and material were found first.";

/// The save. Says why and does nothing (stored == false) unless resolver
/// succeeded for the skin it shows. After a stored package, resolver is cleared. Unexpected
/// failures go to the trap under "frmCreateNPCpackage" / "cmdSave_Click".
SaveOutcome savePackage(SkinResolver& resolver, std::int32_t npcCode, const SaveNameChooser& chooseName);

} // namespace app::builder
