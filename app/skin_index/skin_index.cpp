#include "app/skin_index/skin_index.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "app/skin_index/skin_files.hpp"
#include "app/skin_index/sqlite_database.hpp"
#include "platform/winfs.hpp"

namespace app::skin_index {

namespace {

// Marks the file as this program's index ("Glwk"); the layout number goes
// up whenever the tables change, and an index of another layout is rebuilt.
constexpr const char* kApplicationId = "1198290795";
constexpr const char* kLayoutVersion = "5";
// Another program writing the index holds its lock for one short
// transaction, well within this. One that holds it longer (a database
// browser left open on it) is not waited for: the run keeps its index in
// memory and the file is brought up to date next time.
constexpr int kBusyMilliseconds = 250;

// A folder's digest sums up its packages' names, sizes and times, so a
// refresh with nothing changed compares one row per folder, not per package.
// The skins index holds every column the listing shows: listing the skins
// reads it alone, in order, and none of the rows (with their thumbnails).
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS roots(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS folders(
  root INTEGER NOT NULL REFERENCES roots(id),
  path TEXT NOT NULL,
  digest INTEGER NOT NULL,
  PRIMARY KEY(root, path));
CREATE TABLE IF NOT EXISTS files(
  root INTEGER NOT NULL REFERENCES roots(id),
  path TEXT NOT NULL,
  folder TEXT NOT NULL,
  file TEXT NOT NULL,
  size INTEGER NOT NULL,
  modified INTEGER NOT NULL,
  changed INTEGER NOT NULL,
  inode INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  name TEXT NOT NULL,
  outfit REAL, age REAL, gender REAL,
  fullbody INTEGER NOT NULL,
  checks BLOB NOT NULL,
  error TEXT NOT NULL,
  thumbnail BLOB,
  thumbnail_mesh TEXT,
  PRIMARY KEY(root, path));
CREATE INDEX IF NOT EXISTS files_skins ON files(root, kind, path COLLATE NOCASE, file, name, outfit, age, gender, fullbody, checks);
CREATE INDEX IF NOT EXISTS files_folder ON files(root, folder);
)";

std::string& indexFileOverride()
{
    static std::string file;
    return file;
}

std::string fileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each "age" and "gender" as its kind's letter and the value's eight bytes.
constexpr std::size_t kCheckBytes = 1 + sizeof(double);

std::string packedChecks(const std::vector<TraitValue>& checks)
{
    std::string bytes;
    bytes.reserve(checks.size() * kCheckBytes);
    for (const auto& check : checks) {
        bytes += static_cast<char>(check.kind);
        char value[sizeof(double)];
        std::memcpy(value, &check.value, sizeof value);
        bytes.append(value, sizeof value);
    }
    return bytes;
}

void unpackChecks(std::string_view bytes, std::vector<TraitValue>& checks)
{
    checks.clear();
    for (std::size_t at = 0; at + kCheckBytes <= bytes.size(); at += kCheckBytes) {
        const auto kind = static_cast<TraitValue::Kind>(bytes[at]);
        if (kind != TraitValue::Age && kind != TraitValue::Gender)
            continue;
        double value;
        std::memcpy(&value, bytes.data() + at + 1, sizeof value);
        checks.push_back({kind, value});
    }
}

/// A descriptor closed when it goes out of use; -1 when the open failed.
struct FileHandle {
    explicit FileHandle(int descriptor) : fd(descriptor) {}
    ~FileHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    const int fd;
};

void removeDatabaseFiles(const std::string& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::remove((file + suffix).c_str());
}

} // namespace

std::string indexFile()
{
    if (!indexFileOverride().empty())
        return indexFileOverride();
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (cache && cache[0] == '/') {
        folder = cache;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.cache";
    }
    return folder + "/gladewick/skins.sqlite";
}

void setIndexFile(const std::string& file) { indexFileOverride() = file; }

std::string SkinRecord::fileName() const { return fileNameOf(path); }

std::string SkinRecord::folder() const
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("/") : "/" + path.substr(0, slash);
}

SkinIndex::SkinIndex(const std::string& file) : m_file(file) { open(); }

SkinIndex::~SkinIndex() = default;

namespace {

/// Why the index's file or one of SQLite's files beside it must not be
/// opened: it is a link (which SQLite would write through, into whatever
/// it points at), or empty text.
std::string linkedFileReason(const std::string& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        struct stat info {};
        if (::lstat((file + suffix).c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return file + suffix + " is a link; the skin index is kept in memory for this run and the link is "
                                   "left as it is.";
    }
    return {};
}

bool lockedElsewhere(const SqliteError& e) { return e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED; }

} // namespace

void SkinIndex::open()
{
    m_memoryReason = linkedFileReason(m_file);
    if (!m_memoryReason.empty()) {
        useMemory(false);
        return;
    }
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(m_file).parent_path();
    // The index names the player's files: the folder, and so the database
    // and its journal files, are the user's alone.
    if (std::filesystem::create_directories(folder, ignored))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
    try {
        m_db = std::make_unique<Database>(m_file, kBusyMilliseconds);
        try {
            prepareSchema();
        } catch (const SqliteError& e) {
            if (!e.damagedFile())
                throw;
            rebuild();
        }
        ::chmod(m_file.c_str(), 0600);  // checked above to be no link
    } catch (const SqliteError& e) {
        // Held by another program, or no usable file (a cache folder that
        // cannot be written): this run keeps its index in memory.
        useMemory(lockedElsewhere(e));
    }
}

void SkinIndex::useMemory(bool fromFile)
{
    auto memory = std::make_unique<Database>(":memory:", kBusyMilliseconds);
    // What the file holds, where another program's lock still lets it be
    // read, so that only the packages changed since are read again.
    if (fromFile && m_db)
        m_db->copyInto(*memory);
    m_db = std::move(memory);
    m_inMemory = true;
    prepareSchema();
}

void SkinIndex::prepareSchema()
{
    m_db->exec("PRAGMA journal_mode=WAL");
    m_db->exec("PRAGMA synchronous=NORMAL");
    // Pages are read through a mapping rather than one read call each.
    m_db->exec("PRAGMA mmap_size=268435456");
    if (m_db->scalar("PRAGMA application_id") == kApplicationId &&
        m_db->scalar("PRAGMA user_version") == kLayoutVersion) {
        // A page cut short or overwritten is found (SQLITE_CORRUPT) when a
        // refresh or a listing reads it, and the index is then built again.
        return;
    }
    WriteTransaction transaction(*m_db);
    // Another program may have made it meanwhile; only a foreign or older
    // file is emptied.
    if (m_db->scalar("PRAGMA application_id") != kApplicationId ||
        m_db->scalar("PRAGMA user_version") != kLayoutVersion) {
        for (const char* table : {"files", "folders", "roots"})
            m_db->exec(std::string("DROP TABLE IF EXISTS ") + table);
        m_db->exec(kSchema);
        m_db->exec(std::string("PRAGMA application_id=") + kApplicationId);
        m_db->exec(std::string("PRAGMA user_version=") + kLayoutVersion);
    }
    transaction.commit();
}

void SkinIndex::rebuild()
{
    if (m_inMemory) {
        // Never the file: it may be a link, or held by another program.
        m_db = std::make_unique<Database>(":memory:", kBusyMilliseconds);
    } else if (!m_db->resetInPlace()) {
        // Not even SQLite's own reset could take it: the file is no
        // database. It is only a cache, so it is made anew.
        m_db.reset();
        removeDatabaseFiles(m_file);
        m_db = std::make_unique<Database>(m_file, kBusyMilliseconds);
    }
    prepareSchema();
}

template <class F>
auto SkinIndex::repairing(F&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const SqliteError& e) {
        if (lockedElsewhere(e) && !m_inMemory) {
            // Another program holds the file: this run goes on in memory.
            useMemory(true);
            return work();
        }
        if (!e.damagedFile())
            throw;
    }
    rebuild();
    return work();
}

std::int64_t SkinIndex::rootId(const std::string& dataPath)
{
    // Looked up first: an insert would take the write lock on every use.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Statement find(m_db->handle(), "SELECT id FROM roots WHERE path=?");
        find.bind(1, dataPath);
        if (find.step())
            return find.integer(0);
        find.reset();
        Statement insert(m_db->handle(), "INSERT OR IGNORE INTO roots(path) VALUES(?)");
        insert.bind(1, dataPath).run();
    }
    return 0;
}

RefreshResult SkinIndex::refresh(const std::string& dataPath, const ReadProgress& progress)
{
    return refreshWhile(dataPath, {}, progress);
}

RefreshResult SkinIndex::refreshAndList(const std::string& dataPath, const std::string& find,
                                        const std::function<void(const SkinRecord&)>& visit,
                                        const std::function<void()>& restart)
{
    bool listed = false;
    int runs = 0;
    const RefreshResult result = refreshWhile(dataPath, [&] {
        // A second run means the refresh started over on a repaired index:
        // whatever the first listing showed is no longer to be trusted.
        if (runs++ > 0) {
            listed = false;
            return;
        }
        try {
            listSkins(dataPath, find, visit);
            listed = true;
        } catch (...) {
            // Damaged or busy: listed again below, with repair.
        }
    });
    if (!listed || result.changed) {
        restart();
        forEachSkin(dataPath, find, visit, restart);
    }
    return result;
}

RefreshResult SkinIndex::refreshWhile(const std::string& dataPath, const std::function<void()>& meanwhile,
                                      const ReadProgress& progress)
{
    return repairing([&] {
        RefreshResult result;
        const std::int64_t root = rootId(dataPath);
        FolderDigests digests;  // of the folders as the index last saw them
        {
            Statement rows(m_db->handle(), "SELECT path, digest FROM folders WHERE root=?");
            rows.bind(1, root);
            while (rows.step())
                digests.emplace(rows.text(0), static_cast<std::uint64_t>(rows.integer(1)));
        }

        // The file system is read outside any transaction: another program
        // is never kept waiting while packages are read.
        const std::string dataNative = platform::resolvePath(dataPath);
        const std::vector<FoundFolder> found = foldersBelow(dataNative, digests, meanwhile);
        std::vector<const FoundFolder*> changed;
        for (const FoundFolder& folder : found) {
            result.packages += folder.packageCount;
            if (folder.changed)
                changed.push_back(&folder);
            digests.erase(folder.path);
        }
        std::vector<std::string> gone;
        for (const auto& [path, digest] : digests)
            gone.push_back(path);
        const std::string nativeRoot = dataNative + "/";
        result.changed = !changed.empty() || !gone.empty();
        if (result.changed)
            result.read = updateFolders(root, nativeRoot, changed, gone, progress, result.stopped);

        // Sorted here, not by SQLite: ordering by path would have it walk
        // every package's row instead of looking up the few damaged ones.
        Statement damaged(m_db->handle(), "SELECT path, error FROM files WHERE root=? AND kind=?");
        damaged.bind(1, root).bind(2, static_cast<std::int64_t>(PackageKind::Damaged));
        while (damaged.step())
            result.damaged.push_back({nativeRoot + damaged.text(0), damaged.text(1)});
        std::sort(result.damaged.begin(), result.damaged.end(),
                  [](const platform::DamagedFile& a, const platform::DamagedFile& b) { return a.path < b.path; });
        return result;
    });
}

std::size_t SkinIndex::updateFolders(std::int64_t root, const std::string& nativeRoot,
                                     const std::vector<const FoundFolder*>& changed,
                                     const std::vector<std::string>& gone, const ReadProgress& progress,
                                     bool& stopped)
{
    // What the index holds of these folders, package by package.
    std::unordered_map<std::string, FileStamp> known;
    {
        Statement rows(m_db->handle(),
                       "SELECT path, size, modified, changed, inode FROM files WHERE root=? AND folder=?");
        const auto load = [&](const std::string& folder) {
            rows.bind(1, root).bind(2, folder);
            while (rows.step())
                known.emplace(rows.text(0),
                              FileStamp{rows.integer(1), rows.integer(2), rows.integer(3), rows.integer(4)});
            rows.reset();
        };
        for (const FoundFolder* folder : changed)
            load(folder->path);
        for (const std::string& folder : gone)
            load(folder);
    }

    // The packages new or changed since the index saw them, folder by
    // folder; afterEach[k] is how many of them the first k + 1 folders hold.
    std::vector<const FoundPackage*> toRead;
    std::vector<std::size_t> afterEach;
    for (const FoundFolder* folder : changed) {
        for (const FoundPackage& package : folder->packages) {
            const auto was = known.find(package.path);
            const bool same = package.stamped && was != known.end() && was->second == package.stamp;
            if (was != known.end())
                known.erase(was);
            if (!same)
                toRead.push_back(&package);
        }
        afterEach.push_back(toRead.size());
    }

    std::vector<std::pair<const FoundPackage*, PackageFacts>> read;
    stopped = false;
    if (!toRead.empty()) {
        PackageReader reader;
        // Each package is opened from its folder: one name to look up, not
        // the dozen folders of its whole path.
        const FileHandle rootFd(::open(nativeRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (std::size_t k = 0, next = 0; k < changed.size() && !stopped; ++k) {
            if (next == afterEach[k])
                continue;
            const FileHandle folderFd(rootFd.fd < 0 ? -1 : ::openat(rootFd.fd, changed[k]->path.c_str(),
                                                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            for (; next < afterEach[k]; ++next) {
                const FoundPackage* package = toRead[next];
                const std::string native = nativeRoot + package->path;
                read.emplace_back(package, folderFd.fd < 0 ? reader.read(native)
                                                           : reader.read(folderFd.fd, fileNameOf(package->path), native));
                if (progress && !progress(read.size(), toRead.size())) {
                    stopped = read.size() < toRead.size();
                    break;
                }
            }
        }
    }
    // Folders read to the end: only they are marked up to date, so a stop
    // part way leaves the rest to the next refresh. A package listed
    // without a stat adds its part to the digest as it was opened.
    std::vector<std::pair<const FoundFolder*, std::uint64_t>> done;
    for (std::size_t k = 0, next = 0; k < changed.size() && afterEach[k] <= read.size(); ++k) {
        std::uint64_t digest = changed[k]->digest;
        for (; next < afterEach[k]; ++next)
            if (!read[next].first->stamped)
                digest += digestPart(fileNameOf(read[next].first->path).c_str(), read[next].second.stamp);
        done.emplace_back(changed[k], digest);
    }

    WriteTransaction transaction(*m_db);
    Statement upsert(m_db->handle(),
                     "INSERT INTO files(root, path, folder, file, size, modified, changed, inode, kind, name, outfit,"
                     " age, gender, fullbody, checks, error) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"
                     " ON CONFLICT(root, path) DO UPDATE SET size=excluded.size, modified=excluded.modified,"
                     " changed=excluded.changed, inode=excluded.inode, kind=excluded.kind, name=excluded.name,"
                     " outfit=excluded.outfit, age=excluded.age, gender=excluded.gender, fullbody=excluded.fullbody,"
                     " checks=excluded.checks, error=excluded.error, thumbnail=NULL");
    for (const auto& [package, facts] : read) {
        const FileStamp& stamp = package->stamped ? package->stamp : facts.stamp;
        const auto slash = package->path.rfind('/');
        upsert.bind(1, root)
            .bind(2, package->path)
            .bind(3, package->path.substr(0, slash == std::string::npos ? 0 : slash))
            .bind(4, fileNameOf(package->path))
            .bind(5, stamp.size)
            .bind(6, stamp.modified)
            .bind(7, stamp.changed)
            .bind(8, stamp.inode)
            .bind(9, static_cast<std::int64_t>(facts.kind))
            .bind(10, facts.name)
            .bind(11, facts.traits.outfit)
            .bind(12, facts.traits.age)
            .bind(13, facts.traits.gender)
            .bind(14, static_cast<std::int64_t>(facts.traits.fullBody))
            .bindBlob(15, packedChecks(facts.traits.checks))
            .bind(16, facts.error)
            .run();
    }
    Statement keepDigest(m_db->handle(),
                         "INSERT INTO folders(root, path, digest) VALUES(?,?,?)"
                         " ON CONFLICT(root, path) DO UPDATE SET digest=excluded.digest");
    for (const auto& [folder, digest] : done)
        keepDigest.bind(1, root).bind(2, folder->path).bind(3, static_cast<std::int64_t>(digest)).run();
    // Removed packages and folders are known only once every folder was
    // walked to the end.
    if (!stopped) {
        Statement removeFile(m_db->handle(), "DELETE FROM files WHERE root=? AND path=?");
        for (const auto& [path, ignored] : known)
            removeFile.bind(1, root).bind(2, path).run();
        Statement removeFolder(m_db->handle(), "DELETE FROM folders WHERE root=? AND path=?");
        for (const std::string& folder : gone)
            removeFolder.bind(1, root).bind(2, folder).run();
    }
    transaction.commit();
    return read.size();
}

std::vector<SkinRecord> SkinIndex::skins(const std::string& dataPath, const std::string& find)
{
    std::vector<SkinRecord> records;
    forEachSkin(
        dataPath, find, [&](const SkinRecord& skin) { records.push_back(skin); }, [&] { records.clear(); });
    return records;
}

void SkinIndex::forEachSkin(const std::string& dataPath, const std::string& find,
                            const std::function<void(const SkinRecord&)>& visit,
                            const std::function<void()>& restart)
{
    bool started = false;
    repairing([&] {
        if (started) {
            // The index was found damaged part way and built again empty:
            // it is filled again before the listing starts over.
            refresh(dataPath);
            restart();
        }
        started = true;
        listSkins(dataPath, find, visit);
    });
}

void SkinIndex::listSkins(const std::string& dataPath, const std::string& find,
                          const std::function<void(const SkinRecord&)>& visit)
{
    // lower() folds ASCII letters only, as the program's own comparisons do.
    Statement query(m_db->handle(),
                    "SELECT path, name, outfit, age, gender, fullbody, checks FROM files"
                    " WHERE root=(SELECT id FROM roots WHERE path=?1) AND kind=1"
                    " AND (?2='' OR instr(lower(file), lower(?2))>0 OR instr(lower(name), lower(?2))>0)"
                    " ORDER BY path COLLATE NOCASE");
    query.bind(1, dataPath).bind(2, find);
    SkinRecord record;
    while (query.step()) {
        record.path.assign(query.textView(0));
        record.name.assign(query.textView(1));
        record.traits.outfit = query.real(2);
        record.traits.age = query.real(3);
        record.traits.gender = query.real(4);
        record.traits.fullBody = query.integer(5) != 0;
        unpackChecks(query.blobView(6), record.traits.checks);
        visit(record);
    }
}

std::optional<std::string> SkinIndex::thumbnail(const std::string& dataPath, const std::string& path)
{
    return repairing([&] {
        Statement query(m_db->handle(),
                        "SELECT thumbnail FROM files WHERE root=(SELECT id FROM roots WHERE path=?) AND path=?");
        query.bind(1, dataPath).bind(2, path);
        std::optional<std::string> bytes;
        if (query.step())
            bytes = query.blob(0);
        query.reset();
        return bytes;
    });
}

std::optional<StoredThumbnail> SkinIndex::storedThumbnail(const std::string& dataPath, const std::string& path)
{
    return repairing([&] {
        Statement query(m_db->handle(), "SELECT thumbnail, thumbnail_mesh FROM files"
                                        " WHERE root=(SELECT id FROM roots WHERE path=?) AND path=?");
        query.bind(1, dataPath).bind(2, path);
        std::optional<StoredThumbnail> stored;
        if (query.step()) {
            if (const std::optional<std::string> picture = query.blob(0))
                stored = StoredThumbnail{*picture, std::string(query.textView(1))};
        }
        query.reset();
        return stored;
    });
}

void SkinIndex::storeThumbnail(const std::string& dataPath, const std::string& path, const std::string& bytes,
                               const std::string& meshStamp)
{
    repairing([&] {
        Statement update(m_db->handle(), "UPDATE files SET thumbnail=?, thumbnail_mesh=?"
                                         " WHERE root=(SELECT id FROM roots WHERE path=?) AND path=?");
        update.bindBlob(1, bytes).bind(2, meshStamp).bind(3, dataPath).bind(4, path).run();
    });
}

std::uint64_t SkinIndex::foldersDigest(const std::string& dataPath)
{
    return repairing([&] {
        Statement rows(m_db->handle(),
                       "SELECT path, digest FROM folders WHERE root=(SELECT id FROM roots WHERE path=?)");
        rows.bind(1, dataPath);
        // Order-free: a folder's path and digest mixed, then summed.
        std::uint64_t digest = 0;
        while (rows.step()) {
            const std::uint64_t folder =
                std::hash<std::string_view>{}(rows.textView(0)) * 0x9E3779B97F4A7C15ULL;
            digest += folder ^ static_cast<std::uint64_t>(rows.integer(1));
        }
        return digest;
    });
}

} // namespace app::skin_index
