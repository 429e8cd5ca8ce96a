#include "app/diagnostics/viewer_logic.hpp"

#include "app/builder/builder_files.hpp"
#include "app/diagnostics/replacement_reading.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/package/package.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/message_service.hpp"

namespace app::diagnostics {

ViewOutcome viewReplacementPackage(const std::string& packagePath)
{
    using app::builder::tempFile;
    ViewOutcome outcome;
    platform::guardedVoid("frmView", "Form_Activate", [&] {
        glngErrLocation = 1000;
        const RecordLookup lookup = readReplacementRecord(packagePath);
        if (lookup.count != 1) {
            platform::messages().message("CRITICAL ERROR", kPackageCorrupt, platform::MessageIcon::Critical);
            return;
        }
        const std::string skinName = firstRecordValue(lookup.record, kSkinPackageEntry);
        const std::string skinPath = findSkinPackage(gstrDataPath, skinName);
        if (skinPath.empty()) {
            platform::messages().message("CRITICAL ERROR", kSkinNotFound, platform::MessageIcon::Critical);
            return;
        }
        outcome.drawn = true;
        outcome.skinPackagePath = skinPath;
        PackageFile skin;
        gsLoadPackage(skinPath, skin);
        const std::string ddsPath = tempFile("ddstemp.dds");
        const std::string bmpPath = tempFile("bmptemp.bmp");
        // A bitmap left by an earlier preview must never stand in for this skin.
        gsKillFile(ddsPath);
        gsKillFile(bmpPath);
        if (app::builder::exportPackagePreview(skin, ddsPath, bmpPath))
            outcome.bitmapPath = bmpPath;
    });
    return outcome;
}

PackageDetails replacementPackageDetails(const std::string& packagePath)
{
    PackageDetails details;
    const RecordLookup lookup = readReplacementRecord(packagePath);
    if (lookup.count != 1) {
        details.corrupt = true;
        platform::messages().message("ERROR", kPackageCorrupt, platform::MessageIcon::Critical);
        return details;
    }
    details.created = lastRecordValue(lookup.record, kCreatedEntry);
    details.skinPackage = lastRecordValue(lookup.record, kSkinPackageEntry);
    return details;
}

} // namespace app::diagnostics
