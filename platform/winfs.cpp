#include "winfs.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "platform/error_trap.hpp"

namespace fs = std::filesystem;

namespace platform {
namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isHidden(const std::string& name) { return !name.empty() && name.front() == '.'; }

// NTFS orders names by their upper-case form (so "_" sorts after letters).
bool ntfsLess(const std::string& a, const std::string& b)
{
    const auto cmp = [](char x, char y) {
        return static_cast<unsigned char>(upper(x)) < static_cast<unsigned char>(upper(y));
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

std::string tempNameBeside(const std::string& folder, const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    return folder + "/." + name + ".tmp" + std::to_string(salt) + "-" + std::to_string(++counter);
}

} // namespace

bool equalsIgnoreCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool wildcardMatch(const std::string& pattern, const std::string& name)
{
    // "*.*" is "everything" on Windows, also for names without a dot.
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Greedy match with one backtrack point: linear-ish, never exponential.
    std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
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

std::vector<DirEntry> listFolder(const std::string& folder, const std::string& pattern, bool includeDirectories)
{
    std::vector<DirEntry> entries;
    const std::string native = resolvePath(folder);
    if (native.empty())
        return entries;
    std::error_code ec;
    fs::directory_iterator it(native, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (isHidden(name) || !wildcardMatch(pattern, name))
            continue;
        std::error_code kindError;
        const bool isDir = it->is_directory(kindError);
        const bool isFile = !isDir && it->is_regular_file(kindError);
        if (isDir ? includeDirectories : isFile)
            entries.push_back({std::move(name), isDir});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return ntfsLess(a.name, b.name); });
    return entries;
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
    std::error_code ec;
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

    const std::string temp = tempNameBeside(folder, name);
    {
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (in && out)
            out << in.rdbuf();
        const bool ok = in.good() || in.eof();
        out.flush();
        if (!in || !out || !ok) {
            out.close();
            std::remove(temp.c_str());
            throwRunError(kPathFileAccess, "Path/File access error: " + finalPath);
        }
    }
    fs::rename(temp, finalPath, ec);
    if (ec) {
        std::remove(temp.c_str());
        throwRunError(kPathFileAccess, "Path/File access error: " + finalPath);
    }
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
    std::set<std::pair<dev_t, ino_t>> seen;
    const auto firstVisit = [&seen](const std::string& folder) {
        struct stat st {};
        return ::stat(folder.c_str(), &st) == 0 && seen.insert({st.st_dev, st.st_ino}).second;
    };
    std::vector<std::string> folders;
    if (firstVisit(start))
        folders.push_back(start);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string folder = folders[i];
        const std::string prefix = folder == "/" ? "/" : folder + "/";
        for (const auto& entry : listFolder(folder, "*", true)) {
            glngErrLocation = 3000;
            gstrErrData = "Error Data = " + prefix + entry.name;
            if (entry.isDirectory && firstVisit(prefix + entry.name))
                folders.push_back(prefix + entry.name);
        }
    }

    glngErrLocation = 4000;
    gstrErrData.clear();
    std::int32_t count = 0;
    for (const auto& folder : folders) {
        const std::string prefix = folder == "/" ? "/" : folder + "/";
        for (const auto& entry : listFolder(folder, pattern, false)) {
            results.push_back(prefix + entry.name);
            ++count;
        }
    }
    gstrErrData.clear();
    return count;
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
