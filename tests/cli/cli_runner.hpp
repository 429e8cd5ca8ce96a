#pragma once
// Runs the built gladewick-cli through the shell and captures its exit
// status and standard output, and in a folder of files its standard error too.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.hpp"

// An address-space limit (ulimit -v) stands for a machine's memory only
// without the address sanitizer, which reserves more than any limit leaves.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define GLADEWICK_MEMORY_LIMITS_WORK 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define GLADEWICK_MEMORY_LIMITS_WORK 1
#endif
#endif

namespace test_support {

struct CliRun {
    std::string out;
    int status = -1;
};

/// text as one single-quoted shell word.
inline std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// environment: NAME=value settings (already quoted); arguments likewise;
/// prelude: shell settings such as limits.
inline CliRun runCli(const std::string& arguments, const std::string& environment = "",
                     const std::string& prelude = "")
{
    const std::string command =
        prelude + " env " + environment + " " + quoted(GLADEWICK_CLI) + " " + arguments + " 2>/dev/null";
    CliRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct CliResult {
    int status = -1;
    std::string out, err;
};

/// Runs gladewick-cli in folder with XDG_DATA_HOME=dataHome (its program
/// folder below it), after prelude (shell settings such as limits); its
/// output and error go through folder's stdout.txt and stderr.txt. A hang
/// ends in a timeout's status instead of holding the tests up.
inline CliResult runCliIn(const std::string& folder, const std::string& arguments, const std::string& dataHome,
                          const std::string& prelude = "")
{
    const std::string command = "cd " + quoted(folder) + " && " + prelude + " XDG_DATA_HOME=" + quoted(dataHome) +
                                " timeout 60 " + quoted(GLADEWICK_CLI) + " " + arguments +
                                " >stdout.txt 2>stderr.txt";
    const int raw = std::system(("sh -c " + quoted(command)).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(folder + "/stdout.txt"), readFile(folder + "/stderr.txt")};
}

} // namespace test_support
