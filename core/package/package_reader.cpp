// Reading a package: header, index and holes, with every resource's body
// left in the file until it is used, or only the index. Every count, offset
// and size from the file is checked against the file's length before
// anything is allocated or read, so a damaged file ends in a RunError.
#include <cstdint>
#include <memory>

#include "input_file.hpp"
#include "loaded_index.hpp"
#include "package.hpp"
#include "package_walk.hpp"
#include "package_layout.hpp"
#include "platform/error_trap.hpp"

namespace core::package {
namespace {
// Indexes up to this size (some 170 entries) are read without asking the
// file's size first.
constexpr std::size_t kSmallIndexBytes = 4096;

PackageHeader readHeader(const InputFile& file)
{
    char bytes[kHeaderSize];
    file.readAt(bytes, kHeaderSize, 0);
    return decodeHeader(bytes);
}

/// The header's IndexCount entries as stored; none when the index is empty.
std::string readIndexBytes(const InputFile& file, const PackageHeader& header)
{
    if (header.IndexCount == 0)
        return {};
    const std::int64_t bytes =
        std::int64_t{header.IndexCount} * static_cast<std::int64_t>(indexEntrySize(header.IndexMinorVersion));
    if (header.IndexOffset < 0)
        pastEnd();
    // A small index is read at once, and a short read tells that the file
    // cannot hold it. A larger one is read only after the file's size shows
    // it can: a hostile count must not make us allocate.
    if (bytes > static_cast<std::int64_t>(kSmallIndexBytes))
        file.requireInside(header.IndexOffset, bytes);
    std::string stored(static_cast<std::size_t>(bytes), '\0');
    file.readAt(stored.data(), stored.size(), static_cast<std::uint64_t>(header.IndexOffset));
    return stored;
}

/// Reads the header's IndexCount entries; an empty index leaves the list as it was.
void readIndex(const InputFile& file, const PackageHeader& header, std::vector<IndexEntry>& index)
{
    const std::string stored = readIndexBytes(file, header);
    if (!stored.empty())
        decodeIndex(stored.data(), static_cast<std::size_t>(header.IndexCount), header.IndexMinorVersion, index);
}

void readHoles(const InputFile& file, const PackageHeader& header, std::vector<HoleEntry>& holes)
{
    if (header.HoleCount == 0)
        return;
    const std::int64_t bytes = std::int64_t{header.HoleCount} * static_cast<std::int64_t>(kHoleEntrySize);
    file.requireInside(header.HoleOffset, bytes);
    std::string buffer(static_cast<std::size_t>(bytes), '\0');
    file.readAt(buffer.data(), buffer.size(), static_cast<std::uint64_t>(header.HoleOffset));
    holes.resize(static_cast<std::size_t>(header.HoleCount));
    for (std::size_t j = 0; j < holes.size(); ++j) {
        holes[j].Offset = longField(buffer.data(), j * kHoleEntrySize);
        holes[j].Size = longField(buffer.data(), j * kHoleEntrySize + 4);
    }
}

/// Checks that every resource of the stored index lies inside the file.
/// Resources never share bytes, so together they cannot claim more than
/// the file holds either; this bounds what a hostile index can make us read.
void checkResourcesInside(const InputFile& file, const std::string& stored, std::size_t count,
                          std::int32_t indexMinorVersion)
{
    const std::size_t entrySize = indexEntrySize(indexMinorVersion);
    const std::size_t at = hasResourceId(indexMinorVersion) ? 16 : 12;
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const char* entry = stored.data() + k * entrySize;
        const std::int32_t size = longField(entry, at + 4);
        file.requireInside(longField(entry, at), size);
        total += static_cast<std::uint64_t>(size);
    }
    if (total > file.size())
        pastEnd();
}

/// Reads path's header and holes into header and holes, and its index as
/// stored once the index, the holes and every resource are known to lie
/// inside the file; null when the index is empty. glngErrLocation marks each
/// step for the caller's error trap.
std::shared_ptr<const LoadedIndex> openPackage(const std::string& path, PackageHeader& header,
                                               std::vector<HoleEntry>& holes)
{
    glngErrLocation = 1000;
    gstrErrData = "Filename = " + path;
    const auto opened = std::make_shared<const InputFile>(path);
    const InputFile& file = *opened;
    file.requireInside(0, kHeaderSize);
    header = readHeader(file);
    if (header.IndexCount < 0 || header.HoleCount < 0)
        pastEnd();

    glngErrLocation = 2000;
    std::string stored = readIndexBytes(file, header);

    glngErrLocation = 3000;
    readHoles(file, header, holes);

    glngErrLocation = 4000;
    const auto count = static_cast<std::size_t>(header.IndexCount);
    if (count == 0)
        return nullptr;
    checkResourcesInside(file, stored, count, header.IndexMinorVersion);
    return std::make_shared<const LoadedIndex>(opened, std::move(stored), count, header.IndexMinorVersion);
}
} // namespace
} // namespace core::package

using namespace core::package;

void gsLoadPackage(const std::string& path, PackageFile& package)
{
    if (path.empty())
        return;
    gsOpenPackageFile(path, package);
}

void gsOpenPackageFile(const std::string& path, PackageFile& package)
{
    platform::guardedVoid("modSimsPackage", "gsOpenPackageFile", [&] {
        // The lists are built from the stored index when first used; an
        // empty index leaves them as they were.
        if (const auto loaded = openPackage(path, package.Header, package.Holes)) {
            package.Index.defer(loaded);
            package.Resources.defer(loaded);
        }
        gstrErrData.clear();
    });
}

void gsLoadPackageIndexOnly(const std::string& path, std::vector<IndexEntry>& index)
{
    platform::guardedVoid("modSimsPackage", "gsLoadPackageIndexOnly", [&] {
        glngErrLocation = 1000;
        gstrErrData.assign("Filename = ").append(path);  // keeps the text's buffer from file to file
        core::package::readPackageIndex(path, index);
        gstrErrData.clear();
    });
}

void core::package::readPackageIndex(const std::string& path, std::vector<IndexEntry>& index)
{
    index.clear();
    glngErrLocation = 2000;
    const InputFile file(path);
    readPackageIndex(file, index);
}

void core::package::readPackageIndex(const InputFile& file, std::vector<IndexEntry>& index)
{
    index.clear();
    glngErrLocation = 3000;
    const PackageHeader header = readHeader(file);
    if (header.IndexCount < 0)
        pastEnd();

    glngErrLocation = 4000;
    readIndex(file, header, index);
}
namespace core::package {
PackageWalk::PackageWalk(const std::string& path)
{
    platform::guardedVoid("modSimsPackage", "gsOpenPackageFile", [&] {
        std::vector<HoleEntry> holes;
        m_index = openPackage(path, m_header, holes);
        gstrErrData.clear();
        m_ok = true;
    });
}

PackageWalk::~PackageWalk() = default;

bool PackageWalk::next(IndexEntry& entry, PackageResource& resource)
{
    if (!m_index || m_position >= m_index->count())
        return false;
    entry = m_index->entry(m_position);
    resource = resourceOf(m_index->file(), entry);
    ++m_position;
    return true;
}
} // namespace core::package
