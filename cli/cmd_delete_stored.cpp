// gladewick-cli delete-stored: the manage window's Delete of a stored package.
#include <iostream>

#include "app/manage/manage_logic.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "manage_cli.hpp"
#include "platform/error_trap.hpp"

namespace cli {
namespace {

int runDeleteStored(const Arguments& args)
{
    const PositionalArguments parsed = positionalArguments(args, 2, {"--yes"});
    const std::string& fileName = plainStoredName(parsed.values[1]);
    ConsoleMessages console = answering(parsed.has("--yes"));
    platform::setMessageService(&console);
    if (!startBuilder())
        return kExitProblem;
    const std::int32_t npcCode = findNpc(parsed.values[0]);
    if (!storedPackageListed(npcCode, fileName))
        return kExitProblem;
    const auto outcome = platform::guarded("frmManage", "cmdDeleteSaved_Click", app::manage::Outcome::Declined,
                                           [&] { return app::manage::deleteStored(npcCode, fileName, console); });
    if (outcome != app::manage::Outcome::Done)
        return kExitProblem;
    std::cout << "Deleted: " << app::manage::storedPath(npcCode, fileName) << '\n';
    return kExitOk;
}

const RegisterCommand reg("delete-stored", "delete-stored NPC STORED_NAME [--yes]", &runDeleteStored);

} // namespace
} // namespace cli
