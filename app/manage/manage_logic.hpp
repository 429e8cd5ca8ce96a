#pragma once
// The manage window's steps without the window, shared with the console:
// what is stored and installed for an NPC, and Install, Delete and Remove
// with their questions. Questions and messages go through the message
// service given; unexpected failures are thrown as platform::RunError for the
// caller's error handling.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/builder/builder_files.hpp"
#include "platform/message_service.hpp"

namespace app::manage {

inline constexpr const char* kConfirmTitle = "Confirm Action";
inline constexpr const char* kNothingInstalledText = "(No replacement package currently installed.)";
inline constexpr const char* kCorruptText = "*** PACKAGE CORRUPT ***";
inline constexpr const char* kInstallQuestion = "Move this package file into the game now?";
inline constexpr const char* kOverwriteQuestion =
    "A replacement package for this NPC already exists, overwrite it with the new one?";
inline constexpr const char* kRemoveQuestion = "Remove the currently installed package for this NPC?";

enum class InstalledKind { None, Sound, Corrupt };

/// What the manage window shows for one NPC (msShowNPCdata).
struct NpcManageData {
    std::vector<std::string> storedPackages;  // file names, in listing order
    InstalledKind installed = InstalledKind::None;
    std::string savedFilename;  // txtSavedFilename: the record's "Filename" or a state text
    std::string skinPackage;    // txtSkinPackage: the record's "Skin Package"
};

/// gstrDataPath/SavedSims/ + the NPC's installed file name.
using builder::installedPath;
/// The NPC's storage folder + "/" + name.
std::string storedPath(std::int32_t npcCode, const std::string& fileName);
/// Whether a set entry names a package that is in the NPC's storage folder.
/// A set names a package by file name alone; anything that could lead out
/// of the folder (isPlainFileName) counts as a package that is not there.
bool storedPackageExists(std::int32_t npcCode, const std::string& fileName);
/// File names of the NPC's stored packages ("*.package"); empty when the
/// folder is missing.
std::vector<std::string> storedPackages(std::int32_t npcCode);

/// Installed files already told to be corrupt, by path: a window keeps one
/// for as long as it is open, so that each is told once.
using ToldFiles = std::set<std::string>;

/// Reads the NPC's data. An installed file that is not a package at all, or
/// does not hold exactly one readable replacement record, is shown as
/// corrupt, and the box "Package file corrupt!!!" is shown with the file's
/// path in its detail text, unless told already holds that path (it is
/// added when given).
NpcManageData readNpcData(std::int32_t npcCode, platform::MessageService& messages, ToldFiles* told = nullptr);

enum class Outcome { Done, Declined };

/// Install: the question, the overwrite question when a package is
/// installed, then the copy (through a temporary name, renamed over it).
Outcome installStored(std::int32_t npcCode, const std::string& fileName, platform::MessageService& messages);
/// Delete of a stored package: the destroy question, then gsKillFile.
Outcome deleteStored(std::int32_t npcCode, const std::string& fileName, platform::MessageService& messages);
/// Remove: only when a file is installed; the question, then the file is
/// deleted without clearing its attributes (a read-only file refuses).
Outcome removeInstalled(std::int32_t npcCode, platform::MessageService& messages);

/// "Permanently destroy file:" CR LF name CR LF CR LF "Are you sure?".
std::string destroyQuestion(const std::string& fileName);
/// Deletes a file as a plain delete does on Windows: a read-only or missing
/// file is a failure (RunError).
void deleteFileKeepingAttributes(const std::string& path);

} // namespace app::manage
