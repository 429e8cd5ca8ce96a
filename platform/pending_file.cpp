#include "pending_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "left_behind.hpp"
#include "platform/error_trap.hpp"

namespace platform {
namespace {

constexpr std::string_view kTempStem = ".gladewick-";
constexpr std::string_view kTempExtension = ".tmp";
constexpr std::size_t kTagLength = 8;
constexpr std::size_t kRandomLength = 6;
// Following a chain of links ends after this many, as the kernel's own limit.
constexpr int kMaxLinkHops = 40;

// Temporaries still being written when the program ends through exit() (the
// console's error trap) are removed on the way out.
struct LiveTemporaries {
    std::mutex mutex;
    std::set<std::string> paths;
};

LiveTemporaries& live()
{
    static LiveTemporaries* temporaries = [] {
        auto* created = new LiveTemporaries;  // outlives the exit handler below
        std::atexit([] {
            std::lock_guard lock(live().mutex);
            for (const std::string& path : live().paths)
                ::unlink(path.c_str());
        });
        return created;
    }();
    return *temporaries;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string inFolder(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? "" : folder) + "/" + name;
}

/// Eight hex digits naming a target (FNV-1a of its file name): a temporary
/// says whose it is, so clearing up for one output never touches another's.
std::string targetTag(const std::string& target)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : nameOf(target)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    char text[kTagLength + 1];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

std::string randomLetters()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string letters;
    for (std::size_t i = 0; i < kRandomLength; ++i)
        letters += kAlphabet[pick(generator)];
    return letters;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

/// The target tag of one of our temporary names; empty for the tagless names
/// of earlier versions; nothing when the name is not ours.
std::optional<std::string_view> tagOf(std::string_view name)
{
    if (name.size() < kTempStem.size() + kRandomLength + kTempExtension.size() ||
        name.substr(0, kTempStem.size()) != kTempStem ||
        name.substr(name.size() - kTempExtension.size()) != kTempExtension)
        return std::nullopt;
    std::string_view middle = name.substr(kTempStem.size(), name.size() - kTempStem.size() - kTempExtension.size());
    std::string_view tag;
    if (middle.size() == kTagLength + 1 + kRandomLength) {
        tag = middle.substr(0, kTagLength);
        if (middle[kTagLength] != '-' || !std::all_of(tag.begin(), tag.end(), isHexDigit))
            return std::nullopt;
        middle.remove_prefix(kTagLength + 1);
    }
    if (middle.size() != kRandomLength || !lettersOrDigits(middle))
        return std::nullopt;
    return tag;
}

/// Removes path when it is a plain file that nobody holds.
bool removeIfUnheld(const std::string& path)
{
    const int fd = lockLeftBehind(path, S_IFREG);
    if (fd < 0)
        return false;
    const bool removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

/// Removes stale temporaries of ours in folder whose tag is accepted.
int removeStale(const std::string& folder, const std::function<bool(std::string_view tag)>& accept)
{
    std::vector<std::string> candidates;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (const auto tag = tagOf(entry->d_name); tag && accept(*tag))
                candidates.push_back(inFolder(folder, entry->d_name));
        ::closedir(dir);
    }
    int removed = 0;
    for (const std::string& path : candidates)
        removed += removeIfUnheld(path) ? 1 : 0;
    return removed;
}

} // namespace

// File systems that cannot flush a folder say so with EINVAL; that is no failure.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL && error != EROFS)
        throwWriteError(error, folder);
}

namespace {

/// Where writing to path ends up: the path itself, or the file a chain of
/// symbolic links names (which need not exist yet).
std::string followLinks(std::string path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string link(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size())
            return path;
        link.resize(static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : inFolder(folderOf(path), link);
    }
    return path;
}

enum class OutputKind { File, Stream, Unusable };

OutputKind outputKind(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? OutputKind::File : OutputKind::Unusable;
    if (S_ISREG(info.st_mode))
        return OutputKind::File;
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))
        return OutputKind::Stream;
    return OutputKind::Unusable;  // a folder, a socket, a block device, a loop of links
}

/// Hands the bytes to write, piece by piece, to the sink it is given.
using ByteProducer = std::function<void(const std::function<void(std::string_view)>& sink)>;

/// Writes into a FIFO or device as it is: no temporary, no rename.
void writeStream(const std::string& path, const ByteProducer& produce)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throwRunError(kPathFileAccess, "Path/File access error: " + path);
    bool written = true;
    int error = 0;
    try {
        produce([&](std::string_view bytes) {
            if (written && !writeAll(fd, bytes)) {
                written = false;
                error = errno;
            }
        });
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && written)
        throwWriteError(errno, path);
    if (!written)
        throwWriteError(error, path);
}

/// The file an output path names once its links are followed, and whether
/// it is a FIFO or device; a place no file can go is a RunError.
std::string outputFile(const std::string& target, bool& stream)
{
    std::string path = followLinks(target);
    const OutputKind kind = outputKind(path);
    if (kind == OutputKind::Unusable)
        throwRunError(kPathFileAccess, "Path/File access error: " + target);
    stream = kind == OutputKind::Stream;
    return path;
}

/// The whole of an output file from produce's pieces (see replaceFileWith).
void replaceFileThrough(const std::string& target, const ByteProducer& produce)
{
    bool stream = false;
    const std::string path = outputFile(target, stream);
    if (stream) {
        writeStream(path, produce);
        return;
    }
    PendingFile pending(path);
    produce([&](std::string_view bytes) { pending.write(bytes); });
    pending.commit();
}

} // namespace

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

void throwWriteError(int error, const std::string& what)
{
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        throwRunError(kDiskFull, "Disk full: " + what);
    throwRunError(kPathFileAccess, "Path/File access error: " + what);
}

bool isOurTemporaryName(const std::string& name) { return tagOf(name).has_value(); }

int removeStaleTemporaries(const std::string& nativeFolder)
{
    return removeStale(nativeFolder, [](std::string_view) { return true; });
}

bool hasOurTemporaries(const std::string& nativeFolder)
{
    bool found = false;
    if (DIR* dir = ::opendir(nativeFolder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (tagOf(entry->d_name)) {
                found = true;
                break;
            }
        ::closedir(dir);
    }
    return found;
}

PendingFile::PendingFile(const std::string& target) : m_target(target) { create(true); }

PendingFile::PendingFile(const std::string& target, InCleanFolder) : m_target(target) { create(false); }

void PendingFile::create(bool removeStaleOnes)
{
    const std::string& target = m_target;
    const std::string folder = folderOf(target);
    const std::string tag = targetTag(target);
    // Only what an earlier write of this very target left: the folder may be
    // the user's, with other outputs being written.
    if (removeStaleOnes)
        removeStale(folder, [&tag](std::string_view found) { return found == tag; });
    LiveTemporaries& temporaries = live();
    const std::string stem = std::string(kTempStem) + tag + "-";
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const std::string candidate = inFolder(folder, stem + randomLetters() + std::string(kTempExtension));
        std::lock_guard lock(temporaries.mutex);
        m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (m_fd >= 0) {
            m_temp = candidate;
            temporaries.paths.insert(m_temp);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        throwRunError(kPathNotFound, "Path not found: " + target);
    if (m_fd < 0 && (errno == ENOSPC || errno == EDQUOT))
        throwWriteError(errno, target);
    if (m_fd < 0)
        throwRunError(kPathFileAccess, "Path/File access error: " + target);
    ::flock(m_fd, LOCK_EX | LOCK_NB);  // held until this object goes
}

PendingFile::~PendingFile()
{
    {
        std::lock_guard lock(live().mutex);
        if (!m_committed)
            ::unlink(m_temp.c_str());
        live().paths.erase(m_temp);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

void PendingFile::write(std::string_view bytes)
{
    if (!writeAll(m_fd, bytes))
        throwWriteError(errno, m_target);
}

void PendingFile::commit()
{
    // On the disk before it takes the target's name: after a power cut the
    // name holds the old file or the whole new one, never an empty one.
    if (::fsync(m_fd) != 0)
        throwWriteError(errno, m_target);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        throwWriteError(errno, m_target);
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0)
        throwRunError(kPathFileAccess, "Path/File access error: " + m_target);
    m_committed = true;
    syncFolder(folderOf(m_target));
}

void PendingFile::commitFlushed()
{
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        throwWriteError(errno, m_target);
    if (::renameat2(AT_FDCWD, m_temp.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) != 0) {
        // File systems without the flag: a link fails just as it would.
        if (errno != EINVAL || ::link(m_temp.c_str(), m_target.c_str()) != 0)
            throwRunError(kPathFileAccess, "Path/File access error: " + m_target);
        ::unlink(m_temp.c_str());
    }
    m_committed = true;
}

bool usableOutputPath(const std::string& path) { return outputKind(followLinks(path)) != OutputKind::Unusable; }

void replaceFileWith(const std::string& target, const std::string& bytes)
{
    replaceFileThrough(target, [&](const auto& sink) { sink(bytes); });
}

void readInPieces(const std::string& source, const std::function<void(std::string_view)>& sink)
{
    const int fd = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throwRunError(kFileNotFound, "File not found: " + source);
    std::vector<char> buffer(1 << 20);
    try {
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throwRunError(kPathFileAccess, "Path/File access error: " + source);
            if (got == 0)
                break;
            sink(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void replaceFileWithCopyOf(const std::string& target, const std::string& source)
{
    replaceFileThrough(target, [&](const auto& sink) { readInPieces(source, sink); });
}

bool replaceFileByWriter(const std::string& target, const std::string& scratch,
                         const std::function<bool(const std::string& path)>& write)
{
    bool stream = false;
    const std::string path = outputFile(target, stream);
    if (stream) {
        if (!write(scratch))
            return false;
        writeStream(path, [&](const auto& sink) { readInPieces(scratch, sink); });
        return true;
    }
    PendingFile pending(path);
    if (!write(pending.path()))
        return false;  // the temporary goes with pending
    pending.commit();
    return true;
}

} // namespace platform
