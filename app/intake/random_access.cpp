/*
 * Two RandomAccess readers: one over a borrowed buffer, and one over an open file descriptor read
 * with pread. Both return short counts only at the end of the data.
 */
#include "random_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace app::intake {

std::size_t MemoryRandomAccess::readAt(std::uint64_t offset, std::span<char> out) const
{
    // Reading past the end gives nothing; otherwise the count is clipped to the bytes left.
    if (offset >= m_bytes.size())
        return 0;
    const std::size_t count = std::min<std::uint64_t>(out.size(), m_bytes.size() - offset);
    std::memcpy(out.data(), m_bytes.data() + offset, count);
    return count;
}

FileRandomAccess::FileRandomAccess(const std::string& path)
{
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Only a regular file is accepted, so a directory or a device fails here. The descriptor is
    // closed before throwing, because a throwing constructor never reaches the destructor.
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string why = m_fd < 0 ? std::strerror(errno) : "not a plain file";
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        throw IntakeError("cannot be opened (" + why + ")");
    }
    m_size = static_cast<std::uint64_t>(info.st_size);
}

FileRandomAccess::~FileRandomAccess()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t FileRandomAccess::readAt(std::uint64_t offset, std::span<char> out) const
{
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        // An interrupted read is retried; zero means end of file and ends the loop with a short
        // count.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IntakeError(std::string("cannot be read (") + std::strerror(errno) + ")");
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace app::intake
