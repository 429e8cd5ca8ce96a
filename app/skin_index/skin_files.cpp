#include "app/skin_index/skin_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <set>
#include <utility>

#include "app/builder/builder_files.hpp"
#include "app/diagnostics/failure_capture.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/input_file.hpp"
#include "core/resources/property_set.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::skin_index {

namespace {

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
    std::string path;
    std::string native;
    dev_t device = 0;
};

/// The folders a walk has been to, by device and inode, so a link back up
/// the tree (a loop) is walked once.
using Visits = std::set<std::pair<dev_t, ino_t>>;

/// The packages and subfolders of one folder, read through its descriptor:
/// one stat for each package, none for a plain subfolder.
void walkFolder(const Folder& folder, Visits& visits, std::deque<Folder>& folders, std::vector<FoundPackage>& found)
{
    DIR* dir = ::opendir(folder.native.c_str());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')  // hidden, and "." and ".."
            continue;
        const bool package = isPackageName(name);
        if (entry->d_type == DT_DIR) {
            // A plain folder is known by its inode without a stat; only
            // links (and file systems that do not tell) are looked at.
            if (visits.insert({folder.device, entry->d_ino}).second)
                folders.push_back({folder.path + "/" + name, folder.native + "/" + name, folder.device});
            continue;
        }
        const bool maybeFolder = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        if (!maybeFolder && !package)
            continue;
        struct stat info {};
        if (::fstatat(fd, name, &info, 0) != 0)  // follows links, as opening does
            continue;
        if (S_ISDIR(info.st_mode)) {
            if (visits.insert({info.st_dev, info.st_ino}).second)
                folders.push_back({folder.path + "/" + name, folder.native + "/" + name, info.st_dev});
        } else if (S_ISREG(info.st_mode) && package) {
            found.push_back({folder.path + "/" + name, static_cast<std::int64_t>(info.st_size),
                             static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec});
        }
    }
    ::closedir(dir);
}

} // namespace

std::vector<FoundPackage> packagesBelow(const std::string& dataPath)
{
    std::vector<FoundPackage> found;
    const std::string dataNative = platform::resolvePath(dataPath);
    if (dataNative.empty())
        return found;
    Visits visits;
    std::deque<Folder> folders;
    for (const char* top : {"Downloads", "SavedSims"}) {
        const std::string native = platform::resolveChild(dataNative, top);
        struct stat info {};
        if (!native.empty() && ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            visits.insert({info.st_dev, info.st_ino}).second)
            folders.push_back({native.substr(dataNative.size() + 1), native, info.st_dev});
    }
    while (!folders.empty()) {
        const Folder folder = std::move(folders.front());
        folders.pop_front();
        walkFolder(folder, visits, folders, found);
    }
    return found;
}

struct PackageReader::State {
    app::diagnostics::FailureCapture capture;
    core::package::DecompressionMarkerScope marker;  // one marker for the whole refresh
    std::vector<IndexEntry> index;
    std::vector<platform::DamagedFile> damaged;
};

PackageReader::PackageReader() : m_state(std::make_unique<State>()) {}
PackageReader::~PackageReader() = default;

PackageFacts PackageReader::read(const std::string& native)
{
    PackageFacts facts;
    State& s = *m_state;
    s.damaged.clear();
    if (!app::builder::readSearchedIndex(native, s.index, s.damaged)) {
        facts.kind = PackageKind::Damaged;
        facts.error = s.damaged.empty() ? std::string() : s.damaged.front().error;
        return facts;
    }
    const auto& t = app::builder::types();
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
    PropertySet set;
    const auto failure = s.capture.capture([&] {
        try {
            if (first->Offset < 0 || first->Size < 0)
                core::package::pastEnd();
            std::string stored(static_cast<std::size_t>(first->Size), '\0');
            core::package::InputFile(native).readAt(stored.data(), stored.size(),
                                                    static_cast<std::uint64_t>(first->Offset));
            gsReadPropertySet(gfstrDecompressFile(stored), set);
        } catch (...) {
            platform::reportCurrentException("modSimsPackage", "gsReadPropertySet");
        }
    });
    if (failure) {
        facts.kind = PackageKind::Damaged;
        facts.error = *failure;
        return facts;
    }
    // A later property of the same name counts, as in the picker's details.
    for (const auto& property : set.Properties) {
        if (property.Name == "outfit")
            facts.traits.outfit = property.Number;
        else if (property.Name == "age")
            facts.traits.age = property.Number;
        else if (property.Name == "gender")
            facts.traits.gender = property.Number;
        else if (property.Name == "name")
            facts.name = property.Text;
    }
    return facts;
}

} // namespace app::skin_index
