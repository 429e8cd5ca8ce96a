#pragma once
// The file work behind the skin index: finding the packages below the
// player's two folders with their sizes and times, and reading what the
// index keeps of one package.
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/skin_index/skin_index.hpp"
#include "core/package/input_file.hpp"

namespace app::skin_index {

/// What tells a package's contents changed. The change time and the inode
/// are kept as well as the size and modification time: a tool (or touch -r)
/// may rewrite a file in place and set its old size and time back, but
/// cannot set the change time, and a file replaced by another has another
/// inode.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::int64_t changed = 0;   // the status change time, likewise
    std::int64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const struct stat& info);

/// A *.package file below Downloads or SavedSims.
struct FoundPackage {
    std::string path;  // relative to the data folder as the file system spells it, "/" separators
    FileStamp stamp;
    /// False for a plain file in a folder the index has not seen: all of
    /// those are read, and each one's stamp is taken when it is opened
    /// rather than by a stat of its own beforehand.
    bool stamped = true;
};

/// A package's part of its folder's digest; a folder's digest is the sum of
/// its packages' parts.
std::uint64_t digestPart(const char* name, const FileStamp& stamp);

/// Each folder's digest as the index last saw it, by path.
using FolderDigests = std::unordered_map<std::string, std::uint64_t>;

/// A folder below Downloads or SavedSims and the packages in it.
struct FoundFolder {
    std::string path;  // relative to the data folder, "/" separators
    /// Of the packages' names, sizes and times, whatever order the folder
    /// lists them in: the same digest, the same packages. Unstamped
    /// packages have no part in it yet.
    std::uint64_t digest = 0;
    std::size_t packageCount = 0;
    /// Whether the digest differs from the one known for the folder (or
    /// none was); only then are its packages listed.
    bool changed = false;
    std::vector<FoundPackage> packages;
};

/// Every folder below the Downloads and SavedSims of dataNative (the data
/// folder as the file system spells it, platform::resolvePath; empty when
/// there is none), the two included, ordered by path, with its plain,
/// non-hidden *.package files (name matched ignoring case). Each folder is
/// walked once however links lead back to it; folders that cannot be read
/// have no packages. A package is opened as dataNative + "/" + its path.
/// meanwhile, when given, runs on the calling thread while other threads
/// start the walk, which the calling thread then joins; it must not throw.
std::vector<FoundFolder> foldersBelow(const std::string& dataNative, const FolderDigests& known = {},
                                      const std::function<void()>& meanwhile = {});

enum class PackageKind : std::int64_t { Other = 0, Skin = 1, Damaged = 2 };

/// What the index keeps of one package.
struct PackageFacts {
    PackageKind kind = PackageKind::Other;
    std::string name;  // "name" of a skin's property set
    SkinTraits traits;
    std::string error;  // why a damaged package cannot be read
    FileStamp stamp;    // of the file as it was opened; zero when it could not be
};

/// Reads package facts one package after another; a failure inside a
/// package marks that package damaged instead of ending the run.
class PackageReader {
public:
    PackageReader();
    ~PackageReader();
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;
    PackageFacts read(const std::string& native);
    /// The package name inside the open folder folderFd, whose whole path
    /// is native.
    PackageFacts read(int folderFd, const std::string& name, const std::string& native);

private:
    struct State;
    PackageFacts readOpened(const std::function<void(std::optional<core::package::InputFile>&)>& open,
                            const std::string& native);
    std::unique_ptr<State> m_state;
};

} // namespace app::skin_index
