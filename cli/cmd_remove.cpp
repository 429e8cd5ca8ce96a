// gladewick-cli remove: the manage window's Remove of the installed package.
#include <iostream>

#include "app/manage/manage_logic.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "manage_cli.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace cli {
namespace {

int runRemove(const Arguments& args)
{
    // One NPC value, with --yes as the only flag, which makes the console answer its questions
    // itself.
    const PositionalArguments parsed = positionalArguments(args, 1, {"--yes"});
    ConsoleMessages console = answering(parsed.has("--yes"));
    // The console is installed before startBuilder so that start-up messages and the removal's
    // questions both reach it.
    platform::setMessageService(&console);
    if (!startBuilder())
        return kExitProblem;
    const std::int32_t npcCode = findNpc(parsed.values[0]);
    const std::string installed = app::manage::installedPath(npcCode);
    // With nothing at the installed path, an Information message is shown and removeInstalled is
    // never called.
    if (!platform::fileExists(installed)) {
        console.message("Not Installed", app::manage::kNothingInstalledText, platform::MessageIcon::Information);
        return kExitProblem;
    }
    // A trapped error yields Declined, so an error, a declined question and any other outcome but
    // Done all exit kExitProblem.
    const auto outcome = platform::guarded("frmManage", "cmdDeleteCurrent_Click", app::manage::Outcome::Declined,
                                           [&] { return app::manage::removeInstalled(npcCode, console); });
    if (outcome != app::manage::Outcome::Done)
        return kExitProblem;
    std::cout << "Removed: " << installed << '\n';
    return kExitOk;
}

const RegisterCommand reg("remove", "remove NPC [--yes]", &runRemove);

} // namespace
} // namespace cli
