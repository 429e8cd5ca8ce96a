/*
 * Does the two replacement-package viewers' work without their windows. Both first check that the
 * file exists with reportMissingPackage, then read it with readRecordOfDamagedFile and require
 * exactly one record. viewReplacementPackage goes on to find the named skin below Downloads and
 * export its preview to temp files. It fills ViewOutcome step by step, so the window knows how far
 * it got. replacementPackageDetails takes only the creation date and the skin name.
 */
#include "app/diagnostics/viewer_logic.hpp"

#include "app/builder/builder_files.hpp"
#include "app/diagnostics/failure_capture.hpp"
#include "app/diagnostics/replacement_reading.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/package/package.hpp"
#include "core/resources/texture.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"

namespace app::diagnostics {

namespace {
/// Writes the preview bitmap of the skin at skinPath; false when it has no
/// previewable texture or cannot be read at all. Only reading the skin is
/// forgiven: a failure to write the preview (a full disk) is reported. A
/// damaged texture stream is told, as the preview refuses it.
bool exportSkinPreview(const std::string& skinPath, const std::string& ddsPath, const std::string& bmpPath,
                       bool& textureDamaged)
{
    FailureCapture failures;
    PackageFile skin;
    // Only loading the skin is captured; exportPackagePreview runs uncaptured, so its failures
    // reach the caller's error trap.
    if (failures.capture([&] { gsLoadPackage(skinPath, skin); }))
        return false;
    std::string damage;
    const bool written = app::builder::exportPackagePreview(skin, ddsPath, bmpPath, &damage);
    // Set from whether the export wrote damage text, whether or not a bitmap was written.
    textureDamaged = !damage.empty();
    if (textureDamaged)
        platform::messages().message(core::resources::kDamagedTextureTitle, damage, platform::MessageIcon::Exclamation);
    return written;
}

std::string skinNotFoundDetails(const std::string& skinName)
{
    if (skinName.empty())
        return "The replacement package names no skin package.";
    return "Skin package: " + skinName + "\nLooked for below: " + downloadsFolder(gstrDataPath);
}
} // namespace

bool reportMissingPackage(const std::string& packagePath)
{
    // False when the file is there, so the caller goes on; true only after the message was shown.
    if (platform::fileExists(packagePath))
        return false;
    platform::messages().messageWithDetails(
        kPackageNotFoundTitle, "The replacement package:\r\n" + packagePath + "\r\nwas not found.",
        "It may have been deleted or moved since it was chosen.", platform::MessageIcon::Exclamation);
    return true;
}

ViewOutcome viewReplacementPackage(const std::string& packagePath)
{
    using app::builder::tempFile;
    ViewOutcome outcome;
    platform::guardedVoid("frmView", "Form_Activate", [&] {
        glngErrLocation = 1000;
        if (reportMissingPackage(packagePath))
            return;
        const RecordLookup lookup = readRecordOfDamagedFile(packagePath);
        // No record (also an unreadable file) and several records are both shown as corrupt.
        if (lookup.count != 1) {
            platform::messages().message("CRITICAL ERROR", kPackageCorrupt, platform::MessageIcon::Critical);
            return;
        }
        // Set before the skin is looked for, so the mesh can still be shown in 3D when the skin is
        // missing.
        outcome.packageRead = true;
        // The viewer takes the first "Skin Package" entry while replacementPackageDetails shows
        // the last; with duplicate entries the two can differ.
        const std::string skinName = firstRecordValue(lookup.record, kSkinPackageEntry);
        const std::string skinPath = findSkinPackage(gstrDataPath, skinName);
        if (skinPath.empty()) {
            platform::messages().messageWithDetails("CRITICAL ERROR", kSkinNotFound, skinNotFoundDetails(skinName),
                                                    platform::MessageIcon::Critical);
            return;
        }
        // Set once the skin is found; a failed export still counts as drawn but leaves bitmapPath
        // empty.
        outcome.drawn = true;
        outcome.skinPackagePath = skinPath;
        const std::string ddsPath = tempFile("ddstemp.dds");
        const std::string bmpPath = tempFile("bmptemp.bmp");
        // A bitmap left by an earlier preview must never stand in for this skin.
        gsKillFile(ddsPath);
        gsKillFile(bmpPath);
        if (exportSkinPreview(skinPath, ddsPath, bmpPath, outcome.textureDamaged))
            outcome.bitmapPath = bmpPath;
    });
    return outcome;
}

PackageDetails replacementPackageDetails(const std::string& packagePath)
{
    PackageDetails details;
    if (reportMissingPackage(packagePath)) {
        details.missing = true;
        return details;
    }
    const RecordLookup lookup = readRecordOfDamagedFile(packagePath);
    if (lookup.count != 1) {
        details.corrupt = true;
        platform::messages().message("ERROR", kPackageCorrupt, platform::MessageIcon::Critical);
        return details;
    }
    // lastRecordValue lets a later duplicate entry overwrite an earlier one.
    details.created = lastRecordValue(lookup.record, kCreatedEntry);
    details.skinPackage = lastRecordValue(lookup.record, kSkinPackageEntry);
    return details;
}

} // namespace app::diagnostics
