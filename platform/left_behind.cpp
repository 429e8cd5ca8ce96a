/*
 * Supplies the checks shared by code that clears leftovers: a name filter, and a lock that only
 * succeeds on an old, unheld entry of the expected type.
 */
#include "left_behind.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace platform {
namespace {
// Younger ones may be in the making (made, not yet locked).
constexpr std::time_t kStaleAfterSeconds = 60;

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
} // namespace

bool lettersOrDigits(std::string_view text)
{
    for (const char c : text)
        if (!isLetterOrDigit(c))
            return false;
    return true;
}

int lockLeftBehind(const std::string& path, mode_t kind)
{
    // O_NONBLOCK keeps a FIFO at that place from stalling the open; the type check then rejects
    // it.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (kind == S_IFDIR ? O_DIRECTORY : 0));
    if (fd < 0)
        return -1;
    struct stat info {};
    // The checks short-circuit in order: an unheld file only 30 seconds old is closed without
    // trying the lock.
    if (::fstat(fd, &info) == 0 && (info.st_mode & S_IFMT) == kind &&
        std::time(nullptr) - info.st_mtime >= kStaleAfterSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace platform
