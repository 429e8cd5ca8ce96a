#include "app/skin_index/skin_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "app/shell/package_reads.hpp"
#include "app/diagnostics/failure_capture.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/input_file.hpp"
#include "core/resources/property_stream.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::skin_index {

namespace {
// A skin's name longer than this is kept cut: no list shows more of it.
constexpr std::size_t kNameBytes = 1024;

bool isPackageName(const char* name)
{
    static constexpr char kSuffix[] = ".package";
    const std::size_t length = std::strlen(name);
    if (length <= 8)
        return false;
    for (std::size_t k = 0; k < 8; ++k)
        if (platform::asciiLower(name[length - 8 + k]) != kSuffix[k])
            return false;
    return true;
}

struct Folder {
    std::string path;  // relative to the data folder, as the file system spells it
    dev_t device = 0;
};

/// A subfolder met in a folder, before the walk knows whether it was there.
struct Subfolder {
    Folder folder;
    ino_t inode = 0;
};

/// Mixes 64 bits (the finaliser of splitmix64): every input bit reaches
/// every output bit.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}


/// The packages of one folder as the walk meets them, kept in buffers each
/// walking thread reuses: a folder whose digest is as known needs no list.
struct FolderScratch {
    struct Entry {
        std::size_t nameOffset, nameLength;
        FileStamp stamp;
        bool stamped;
    };
    std::string names;
    std::vector<Entry> entries;
};

/// The packages of one folder, read through its descriptor (one stat for
/// each package, none for a plain subfolder), and the subfolders it names.
void walkFolder(int rootFd, const Folder& folder, const FolderDigests& known, FolderScratch& scratch,
                FoundFolder& found, std::vector<Subfolder>& subfolders)
{
    found.path = folder.path;
    scratch.names.clear();
    scratch.entries.clear();
    const auto was = known.find(found.path);
    // Every package of a folder the index has not seen is read, and opening
    // it tells its stamp: a plain file needs no stat of its own here.
    const bool seen = was != known.end();
    // Opened from the data folder: a few names to look up, not the whole
    // path from the root for each of hundreds of folders.
    const int folderFd = ::openat(rootFd, folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = folderFd < 0 ? nullptr : ::fdopendir(folderFd);
    if (!dir && folderFd >= 0)
        ::close(folderFd);
    if (dir) {
        const int fd = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.')  // hidden, and "." and ".."
                continue;
            const bool package = isPackageName(name);
            if (entry->d_type == DT_DIR) {
                // A plain folder is known by its inode without a stat; only
                // links (and file systems that do not tell) are looked at.
                subfolders.push_back({{folder.path + "/" + name, folder.device}, entry->d_ino});
                continue;
            }
            const bool maybeFolder = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
            if (!maybeFolder && !package)
                continue;
            if (!seen && package && entry->d_type == DT_REG) {
                const std::size_t length = std::strlen(name);
                scratch.entries.push_back({scratch.names.size(), length, FileStamp{}, false});
                scratch.names.append(name, length);
                continue;
            }
            struct stat info {};
            if (::fstatat(fd, name, &info, 0) != 0)  // follows links, as opening does
                continue;
            if (S_ISDIR(info.st_mode)) {
                subfolders.push_back({{folder.path + "/" + name, info.st_dev}, info.st_ino});
            } else if (S_ISREG(info.st_mode) && package) {
                const FileStamp stamp = stampOf(info);
                const std::size_t length = std::strlen(name);
                scratch.entries.push_back({scratch.names.size(), length, stamp, true});
                scratch.names.append(name, length);
                found.digest += digestPart(name, stamp);
            }
        }
        ::closedir(dir);
    }
    found.packageCount = scratch.entries.size();
    found.changed = !seen || was->second != found.digest;
    if (!found.changed)
        return;
    found.packages.reserve(scratch.entries.size());
    for (const FolderScratch::Entry& entry : scratch.entries)
        found.packages.push_back({folder.path + "/" + scratch.names.substr(entry.nameOffset, entry.nameLength),
                                  entry.stamp, entry.stamped});
}

/// The folders still to walk, shared by the walking threads. Each folder
/// is walked once however links lead back to it: folders are known by
/// device and inode.
class WalkQueue {
public:
    /// Adds folder unless it was met before.
    void add(const Folder& folder, ino_t inode)
    {
        if (m_visits.insert({folder.device, inode}).second)
            m_pending.push_back(folder);
    }

    WalkQueue(int rootFd, const FolderDigests& known) : m_rootFd(rootFd), m_known(known) {}

    /// Walks folders until none is left and no thread may find more.
    void work()
    {
        FolderScratch scratch;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_pending.empty() || m_busy == 0; });
            if (m_pending.empty())
                return;
            const Folder folder = std::move(m_pending.front());
            m_pending.pop_front();
            ++m_busy;
            lock.unlock();
            FoundFolder found;
            std::vector<Subfolder> subfolders;
            walkFolder(m_rootFd, folder, m_known, scratch, found, subfolders);
            lock.lock();
            for (const Subfolder& subfolder : subfolders)
                add(subfolder.folder, subfolder.inode);
            m_found.push_back(std::move(found));
            --m_busy;
            m_changed.notify_all();
        }
    }

    std::vector<FoundFolder> takeFound() { return std::move(m_found); }

private:
    const int m_rootFd;
    const FolderDigests& m_known;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Folder> m_pending;
    std::set<std::pair<dev_t, ino_t>> m_visits;
    int m_busy = 0;
    std::vector<FoundFolder> m_found;
};

} // namespace

// Parts are added, so the digest does not depend on the order the folder
// lists its entries in.
std::uint64_t digestPart(const char* name, const FileStamp& stamp)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (const char* c = name; *c; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 0x100000001B3ull;
    std::uint64_t facts = 0;
    for (const std::int64_t value : {stamp.size, stamp.modified, stamp.changed, stamp.inode})
        facts = mix(facts ^ static_cast<std::uint64_t>(value));
    return mix(hash ^ facts);
}

FileStamp stampOf(const struct stat& info)
{
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return {info.st_size, nanoseconds(info.st_mtim), nanoseconds(info.st_ctim), static_cast<std::int64_t>(info.st_ino)};
}

std::vector<FoundFolder> foldersBelow(const std::string& dataNative, const FolderDigests& known,
                                      const std::function<void()>& meanwhile)
{
    if (dataNative.empty())
        return {};
#ifdef O_PATH
    constexpr int kFolderHandle = O_PATH;  // needs no right to list the data folder itself
#else
    constexpr int kFolderHandle = O_RDONLY;
#endif
    const int rootFd = ::open(dataNative.c_str(), kFolderHandle | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return {};
    const std::unique_ptr<const int, void (*)(const int*)> closeRoot(&rootFd, [](const int* fd) { ::close(*fd); });
    WalkQueue queue(rootFd, known);
    for (const char* top : {"Downloads", "SavedSims"}) {
        const std::string native = platform::resolveChild(dataNative, top);
        struct stat info {};
        if (!native.empty() && ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            queue.add({native.substr(dataNative.size() + 1), info.st_dev}, info.st_ino);
    }
    // Most of a walk is one stat per package, each waiting on the kernel;
    // a few threads keep every core busy with them.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    std::vector<std::thread> helpers;
    for (unsigned k = 1; k < threads; ++k)
        helpers.emplace_back([&queue] { queue.work(); });
    if (meanwhile)
        meanwhile();
    queue.work();
    for (std::thread& helper : helpers)
        helper.join();
    std::vector<FoundFolder> found = queue.takeFound();
    std::sort(found.begin(), found.end(), [](const FoundFolder& a, const FoundFolder& b) { return a.path < b.path; });
    return found;
}

struct PackageReader::State {
    app::diagnostics::FailureCapture capture;
    core::package::DecompressionMarkerScope marker;  // one marker for the whole refresh
    std::vector<IndexEntry> index;
};

PackageReader::PackageReader() : m_state(std::make_unique<State>()) {}
PackageReader::~PackageReader() = default;

PackageFacts PackageReader::read(const std::string& native)
{
    return readOpened([&](std::optional<core::package::InputFile>& file) { file.emplace(native); }, native);
}

PackageFacts PackageReader::read(int folderFd, const std::string& name, const std::string& native)
{
    return readOpened([&](std::optional<core::package::InputFile>& file) { file.emplace(folderFd, name, native); },
                      native);
}

PackageFacts PackageReader::readOpened(const std::function<void(std::optional<core::package::InputFile>&)>& open,
                                       const std::string& native)
{
    PackageFacts facts;
    State& s = *m_state;
    // Opened once for the index and the property set alike.
    std::optional<core::package::InputFile> file;
    try {
        open(file);
        facts.stamp = stampOf(file->status());
        core::package::readPackageIndex(*file, s.index);
    } catch (const platform::RunError& e) {
        facts.kind = PackageKind::Damaged;
        // A file gone since the folder was listed is no damaged package.
        if (platform::fileExists(native))
            facts.error = e.what();
        return facts;
    }
    const auto& t = app::shell::types();
    if (!gfblnFileInIndex(s.index, {t.skinDefinition}) || !gfblnFileInIndex(s.index, {t.texture}) ||
        !gfblnFileInIndex(s.index, {t.propertySet}) || gfblnFileInIndex(s.index, {t.notSkin}))
        return facts;
    facts.kind = PackageKind::Skin;
    const IndexEntry* first = nullptr;
    for (const IndexEntry& entry : s.index)
        if (entry.TypeID == t.propertySet) {
            first = &entry;
            break;
        }
    // Only the listed properties are kept, each as it is read: a property
    // set of a few kilobytes may expand to a million properties.
    const auto keep = [&facts](const core::resources::StreamedProperty& property) {
        if (property.nameLength != property.Name.size())
            return;
        if (property.Name == "name")
            facts.name = property.Text;  // the last one, as for the other properties
        else
            noteTrait(facts.traits, property.Name, property.Number);
    };
    const auto failure = s.capture.capture([&] {
        try {
            if (first->Offset < 0 || first->Size < 0)
                core::package::pastEnd();
            std::string stored(static_cast<std::size_t>(first->Size), '\0');
            file->readAt(stored.data(), stored.size(), static_cast<std::uint64_t>(first->Offset));
            core::resources::forEachStreamedProperty(stored, kNameBytes, keep);
        } catch (...) {
            platform::reportCurrentException("modSimsPackage", "gsReadPropertySet");
        }
    });
    if (failure) {
        const FileStamp stamp = facts.stamp;
        facts = PackageFacts{};
        facts.stamp = stamp;
        facts.kind = PackageKind::Damaged;
        facts.error = *failure;
    }
    return facts;
}

} // namespace app::skin_index
