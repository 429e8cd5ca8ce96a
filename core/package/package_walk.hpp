#pragma once
// A package read entry by entry, for listings of packages of any size: the
// same checks as gsOpenPackageFile, but at most one chunk of the index is
// held at a time and no body is read unless the caller uses it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "package.hpp"

namespace core::package {
class InputFile;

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
    /// at the end, or after a failure that went to the error trap.
    bool next(IndexEntry& entry, PackageResource& resource);

private:
    bool readChunk(std::size_t first);

    std::string m_path;
    std::shared_ptr<const InputFile> m_file;
    PackageHeader m_header;
    std::vector<IndexEntry> m_chunk;
    std::size_t m_chunkStart = 0;
    std::size_t m_position = 0;
    bool m_ok = false;
};

} // namespace core::package
