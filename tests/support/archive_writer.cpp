/*
 * Writes test archives through libarchive. writeArchive picks the container format and any
 * compression filter, optionally turns on encryption with a passphrase, opens the file, then
 * writes each entry's header followed by its data in list order, and closes. setKind maps each
 * ArchiveEntry kind onto a file type and link fields. check turns failing statuses into
 * std::runtime_error, and the handle is freed on both the normal and the throwing path. The other
 * helpers build entries and a minimal package blob.
 */
#include "archive_writer.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <stdexcept>

#include <archive.h>
#include <archive_entry.h>

namespace test_support {
namespace {

void check(archive* handle, int status, const char* what)
{
    // Only statuses below ARCHIVE_WARN (failed or fatal) throw, so warnings such as a lossy name
    // conversion still let the write go on.
    if (status < ARCHIVE_WARN) {
        const char* text = archive_error_string(handle);
        // libarchive may have no error text, so "failed" is used in its place.
        throw std::runtime_error(std::string(what) + ": " + (text ? text : "failed"));
    }
}

void setKind(archive_entry* entry, const ArchiveEntry& item)
{
    switch (item.kind) {
    case ArchiveEntry::Kind::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        break;
    case ArchiveEntry::Kind::Folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        break;
    case ArchiveEntry::Kind::SymbolicLink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, item.linkTarget.c_str());
        break;
    case ArchiveEntry::Kind::HardLink:
        // A hard link keeps the regular-file type and records its target, so it gets no size and
        // writes no data.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, item.linkTarget.c_str());
        break;
    case ArchiveEntry::Kind::Fifo:
        archive_entry_set_filetype(entry, AE_IFIFO);
        break;
    case ArchiveEntry::Kind::Device:
        archive_entry_set_filetype(entry, AE_IFCHR);
        // Character devices also carry a device number, which is set here.
        archive_entry_set_rdev(entry, makedev(1, 3));
        break;
    }
}

} // namespace

void writeArchive(const std::string& path, ArchiveFormat format, const std::vector<ArchiveEntry>& entries,
                  const std::string& password)
{
    archive* out = archive_write_new();
    switch (format) {
    case ArchiveFormat::Zip:
        archive_write_set_format_zip(out);
        break;
    case ArchiveFormat::SevenZip:
        archive_write_set_format_7zip(out);
        break;
    case ArchiveFormat::TarGz:
        archive_write_set_format_pax_restricted(out);
        archive_write_add_filter_gzip(out);
        break;
    case ArchiveFormat::TarBz2:
        archive_write_set_format_pax_restricted(out);
        archive_write_add_filter_bzip2(out);
        break;
    case ArchiveFormat::TarXz:
        archive_write_set_format_pax_restricted(out);
        archive_write_add_filter_xz(out);
        break;
    }
    try {
        // An empty password means no encryption; the option string names zip's traditional
        // encryption.
        if (!password.empty()) {
            check(out, archive_write_set_options(out, "zip:encryption=zipcrypt"), "encryption");
            check(out, archive_write_set_passphrase(out, password.c_str()), "password");
        }
        check(out, archive_write_open_filename(out, path.c_str()), "open");
        for (const ArchiveEntry& item : entries) {
            archive_entry* entry = archive_entry_new();
            // Raw bytes, so that names no charset conversion would pass can be written.
            archive_entry_copy_pathname(entry, item.name.c_str());
            setKind(entry, item);
            // Folders get 0755 and every other kind gets 0644.
            archive_entry_set_perm(entry, item.kind == ArchiveEntry::Kind::Folder ? 0755 : 0644);
            const bool hasData = item.kind == ArchiveEntry::Kind::File;
            // The size goes into the header only for files, unless sizeUnknown asks to leave it
            // out. For example, 10 bytes plus a zeroTail of 3 MiB declares 3145738.
            if (hasData && !item.sizeUnknown)
                archive_entry_set_size(entry, static_cast<la_int64_t>(item.bytes.size() + item.zeroTail));
            const int status = archive_write_header(out, entry);
            // The entry is freed before its status is checked, so a throw from check does not leak
            // it.
            archive_entry_free(entry);
            check(out, status, "header");
            if (!hasData)
                continue;
            // A negative return from archive_write_data is routed through check with ARCHIVE_FATAL
            // so that it throws with the handle's error text.
            if (!item.bytes.empty() && archive_write_data(out, item.bytes.data(), item.bytes.size()) < 0)
                check(out, ARCHIVE_FATAL, "data");
            // The zero tail is written from one shared 1 MiB buffer. For example, 2.5 MiB goes out
            // as 1 MiB, 1 MiB and 0.5 MiB.
            static const std::string zeros(1 << 20, '\0');
            for (std::uint64_t left = item.zeroTail; left > 0;) {
                const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
                if (archive_write_data(out, zeros.data(), piece) < 0)
                    check(out, ARCHIVE_FATAL, "data");
                left -= piece;
            }
        }
        check(out, archive_write_close(out), "close");
    } catch (...) {
        // The handle is freed before the exception goes on to the caller. On success it is freed
        // only after a checked close.
        archive_write_free(out);
        throw;
    }
    archive_write_free(out);
}

ArchiveEntry fileEntry(const std::string& name, const std::string& bytes)
{
    ArchiveEntry entry;
    entry.name = name;
    entry.bytes = bytes;
    return entry;
}

ArchiveEntry otherEntry(const std::string& name, ArchiveEntry::Kind kind, const std::string& linkTarget)
{
    ArchiveEntry entry;
    entry.name = name;
    entry.kind = kind;
    entry.linkTarget = linkTarget;
    return entry;
}

std::string tinyPackage(const std::string& text)
{
    // The four-byte magic comes first and the given text follows directly after it.
    return "DBPF" + text;
}

} // namespace test_support
