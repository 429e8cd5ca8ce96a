#include "run_temp_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "left_behind.hpp"
#include "platform/program_folder.hpp"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kRunPrefix = "run-";
constexpr std::size_t kRunSuffixLength = 6;

/// A folder opened and locked for as long as this object lives.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Locked, Busy, Unsupported };
    Result lock(const std::string& folder)
    {
        release();
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return Result::Unsupported;
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return Result::Locked;
        const bool busy = errno == EWOULDBLOCK;
        release();
        return busy ? Result::Busy : Result::Unsupported;
    }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing the last descriptor drops the lock
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

struct RunState {
    std::mutex mutex;
    std::string programFolder;  // the folder the choice was made for
    std::string workspace;
    std::string privateFolder;  // removed when the run ends
    FolderLock sharedLock;
    FolderLock privateLock;
};

RunState& state()
{
    static RunState* s = [] {
        auto* created = new RunState;  // outlives every other static; exit handlers use it
        std::atexit([] {
            std::lock_guard lock(state().mutex);
            if (!state().privateFolder.empty()) {
                std::error_code ignored;
                fs::remove_all(state().privateFolder, ignored);
            }
        });
        return created;
    }();
    return *s;
}

/// Private folders of runs that have ended (nobody holds their lock) and
/// that are old enough not to be in the making.
void removeEndedRunFolders(const std::string& temp)
{
    std::vector<std::string> ended;
    if (DIR* dir = ::opendir(temp.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (isRunFolderName(entry->d_name))
                ended.push_back(temp + "/" + entry->d_name);
        ::closedir(dir);
    }
    for (const std::string& folder : ended) {
        const int fd = lockLeftBehind(folder, S_IFDIR);
        if (fd < 0)
            continue;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        ::close(fd);
    }
}

std::string choose(RunState& s, const std::string& temp)
{
    s.sharedLock.release();
    s.privateLock.release();
    if (!s.privateFolder.empty()) {
        std::error_code ignored;
        fs::remove_all(s.privateFolder, ignored);
        s.privateFolder.clear();
    }
    removeEndedRunFolders(temp);
    // Where locks are not supported, runs share the folder as they always did.
    if (s.sharedLock.lock(temp) != FolderLock::Result::Busy)
        return temp;
    std::string folder = temp + "/" + kRunPrefix + std::string(kRunSuffixLength, 'X');
    if (::mkdtemp(folder.data()) == nullptr || s.privateLock.lock(folder) != FolderLock::Result::Locked)
        return temp;
    s.privateFolder = folder;
    return folder;
}

} // namespace

bool isRunFolderName(const std::string& name)
{
    const std::string prefix = kRunPrefix;
    return name.size() == prefix.size() + kRunSuffixLength && name.compare(0, prefix.size(), prefix) == 0 &&
           lettersOrDigits(std::string_view(name).substr(prefix.size()));
}

std::string runTempFolder()
{
    const std::string program = programFolder();
    const std::string temp = program + "/temp";
    std::error_code ignored;
    fs::create_directories(temp, ignored);
    RunState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.programFolder != program || s.workspace.empty()) {
        s.workspace = choose(s, temp);
        s.programFolder = program;
    }
    // A private folder removed by hand is made again (it stays locked only
    // while it exists, so it is made afresh rather than reused).
    if (!fs::is_directory(s.workspace, ignored)) {
        s.workspace = choose(s, temp);
    }
    return s.workspace;
}

} // namespace platform
