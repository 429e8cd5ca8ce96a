#pragma once
// Archives written by libarchive for tests: .zip, .7z, .tar.gz and the like,
// with plain files and the entries a hostile download may hold (links,
// devices, pipes, any name at all).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct ArchiveEntry {
    enum class Kind { File, Folder, SymbolicLink, HardLink, Fifo, Device };
    std::string name;
    std::string bytes;            // a file's contents
    Kind kind = Kind::File;
    std::string linkTarget;       // for links
    /// When set, the file's contents are this many zero bytes after bytes,
    /// written piece by piece (a large member without a large buffer).
    std::uint64_t zeroTail = 0;
    /// Leave the size out of the header where the format allows (zip).
    bool sizeUnknown = false;
};

/// A plain file, and an entry of another kind (links name their target).
ArchiveEntry fileEntry(const std::string& name, const std::string& bytes);
ArchiveEntry otherEntry(const std::string& name, ArchiveEntry::Kind kind, const std::string& linkTarget = "");

enum class ArchiveFormat { Zip, SevenZip, TarGz, TarBz2, TarXz };

/// Writes the entries to path, encrypted when a password is given (zip's
/// traditional encryption, 7-Zip's AES); throws std::runtime_error when
/// libarchive cannot.
void writeArchive(const std::string& path, ArchiveFormat format, const std::vector<ArchiveEntry>& entries,
                  const std::string& password = "");

/// A small package: "DBPF" and then text, enough for a reader that looks
/// only at the magic.
std::string tinyPackage(const std::string& text);

} // namespace test_support
