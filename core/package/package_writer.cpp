// Writing a package: header, every resource's bytes as they are, then the
// index rebuilt from the resources. The file is written anew each time.
#include <cerrno>
#include <cstdio>
#include <limits>

#include "binary_support.hpp"
#include "package.hpp"
#include "package_layout.hpp"
#include "platform/error_trap.hpp"
#include "platform/timing.hpp"

namespace core::package {
namespace {
// An open that fails for want of access is tried this often, 250 ms apart:
// another program may hold the file for a moment.
constexpr int kOpenRetries = 12;
constexpr std::int32_t kRetryWaitMs = 250;

class OutputFile {
public:
    explicit OutputFile(const std::string& path)
    {
        m_file = std::fopen(path.c_str(), "wb");  // truncates an older, longer file
        if (!m_file) {
            if (errno == ENOENT || errno == ENOTDIR)
                platform::throwRunError(platform::kPathNotFound, "Path not found");
            platform::throwRunError(platform::kPathFileAccess, "Path/File access error");
        }
    }
    ~OutputFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const std::string& bytes)
    {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
            failWrite();
    }
    void writeAt(long offset, const std::string& bytes)
    {
        if (std::fseek(m_file, offset, SEEK_SET) != 0)
            failWrite();
        write(bytes);
    }
    void close()
    {
        const int result = std::fclose(m_file);
        m_file = nullptr;
        if (result != 0)
            failWrite();
    }

private:
    [[noreturn]] static void failWrite()
    {
        platform::throwRunError(platform::kPathFileAccess, "Path/File access error");
    }
    std::FILE* m_file = nullptr;
};

OutputFile openWithRetry(const std::string& path)
{
    for (int attempt = 0;; ++attempt) {
        try {
            return OutputFile(path);
        } catch (const platform::RunError& e) {
            if (e.number() != platform::kPathFileAccess || glngErrLocation != 1000 || attempt == kOpenRetries)
                throw;
        }
        gsWait(kRetryWaitMs);
    }
}

/// Identifiers take exactly 4 bytes in the index, whatever the caller left in them.
std::string id4(const std::string& id)
{
    std::string fixed = id.substr(0, 4);
    fixed.resize(4, '\0');
    return fixed;
}

/// Offsets in the file are signed 32-bit; a package that outgrows them cannot be written.
std::int32_t position32(std::uint64_t position)
{
    if (position > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        platform::throwRunError(platform::kOverflow, "Overflow");
    return static_cast<std::int32_t>(position);
}
} // namespace
} // namespace core::package

using namespace core::package;

void gsSavePackageFileNoCompB(const std::string& path, PackageFile& package)
{
    platform::guardedVoid("modSimsPackage", "gsSavePackageFileNoCompB", [&] {
        glngErrLocation = 1000;
        if (path.empty())
            return;
        // Bodies still in a package file are read first: the target may be
        // that very file, and opening it empties it.
        for (const PackageResource& resource : package.Resources)
            resource.Data.bytes();
        gstrErrData = "Filename = " + path;
        OutputFile file = openWithRetry(path);

        glngErrLocation = 1500;
        PackageHeader& header = package.Header;
        header.IndexCount = 0;
        file.write(encodeHeader(header));
        std::uint64_t position = kHeaderSize;

        glngErrLocation = 2000;
        package.Index.clear();
        package.Index.reserve(package.Resources.size());
        for (const PackageResource& resource : package.Resources) {
            IndexEntry entry{resource.TypeID, resource.GroupID, resource.InstanceID, resource.ResourceID,
                             position32(position), position32(resource.Data.size())};
            package.Index.push_back(std::move(entry));
            file.write(resource.Data);
            position += resource.Data.size();
            header.IndexCount = position32(package.Index.size());
        }

        glngErrLocation = 3000;
        header.IndexOffset = position32(position);
        const bool withResourceId = hasResourceId(header.IndexMinorVersion);
        std::string index;
        index.reserve(package.Index.size() * indexEntrySize(header.IndexMinorVersion));
        for (const IndexEntry& e : package.Index) {
            index += id4(e.TypeID) + id4(e.GroupID) + id4(e.InstanceID);
            if (withResourceId)
                index += id4(e.ResourceID);
            index += gfstrLongToBytes(e.Offset) + gfstrLongToBytes(e.Size);
        }
        file.write(index);
        header.IndexSize = position32(std::uint64_t{package.Index.size()} * indexEntrySize(header.IndexMinorVersion));

        glngErrLocation = 4000;
        file.writeAt(kIndexCountField, gfstrLongToBytes(header.IndexCount) + gfstrLongToBytes(header.IndexOffset) +
                                           gfstrLongToBytes(header.IndexSize));
        file.close();
        gstrErrData.clear();
    });
}
