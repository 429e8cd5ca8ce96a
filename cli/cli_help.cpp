/*
 * Writes the console program's help text: a fixed heading, one row for each registered command,
 * the common options and exit statuses, and then the environment help from the platform layer.
 * Each row is built from the command's usage string, with the command's own name and the spaces
 * after it removed, so the arguments line up in one column after the longest name.
 */
#include "cli_help.hpp"

#include <algorithm>
#include <string>

#include "command_registry.hpp"
#include "platform/program_help.hpp"

namespace cli {

void printHelp(std::ostream& out)
{
    out << "Usage: gladewick-cli COMMAND [OPTION]...\n"
           "Gives the non-player characters of The Sims 2 the look of a custom skin from\n"
           "a terminal: builds, stores and installs replacement packages, and reads,\n"
           "checks and writes the game's package files.\n"
           "\n"
           "Commands (gladewick-cli COMMAND ARGUMENTS):\n";
    // Two columns, the name and its arguments, as the manual page's table
    // and the bash completion read them.
    std::size_t width = 0;
    // This first pass finds the longest command name and must finish before any row is written,
    // because every row's padding depends on it.
    for (const auto& command : commands())
        width = std::max(width, command.name.size());
    for (const auto& command : commands()) {
        std::string arguments = command.usage;
        // The name is stripped only when the usage starts with it. For name "add" and usage "add
        // FILE...", the arguments become " FILE..." here and "FILE..." once the spaces are
        // dropped.
        if (arguments.rfind(command.name, 0) == 0)
            arguments.erase(0, command.name.size());
        const auto start = arguments.find_first_not_of(' ');
        // A remainder made only of spaces is cleared entirely, so the command prints its name
        // alone.
        arguments.erase(0, start == std::string::npos ? arguments.size() : start);
        out << "  " << command.name;
        if (!arguments.empty())
            out << std::string(width + 3 - command.name.size(), ' ') << arguments;
        out << '\n';
    }
    out << "\n"
           "Options:\n"
           "  --help         show this help and exit\n"
           "  --version      print the version and exit\n"
           "  --json         (commands that print data) print it as JSON\n"
           "  --yes          (commands that ask) answer Yes to their questions\n"
           "\n"
           "Messages are printed as \"TITLE: TEXT\".\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  a problem the program explained\n"
           "  2  wrong usage\n"
           "  3  an unexpected failure (the report is on standard error and in\n"
           "     errorlog.txt in the program's folder)\n"
           "\n"
        << platform::environmentHelp();
}

} // namespace cli
