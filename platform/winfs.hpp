#pragma once
// Windows file-system semantics on Linux, in one place: names and patterns
// match without regard to case, listings come sorted by name ignoring case
// (as an NTFS volume returns them), names starting with "." are hidden, there
// are no system files, and "read-only" is a file without owner write
// permission. Paths are native text; "\" in a path taken from the game's or
// the user's data is treated as "/".
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace platform {

/// "*" and "?" wildcard match, ignoring ASCII case.
bool wildcardMatch(const std::string& pattern, const std::string& name);
/// Compare two names ignoring ASCII case.
bool equalsIgnoreCase(const std::string& a, const std::string& b);

/// Resolves every component of a path without regard to case; returns the
/// existing native path, or an empty string when some component is missing.
std::string resolvePath(const std::string& path);

/// The entry name of an existing native folder, matched without regard to
/// case: the native path of it, or an empty string when there is none.
std::string resolveChild(const std::string& nativeFolder, const std::string& name);

struct DirEntry {
    std::string name;
    bool isDirectory = false;
};
/// Entries of folder matching pattern (hidden entries left out), in NTFS
/// order. includeDirectories=false lists plain files only.
std::vector<DirEntry> listFolder(const std::string& folder, const std::string& pattern,
                                 bool includeDirectories);

/// A plain, non-hidden file exists at path (case-insensitive lookup).
bool fileExists(const std::string& path);
/// Any directory entry (folder or file) exists at path.
bool entryExists(const std::string& path);
/// Gives back the owner's write permission; a symbolic link is left as it
/// is, and so is what it names.
void clearAttributes(const std::string& path);
/// The whole contents of a plain file (a link to one counts), or nothing when
/// it cannot be opened or read, is no plain file (a folder, a FIFO, a device)
/// or holds more than maxBytes.
std::optional<std::string> readFileBytes(const std::string& path,
                                         std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());
/// Copies a file whole: to a temporary name beside the target, then renamed
/// over it, so the target is never left half-written. Throws RunError.
void copyFileAtomic(const std::string& from, const std::string& to);

/// Remembers the folders a walk has been to, by device and inode, so a link
/// back up the tree (a loop) is walked once.
class FolderVisits {
public:
    /// true the first time a folder is met, false after; nothing when the
    /// folder cannot be looked at.
    std::optional<bool> firstVisit(const std::string& nativeFolder);

private:
    std::set<std::pair<unsigned long long, unsigned long long>> m_seen;
};

/// Breadth-first search below root; appends full paths of files matching
/// pattern to results and returns how many were found.
std::int32_t findFiles(const std::string& root, const std::string& pattern,
                       std::vector<std::string>& results);

/// Every plain, non-hidden file below root (and root's subfolders, each
/// walked once), handed to onFile by name in no particular order. For
/// lookups that need the names only: cheaper than findFiles, which makes
/// full paths in listing order. Folders that cannot be read are passed by.
void forEachFileNameBelow(const std::string& root, const std::function<void(const char* name)>& onFile);

} // namespace platform

/// The given names of the utilities.
std::int32_t gflngFindFiles(const std::string& root, const std::string& pattern,
                            std::vector<std::string>& results);
std::string gfstrFileFromPath(const std::string& path);
