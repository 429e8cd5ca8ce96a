/*
 * Carries out the manage steps on files: paths and listings of an NPC's stored packages, reading
 * the installed package's record into NpcManageData, and Install, Delete and Remove. Each action
 * asks its yes/no questions through the message service first and returns Declined as soon as one
 * is answered No, and Done after the file operation. Bad names and failed file operations throw
 * RunError.
 */
#include "app/manage/manage_logic.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/diagnostics/replacement_reading.hpp"
#include "app/diagnostics/viewer_logic.hpp"
#include "app/manage/npc_set.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/package/package.hpp"
#include "core/resources/replacement_record.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/winfs.hpp"

namespace app::manage {

namespace {

// Every answer other than No counts as yes.
bool answeredYes(platform::Answer answer) { return answer != platform::Answer::No; }

/// The record of the installed package, or nothing when the file is not a
/// package, or holds no record or more than one, or the record is damaged.
/// Such a file is shown as corrupt, so that it can still be removed.
std::optional<ReplacementRecord> installedRecord(const std::string& path)
{
    diagnostics::RecordLookup lookup = diagnostics::readRecordOfDamagedFile(path);
    // Zero records and two or more records both count as corrupt.
    if (lookup.count != 1)
        return std::nullopt;
    return std::move(lookup.record);
}

void requirePlainName(const std::string& fileName)
{
    // A name that is not plain throws before any question is asked.
    if (!isPlainFileName(fileName))
        platform::throwRunError(platform::kBadFileName, "Bad file name or number: " + fileName);
}

} // namespace

std::string storedPath(std::int32_t npcCode, const std::string& fileName)
{
    return gfstrGetSavePath(npcCode) + "/" + fileName;
}

bool storedPackageExists(std::int32_t npcCode, const std::string& fileName)
{
    return isPlainFileName(fileName) && platform::fileExists(storedPath(npcCode, fileName));
}

std::vector<std::string> storedPackages(std::int32_t npcCode)
{
    std::vector<std::string> names;
    for (const auto& entry : platform::listFolder(gfstrGetSavePath(npcCode), "*.package", false))
        names.push_back(entry.name);
    return names;
}

NpcManageData readNpcData(std::int32_t npcCode, platform::MessageService& messages, ToldFiles* told)
{
    NpcManageData data;
    data.storedPackages = storedPackages(npcCode);
    const std::string installed = installedPath(npcCode);
    // No installed file: installed stays None, the file name box gets the nothing-installed text
    // and the skin package stays empty.
    if (!platform::fileExists(installed)) {
        data.savedFilename = kNothingInstalledText;
        return data;
    }
    const auto record = installedRecord(installed);
    if (!record) {
        data.installed = InstalledKind::Corrupt;
        data.savedFilename = kCorruptText;
        // Without told the box is always shown; with it, insert's second is true only for a path
        // not yet told, so each path is told once.
        if (!told || told->insert(installed).second)
            messages.messageWithDetails("ERROR", diagnostics::kPackageCorrupt, "File: " + installed,
                                        platform::MessageIcon::Critical);
        return data;
    }
    data.installed = InstalledKind::Sound;
    // Each value is the last one in the record for its key.
    data.savedFilename = diagnostics::lastRecordValue(*record, "Filename");
    data.skinPackage = diagnostics::lastRecordValue(*record, diagnostics::kSkinPackageEntry);
    return data;
}

Outcome installStored(std::int32_t npcCode, const std::string& fileName, platform::MessageService& messages)
{
    requirePlainName(fileName);
    const std::string source = storedPath(npcCode, fileName);
    if (!answeredYes(messages.askYesNo(kConfirmTitle, kInstallQuestion)))
        return Outcome::Declined;
    const std::string target = installedPath(npcCode);
    // The overwrite question comes only when a package is already installed, after the install
    // question.
    if (platform::fileExists(target) && !answeredYes(messages.askYesNo(kConfirmTitle, kOverwriteQuestion)))
        return Outcome::Declined;
    platform::copyFileAtomic(source, target);
    return Outcome::Done;
}

Outcome deleteStored(std::int32_t npcCode, const std::string& fileName, platform::MessageService& messages)
{
    requirePlainName(fileName);
    if (!answeredYes(messages.askYesNo(kConfirmTitle, destroyQuestion(fileName))))
        return Outcome::Declined;
    gsKillFile(storedPath(npcCode, fileName));
    return Outcome::Done;
}

Outcome removeInstalled(std::int32_t npcCode, platform::MessageService& messages)
{
    const std::string installed = installedPath(npcCode);
    // With nothing installed, no question is asked and the result is Declined.
    if (!platform::fileExists(installed))
        return Outcome::Declined;
    if (!answeredYes(messages.askYesNo(kConfirmTitle, kRemoveQuestion)))
        return Outcome::Declined;
    deleteFileKeepingAttributes(installed);
    return Outcome::Done;
}

std::string destroyQuestion(const std::string& fileName)
{
    return "Permanently destroy file:\r\n" + fileName + "\r\n\r\nAre you sure?";
}

void deleteFileKeepingAttributes(const std::string& path)
{
    const std::string native = platform::resolvePath(path);
    std::error_code ec;
    // A path that does not resolve, or is not a regular file, is reported as not found.
    if (native.empty() || !std::filesystem::is_regular_file(native, ec))
        platform::throwRunError(platform::kFileNotFound, "File not found: " + path);
    const auto permissions = std::filesystem::status(native, ec).permissions();
    // Without owner write permission the file is left in place and an access error is thrown, as a
    // read-only file refuses a plain delete.
    if ((permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
        platform::throwRunError(platform::kPathFileAccess, "Path/File access error: " + path);
    // Any other failure of the delete throws with the system's error text.
    if (std::remove(native.c_str()) != 0)
        platform::throwRunError(platform::kPathFileAccess,
                                std::string("Path/File access error: ") + std::strerror(errno));
}

} // namespace app::manage
