/*
 * Reads the replacement record of a package and finds the skin package that a record names.
 * readReplacementRecord counts the record-type resources and decodes one only when there is
 * exactly one. readRecordOfDamagedFile wraps both the load and that read in FailureCapture, so
 * either failure gives an empty lookup with count zero.
 */
#include "app/diagnostics/replacement_reading.hpp"

#include <vector>

#include "app/builder/builder_files.hpp"
#include "app/diagnostics/failure_capture.hpp"
#include "platform/winfs.hpp"

namespace app::diagnostics {

RecordLookup readReplacementRecord(const PackageFile& package)
{
    RecordLookup lookup;
    std::vector<PackageResource> found;
    // The count is kept even when it is not one, so callers can tell a package with no record from
    // one with several.
    lookup.count = gflngGetPackageFilesOfType(package, found, {app::builder::types().record});
    if (lookup.count == 1 && !found.empty())
        readStoredRecord(app::builder::storedBody(found.front()), lookup.record);
    return lookup;
}

RecordLookup readRecordOfDamagedFile(const std::string& packagePath)
{
    FailureCapture failures;
    PackageFile package;
    if (failures.capture([&] { gsLoadPackage(packagePath, package); }))
        return {};
    RecordLookup lookup;
    // The index is read when first used, so damage may show only here.
    if (failures.capture([&] { lookup = readReplacementRecord(package); }))
        return {};
    return lookup;
}

std::string firstRecordValue(const ReplacementRecord& record, const std::string& name)
{
    for (const RecordEntry& entry : record.Entries)
        if (entry.Name == name)
            return entry.Value;
    return {};
}

std::string lastRecordValue(const ReplacementRecord& record, const std::string& name)
{
    std::string value;
    for (const RecordEntry& entry : record.Entries)
        if (entry.Name == name)
            value = entry.Value;
    return value;
}

std::string downloadsFolder(const std::string& dataPath) { return dataPath + "/Downloads"; }

std::string findSkinPackage(const std::string& dataPath, const std::string& skinName)
{
    if (skinName.empty())
        return {};
    std::vector<std::string> found;
    // A non-positive count and an empty list both give empty text; otherwise the first match in
    // the search's order wins.
    if (gflngFindFiles(downloadsFolder(dataPath), skinName, found) <= 0 || found.empty())
        return {};
    return found.front();
}

} // namespace app::diagnostics
