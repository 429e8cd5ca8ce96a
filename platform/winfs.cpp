#include "winfs.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"

namespace fs = std::filesystem;

namespace platform {
namespace {

bool isHidden(const std::string& name) { return !name.empty() && name.front() == '.'; }

// NTFS orders names by their upper-case form (so "_" sorts after letters).
bool ntfsLess(const std::string& a, const std::string& b)
{
    const auto cmp = [](char x, char y) {
        return static_cast<unsigned char>(asciiUpper(x)) < static_cast<unsigned char>(asciiUpper(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), cmp))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), cmp))
        return false;
    return a < b;  // same name in different case: keep a stable order
}

std::string withSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool existsNoFollow(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case: the
// exact spelling when present, else the first in NTFS order.
std::string matchInFolder(const std::string& folder, const std::string& name)
{
    const std::string exact = folder.empty() ? name : (folder == "/" ? "/" : folder + "/") + name;
    if (existsNoFollow(exact))
        return name;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? "." : folder, ec);
    std::string best;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (equalsIgnoreCase(candidate, name) && (best.empty() || ntfsLess(candidate, best)))
            best = candidate;
    }
    return best;
}

/// Whether name matches pattern. "*" followed by plain text (the common
/// "*.package") is a case-blind comparison of the name's end.
bool nameMatches(const std::string& pattern, const std::string& name)
{
    if (pattern.size() > 1 && pattern.front() == '*' && pattern.find_first_of("*?", 1) == std::string::npos) {
        const std::size_t tail = pattern.size() - 1;
        return name.size() >= tail &&
               std::equal(pattern.begin() + 1, pattern.end(), name.end() - static_cast<std::ptrdiff_t>(tail),
                          [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
    }
    return wildcardMatch(pattern, name);
}

/// The kind of a listed entry; links and file systems that do not say are
/// asked with stat (which follows links, as a Windows listing does).
void entryKind(const std::string& folder, const dirent& entry, bool& isDir, bool& isFile)
{
    isDir = entry.d_type == DT_DIR;
    isFile = entry.d_type == DT_REG;
    if (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) {
        struct stat st {};
        const std::string path = (folder == "/" ? folder : folder + "/") + entry.d_name;
        if (::stat(path.c_str(), &st) == 0) {
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
    }
}

/// listFolder on a folder path that needs no resolving.
std::vector<DirEntry> listNativeFolder(const std::string& native, const std::string& pattern,
                                       bool includeDirectories)
{
    // Sort keys are the upper-case names, folded once per entry rather than
    // at every comparison.
    std::vector<DirEntry> found;
    std::vector<std::string> keys;
    DIR* dir = ::opendir(native.c_str());
    if (dir == nullptr)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (isHidden(name) || !nameMatches(pattern, name))
            continue;
        bool isDir = false;
        bool isFile = false;
        entryKind(native, *entry, isDir, isFile);
        if (isDir ? includeDirectories : isFile) {
            keys.push_back(asciiUpper(name));
            found.push_back({std::move(name), isDir});
        }
    }
    ::closedir(dir);

    std::vector<std::uint32_t> order(found.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : found[a].name < found[b].name;  // same name in another case: stable
    });
    std::vector<DirEntry> entries;
    entries.reserve(found.size());
    for (const std::uint32_t i : order)
        entries.push_back(std::move(found[i]));
    return entries;
}

} // namespace

std::optional<std::string> readFileBytes(const std::string& path, std::uint64_t maxBytes)
{
    // Opened without waiting, so a FIFO cannot hold the read up; only a
    // plain file is read, and never more than maxBytes of it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The name as found without regard to case, as on Windows.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        if (const std::string native = resolvePath(path); !native.empty())
            fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= maxBytes) {
        std::string data;
        data.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        bool failed = false;
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                failed = got < 0;
                break;
            }
            if (static_cast<std::uint64_t>(got) > maxBytes - data.size()) {
                failed = true;  // grew past the limit while being read
                break;
            }
            data.append(buffer, static_cast<std::size_t>(got));
        }
        if (!failed)
            bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

bool wildcardMatch(const std::string& pattern, const std::string& name)
{
    // "*.*" is "everything" on Windows, also for names without a dot.
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Greedy match with one backtrack point: linear-ish, never exponential.
    std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || asciiUpper(pattern[p]) == asciiUpper(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string resolvePath(const std::string& path)
{
    const std::string text = withSlashes(path);
    if (text.empty())
        return {};
    // Most paths are spelled as on disk: one look then settles every part,
    // where matching part by part costs two for each.
    const bool spelledAsOnDisk = existsNoFollow(text);
    std::string current = text.front() == '/' ? "/" : "";
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (spelledAsOnDisk) {
            current += current.empty() || current == "/" ? part : "/" + part;
            continue;
        }
        std::string found = part == ".." ? part : matchInFolder(current, part);
        if (found.empty())
            return {};
        if (current.empty())
            current = found;
        else if (current == "/")
            current += found;
        else
            current += "/" + found;
        if (!existsNoFollow(current) && found != "..")
            return {};
    }
    return current.empty() ? "." : current;
}

std::string resolveChild(const std::string& nativeFolder, const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return {};
    const std::string found = matchInFolder(nativeFolder, name);
    if (found.empty())
        return {};
    const std::string child = nativeFolder.empty() ? found : (nativeFolder == "/" ? "/" : nativeFolder + "/") + found;
    return existsNoFollow(child) ? child : std::string();
}

std::vector<DirEntry> listFolder(const std::string& folder, const std::string& pattern, bool includeDirectories)
{
    const std::string native = resolvePath(folder);
    if (native.empty())
        return {};
    return listNativeFolder(native, pattern, includeDirectories);
}

bool fileExists(const std::string& path)
{
    const std::string native = resolvePath(path);
    if (native.empty() || isHidden(fs::path(native).filename().string()))
        return false;
    std::error_code ec;
    return fs::is_regular_file(native, ec);
}

bool entryExists(const std::string& path) { return !resolvePath(path).empty(); }

void clearAttributes(const std::string& path)
{
    const std::string native = resolvePath(path);
    if (native.empty())
        throwRunError(kFileNotFound, "File not found");
    // A link's target is somebody else's file: a link is removed as it is
    // and nothing of what it names is changed.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(native, ec)))
        return;
    fs::permissions(native, fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec)
        throwRunError(kPathFileAccess, "Path/File access error");
}

void copyFileAtomic(const std::string& from, const std::string& to)
{
    const std::string source = resolvePath(from);
    std::error_code ec;
    if (source.empty() || !fs::is_regular_file(source, ec))
        throwRunError(kFileNotFound, "File not found: " + from);

    const fs::path target(withSlashes(to));
    const std::string folderText = target.parent_path().string();
    const std::string folder = resolvePath(folderText.empty() ? "." : folderText);
    if (folder.empty())
        throwRunError(kPathNotFound, "Path not found: " + folderText);
    std::string name = target.filename().string();
    if (const std::string existing = matchInFolder(folder, name); !existing.empty())
        name = existing;  // overwrite the file in the case it already has
    const std::string finalPath = folder + "/" + name;
    if (existsNoFollow(finalPath)) {
        const auto status = fs::status(finalPath, ec);
        // A read-only or folder target refuses the copy, as on Windows.
        if (fs::is_directory(status) || (status.permissions() & fs::perms::owner_write) == fs::perms::none)
            throwRunError(kPathFileAccess, "Path/File access error: " + finalPath);
    }

    // Written under a short temporary name beside the target, then renamed
    // over it; a target name near the file system's limit still works.
    PendingFile pending(finalPath);
    readInPieces(source, [&pending](std::string_view bytes) { pending.write(bytes); });
    pending.commit();
}

std::optional<bool> FolderVisits::firstVisit(const std::string& nativeFolder)
{
    struct stat st {};
    if (::stat(nativeFolder.c_str(), &st) != 0)
        return std::nullopt;
    return m_seen.insert({st.st_dev, st.st_ino}).second;
}

std::int32_t findFiles(const std::string& root, const std::string& pattern, std::vector<std::string>& results)
{
    glngErrLocation = 1000;
    if (root.empty())
        return 0;
    std::string start = resolvePath(root);
    if (start.empty())
        return 0;
    while (start.size() > 1 && start.back() == '/')
        start.pop_back();

    glngErrLocation = 2000;
    // A folder reached twice (a link back up the tree) is searched once, so
    // a loop of links cannot make the search run forever.
    FolderVisits visits;
    const auto firstVisit = [&visits](const std::string& folder) { return visits.firstVisit(folder).value_or(false); };
    const auto prefixOf = [](const std::string& folder) { return folder == "/" ? folder : folder + "/"; };
    std::vector<std::string> folders;
    // Each folder is listed once; its files are picked from the same listing.
    std::vector<std::vector<DirEntry>> listings;
    if (firstVisit(start))
        folders.push_back(start);
    // The error data names the entry being examined; the text is made only
    // when a failure is reported.
    bool anyExamined = false;
    std::size_t examinedFolder = 0;
    std::size_t examinedEntry = 0;
    try {
        for (std::size_t i = 0; i < folders.size(); ++i) {
            listings.push_back(listNativeFolder(folders[i], "*", true));
            const std::string prefix = prefixOf(folders[i]);
            for (std::size_t k = 0; k < listings[i].size(); ++k) {
                glngErrLocation = 3000;
                anyExamined = true;
                examinedFolder = i;
                examinedEntry = k;
                const DirEntry& entry = listings[i][k];
                if (entry.isDirectory && firstVisit(prefix + entry.name))
                    folders.push_back(prefix + entry.name);
            }
        }
    } catch (...) {
        if (anyExamined)
            gstrErrData =
                "Error Data = " + prefixOf(folders[examinedFolder]) + listings[examinedFolder][examinedEntry].name;
        throw;
    }

    glngErrLocation = 4000;
    gstrErrData.clear();
    std::int32_t count = 0;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string prefix = prefixOf(folders[i]);
        for (const auto& entry : listings[i]) {
            if (!entry.isDirectory && nameMatches(pattern, entry.name)) {
                results.push_back(prefix + entry.name);
                ++count;
            }
        }
    }
    gstrErrData.clear();
    return count;
}

void forEachFileNameBelow(const std::string& root, const std::function<void(const char* name)>& onFile)
{
    std::string start = resolvePath(root);
    if (start.empty())
        return;
    while (start.size() > 1 && start.back() == '/')
        start.pop_back();
    FolderVisits visits;
    std::vector<std::string> folders;
    if (visits.firstVisit(start).value_or(false))
        folders.push_back(start);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        DIR* dir = ::opendir(folders[i].c_str());
        if (dir == nullptr)
            continue;
        while (const dirent* entry = ::readdir(dir)) {
            if (isHidden(entry->d_name))
                continue;  // also "." and ".."
            bool isDir = false;
            bool isFile = false;
            entryKind(folders[i], *entry, isDir, isFile);
            if (isFile) {
                onFile(entry->d_name);
            } else if (isDir) {
                std::string sub = (folders[i] == "/" ? folders[i] : folders[i] + "/") + entry->d_name;
                if (visits.firstVisit(sub).value_or(false))
                    folders.push_back(std::move(sub));
            }
        }
        ::closedir(dir);
    }
}

} // namespace platform

std::int32_t gflngFindFiles(const std::string& root, const std::string& pattern, std::vector<std::string>& results)
{
    return platform::guarded("modUtility", "gflngFindFiles", std::int32_t{0},
                             [&] { return platform::findFiles(root, pattern, results); });
}

std::string gfstrFileFromPath(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}
