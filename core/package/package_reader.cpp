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

/// Reads count index entries from entry first on (count within IndexCount).
void readIndexEntries(const InputFile& file, const PackageHeader& header, std::size_t first, std::size_t count,
                      std::vector<IndexEntry>& entries)
{
    const std::size_t entrySize = indexEntrySize(header.IndexMinorVersion);
    std::string buffer(count * entrySize, '\0');
    file.readAt(buffer.data(), buffer.size(), static_cast<std::uint64_t>(header.IndexOffset) + first * entrySize);
    entries.clear();
    decodeIndex(buffer.data(), count, header.IndexMinorVersion, entries);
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
        glngErrLocation = 1000;
        gstrErrData = "Filename = " + path;
        const auto opened = std::make_shared<const InputFile>(path);
        const InputFile& file = *opened;
        file.requireInside(0, kHeaderSize);
        package.Header = readHeader(file);
        const PackageHeader& header = package.Header;
        if (header.IndexCount < 0 || header.HoleCount < 0)
            pastEnd();

        glngErrLocation = 2000;
        std::string stored = readIndexBytes(file, header);

        glngErrLocation = 3000;
        readHoles(file, header, package.Holes);

        // The lists are built from the stored index when first used; an
        // empty index leaves them as they were.
        glngErrLocation = 4000;
        const auto count = static_cast<std::size_t>(header.IndexCount);
        if (count > 0) {
            checkResourcesInside(file, stored, count, header.IndexMinorVersion);
            const auto loaded =
                std::make_shared<const LoadedIndex>(opened, std::move(stored), count, header.IndexMinorVersion);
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

    glngErrLocation = 3000;
    const PackageHeader header = readHeader(file);
    if (header.IndexCount < 0)
        pastEnd();

    glngErrLocation = 4000;
    readIndex(file, header, index);
}
namespace core::package {
namespace {
// Entries read at once by a walk: about 100 KB of index.
constexpr std::size_t kWalkChunk = 4096;
constexpr const char* kModule = "modSimsPackage";
constexpr const char* kWholeRead = "gsOpenPackageFile";
} // namespace

PackageWalk::PackageWalk(const std::string& path) : m_path(path)
{
    platform::guardedVoid(kModule, kWholeRead, [&] {
        glngErrLocation = 1000;
        gstrErrData = "Filename = " + path;
        m_file = std::make_shared<const InputFile>(path);
        const InputFile& file = *m_file;
        file.requireInside(0, kHeaderSize);
        m_header = readHeader(file);
        if (m_header.IndexCount < 0 || m_header.HoleCount < 0)
            pastEnd();

        glngErrLocation = 2000;
        const auto count = static_cast<std::size_t>(m_header.IndexCount);
        if (count > 0) {
            if (m_header.IndexOffset < 0)
                pastEnd();
            file.requireInside(m_header.IndexOffset,
                               std::int64_t{m_header.IndexCount} *
                                   static_cast<std::int64_t>(indexEntrySize(m_header.IndexMinorVersion)));
        }

        glngErrLocation = 3000;
        if (m_header.HoleCount > 0)
            file.requireInside(m_header.HoleOffset, std::int64_t{m_header.HoleCount} * kHoleEntrySize);

        // Every resource inside the file, and all of them together no
        // larger than it, before anything is handed out.
        glngErrLocation = 4000;
        std::uint64_t total = 0;
        for (std::size_t first = 0; first < count; first += kWalkChunk) {
            readIndexEntries(file, m_header, first, std::min(kWalkChunk, count - first), m_chunk);
            for (const IndexEntry& entry : m_chunk) {
                file.requireInside(entry.Offset, entry.Size);
                total += static_cast<std::uint64_t>(entry.Size);
            }
        }
        if (total > file.size())
            pastEnd();
        m_chunk.clear();
        gstrErrData.clear();
        m_ok = true;
    });
}

PackageWalk::~PackageWalk() = default;

bool PackageWalk::readChunk(std::size_t first)
{
    const auto count = static_cast<std::size_t>(m_header.IndexCount);
    m_ok = false;
    platform::guardedVoid(kModule, kWholeRead, [&] {
        glngErrLocation = 2000;
        gstrErrData = "Filename = " + m_path;
        readIndexEntries(*m_file, m_header, first, std::min(kWalkChunk, count - first), m_chunk);
        m_chunkStart = first;
        gstrErrData.clear();
        m_ok = true;
    });
    return m_ok;
}

bool PackageWalk::next(IndexEntry& entry, PackageResource& resource)
{
    if (!m_ok || m_position >= static_cast<std::size_t>(std::max(m_header.IndexCount, 0)))
        return false;
    if (m_position - m_chunkStart >= m_chunk.size()) {
        if (!readChunk(m_position))
            return false;
    }
    entry = m_chunk[m_position - m_chunkStart];
    resource = resourceOf(m_file, entry);
    ++m_position;
    return true;
}
} // namespace core::package
