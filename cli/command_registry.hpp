#pragma once
// Commands register themselves here; main.cpp dispatches by name.
// Exit status: 0 success, 1 an expected problem, 2 wrong usage, 3 an
// unexpected failure (report on standard error, errorlog.txt written).
#include <functional>
#include <string>
#include <vector>

namespace cli {

using Arguments = std::vector<std::string>;  // after the command name
using CommandFunction = std::function<int(const Arguments&)>;

struct Command {
    std::string name;
    std::string usage;  // one line, after "gladewick-cli "
    CommandFunction run;
};

std::vector<Command>& commands();

struct RegisterCommand {
    RegisterCommand(std::string name, std::string usage, CommandFunction run);
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblem = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailure = 3;

/// Thrown by a command on wrong usage; main prints it with the usage line.
struct UsageError {
    std::string message;
};

} // namespace cli
