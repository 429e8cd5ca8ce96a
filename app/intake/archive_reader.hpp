#pragma once
// Members of a downloaded archive (.zip, .rar, .7z, .tar and its compressed
// forms), read one after another through libarchive. Nothing is ever
// extracted by libarchive itself: names, links and special files are only
// reported, and a member's bytes come out through read().
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "random_access.hpp"

struct archive;

namespace app::intake {

enum class MemberKind { File, Folder, SymbolicLink, HardLink, Special };

struct ArchiveMember {
    std::string name;  // UTF-8 when the archive says how to read it, else its bytes as stored
    MemberKind kind = MemberKind::File;
    std::optional<std::uint64_t> declaredSize;
    bool encrypted = false;
};

class ArchiveReader {
public:
    /// Throws IntakeError when the file is not an archive we can read.
    explicit ArchiveReader(const std::string& path);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    /// The next member; nullopt at the end. Throws IntakeError when the
    /// archive is damaged here.
    std::optional<ArchiveMember> next();
    /// Up to out.size() bytes of the current member; 0 at its end. Throws
    /// IntakeError when the member's bytes are damaged.
    std::size_t read(std::span<char> out);

private:
    archive* m_archive = nullptr;
};

/// Whether a file name ends as an archive we read (.zip, .rar, .7z, .tar,
/// .tgz, .tar.gz, .tar.bz2, .tar.xz, ...), letter case ignored.
bool hasArchiveName(const std::string& fileName);

} // namespace app::intake
