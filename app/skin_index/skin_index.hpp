#pragma once
// The index of the skins below the player's Downloads and SavedSims, kept
// in an SQLite database in the user's cache folder so that finding a skin
// among thousands of packages does not mean reading them all again. Each
// package is remembered with its size and modification time; only new and
// changed packages are read on a refresh, and removed ones drop out. Several
// programs (the window and the console) may use the same file at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/builder/skin_fit.hpp"
#include "platform/message_service.hpp"

namespace app::skin_index {

class Database;
struct FoundFolder;

/// Where the index lives: $XDG_CACHE_HOME/gladewick/skins.sqlite, or
/// ~/.cache/gladewick/skins.sqlite when XDG_CACHE_HOME is not set. Tests
/// and benchmarks point it elsewhere with setIndexFile.
std::string indexFile();
void setIndexFile(const std::string& file);

/// A skin package: the picker's qualifying package (SKIN definition,
/// texture and property set, no resource of type 8C1580B5).
struct SkinRecord {
    std::string path;  // relative to the data folder, "/" separators: "Downloads/Maids/maid.package"
    std::string name;  // the property set's "name", or ""
    app::builder::SkinTraits traits;

    std::string fileName() const;
    /// The folder as the picker lists it: "/Downloads/Maids".
    std::string folder() const;
};

struct StoredThumbnail {
    std::string picture;    // PNG bytes; empty when the skin has no picture to show
    std::string meshStamp;
};

struct RefreshResult {
    std::size_t packages = 0;  // *.package files below the two folders
    std::size_t read = 0;      // of them read this time (new or changed)
    bool changed = false;      // whether the index changed (packages read, gone or moved)
    bool stopped = false;      // the progress asked to stop; what was read is kept
    /// Packages whose header, index or property set cannot be read, with
    /// full paths, whether read now or remembered from before.
    std::vector<platform::DamagedFile> damaged;
};

class SkinIndex {
public:
    /// Opens the index at file, creating it. A file that is damaged, no
    /// database, or of another layout is emptied and built again. When the
    /// file cannot be opened at all, is a link (or SQLite's files beside it
    /// are), or another program holds it locked, the index lives in memory
    /// for this run; a locked file is brought up to date next time.
    explicit SkinIndex(const std::string& file = indexFile());
    ~SkinIndex();
    SkinIndex(const SkinIndex&) = delete;
    SkinIndex& operator=(const SkinIndex&) = delete;

    /// Whether the index could not use its file and lives in memory.
    bool inMemory() const { return m_inMemory; }
    /// Why the index lives in memory when the player should know (its file
    /// is a link), or empty text.
    const std::string& memoryReason() const { return m_memoryReason; }

    /// Told after each package how many were read of how many need it;
    /// false stops the refresh, keeping what was read (the rest is read
    /// next time).
    using ReadProgress = std::function<bool(std::size_t read, std::size_t toRead)>;

    /// Brings the packages below dataPath's Downloads and SavedSims up to date.
    RefreshResult refresh(const std::string& dataPath, const ReadProgress& progress = {});
    /// refresh, then the skins as forEachSkin shows them. Most refreshes
    /// change nothing: the skins are read while the folders are walked, and
    /// read again, after restart, only when the index changed meanwhile.
    RefreshResult refreshAndList(const std::string& dataPath, const std::string& find,
                                 const std::function<void(const SkinRecord&)>& visit,
                                 const std::function<void()>& restart);
    /// The skins below dataPath, ordered by path ignoring case. A non-empty
    /// find keeps those whose file name or "name" holds it, ignoring case.
    std::vector<SkinRecord> skins(const std::string& dataPath, const std::string& find = {});
    /// The same skins in the same order, each shown to visit without being
    /// kept: the record is reused from one call to the next. Should the
    /// index be found damaged part way, it is built again and refreshed,
    /// and restart is called before the listing starts over, so that what
    /// visit gathered can be dropped.
    void forEachSkin(const std::string& dataPath, const std::string& find,
                     const std::function<void(const SkinRecord&)>& visit, const std::function<void()>& restart);
    /// The thumbnail kept for a skin: nullopt when none was made yet, empty
    /// bytes when the skin has no picture to show.
    std::optional<std::string> thumbnail(const std::string& dataPath, const std::string& path);
    /// The thumbnail kept for a skin with the stamp of the mesh it was drawn
    /// on (whatever storeThumbnail was given); nullopt when none was made.
    std::optional<StoredThumbnail> storedThumbnail(const std::string& dataPath, const std::string& path);
    /// Keeps a thumbnail for the skin until the package changes; meshStamp
    /// lets the caller tell later whether the skin's mesh changed since.
    void storeThumbnail(const std::string& dataPath, const std::string& path, const std::string& bytes,
                        const std::string& meshStamp = {});
    /// Changes whenever a package below dataPath's two folders is added,
    /// removed or changed, as of the last refresh.
    std::uint64_t foldersDigest(const std::string& dataPath);

private:
    std::int64_t rootId(const std::string& dataPath);
    /// refresh, running meanwhile (which must not throw) beside the walk.
    RefreshResult refreshWhile(const std::string& dataPath, const std::function<void()>& meanwhile,
                               const ReadProgress& progress = {});
    /// The listing of forEachSkin, without repairing a damaged index.
    void listSkins(const std::string& dataPath, const std::string& find,
                   const std::function<void(const SkinRecord&)>& visit);
    /// Brings the packages of the folders that changed or went up to date,
    /// package by package; returns how many were read.
    std::size_t updateFolders(std::int64_t root, const std::string& nativeRoot,
                              const std::vector<const FoundFolder*>& changed, const std::vector<std::string>& gone,
                              const ReadProgress& progress, bool& stopped);
    void open();
    /// Goes on with an index in memory; fromFile copies what the file
    /// holds first, as far as it can be read.
    void useMemory(bool fromFile);
    void prepareSchema();
    void rebuild();
    template <class F>
    auto repairing(F&& work) -> decltype(work());

    std::string m_file;
    std::unique_ptr<Database> m_db;
    bool m_inMemory = false;
    std::string m_memoryReason;
};

} // namespace app::skin_index
