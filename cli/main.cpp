// gladewick-cli: dispatches to the registered commands.
#include <iostream>
#include <string>

#include "cli_help.hpp"
#include "cli_messages.hpp"
#include "command_registry.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"
#include "platform/version.hpp"

namespace {
// Finds the command named by the first argument in the registry and runs it with the remaining
// arguments. Help and version are answered before the error trap and the message service are
// installed. A UsageError prints its message and that command's usage line, then exits with
// kExitUsage. Anything else that escapes is reported and exits with kExitFailure.
void printUsage(std::ostream& out)
{
    out << "usage:\n";
    // Commands are listed in the order their static objects registered them.
    for (const auto& command : cli::commands())
        out << "  gladewick-cli " << command.usage << '\n';
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        printUsage(std::cerr);
        return cli::kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "help") {
        cli::printHelp(std::cout);
        return cli::kExitOk;
    }
    if (name == "--version") {
        std::cout << platform::versionLine() << '\n';
        return cli::kExitOk;
    }
    cli::installConsoleErrorTrap();
    platform::reportUncaughtExceptions("gladewick-cli");
    // static, so the object whose address is handed to setMessageService lives for the whole run.
    static cli::ConsoleMessages defaultMessages;
    platform::setMessageService(&defaultMessages);
    // If two commands share a name, the first one registered is run.
    for (const auto& command : cli::commands()) {
        if (command.name != name)
            continue;
        try {
            // The program name and the command name are skipped.
            return command.run(cli::Arguments(argv + 2, argv + argc));
        } catch (const cli::UsageError& e) {
            std::cerr << e.message << "\nusage: gladewick-cli " << command.usage << '\n';
            return cli::kExitUsage;
        } catch (...) {
            // Whatever a command lets escape is reported like any failure.
            platform::reportCurrentException("gladewick-cli", command.name.c_str());
            return cli::kExitFailure;
        }
    }
    std::cerr << "unknown command: " << name << '\n';
    printUsage(std::cerr);
    return cli::kExitUsage;
}
