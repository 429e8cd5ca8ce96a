/*
 * Checks and tidies the names and folders a download brings, and copies its files into the game's
 * Downloads folder without reusing a name there for different bytes. A DownloadsPlacement splits
 * and checks a relative name, readyFolder makes or confirms the target folder, unusedName picks a
 * name no file below Downloads has, and SameBytesMatcher compares the incoming stream with every
 * same-named or numbered file while a PendingFile writes it, so identical bytes are reused, not
 * copied. m_names is built once by walking Downloads and grows with each copy; m_inBatch lets
 * later copies compare against temporaries not yet renamed. plan() writes nothing.
 */
#include "downloads_placement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>

#include <dirent.h>

#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/pending_batch.hpp"
#include "platform/pending_file.hpp"
#include "platform/winfs.hpp"

namespace app::intake {
namespace {

// Size of each piece a fileSource reads and hands on.
constexpr std::size_t kPieceBytes = 1 << 20;
// Refused in folder names and turned into "_" in file names.
constexpr std::string_view kUnsafeCharacters = "/\\:*?\"<>|";

// Adds a "/" only when folder lacks one; an empty folder gives the bare name.
std::string joinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Empty when the path does not exist or cannot be resolved; callers read empty as "not there".
std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Compares against root plus "/", so "/g/Downloads2" is not inside "/g/Downloads"; an empty root
// or path is never inside.
bool isInside(const std::string& root, const std::string& path)
{
    return !root.empty() && !path.empty() && (path == root || path.rfind(root + "/", 0) == 0);
}

/// Splits a relative path at "/" and "\", leaving out empty and "." parts.
std::vector<std::string> pathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    // The appended "/" flushes the last part; ".." is kept so callers can refuse it. "a\./b//c"
    // gives a, b, c.
    for (const char c : path + "/") {
        if (c == '/' || c == '\\') {
            if (!part.empty() && part != ".")
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

// A leading slash or backslash, a drive letter such as "C:", or a leading "~" counts as absolute.
bool looksAbsolute(const std::string& path)
{
    if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
        return true;
    const bool driveLetter = path.size() >= 2 && path[1] == ':' &&
                             ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return driveLetter || (!path.empty() && path.front() == '~');
}

/// Compares a stream of bytes with the same-named files it might equal, all
/// at once as the pieces arrive, so the stream is read once and never held.
class SameBytesMatcher {
public:
    /// inBatch: the temporaries of copies made but perhaps not yet renamed
    /// into place, by target.
    SameBytesMatcher(const std::vector<std::string>& candidates, const std::map<std::string, std::string>& inBatch)
    {
        // A copy still pending in a batch is read from its temporary; when that cannot be opened
        // the target itself is tried, and a candidate neither opens is left out.
        for (const std::string& path : candidates) {
            const auto pending = inBatch.find(path);
            int fd = pending == inBatch.end() ? -1 : ::open(pending->second.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)  // never in a batch, or renamed into place by now
                fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0)
                m_open.push_back({path, fd});
        }
    }
    ~SameBytesMatcher()
    {
        for (const Candidate& candidate : m_open)
            if (candidate.fd >= 0)
                ::close(candidate.fd);
    }
    SameBytesMatcher(const SameBytesMatcher&) = delete;
    SameBytesMatcher& operator=(const SameBytesMatcher&) = delete;

    // Each open candidate must yield exactly the piece's bytes next; a mismatch or a short file
    // closes it, so it is never compared again.
    void feed(std::string_view piece)
    {
        for (Candidate& candidate : m_open)
            if (candidate.fd >= 0 && !readEquals(candidate.fd, piece))
                drop(candidate);
    }
    /// The first candidate that held exactly the bytes fed, once the stream ended.
    std::optional<std::string> match()
    {
        // A candidate still open matches only when it has no byte left, so a longer file that
        // begins with the fed bytes is no match.
        for (Candidate& candidate : m_open) {
            char extra = 0;
            if (candidate.fd >= 0 && ::read(candidate.fd, &extra, 1) == 0)
                return candidate.path;
        }
        return std::nullopt;
    }

private:
    struct Candidate {
        std::string path;
        int fd;
    };
    void drop(Candidate& candidate)
    {
        ::close(candidate.fd);
        candidate.fd = -1;
    }
    bool readEquals(int fd, std::string_view piece)
    {
        m_buffer.resize(piece.size());
        std::size_t got = 0;
        // Loops because read may return fewer bytes than asked; end of file or an error means not
        // equal.
        while (got < piece.size()) {
            const ssize_t n = ::read(fd, m_buffer.data() + got, piece.size() - got);
            if (n <= 0)
                return false;
            got += static_cast<std::size_t>(n);
        }
        return std::string_view(m_buffer.data(), got) == piece;
    }
    std::vector<Candidate> m_open;
    std::string m_buffer;
};

} // namespace

// Expects i < text.size(). "é" as C3 A9: the lead lies in C2..DF, so length 2, and A9 lies in
// 80..BF, so 2 is returned; leads C0, C1 and F5 upward give 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else
        return 0;
    // A sequence cut off by the end of text is invalid.
    if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// Uses the Downloads folder resolveChild finds; when it finds none, the path the folder will be
// made at is built.
std::string downloadsFolderOf(const std::string& dataPath)
{
    const std::string found = platform::resolveChild(dataPath, "Downloads");
    return found.empty() ? joinPath(dataPath, "Downloads") : found;
}

// Resolves the file's folder, not the file: a bare name means the current folder, "/x" the root.
// False when either folder does not resolve.
bool isBelowDownloads(const std::string& downloads, const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    return isInside(realPath(downloads), realPath(folder));
}

std::optional<std::string> safeName(std::string_view name)
{
    std::string safe;
    // An invalid byte becomes one "_" and is skipped alone; a valid sequence is copied whole, so
    // multibyte letters survive.
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = utf8SequenceLength(name, i);
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (length == 0 || c < 0x20 || c == 0x7F || kUnsafeCharacters.find(name[i]) != std::string_view::npos) {
            safe += '_';
            i += length == 0 ? 1 : length;
        } else {
            safe.append(name.substr(i, length));
            i += length;
        }
    }
    // Trimming comes before the leading-dot rule: ".." trims to nothing and gives nullopt,
    // ".skin." becomes "_skin".
    while (!safe.empty() && (safe.back() == '.' || safe.back() == ' '))
        safe.pop_back();
    if (safe.empty())
        return std::nullopt;
    if (safe.front() == '.')
        safe.front() = '_';
    return safe;
}

// Refuses rather than repairs: a part that safeName would change is an error. "Skins\Cops/" gives
// "Skins/Cops"; "./" gives kImportsFolder.
std::string checkedRelativeFolder(const std::string& folder)
{
    if (looksAbsolute(folder))
        throw PlacementRefused("The folder \"" + folder + "\" is not inside Downloads: give a folder relative to it.");
    std::string tidy;
    for (const std::string& part : pathParts(folder)) {
        if (part == "..")
            throw PlacementRefused("The folder \"" + folder + "\" leads out of Downloads.");
        if (safeName(part) != part)
            throw PlacementRefused("The folder name \"" + part +
                                   "\" cannot be used in the game's folders: leave out control characters, "
                                   "a leading \".\", trailing dots and spaces, and / \\ : * ? \" < > |.");
        tidy += (tidy.empty() ? "" : "/") + part;
    }
    return tidy.empty() ? kImportsFolder : tidy;
}

// Numbers before the last dot: ("a.b.package", 2) gives "a.b (2).package"; a leading dot counts as
// no extension, so ".package" gives ".package (2)".
std::string numberedName(const std::string& name, int n)
{
    const std::size_t dot = name.rfind('.');
    const std::string suffix = " (" + std::to_string(n) + ")";
    if (dot == std::string::npos || dot == 0)
        return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// Fewer than four bytes never match, since substr then returns the shorter text.
bool hasPackageMagic(std::string_view bytes) { return bytes.substr(0, 4) == "DBPF"; }

// Blocks free to an unprivileged user times the fragment size; 0 when statvfs fails, which makes
// copyIn refuse any copy with bytes.
std::uint64_t freeSpaceOf(const std::string& folder)
{
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

ByteSource fileSource(const std::string& path)
{
    // State sits behind a shared_ptr so every copy of the returned function shares one descriptor
    // and buffer, closed when the last copy goes.
    struct State {
        int fd = -1;
        std::string path;
        std::string buffer;
        ~State()
        {
            if (fd >= 0)
                ::close(fd);
        }
    };
    auto state = std::make_shared<State>();
    state->path = path;
    state->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // A missing, unreadable or non-regular file throws at once, before any piece is asked for.
    if (state->fd < 0 || ::fstat(state->fd, &info) != 0 || !S_ISREG(info.st_mode))
        platform::throwRunError(platform::kFileNotFound, "File not found: " + path);
    // Each piece views the buffer and stays valid only until the next call; read returning 0 gives
    // the empty piece that ends the stream, and an interrupted read is retried.
    return [state]() -> std::string_view {
        state->buffer.resize(kPieceBytes);
        for (;;) {
            const ssize_t n = ::read(state->fd, state->buffer.data(), state->buffer.size());
            if (n >= 0)
                return std::string_view(state->buffer.data(), static_cast<std::size_t>(n));
            if (errno != EINTR)
                platform::throwRunError(platform::kPathFileAccess, "Path/File access error: " + state->path);
        }
    };
}

// The folder is checked in the initializer, so a malformed one throws before the filesystem is
// looked at.
DownloadsPlacement::DownloadsPlacement(std::string downloads, const std::string& folder, FreeSpaceProbe freeSpace)
    : m_downloads(std::move(downloads)), m_relative(checkedRelativeFolder(folder)), m_freeSpace(std::move(freeSpace))
{
    checkFolderInside(m_relative);
}

std::string DownloadsPlacement::targetFolder() const { return joinPath(m_downloads, m_relative); }

// Walks only the parts that already exist, stopping at the first missing one since nothing below
// it can exist yet; each must be a directory (stat follows links) whose real path lies inside the
// real Downloads.
void DownloadsPlacement::checkFolderInside(const std::string& relativeFolder) const
{
    const std::string root = realPath(m_downloads);
    if (root.empty())
        return;  // Downloads is made when the first file comes; nothing below it yet
    std::string current = m_downloads;
    for (const std::string& part : pathParts(relativeFolder)) {
        const std::string existing = platform::resolveChild(current, part);
        if (existing.empty())
            return;
        struct stat info {};
        if (::stat(existing.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            throw PlacementRefused("\"" + existing + "\" is in the way: it is no folder.");
        if (!isInside(root, realPath(existing)))
            throw PlacementRefused("The folder \"" + existing + "\" is a link that leads out of Downloads.");
        current = existing;
    }
}

// Runs once per object; later copies update m_names themselves. Folders are walked breadth first,
// and one for which firstVisit does not answer true is skipped.
void DownloadsPlacement::loadNames()
{
    if (m_namesLoaded)
        return;
    m_namesLoaded = true;
    platform::FolderVisits visits;
    std::deque<std::string> folders{m_downloads};
    while (!folders.empty()) {
        const std::string folder = folders.front();
        folders.pop_front();
        if (visits.firstVisit(folder) != true)
            continue;
        for (const platform::DirEntry& entry : platform::listFolder(folder, "*", true)) {
            // A name maps to every path holding it, since one name may lie in several folders.
            const std::string path = joinPath(folder, entry.name);
            if (entry.isDirectory)
                folders.push_back(path);
            else
                m_names[platform::asciiLower(entry.name)].push_back(path);
        }
    }
}

std::vector<std::string> DownloadsPlacement::sameNamed(const std::string& name)
{
    loadNames();
    const std::string lower = platform::asciiLower(name);
    std::vector<std::string> paths;
    if (const auto found = m_names.find(lower); found != m_names.end())
        paths = found->second;
    // "X (n).package" that an earlier copy of the same file was given
    const std::size_t dot = lower.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    // For "x.package" the stem is "x (" and the extension ".package": keys sharing the stem sit
    // together in the ordered map, so the scan starts at lower_bound and stops at the first key
    // without it; "x (2).package" is added, "x (b).package" and "x (2).package.bak" are not.
    const std::string stem = (hasExtension ? lower.substr(0, dot) : lower) + " (";
    const std::string extension = hasExtension ? lower.substr(dot) : std::string();
    for (auto it = m_names.lower_bound(stem); it != m_names.end() && it->first.rfind(stem, 0) == 0; ++it) {
        const std::string_view rest = std::string_view(it->first).substr(stem.size());
        const std::size_t close = rest.find(')');
        const std::string_view digits = rest.substr(0, close);
        if (close != std::string_view::npos && !digits.empty() && rest.substr(close + 1) == extension &&
            digits.find_first_not_of("0123456789") == std::string_view::npos)
            paths.insert(paths.end(), it->second.begin(), it->second.end());
    }
    return paths;
}

// Tries name, then "name (2)", "name (3)" and so on, until the lower-case form is held by no file
// anywhere below Downloads, not only in the target folder.
std::string DownloadsPlacement::unusedName(const std::string& name)
{
    loadNames();
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? name : numberedName(name, n);
        if (!m_names.count(platform::asciiLower(candidate)))
            return candidate;
    }
}

// Extra folders in relativeName go below the chosen folder: with "Gladewick Imports" chosen,
// "inner/x.package" gives {"Gladewick Imports/inner", "x.package"}.
std::pair<std::string, std::string> DownloadsPlacement::splitChecked(const std::string& relativeName) const
{
    std::vector<std::string> parts = pathParts(relativeName);
    if (parts.empty() || looksAbsolute(relativeName))
        throw PlacementRefused("\"" + relativeName + "\" is no file name below Downloads.");
    for (const std::string& part : parts)
        if (safeName(part) != part)
            throw PlacementRefused("The name \"" + relativeName + "\" cannot be used in the game's folders.");
    std::string folder = m_relative;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        folder += "/" + parts[i];
    return {folder, parts.back()};
}

Placement DownloadsPlacement::plan(const std::string& relativeName, const ByteSource& source)
{
    const auto [folder, name] = splitChecked(relativeName);
    // Checked and found once per folder: planning writes nothing, and each
    // copy checks its folder again.
    auto planned = m_plannedFolders.find(folder);
    if (planned == m_plannedFolders.end()) {
        checkFolderInside(folder);
        // Builds the native path from the folders resolveChild finds and plain names for those not
        // yet made.
        std::string native = m_downloads;
        for (const std::string& part : pathParts(folder)) {
            const std::string existing = platform::resolveChild(native, part);
            native = existing.empty() ? joinPath(native, part) : existing;
        }
        planned = m_plannedFolders.emplace(folder, native).first;
    }
    // Reads source to its end while comparing.
    SameBytesMatcher matcher(sameNamed(name), m_inBatch);
    for (std::string_view piece = source(); !piece.empty(); piece = source())
        matcher.feed(piece);
    if (const auto existing = matcher.match())
        return {true, *existing};
    // unusedName reserves nothing here, since plan writes nothing.
    return {false, joinPath(planned->second, unusedName(name))};
}

namespace {

/// Folders made for a placement; those still empty are removed again when
/// nothing was placed in them.
class MadeFolders {
public:
    // Removes deepest first, the reverse of creation; rmdir removes only empty folders, so one
    // that gained contents stays, and failures are ignored.
    ~MadeFolders()
    {
        if (m_keep)
            return;
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            ::rmdir(it->c_str());
    }
    void keep() { m_keep = true; }
    std::vector<std::string> folders;

private:
    bool m_keep = false;
};

// Rounds up to whole MiB: 1 byte gives "1 MB", 0 gives "0 MB".
std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

/// Every name in a native folder, in lower case (hidden ones and folders too).
std::set<std::string> lowerNamesIn(const std::string& folder)
{
    // Includes "." and ".."; a folder that cannot be opened gives an empty set.
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            names.insert(platform::asciiLower(entry->d_name));
        ::closedir(dir);
    }
    return names;
}

} // namespace

DownloadsPlacement::ReadyFolder& DownloadsPlacement::readyFolder(const std::string& folder,
                                                                 std::vector<std::string>& made)
{
    // A cached folder is reused only while stat still finds a directory with the same device and
    // inode; otherwise it is checked and built again.
    if (const auto found = m_ready.find(folder); found != m_ready.end()) {
        // Still the folder that was checked (not swapped for a link elsewhere).
        struct stat info {};
        if (::stat(found->second.native.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_dev == found->second.device && info.st_ino == found->second.inode)
            return found->second;
        m_ready.erase(found);
    }
    checkFolderInside(folder);
    // Downloads itself is made when missing and recorded in made, so a failed copy removes it
    // again.
    if (realPath(m_downloads).empty()) {
        if (::mkdir(m_downloads.c_str(), 0755) != 0)
            platform::throwRunError(platform::kPathFileAccess, "Path/File access error: " + m_downloads);
        made.push_back(m_downloads);
    }
    std::string native = m_downloads;
    for (const std::string& part : pathParts(folder)) {
        const std::string existing = platform::resolveChild(native, part);
        if (!existing.empty()) {
            native = existing;
            continue;
        }
        native = joinPath(native, part);
        if (::mkdir(native.c_str(), 0755) != 0)
            platform::throwRunError(platform::kPathFileAccess, "Path/File access error: " + native);
        made.push_back(native);
    }
    checkFolderInside(folder);  // what was made is still where it should be
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        platform::throwRunError(platform::kPathFileAccess, "Path/File access error: " + native);
    ReadyFolder ready{native, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      lowerNamesIn(native)};
    // std::map keeps references to its values valid across later inserts, so copyIn can hold the
    // one returned.
    return m_ready[folder] = std::move(ready);
}

Placement DownloadsPlacement::place(const std::string& relativeName, const ByteSource& source,
                                    std::optional<std::uint64_t> declaredSize)
{
    // place and placeInBatch differ only in the batch passed on.
    return copyIn(relativeName, source, declaredSize, nullptr);
}

Placement DownloadsPlacement::placeInBatch(platform::PendingBatch& batch, const std::string& relativeName,
                                           const ByteSource& source, std::optional<std::uint64_t> declaredSize)
{
    return copyIn(relativeName, source, declaredSize, &batch);
}

Placement DownloadsPlacement::copyIn(const std::string& relativeName, const ByteSource& source,
                                     std::optional<std::uint64_t> declaredSize, platform::PendingBatch* batch)
{
    // Named, not structured bindings: clang 14 (the fuzz build) cannot capture those in a lambda.
    const auto parts = splitChecked(relativeName);
    const std::string& folder = parts.first;
    const std::string& name = parts.second;
    MadeFolders made;
    // Folders made here are removed again by made's destructor unless the copy succeeds.
    ReadyFolder& ready = readyFolder(folder, made.folders);
    const std::string& native = ready.native;

    const std::uint64_t free = m_freeSpace(native);
    const auto refuseSpace = [&](std::uint64_t needed) {
        throw NotEnoughSpace("Not enough free space to copy " + name + " into Downloads/" + folder + ": " +
                             megabytes(needed) + " needed, " + megabytes(free) + " free.");
    };
    // The copy may use free minus the reserve, floored at 0: with 100 MiB free, a declared 90 MiB
    // is refused as "106 MB needed, 100 MB free", while 84 MiB passes.
    if (declaredSize && *declaredSize > free - std::min(free, kFreeSpaceReserve))
        refuseSpace(*declaredSize + kFreeSpaceReserve);

    const std::string finalName = unusedName(name);
    const std::string target = joinPath(native, finalName);
    // Something the name list does not count (a folder, a hidden file); a
    // batch's rename never replaces what appears there later.
    if (ready.entries.count(platform::asciiLower(finalName)) || (!batch && platform::entryExists(target)))
        throw PlacementRefused("\"" + target + "\" is in the way.");
    SameBytesMatcher matcher(sameNamed(name), m_inBatch);
    std::unique_ptr<platform::PendingFile> own;
    // In a batch the batch holds the pending file; alone, own holds it until this function
    // returns.
    platform::PendingFile& pending = batch ? batch->add(target) : *(own = std::make_unique<platform::PendingFile>(target));
    std::uint64_t written = 0;
    try {
        for (std::string_view piece = source(); !piece.empty(); piece = source()) {
            written += piece.size();
            // Checked before the piece is written, so the piece that would cross the limit never
            // reaches the disk.
            if (written > free - std::min(free, kFreeSpaceReserve))
                refuseSpace(written + kFreeSpaceReserve);
            matcher.feed(piece);
            pending.write(piece);
        }
        // Same bytes found: the batch's last entry is dropped so its temporary is never renamed
        // into place.
        if (const auto existing = matcher.match()) {
            if (batch)
                batch->dropLast();
            return {true, *existing};  // the temporary goes with pending
        }
        if (!batch)
            pending.commit();
    } catch (const platform::RunError& error) {
        if (batch)
            batch->dropLast();
        // A full disk becomes NotEnoughSpace; other errors pass on unchanged, and made's
        // destructor removes the folders made.
        if (error.number() == platform::kDiskFull)
            throw NotEnoughSpace("The disk is full: " + name + " could not be copied into Downloads/" + folder + ".");
        throw;
    } catch (...) {
        if (batch)
            batch->dropLast();
        throw;
    }
    // Made folders stay only once the copy has succeeded.
    made.keep();
    // Later copies in this batch compare against this temporary until the batch renames it.
    if (batch)
        m_inBatch[target] = pending.path();
    // Both lists learn the new name, so the next unusedName in this run avoids it without walking
    // Downloads again.
    ready.entries.insert(platform::asciiLower(finalName));
    m_names[platform::asciiLower(finalName)].push_back(target);
    return {false, target};
}

Placement DownloadsPlacement::placeFile(const std::string& relativeName, const std::string& source)
{
    struct stat info {};
    // A failed stat leaves the size unknown; fileSource then reports the file missing.
    const std::optional<std::uint64_t> size =
        ::stat(source.c_str(), &info) == 0 ? std::optional<std::uint64_t>(info.st_size) : std::nullopt;
    return place(relativeName, fileSource(source), size);
}

} // namespace app::intake
