/*
 * Builds a replacement package from the skin resolver's temporary mesh and material files, stores
 * it under a name the player picks and, on Yes, copies it into the game. savePackage runs save
 * inside the error trap; save checks the resolver, asks for the name, reads both temporary files,
 * has assembleReplacementPackage lay out the resources, writes savetemp.dat and copies it over the
 * chosen path with retries. The global glngErrLocation is set before each step, so a trapped error
 * reports how far the save got. The resolver is cleared only once the stored copy exists.
 */
#include "app/builder/package_save.hpp"

#include <ctime>
#include <filesystem>

#include "app/builder/builder_files.hpp"
#include "app/builder/save_name_logic.hpp"
#include "app/builder/skin_resolution.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/replacement_record.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"
#include "platform/timing.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

namespace {

// The title of both Yes/No questions asked after the package is stored.
constexpr const char* kConfirmTitle = "Confirm Action";

/// An NPC's identifier text in stored form; an empty one is four spaces.
std::string storedId(const std::string& text) { return text.empty() ? std::string(4, ' ') : gfstr4HexToSimsID(text); }

// Packs one resource; the size field is taken from data itself, so it always matches the body's
// byte count.
PackageResource resource(const std::string& type, const std::string& group, const std::string& instance,
                         const std::string& id, const std::string& data)
{
    return PackageResource{type, group, instance, id, data, static_cast<std::int32_t>(data.size())};
}

// A text property holds a four-byte length from gfstrLongToBytes followed by the text, so a
// 20-character text gives a 24-byte value; the type tag is converted once and kept in a static.
RecordEntry textEntry(const std::string& name, const std::string& text)
{
    static const std::string kText = gfstr4HexToSimsID("0B8BEA18");
    return {kText, name, gfstrLongToBytes(static_cast<std::int32_t>(text.size())) + text};
}

// Serialises six properties in this fixed order with gsWriteVERS; the "NPC ID" entry stores the
// code itself as four bytes, not as text.
std::string recordBytes(const ReplacementInput& input)
{
    static const std::string kNumber = gfstr4HexToSimsID("0C264712");
    ReplacementRecord record;
    record.Entries = {
        textEntry("NPC Type", core::catalogue::npcName(input.npcCode)),
        {kNumber, "NPC ID", gfstrLongToBytes(input.npcCode)},
        textEntry("Created", input.created),
        textEntry("Filename", input.fileName),
        textEntry("Skin Package", input.skinFileName),
        textEntry("Program", "Gladewick"),
    };
    // PropertyCount is taken from the list, so adding an entry keeps the two in step.
    record.PropertyCount = static_cast<std::int32_t>(record.Entries.size());
    std::string bytes;
    gsWriteVERS(record, bytes);
    return bytes;
}

/// Copies the written package to target; a file briefly held by another
/// program is tried again up to 12 times, 250 ms apart. A failure is reported
/// under the copy's own name and gives false. (msSavePackage)
bool copyWithRetry(const std::string& from, const std::string& target)
{
    // On a trapped failure guarded reports it under msSavePackage and hands back false, which save
    // treats as nothing stored.
    return platform::guarded("frmCreateNPCpackage", "msSavePackage", false, [&] {
        glngErrLocation = 1000;
        constexpr int kRetries = 12;
        // Tries 0 to 12 make 13 copies at most: only an access error on tries 0 to 11 loops again;
        // any other error, or the last try, rethrows into the trap.
        for (int attempt = 0;; ++attempt) {
            try {
                platform::copyFileAtomic(from, target);
                return true;
            } catch (const platform::RunError& error) {
                if (error.number() != platform::kPathFileAccess || attempt == kRetries)
                    throw;
            }
            // Reached only after a caught access error, so a first successful copy never waits.
            gsWait(250);
        }
    });
}

// Returns an outcome with stored false on every early return, so the caller can tell a Cancel or a
// refusal from a saved package.
SaveOutcome save(SkinResolver& resolver, std::int32_t npcCode, const SaveNameChooser& chooseName)
{
    SaveOutcome outcome;
    glngErrLocation = 1000;
    // Save only what a resolution of the skin shown produced: the temporary
    // files of an earlier skin must never end up in this package.
    if (resolver.skinPath().empty() || resolver.boxes().txtMeshPackage == kMeshNotFoundText || !resolver.succeeded()) {
        platform::messages().message(kNothingToSaveTitle, kNothingToSaveText, platform::MessageIcon::Exclamation);
        return outcome;
    }
    glngErrLocation = 1500;
    // A skin that fails the check for this NPC ends the save before any name is asked for.
    if (!resolver.mfblnSkinValid(npcCode))
        return outcome;

    glngErrLocation = 2000;
    const std::string savePath = gfstrGetSavePath(npcCode);
    // A chooser left empty counts as Cancel, the same as an empty answer.
    const std::string chosen = chooseName ? chooseName(savePath) : std::string();
    if (chosen.empty())
        return outcome;

    glngErrLocation = 2500;
    // "Bob" becomes "Bob.package"; "Bob.PACKAGE" is kept as typed.
    const std::string target = withPackageExtension(chosen);
    ReplacementInput input;
    input.npcCode = npcCode;
    input.fileName = gfstrFileFromPath(target);
    input.skinFileName = gfstrFileFromPath(resolver.skinPath());
    input.created = currentDateTimeText();
    glngErrLocation = 3000;
    // Reads the mesh the resolution left in its temporary file; the material follows from its own
    // file.
    input.meshBody = readWholeFile(meshTempPath());
    glngErrLocation = 3500;
    input.txmtBody = readWholeFile(txmtTempPath());

    PackageFile package = assembleReplacementPackage(input);

    glngErrLocation = 6500;
    // Any leftover savetemp.dat is removed first, so the copy below takes only this package.
    const std::string packageTemp = tempFile("savetemp.dat");
    gsKillFile(packageTemp);
    gsSavePackageFileNoCompB(packageTemp, package);
    std::error_code ignored;
    // A folder that cannot be made is left for the copy below to report.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
    // Renamed over any earlier package of that name, never half-written.
    // Nothing stored means nothing to offer for the game.
    if (!copyWithRetry(packageTemp, target))
        return outcome;
    // Marked stored only after the copy succeeded; declining or failing the installation below
    // does not undo it.
    outcome.stored = true;
    outcome.storedPath = target;
    resolver.clearAfterSave();

    glngErrLocation = 7000;
    // Anything but Yes leaves the package stored but not in the game.
    if (platform::messages().askYesNo(kConfirmTitle, "Move this package file into the game now?") !=
        platform::Answer::Yes)
        return outcome;
    const std::string installed = installedPath(npcCode);
    // The overwrite question is asked only when an installed package for this NPC is already
    // there.
    if (platform::fileExists(installed) &&
        platform::messages().askYesNo(
            kConfirmTitle, "A replacement package for this NPC already exists, overwrite it with the new one?") !=
            platform::Answer::Yes)
        return outcome;
    // A single copy, with no retry loop; a failure here goes to savePackage's trap.
    platform::copyFileAtomic(target, installed);
    outcome.installed = true;
    outcome.installedPath = installed;
    platform::messages().message("NPC Replacement Complete",
                                 "New " + core::catalogue::npcName(npcCode) + " moved into the game sucessfully.",
                                 platform::MessageIcon::Information);
    return outcome;
}

} // namespace

// Lays out mesh, material and record, plus two more materials for NpcCode 1. Identifier tables are
// indexed at npcCode + 1 (NpcCode 1 reads entry 2); a code past a table's end gets empty
// identifiers, stored as four spaces.
PackageFile assembleReplacementPackage(const ReplacementInput& input)
{
    const BuilderTypes& t = types();
    PackageFile package;
    gsCreateDefaultPackageHeader(package.Header);
    const auto at = static_cast<std::size_t>(input.npcCode + 1);
    const NpcResourceIDs mesh = at < gudtMeshIDs.size() ? gudtMeshIDs[at] : NpcResourceIDs{};
    const NpcResourceIDs material = at < gudtTXMTIDs.size() ? gudtTXMTIDs[at] : NpcResourceIDs{};
    glngErrLocation = 4000;
    package.Resources.push_back(resource(t.meshData, storedId(mesh.GroupID), storedId(mesh.InstanceID),
                                         storedId(mesh.ResourceID), input.meshBody));
    package.Resources.push_back(resource(t.material, storedId(material.GroupID), storedId(material.InstanceID),
                                         storedId(material.ResourceID), input.txmtBody));
    glngErrLocation = 5000;
    const std::string record = recordBytes(input);
    // The record's group, instance and resource identifiers are the same for every NPC.
    glngErrLocation = 5500;
    package.Resources.push_back(resource(t.record, gfstr4HexToSimsID("FFFFFFFF"), gfstr4HexToSimsID("00000001"),
                                         gfstr4HexToSimsID("00000000"), record));
    glngErrLocation = 6000;
    // The male maid wears two more materials that must take the skin too.
    if (input.npcCode == 1) {
        // Both extra materials share one group and carry the same material body as the main one.
        const std::string group = gfstr4HexToSimsID("1C0532FA");
        package.Resources.push_back(resource(t.material, group, gfstr4HexToSimsID("FF675FBB"),
                                             gfstr4HexToSimsID("D038C548"), input.txmtBody));
        package.Resources.push_back(resource(t.material, group, gfstr4HexToSimsID("FF7B09E9"),
                                             gfstr4HexToSimsID("237380EA"), input.txmtBody));
    }
    return package;
}

// Uses the POSIX localtime_r for the local time; for example 14:05:09 gives "2:05:09 PM" after the
// month/day/year part.
std::string currentDateTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The usual month/day/year and 12-hour clock of the game's players.
    char buffer[64];
    // Hours 0 and 12 both show as 12; hour 13 shows as 1, and tm_hour below 12 picks "AM".
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return buffer;
}

// An exception escaping save yields a default outcome (nothing stored, nothing installed) after
// the trap reports it.
SaveOutcome savePackage(SkinResolver& resolver, std::int32_t npcCode, const SaveNameChooser& chooseName)
{
    return platform::guarded("frmCreateNPCpackage", "cmdSave_Click", SaveOutcome{},
                             [&] { return save(resolver, npcCode, chooseName); });
}

} // namespace app::builder
