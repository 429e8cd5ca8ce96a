// Reading a package: the whole file or only its index. Every count, offset
// and size from the file is checked against the file's length before
// anything is allocated or read, so a damaged file ends in a RunError.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "package.hpp"
#include "package_layout.hpp"
#include "platform/error_trap.hpp"

namespace core::package {
namespace {
[[noreturn]] void pastEnd()
{
    platform::throwRunError(platform::kInputPastEnd, "Input past end of file");
}

/// A package file opened for reading; closed when it goes out of scope.
/// Its size (and whether it is a plain file at all) is asked of the file
/// system only when needed: a scan over thousands of packages lets the
/// length of each read tell whether the file was long enough.
class InputFile {
public:
    explicit InputFile(const std::string& path)
    {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                platform::throwRunError(platform::kFileNotFound, "File not found");
            platform::throwRunError(platform::kPathFileAccess, "Path/File access error");
        }
    }
    ~InputFile() { ::close(m_fd); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// The file's length; fails when it is not a plain file.
    std::uint64_t size() const
    {
        if (!m_sizeKnown) {
            struct stat info {};
            if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
                platform::throwRunError(platform::kPathFileAccess, "Path/File access error");
            m_size = static_cast<std::uint64_t>(info.st_size);
            m_sizeKnown = true;
        }
        return m_size;
    }

    /// Fails unless count bytes at offset lie inside the file.
    void requireInside(std::int64_t offset, std::int64_t count) const
    {
        const std::uint64_t total = size();
        if (offset < 0 || count < 0 || static_cast<std::uint64_t>(offset) > total ||
            static_cast<std::uint64_t>(count) > total - static_cast<std::uint64_t>(offset))
            pastEnd();
    }

    /// Reads exactly count bytes at offset; fewer is a file too short.
    void readAt(char* destination, std::size_t count, std::uint64_t offset) const
    {
        while (count > 0) {
            const ssize_t got = ::pread(m_fd, destination, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                size();  // a folder or the like is refused as such
            if (got <= 0)
                pastEnd();  // the file shrank under us, or cannot be read
            destination += got;
            count -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
    }

private:
    int m_fd = -1;
    mutable std::uint64_t m_size = 0;
    mutable bool m_sizeKnown = false;
};

// Indexes up to this size (some 170 entries) are read without asking the
// file's size first.
constexpr std::size_t kSmallIndexBytes = 4096;

PackageHeader readHeader(const InputFile& file)
{
    char bytes[kHeaderSize];
    file.readAt(bytes, kHeaderSize, 0);
    return decodeHeader(bytes);
}

/// Reads the header's IndexCount entries; an empty index leaves the list as it was.
void readIndex(const InputFile& file, const PackageHeader& header, std::vector<IndexEntry>& index)
{
    if (header.IndexCount == 0)
        return;
    const std::int64_t bytes =
        std::int64_t{header.IndexCount} * static_cast<std::int64_t>(indexEntrySize(header.IndexMinorVersion));
    if (header.IndexOffset < 0)
        pastEnd();
    // A small index is read into the stack, and a short read tells that the
    // file cannot hold it. A larger one is read only after the file's size
    // shows it can: a hostile count must not make us allocate.
    char small[kSmallIndexBytes];
    std::string large;
    char* buffer = small;
    if (bytes > static_cast<std::int64_t>(sizeof small)) {
        file.requireInside(header.IndexOffset, bytes);
        large.resize(static_cast<std::size_t>(bytes));
        buffer = large.data();
    }
    file.readAt(buffer, static_cast<std::size_t>(bytes), static_cast<std::uint64_t>(header.IndexOffset));
    decodeIndex(buffer, static_cast<std::size_t>(header.IndexCount), header.IndexMinorVersion, index);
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

/// Maps the fresh pages of a buffer in one call instead of one fault per
/// page: fresh memory, not the copy, is most of a whole read's cost. Where
/// the kernel lacks the call, the pages simply fault in as they are written.
void prefaultForWrite(char* buffer, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (size < pageSize)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(buffer) & ~(pageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer) + size + pageSize - 1) & ~(pageSize - 1);
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)buffer;
    (void)size;
#endif
}

/// Reads every resource straight into its own string: one read each.
void readResources(const InputFile& file, const std::vector<IndexEntry>& index, std::size_t count,
                   std::vector<PackageResource>& resources)
{
    if (count == 0)
        return;
    // Resources never share bytes, so together they cannot claim more than
    // the file holds; this bounds the memory a hostile index can ask for.
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < count; ++k) {
        file.requireInside(index[k].Offset, index[k].Size);
        total += static_cast<std::uint64_t>(index[k].Size);
    }
    if (total > file.size())
        pastEnd();

    resources.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const IndexEntry& entry = index[k];
        PackageResource& resource = resources[k];
        resource.TypeID = entry.TypeID;
        resource.GroupID = entry.GroupID;
        resource.InstanceID = entry.InstanceID;
        resource.ResourceID = entry.ResourceID;
        resource.Data.clear();
        resource.Data.shrink_to_fit();
        resource.Data.reserve(static_cast<std::size_t>(entry.Size));
        prefaultForWrite(resource.Data.data(), static_cast<std::size_t>(entry.Size));
        resource.Data.resize(static_cast<std::size_t>(entry.Size));
        file.readAt(resource.Data.data(), resource.Data.size(), static_cast<std::uint64_t>(entry.Offset));
        resource.Size = entry.Size;
    }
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
        const InputFile file(path);
        file.requireInside(0, kHeaderSize);  // a whole read bounds every resource by the file's size
        package.Header = readHeader(file);
        const PackageHeader& header = package.Header;
        if (header.IndexCount < 0 || header.HoleCount < 0)
            pastEnd();

        glngErrLocation = 2000;
        readIndex(file, header, package.Index);

        glngErrLocation = 3000;
        readHoles(file, header, package.Holes);

        glngErrLocation = 4000;
        readResources(file, package.Index, static_cast<std::size_t>(header.IndexCount), package.Resources);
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
