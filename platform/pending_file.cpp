#include "pending_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "left_behind.hpp"
#include "platform/error_trap.hpp"

namespace platform {
namespace {

constexpr const char* kTempStem = ".gladewick-";
constexpr const char* kTempExtension = ".tmp";
constexpr std::size_t kRandomLength = 6;

bool allDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Temporaries still being written when the program ends through exit() (the
// console's error trap) are removed on the way out.
struct LiveTemporaries {
    std::mutex mutex;
    std::set<std::string> paths;
};

LiveTemporaries& live()
{
    static LiveTemporaries* temporaries = [] {
        auto* created = new LiveTemporaries;  // outlives the exit handler below
        std::atexit([] {
            std::lock_guard lock(live().mutex);
            for (const std::string& path : live().paths)
                ::unlink(path.c_str());
        });
        return created;
    }();
    return *temporaries;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string randomLetters()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string letters;
    for (std::size_t i = 0; i < kRandomLength; ++i)
        letters += kAlphabet[pick(generator)];
    return letters;
}

/// Removes path when it is a plain file that nobody holds.
bool removeIfUnheld(const std::string& path)
{
    const int fd = lockLeftBehind(path, S_IFREG);
    if (fd < 0)
        return false;
    const bool removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

bool isOurTemporaryName(const std::string& name)
{
    const std::string stem = kTempStem;
    const std::string extension = kTempExtension;
    if (name.size() == stem.size() + kRandomLength + extension.size() && name.compare(0, stem.size(), stem) == 0 &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0 &&
        lettersOrDigits(std::string_view(name).substr(stem.size(), kRandomLength)))
        return true;
    // Earlier versions: "." + the target's name + ".tmp" + number + "-" + number.
    const std::size_t tmp = name.rfind(".tmp");
    if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp < 2)
        return false;
    const std::string numbers = name.substr(tmp + 4);
    const std::size_t dash = numbers.find('-');
    return dash != std::string::npos && allDigits(numbers.substr(0, dash)) && allDigits(numbers.substr(dash + 1));
}

int removeStaleTemporaries(const std::string& nativeFolder)
{
    std::vector<std::string> candidates;
    if (DIR* dir = ::opendir(nativeFolder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] == '.' && isOurTemporaryName(entry->d_name))
                candidates.push_back((nativeFolder == "/" ? "" : nativeFolder) + "/" + entry->d_name);
        ::closedir(dir);
    }
    int removed = 0;
    for (const std::string& path : candidates)
        removed += removeIfUnheld(path) ? 1 : 0;
    return removed;
}

PendingFile::PendingFile(const std::string& target) : m_target(target)
{
    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder);
    LiveTemporaries& temporaries = live();
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const std::string candidate = (folder == "/" ? "" : folder) + "/" + kTempStem + randomLetters() + kTempExtension;
        std::lock_guard lock(temporaries.mutex);
        m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (m_fd >= 0) {
            m_temp = candidate;
            temporaries.paths.insert(m_temp);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        throwRunError(kPathNotFound, "Path not found: " + target);
    if (m_fd < 0)
        throwRunError(kPathFileAccess, "Path/File access error: " + target);
    ::flock(m_fd, LOCK_EX | LOCK_NB);  // held until this object goes
}

PendingFile::~PendingFile()
{
    {
        std::lock_guard lock(live().mutex);
        if (!m_committed)
            ::unlink(m_temp.c_str());
        live().paths.erase(m_temp);
    }
    ::close(m_fd);
}

void PendingFile::commit()
{
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0)
        throwRunError(kPathFileAccess, "Path/File access error: " + m_target);
    m_committed = true;
}

void replaceFileWith(const std::string& target, const std::string& bytes)
{
    PendingFile pending(target);
    {
        std::ofstream out(pending.path(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throwRunError(kPathFileAccess, "Path/File access error: " + target);
    }
    pending.commit();
}

} // namespace platform
