// gladewick-cli delete-stored: the manage window's Delete of a stored package.
#include "app/manage/manage_logic.hpp"
#include "command_registry.hpp"
#include "manage_cli.hpp"

namespace cli {
namespace {

int runDeleteStored(const Arguments& args)
{
    // The shared stored-package flow gets a label, the word for its report, the delete action, and
    // how to build the path it reports: the stored file from NPC code and file name.
    return runStoredPackageAction(
        args, {"cmdDeleteSaved_Click", "Deleted",
               [](std::int32_t npcCode, const std::string& fileName, ConsoleMessages& console) {
                   return app::manage::deleteStored(npcCode, fileName, console);
               },
               [](std::int32_t npcCode, const std::string& fileName) { return app::manage::storedPath(npcCode, fileName); }});
}

const RegisterCommand reg("delete-stored", "delete-stored NPC STORED_NAME [--yes]", &runDeleteStored);

} // namespace
} // namespace cli
