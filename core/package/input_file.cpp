#include "input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace core::package {

void pastEnd()
{
    platform::throwRunError(platform::kInputPastEnd, "Input past end of file");
}

namespace {
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
}

InputFile::InputFile(const std::string& path) : m_path(path)
{
    // Without waiting: a FIFO would hold the open up until a writer comes.
    // What is no plain file is refused below, before anything is read.
    m_fd = ::open(path.c_str(), kOpenFlags);
    // Names match without regard to case, as on Windows: the file that a
    // listing or an existence test found is the one that is opened.
    if (m_fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        if (const std::string native = platform::resolvePath(path); !native.empty()) {
            m_path = native;
            m_fd = ::open(native.c_str(), kOpenFlags);
        }
    }
    checkOpened();
}

InputFile::InputFile(int folderFd, const std::string& name, const std::string& path) : m_path(path)
{
    m_fd = ::openat(folderFd, name.c_str(), kOpenFlags);
    checkOpened();
}

void InputFile::checkOpened()
{
    if (m_fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            platform::throwRunError(platform::kFileNotFound, "File not found");
        platform::throwRunError(platform::kPathFileAccess, "Path/File access error");
    }
    try {
        size();  // a FIFO, device or folder is refused here
    } catch (...) {
        ::close(m_fd);
        throw;
    }
}

InputFile::~InputFile()
{
    ::close(m_fd);
}

std::uint64_t InputFile::size() const
{
    if (!m_sizeKnown) {
        if (::fstat(m_fd, &m_status) != 0 || !S_ISREG(m_status.st_mode))
            platform::throwRunError(platform::kPathFileAccess, "Path/File access error");
        m_size = static_cast<std::uint64_t>(m_status.st_size);
        m_sizeKnown = true;
    }
    return m_size;
}

void InputFile::requireInside(std::int64_t offset, std::int64_t count) const
{
    const std::uint64_t total = size();
    if (offset < 0 || count < 0 || static_cast<std::uint64_t>(offset) > total ||
        static_cast<std::uint64_t>(count) > total - static_cast<std::uint64_t>(offset))
        pastEnd();
}

void InputFile::readAt(char* destination, std::size_t count, std::uint64_t offset) const
{
    while (count > 0) {
        const ssize_t got = ::pread(m_fd, destination, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            size();  // a folder or the like is refused as such
        if (got <= 0)
            pastEnd();  // the file shrank under us, or cannot be read
        destination += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
}

} // namespace core::package
