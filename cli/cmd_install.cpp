// gladewick-cli install: the manage window's Install for one stored package.
#include <iostream>

#include "app/manage/manage_logic.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "manage_cli.hpp"
#include "platform/error_trap.hpp"

namespace cli {
namespace {

int runInstall(const Arguments& args)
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
    const auto outcome = platform::guarded("frmManage", "cmdInstall_Click", app::manage::Outcome::Declined,
                                           [&] { return app::manage::installStored(npcCode, fileName, console); });
    if (outcome != app::manage::Outcome::Done)
        return kExitProblem;
    std::cout << "Installed: " << app::manage::installedPath(npcCode) << '\n';
    return kExitOk;
}

const RegisterCommand reg("install", "install NPC STORED_NAME [--yes]", &runInstall);

} // namespace
} // namespace cli
