/*
 * Reads a downloaded archive's members one by one through a libarchive read handle that the
 * ArchiveReader owns and frees. The constructor opens the file with every compression filter and
 * the zip, 7-Zip, RAR, RAR5 and tar formats. next() moves to the following member's header and
 * reports its name, kind, declared size and encryption, and read() then pulls that member's bytes.
 * The constructor and next() each switch the calling thread to a UTF-8 locale while they run.
 * hasArchiveName judges by file name alone.
 */
#include "archive_reader.hpp"

#include <locale.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>

#include <archive.h>
#include <archive_entry.h>

namespace app::intake {
namespace {

// libarchive reads the file in blocks of this size.
constexpr std::size_t kBlockBytes = 1u << 20;

// Trailing whitespace is dropped so the message fits inside the sentences built around it; no
// message, or only whitespace, gives fallback.
std::string lastError(archive* handle, const std::string& fallback)
{
    std::string text = archive_error_string(handle) ? archive_error_string(handle) : "";
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))  // some end in a line break
        text.pop_back();
    return text.empty() ? fallback : text;
}

// The hard-link test comes first, so an entry pointing at another member is HardLink whatever file
// type it carries; any type besides regular file, directory and symbolic link is Special.
MemberKind kindOf(archive_entry* entry)
{
    if (archive_entry_hardlink(entry))
        return MemberKind::HardLink;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
        return MemberKind::File;
    case AE_IFDIR:
        return MemberKind::Folder;
    case AE_IFLNK:
        return MemberKind::SymbolicLink;
    default:
        return MemberKind::Special;
    }
}

std::string lower(std::string text)
{
    // Each char goes to tolower as unsigned char, which keeps the call defined for bytes above
    // 0x7F.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// libarchive converts names stored as UTF-16 (RAR, 7-Zip) into the
/// character set of the current locale, which in a console started with
/// LANG=C is ASCII, and then gives no name at all. While it reads, this
/// thread's locale is C.UTF-8, so every name arrives as UTF-8.
class Utf8Names {
public:
    // The locale is made once per process and kept for its life; when it cannot be made, nothing
    // is switched and m_previous stays null, so the destructor restores nothing.
    Utf8Names()
    {
        static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8)
            m_previous = ::uselocale(utf8);
    }
    ~Utf8Names()
    {
        if (m_previous)
            ::uselocale(m_previous);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

} // namespace

ArchiveReader::ArchiveReader(const std::string& path) : m_archive(archive_read_new())
{
    const Utf8Names names;
    if (!m_archive)
        throw IntakeError("cannot be read (out of memory)");
    archive_read_support_filter_all(m_archive);
    archive_read_support_format_zip(m_archive);
    archive_read_support_format_7zip(m_archive);
    archive_read_support_format_rar(m_archive);
    archive_read_support_format_rar5(m_archive);
    archive_read_support_format_tar(m_archive);
    // The handle is freed and nulled here because a constructor that throws never runs the
    // destructor.
    if (archive_read_open_filename(m_archive, path.c_str(), kBlockBytes) != ARCHIVE_OK) {
        const std::string why = lastError(m_archive, "unknown format");
        archive_read_free(m_archive);
        m_archive = nullptr;
        throw IntakeError("cannot be read as an archive (" + why + ")");
    }
}

ArchiveReader::~ArchiveReader()
{
    if (m_archive)
        archive_read_free(m_archive);
}

std::optional<ArchiveMember> ArchiveReader::next()
{
    const Utf8Names names;
    archive_entry* entry = nullptr;
    // Statuses below ARCHIVE_WARN (failed or fatal) are errors; a warning still yields the member.
    const int status = archive_read_next_header(m_archive, &entry);
    if (status == ARCHIVE_EOF)
        return std::nullopt;
    if (status < ARCHIVE_WARN || !entry)
        throw IntakeError(lastError(m_archive, "the archive is damaged"));
    ArchiveMember member;
    // The UTF-8 form is preferred, then the stored bytes, then an empty name.
    const char* utf8 = archive_entry_pathname_utf8(entry);
    const char* raw = utf8 ? utf8 : archive_entry_pathname(entry);
    member.name = raw ? raw : "";
    // The size > 1 bound keeps a lone "/" as it is.
    while (member.name.size() > 1 && member.name.back() == '/')  // folders are stored as "name/"
        member.name.pop_back();
    member.kind = kindOf(entry);
    // A header without a size, or with a negative one, leaves declaredSize empty.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) >= 0)
        member.declaredSize = static_cast<std::uint64_t>(archive_entry_size(entry));
    member.encrypted = archive_entry_is_encrypted(entry) != 0;
    return member;
}

std::size_t ArchiveReader::read(std::span<char> out)
{
    // Reads from the member the last next() moved to; a negative count is an error, 0 its end.
    const la_ssize_t got = archive_read_data(m_archive, out.data(), out.size());
    if (got < 0)
        throw IntakeError(lastError(m_archive, "its bytes are damaged"));
    return static_cast<std::size_t>(got);
}

bool hasArchiveName(const std::string& fileName)
{
    static constexpr std::array<const char*, 14> kEndings{
        ".zip", ".rar", ".7z", ".tar", ".tgz", ".tbz", ".tbz2", ".txz",
        ".tar.gz", ".tar.bz2", ".tar.xz", ".tar.zst", ".tar.lz", ".tar.lzma"};
    const std::string name = lower(fileName);
    return std::any_of(kEndings.begin(), kEndings.end(), [&](const char* ending) {
        const std::string_view end(ending);
        // The name must be longer than the ending, so ".zip" alone is no archive name;
        // "Skins.TAR.GZ" lowers to "skins.tar.gz" and matches ".tar.gz".
        return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    });
}

} // namespace app::intake
