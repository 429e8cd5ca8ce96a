#pragma once
// A package read entry by entry, for listings of packages of any size: the
// same checks as gsOpenPackageFile, and the index held as stored (20 or 24
// bytes an entry, so no more than the file holds); each entry is decoded
// when handed out, and no body is read unless the caller uses it.
#include <cstddef>
#include <memory>
#include <string>

#include "package.hpp"

namespace core::package {
class LoadedIndex;

class PackageWalk {
public:
    /// Opens path, reads the header and checks, as gsOpenPackageFile does,
    /// that the index, the holes and every resource lie inside the file. A
    /// failure goes to the error trap under "gsOpenPackageFile", naming the
    /// file; ok() is then false.
    explicit PackageWalk(const std::string& path);
    ~PackageWalk();

    bool ok() const { return m_ok; }
    const PackageHeader& header() const { return m_header; }

    /// The next index entry and its resource (body still in the file); false
    /// at the end, or when the file could not be read.
    bool next(IndexEntry& entry, PackageResource& resource);

private:
    std::shared_ptr<const LoadedIndex> m_index;  // null when the index is empty
    PackageHeader m_header;
    std::size_t m_position = 0;
    bool m_ok = false;
};

} // namespace core::package
