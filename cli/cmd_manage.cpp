// gladewick-cli manage: what the manage window shows for one NPC.
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/manage/manage_logic.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "json_output.hpp"
#include "core/catalogue/npc_table.hpp"
#include "manage_cli.hpp"
#include "platform/error_trap.hpp"

namespace cli {
namespace {

// InstalledKind::None and any value the switch does not name both end up as "none".
const char* stateName(app::manage::InstalledKind kind)
{
    switch (kind) {
    case app::manage::InstalledKind::Sound: return "installed";
    case app::manage::InstalledKind::Corrupt: return "corrupt";
    case app::manage::InstalledKind::None: break;
    }
    return "none";
}

int runManage(const Arguments& args)
{
    // One positional argument, the NPC, and the single flag --json.
    const PositionalArguments parsed = positionalArguments(args, 1, {"--json"});
    const bool json = parsed.has("--json");
    // With --json, messages go to standard error (the service the program
    // falls back on) so that standard output stays JSON.
    ConsoleMessages console = answering(false);
    platform::setMessageService(json ? nullptr : &console);
    // This is the console in text mode, or the fallback service with --json. readNpcData reports
    // through it.
    platform::MessageService& messages = platform::messages();
    if (!startBuilder())
        return kExitProblem;
    const std::int32_t npcCode = findNpc(parsed.values[0]);

    // Should readNpcData throw, guarded yields an empty optional and the command exits
    // kExitFailure.
    const auto data = platform::guarded("frmManage", "msShowNPCdata", std::optional<app::manage::NpcManageData>(),
                                        [&] { return std::optional(app::manage::readNpcData(npcCode, messages)); });
    if (!data)
        return kExitFailure;
    const std::string name = core::catalogue::npcName(npcCode);
    const std::string installed = app::manage::installedPath(npcCode);
    if (json) {
        // JSON carries the numeric code and the whole stored list. Text prints the stored count
        // and then each name on its own line.
        printJson(std::cout, nlohmann::json{{"npc", name},
                                    {"code", npcCode},
                                    {"installedPath", installed},
                                    {"state", stateName(data->installed)},
                                    {"Filename", data->savedFilename},
                                    {"Skin Package", data->skinPackage},
                                    {"stored", data->storedPackages}});
        return kExitOk;
    }
    std::cout << "NPC: " << name << " (" << npcCode << ")\n"
              << "Installed: " << installed << " [" << stateName(data->installed) << "]\n"
              << "Filename: " << data->savedFilename << '\n'
              << "Skin Package: " << data->skinPackage << '\n'
              << "Stored packages: " << data->storedPackages.size() << '\n';
    for (const std::string& stored : data->storedPackages)
        std::cout << "  " << stored << '\n';
    return kExitOk;
}

const RegisterCommand reg("manage", "manage NPC [--json]", &runManage);

} // namespace
} // namespace cli
