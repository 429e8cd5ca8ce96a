// The package model's defaults and the two lookups: copies of the
// resources that match a filter, and whether an index holds a match.
#include "package.hpp"

#include <algorithm>

#include "loaded_index.hpp"
#include "platform/error_trap.hpp"

void gsCreateDefaultPackageHeader(PackageHeader& header)
{
    header = PackageHeader{};
    header.Magic = "DBPF";
    header.MajorVersion = 1;
    header.MinorVersion = 1;
    header.IndexMajorVersion = 7;
    header.IndexMinorVersion = 2;
    header.Reserved.assign(32, '\0');
}

namespace core::package {
bool matchesFilter(std::string_view type, std::string_view group, std::string_view instance,
                   std::string_view resource, const Filter& filter)
{
    if (filter.empty() || filter.size() > 4)
        return false;
    const std::string_view ids[] = {type, group, instance, resource};
    for (std::size_t i = 0; i < filter.size(); ++i) {
        // An empty item (from short hex text) matches nothing.
        if (filter[i].empty() || filter[i] != ids[i])
            return false;
    }
    return true;
}
} // namespace core::package

std::int32_t gflngGetPackageFilesOfType(const PackageFile& package, std::vector<PackageResource>& results,
                                        const Filter& filter)
{
    return platform::guarded<std::int32_t>("modSimsPackage", "gflngGetPackageFilesOfType", 0, [&] {
        glngErrLocation = 1000;
        const std::int32_t indexCount = package.Header.IndexCount;
        if (indexCount > 0 && static_cast<std::size_t>(indexCount) > package.Resources.size())
            platform::throwRunError(platform::kSubscriptOutOfRange, "Subscript out of range");
        std::int32_t count = 0;
        const auto found = [&](PackageResource&& r) {
            if (count == 0)
                results.clear();  // written only when something matches
            results.push_back(std::move(r));
            ++count;
        };
        // A package as read is searched in its stored index; its list of
        // resources is not built for a lookup.
        if (const core::package::LoadedIndex* loaded = package.Resources.deferred()) {
            for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(indexCount, 0)); ++k)
                if (loaded->matches(k, filter))
                    found(loaded->resource(k));
            return count;
        }
        for (std::int32_t k = 0; k < indexCount; ++k) {
            const PackageResource& r = package.Resources[static_cast<std::size_t>(k)];
            if (core::package::matchesFilter(r.TypeID, r.GroupID, r.InstanceID, r.ResourceID, filter))
                found(PackageResource(r));
        }
        return count;
    });
}

bool gfblnFileInIndex(const std::vector<IndexEntry>& index, const Filter& filter)
{
    glngErrLocation = 1000;
    for (const IndexEntry& e : index)
        if (core::package::matchesFilter(e.TypeID, e.GroupID, e.InstanceID, e.ResourceID, filter))
            return true;
    return false;
}
