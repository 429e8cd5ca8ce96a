/*
 * Decides from a path and its first twelve bytes whether a file handed to the program is a Sims 2
 * package, and gives a titled message when it is not. checkPackageFile looks the path up with
 * stat, falling back to resolvePath, and refuses anything but a plain file before opening it. It
 * then reads the head without blocking and hands it to foreignFileKind, which sorts DBPF headers
 * by major version and recognizes a few archive signatures. A file that cannot be opened is let
 * through, so the package reader reports it.
 */
#include "core/package/package_file_check.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/winfs.hpp"

namespace core::package {

namespace {

// "DBPF", then the major and minor version as 32-bit little-endian numbers.
constexpr std::size_t kHeadSize = 12;

// Byte offset is the least significant, so bytes 01 00 00 00 give 1; the caller must make sure
// four bytes exist at offset.
std::uint32_t littleEndianAt(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + k])) << (8 * k);
    return value;
}

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    // substr clips to the view's length, so a head shorter than the prefix compares unequal
    // instead of reading past its end.
    return bytes.substr(0, prefix.size()) == prefix;
}

// Called only for modes that failed S_ISREG, so whatever is not a folder, FIFO or socket is
// reported as a device.
const char* notAFileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe (FIFO)";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

FileRefusal notSims2(const std::string& path, const std::string& why)
{
    return {kNotSims2PackageTitle, path + "\n\nThis is not a package of The Sims 2: " + why};
}

/// The first bytes of a plain file, read without waiting.
std::optional<std::string> readHead(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting if what sits at the path is no longer the plain file
    // stat saw.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::string head(kHeadSize, '\0');
    std::size_t got = 0;
    // pread may return fewer bytes than asked, so the loop goes on until twelve bytes or end of
    // file, and retries after an interrupting signal.
    while (got < head.size()) {
        const ssize_t n = ::pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file shorter than twelve bytes gives a shorter head, which foreignFileKind judges by its
    // length.
    head.resize(got);
    return head;
}

} // namespace

std::optional<std::string> foreignFileKind(std::string_view head)
{
    if (startsWith(head, "DBPF")) {
        // The major version needs bytes 4 to 7, so a 6-byte head that starts with DBPF stops here.
        if (head.size() < 8)
            return "it is cut off inside its first bytes";
        const std::uint32_t major = littleEndianAt(head, 4);
        if (major == 1)
            return std::nullopt;
        if (major == 2)
            return "it seems to be a package of The Sims 3 or 4 (DBPF 2.x)";
        // The minor version is shown only when all twelve bytes were read: major 3 and minor 0
        // give "version 3.0", a 10-byte head gives "3.?".
        const std::string minor = head.size() >= 12 ? std::to_string(littleEndianAt(head, 8)) : "?";
        return "it is a DBPF package of version " + std::to_string(major) + "." + minor +
               ", which is not The Sims 2's (1.x)";
    }
    if (head.empty())
        return "the file is empty";
    if (startsWith(head, "PK\x03\x04") || startsWith(head, "PK\x05\x06") || startsWith(head, "PK\x07\x08"))
        return "it seems to be a ZIP archive. If it holds skins, unpack it and open the packages inside";
    if (startsWith(head, "Rar!\x1A\x07"))
        return "it seems to be a RAR archive. If it holds skins, unpack it and open the packages inside";
    if (startsWith(head, std::string_view("7z\xBC\xAF\x27\x1C", 6)))
        return "it seems to be a 7-Zip archive. If it holds skins, unpack it and open the packages inside";
    return "it does not begin with \"DBPF\", and what it is instead is unknown";
}

std::optional<FileRefusal> checkPackageFile(const std::string& path)
{
    struct stat info {};
    std::string native = path;
    // A path not found as spelled is retried through resolvePath, as InputFile does, so the check
    // and the reader agree on the file.
    if (::stat(path.c_str(), &info) != 0) {
        native = platform::resolvePath(path);
        if (native.empty() || ::stat(native.c_str(), &info) != 0)
            return FileRefusal{kFileNotFoundTitle,
                               path + "\n\nThere is no such file. It may have been moved, renamed or deleted."};
    }
    if (!S_ISREG(info.st_mode))
        return notSims2(path, std::string("it is ") + notAFileKind(info.st_mode) + ", not a file.");
    // The resolved path is read, but every message keeps the path as it was given.
    const auto head = readHead(native);
    if (!head)
        return std::nullopt;  // unreadable: the reader's own message says so
    if (auto kind = foreignFileKind(*head))
        return notSims2(path, *kind + ".");
    return std::nullopt;
}

} // namespace core::package
