#pragma once
// What planning and copying a download share: its bytes as a ByteSource for
// the placement (a stretch of a file, the current archive member), the check
// that what is copied is a package, and the temporary copy a .sims2pack
// inside an archive is read from.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "archive_reader.hpp"
#include "downloads_placement.hpp"
#include "intake_plan.hpp"
#include "random_access.hpp"

namespace app::intake {

inline constexpr std::size_t kPieceBytes = 1u << 20;
inline constexpr std::size_t kLeadingBytes = 16;  // enough for "DBPF" and "Sims2 Packager"
/// A .sims2pack inside an archive is copied to a temporary file to be read;
/// real ones are a few megabytes.
inline constexpr std::uint64_t kMaxNestedSims2PackBytes = 1ull << 30;
/// The game reads packages with signed 32-bit offsets: nothing larger is one.
inline constexpr std::uint64_t kMaxPackageBytes = 0x7FFFFFFF;

inline const std::string kPasswordReason = "protected by a password: skipped";
inline const std::string kCancelledReason = "not copied: cancelled";
inline const std::string kTooLargeReason = "too large for a package (the game reads none over 2 GB)";
inline const std::string kNotAPackageReason = "not a package (it does not begin with DBPF)";

/// A member taken for a package by its name turned out not to be one.
struct NotAPackage {};
/// A member grew past kMaxPackageBytes as it was read.
struct TooLargeForAPackage {};

std::string fileNameOf(const std::string& path);
/// "12 MB", rounded up.
std::string megabytes(std::uint64_t bytes);
/// end in ASCII lower case.
bool endsWithIgnoringCase(const std::string& text, std::string_view end);
bool hasPackageName(const std::string& name);

/// The bytes of a RandomAccess from offset, length bytes, in pieces;
/// IntakeError when they end early. bytes must outlive the source.
ByteSource rangeSource(const RandomAccess& bytes, std::uint64_t offset, std::uint64_t length);
/// The current archive member's bytes: leading (already read) first.
ByteSource memberSource(ArchiveReader& reader, std::string leading);
/// source, checked to begin with "DBPF" before its first bytes are handed on
/// (NotAPackage) and to stay within the size of a package, whatever its
/// headers declared (TooLargeForAPackage).
ByteSource packageOnly(ByteSource source);
/// Up to kLeadingBytes of the current member.
std::string readLeading(ArchiveReader& reader);

/// An anonymous temporary file (gone when closed, even after a crash) for a
/// .sims2pack found inside an archive.
class SpooledFile final : public RandomAccess {
public:
    SpooledFile() : m_file(std::tmpfile())
    {
        if (!m_file)
            throw IntakeError(std::string("cannot be unpacked (no temporary file: ") + std::strerror(errno) + ")");
    }
    ~SpooledFile() override { std::fclose(m_file); }
    SpooledFile(const SpooledFile&) = delete;
    SpooledFile& operator=(const SpooledFile&) = delete;

    void append(std::string_view bytes)
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size() || std::fflush(m_file) != 0)
            throw IntakeError("cannot be unpacked (the temporary folder's disk is full)");
        m_size += bytes.size();
    }
    std::uint64_t size() const override { return m_size; }
    std::size_t readAt(std::uint64_t offset, std::span<char> out) const override
    {
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t got = ::pread(::fileno(m_file), out.data() + done, out.size() - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    std::FILE* m_file;
    std::uint64_t m_size = 0;
};

/// One placement per target folder, made when first asked for, so that the
/// names given in one folder are known to the next copy into it.
class PlacementsByFolder {
public:
    PlacementsByFolder(std::string downloads, FreeSpaceProbe freeSpace)
        : m_downloads(std::move(downloads)), m_freeSpace(std::move(freeSpace))
    {
    }
    bool has(const std::string& folder) const { return m_placements.count(folder) != 0; }
    /// Throws PlacementRefused as the placement's constructor does.
    DownloadsPlacement& at(const std::string& folder)
    {
        auto found = m_placements.find(folder);
        if (found == m_placements.end())
            found = m_placements.emplace(folder, std::make_unique<DownloadsPlacement>(m_downloads, folder, m_freeSpace))
                        .first;
        return *found->second;
    }

private:
    std::string m_downloads;
    FreeSpaceProbe m_freeSpace;
    std::map<std::string, std::unique_ptr<DownloadsPlacement>> m_placements;
};

/// Told, while a download is planned, of an item the plan adds whose bytes
/// are the archive member reader stands at, none of them read yet: it may be
/// copied now, without reading the archive again.
using CopyNow = std::function<void(ArchiveReader& reader, std::size_t index, const IntakeItem& item)>;
/// planIntake, telling copyNow of such items.
IntakePlan planIntakeCopying(const std::vector<std::string>& files, const std::string& folderChoice,
                             const std::string& downloads, FreeSpaceProbe freeSpace, const CopyNow& copyNow);

/// The rest of the current member (after leading) in a SpooledFile, within
/// the free space of the temporary folder; IntakeError past it.
std::unique_ptr<SpooledFile> spool(ArchiveReader& reader, std::string leading, const FreeSpaceProbe& freeSpace);

} // namespace app::intake
