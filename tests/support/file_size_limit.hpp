#pragma once
// A file-size limit standing in for a full disk: body runs in a child process
// whose files cannot grow past the limit. The limit's signal is ignored, so a
// write past it fails (EFBIG) the way a write to a full disk fails (ENOSPC).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

namespace test_support {

/// The child's exit status: what body returned, or -1 when the child did
/// not exit normally.
inline int inChildWithFileSizeLimit(std::uint64_t limitBytes, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(100);
        int status = 101;
        try {
            status = body();
        } catch (...) {
            status = 102;
        }
        ::_exit(status);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The shell words that put the same limit on a command started by sh:
/// the signal ignored, the limit in 512-byte blocks.
inline std::string fileSizeLimitPrelude(std::uint64_t limitBytes)
{
    return "trap '' XFSZ; ulimit -f " + std::to_string(limitBytes / 512) + ";";
}

} // namespace test_support
