#pragma once
// Runs the built gladewick-cli through the shell and captures its standard
// output and exit status; standard error is dropped.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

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

/// environment: NAME=value settings (already quoted); arguments likewise.
inline CliRun runCli(const std::string& arguments, const std::string& environment = "")
{
    const std::string command = "env " + environment + " " + quoted(GLADEWICK_CLI) + " " + arguments + " 2>/dev/null";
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

} // namespace test_support
