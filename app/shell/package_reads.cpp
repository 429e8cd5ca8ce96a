/*
 * Shared package reads: a type table built once, the first match's uncompressed body, a resource's
 * raw stored bytes, and an index read that records damaged files instead of throwing.
 */
#include "app/shell/package_reads.hpp"

#include "core/package/decompress_file.hpp"
#include "core/package/identifiers.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::shell {

const ResourceTypes& types()
{
    // Built on the first call only; the values fill the struct's fields in declaration order.
    static const ResourceTypes kTypes{
        gfstr4HexToSimsID("AC506764"), gfstr4HexToSimsID("1C4A276C"), gfstr4HexToSimsID("EBCF3E27"),
        gfstr4HexToSimsID("8C1580B5"), gfstr4HexToSimsID("FC6EB1F7"), gfstr4HexToSimsID("4E6D6150"),
        gfstr4HexToSimsID("7BA3838C"), gfstr4HexToSimsID("AC4F8687"), gfstr4HexToSimsID("49596978"),
        gfstr4HexToSimsID("EBFEE342"),
    };
    return kTypes;
}

bool firstBody(const PackageFile& package, const Filter& filter, std::string& body, int* count)
{
    std::vector<PackageResource> found;
    const std::int32_t n = gflngGetPackageFilesOfType(package, found, filter);
    // Set before the empty check, so the count is written even when false is returned.
    if (count)
        *count = n;
    if (found.empty())
        return false;
    // Only the first match is decompressed; any later matches are ignored.
    body = gfstrDecompressFile(found.front().Data);
    return true;
}

std::string storedBody(const PackageResource& resource)
{
    const ResourceData stored = resource.Data;  // a handle: the bytes are read into this copy, not kept in the list
    return stored.bytes();
}

bool readSearchedIndex(const std::string& path, std::vector<IndexEntry>& index,
                       std::vector<platform::DamagedFile>& damaged)
{
    try {
        core::package::readPackageIndex(path, index);
        return true;
    } catch (const platform::RunError& e) {
        // A file gone since the folder was listed is no damaged package.
        if (platform::fileExists(path))
            damaged.push_back({path, e.what()});
        // Emptied so that entries read before the failure do not reach the caller.
        index.clear();
        return false;
    }
}

} // namespace app::shell
