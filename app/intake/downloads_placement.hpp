#pragma once
// Bringing a file into the game's Downloads folder, the only place the game
// loads skins from. The integrity report finds a skin below Downloads by its
// file name alone, so a name that is already there with other bytes is never
// reused: the newcomer gets a name used nowhere below Downloads, and a file
// already there under its name, or under a numbered name an earlier copy got
// ("X (2).package"), is used as it is. A copy is
// whole or absent (a temporary beside the target, renamed when complete),
// and nothing outside the chosen folder is created or changed.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class PendingBatch;
}

namespace app::intake {

/// The folder below Downloads that files go to unless the player chose one.
inline constexpr const char* kImportsFolder = "Gladewick Imports";

/// A placement that cannot be made for a reason the player can act on; what()
/// says it in a sentence.
class PlacementRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
/// The copy does not fit on the disk (checked before and while it is
/// written); nothing of it is left behind.
class NotEnoughSpace : public PlacementRefused {
public:
    using PlacementRefused::PlacementRefused;
};

/// The game's Downloads folder in the user's Sims 2 folder dataPath (a native
/// path), found without regard to case; dataPath + "/Downloads" when it does
/// not exist yet.
std::string downloadsFolderOf(const std::string& dataPath);

/// Whether the file at path lies below downloads, links in its folders
/// followed: the game can load it from where it is.
bool isBelowDownloads(const std::string& downloads, const std::string& path);

/// A folder relative to Downloads as the player gave it ("Skins/Cops" or
/// "Skins\\Cops"), checked and tidied to "/"-separated names without a
/// leading or trailing "/"; empty (or only "." parts) gives kImportsFolder.
/// Absolute paths, drive letters, "..", control characters and characters a
/// Windows file name cannot hold are refused (PlacementRefused).
std::string checkedRelativeFolder(const std::string& folder);

/// The length of the valid UTF-8 sequence starting at text[i] (overlong
/// forms, surrogates and values past U+10FFFF are not valid), or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

/// A file or folder name from a download, made safe to create below
/// Downloads: invalid UTF-8, control characters and / \ : * ? " < > | become
/// "_", as does a leading "." (such files are hidden from the game's lists);
/// trailing dots and spaces go. Nothing when no name is left ("", ".", "..").
std::optional<std::string> safeName(std::string_view name);

/// "X.package" with n > 1 as "X (n).package"; a name without extension gets
/// " (n)" at its end.
std::string numberedName(const std::string& name, int n);

/// Whether bytes begin with the game's package magic "DBPF".
bool hasPackageMagic(std::string_view bytes);

/// What becomes of one file brought into Downloads.
struct Placement {
    /// A file of this name with these bytes already lies below Downloads
    /// (path names it) and is used as it is.
    bool alreadyThere = false;
    /// Native path: the file already there, or where the copy goes (plan) or
    /// went (place).
    std::string path;
};

/// Free bytes on the disk that holds folder (an existing native folder).
using FreeSpaceProbe = std::function<std::uint64_t(const std::string& folder)>;
std::uint64_t freeSpaceOf(const std::string& folder);
/// Bytes that must stay free on the disk after a copy.
inline constexpr std::uint64_t kFreeSpaceReserve = 16ull << 20;

/// A stream of bytes pulled piece by piece: each call gives the next piece,
/// an empty piece at the end. It throws when the bytes cannot be read.
using ByteSource = std::function<std::string_view()>;
/// A ByteSource over the file at path (RunError when it cannot be read).
ByteSource fileSource(const std::string& path);

class DownloadsPlacement {
public:
    /// downloads: the game's Downloads folder (native; created when first
    /// needed). folder: relative to it, checked by checkedRelativeFolder; an
    /// existing folder on the way that is a link out of Downloads, or no
    /// folder, is refused (PlacementRefused). Nothing is written here.
    explicit DownloadsPlacement(std::string downloads, const std::string& folder = "",
                                FreeSpaceProbe freeSpace = freeSpaceOf);

    const std::string& downloads() const { return m_downloads; }
    /// The chosen folder relative to Downloads, e.g. "Gladewick Imports".
    const std::string& relativeFolder() const { return m_relative; }
    /// The chosen folder as a native path (it may not exist yet).
    std::string targetFolder() const;

    /// Where a file would go, nothing written: relativeName is the file's
    /// name within the chosen folder, possibly below folders of its own
    /// ("inner/x.package"), each part safe (safeName) or PlacementRefused.
    /// The source's bytes are read to compare them with files of the same
    /// name below Downloads.
    Placement plan(const std::string& relativeName, const ByteSource& source);
    /// Brings the bytes in: used as they are when already below Downloads,
    /// else copied whole under the planned name. declaredSize (when known)
    /// is checked against the free space before anything is written, the
    /// bytes as they arrive too. Throws PlacementRefused / NotEnoughSpace;
    /// RunError when a write fails otherwise. Nothing partial stays.
    Placement place(const std::string& relativeName, const ByteSource& source,
                    std::optional<std::uint64_t> declaredSize = std::nullopt);
    /// place() for the file at source (its size declared).
    Placement placeFile(const std::string& relativeName, const std::string& source);
    /// place() that leaves the copy's temporary in batch: the copy takes the
    /// returned path when the batch commits (and is absent when that fails
    /// for it). A file already there (alreadyThere) adds nothing to batch.
    Placement placeInBatch(platform::PendingBatch& batch, const std::string& relativeName,
                           const ByteSource& source, std::optional<std::uint64_t> declaredSize);

private:
    struct Target {
        std::string folder;  // native, exists
        std::string name;    // safe file name
    };
    void loadNames();
    std::vector<std::string> sameNamed(const std::string& name);
    std::string unusedName(const std::string& name);
    void checkFolderInside(const std::string& relativeFolder) const;
    std::pair<std::string, std::string> splitChecked(const std::string& relativeName) const;
    Target makeTarget(const std::string& relativeName);
    Placement copyIn(const std::string& relativeName, const ByteSource& source,
                     std::optional<std::uint64_t> declaredSize, platform::PendingBatch* batch);
    /// A folder files were placed in: its native path, the folder it was
    /// checked to be (inside Downloads), the names in it (lower case).
    struct ReadyFolder {
        std::string native;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::set<std::string> entries;
    };
    ReadyFolder& readyFolder(const std::string& folder, std::vector<std::string>& made);

    std::string m_downloads;
    std::string m_relative;
    FreeSpaceProbe m_freeSpace;
    bool m_namesLoaded = false;
    /// Plain files below Downloads by lower-case name: the paths holding it.
    std::map<std::string, std::vector<std::string>> m_names;
    /// By folder relative to Downloads: checked once, then only confirmed to
    /// be the same folder for each further copy.
    std::map<std::string, ReadyFolder> m_ready;
    /// By folder relative to Downloads: its native path as plan found it.
    std::map<std::string, std::string> m_plannedFolders;
    /// Copies left in a batch, by target: their temporaries, which hold the
    /// bytes until the batch renames them.
    std::map<std::string, std::string> m_inBatch;
};

} // namespace app::intake
