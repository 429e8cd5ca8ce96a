/*
 * Keeps the command list in a function-local static, so registrations made by other files' static
 * objects always find it built.
 */
#include "command_registry.hpp"

#include <utility>

namespace cli {
std::vector<Command>& commands()
{
    static std::vector<Command> all;
    return all;
}

RegisterCommand::RegisterCommand(std::string name, std::string usage, CommandFunction run)
{
    commands().push_back({std::move(name), std::move(usage), std::move(run)});
}
} // namespace cli
