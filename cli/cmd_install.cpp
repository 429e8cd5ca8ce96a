// gladewick-cli install: the manage window's Install for one stored package.
#include "app/manage/manage_logic.hpp"
#include "command_registry.hpp"
#include "manage_cli.hpp"

namespace cli {
namespace {

int runInstall(const Arguments& args)
{
    return runStoredPackageAction(
        args, {"cmdInstall_Click", "Installed",
               [](std::int32_t npcCode, const std::string& fileName, ConsoleMessages& console) {
                   return app::manage::installStored(npcCode, fileName, console);
               },
               [](std::int32_t npcCode, const std::string& /*fileName*/) { return app::manage::installedPath(npcCode); }});
}

const RegisterCommand reg("install", "install NPC STORED_NAME [--yes]", &runInstall);

} // namespace
} // namespace cli
