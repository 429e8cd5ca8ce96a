#pragma once
// What the viewers and the integrity report read from an installed or
// stored replacement package: its replacement records and the skin package
// the record names, and where that skin lies below Downloads.
#include <cstdint>
#include <string>

#include "core/package/package.hpp"
#include "core/resources/replacement_record.hpp"

namespace app::diagnostics {

/// The package's replacement records (type EBFEE342): how many there are,
/// and the first one read when there is exactly one.
struct RecordLookup {
    std::int32_t count = 0;
    ReplacementRecord record;
};
RecordLookup readReplacementRecord(const PackageFile& package);
/// The same for the package at packagePath, opened (gsLoadPackage) and let
/// go once its record is read. The player may have damaged the file: one
/// that cannot be read as a package, or whose record cannot be read, counts
/// as holding no record, and nothing reaches the error trap.
RecordLookup readRecordOfDamagedFile(const std::string& packagePath);

/// The value of the first entry named exactly name, or empty text.
std::string firstRecordValue(const ReplacementRecord& record, const std::string& name);
/// The value of the last entry named exactly name (a later entry overwrites
/// an earlier one), or empty text.
std::string lastRecordValue(const ReplacementRecord& record, const std::string& name);

inline constexpr const char* kSkinPackageEntry = "Skin Package";
inline constexpr const char* kCreatedEntry = "Created";

/// The user's Downloads folder: dataPath + "/Downloads".
std::string downloadsFolder(const std::string& dataPath);

/// The first file below Downloads whose name matches skinName (a pattern:
/// "*" and "?" act as wildcards, letter case is ignored), or empty text.
std::string findSkinPackage(const std::string& dataPath, const std::string& skinName);

} // namespace app::diagnostics
