// gladewick-cli npcs: the NPC catalogue, as a table or as JSON.
#include <iostream>

#include <nlohmann/json.hpp>

#include "command_registry.hpp"
#include "json_output.hpp"
#include "core/catalogue/npc_table.hpp"

namespace cli {
namespace {

// The three identifiers in order group, instance, resource.
std::vector<std::string> idList(const NpcResourceIDs& ids) { return {ids.GroupID, ids.InstanceID, ids.ResourceID}; }

std::string idText(const NpcResourceIDs& ids)
{
    // An NPC with no instance identifier shows "-" in place of all three.
    return ids.InstanceID.empty() ? "-" : ids.GroupID + " " + ids.InstanceID + " " + ids.ResourceID;
}

int runNpcs(const Arguments& args)
{
    bool json = false;
    // --json is the only argument accepted, and giving it twice does no harm.
    for (const auto& arg : args) {
        if (arg != "--json")
            throw UsageError{"unexpected argument: " + arg};
        json = true;
    }
    // The catalogue is loaded before its codes, names and identifier tables are read.
    core::catalogue::loadCatalogue();
    nlohmann::json list = nlohmann::json::array();
    if (!json)
        std::cout << "code\tname\tage\tgender\tmesh\ttxmt\n";
    for (const std::int32_t code : core::catalogue::allNpcCodes()) {
        // Both tables are read at code + 1, so code 0 uses entry 1. at throws for a code past the
        // table's end.
        const auto& mesh = gudtMeshIDs.at(static_cast<std::size_t>(code) + 1);
        const auto& txmt = gudtTXMTIDs.at(static_cast<std::size_t>(code) + 1);
        const std::string name = core::catalogue::npcName(code);
        if (json)
            list.push_back({{"code", code},
                            {"name", name},
                            {"age", gflngGetNPCage(code)},
                            {"gender", gflngGetNPCgender(code)},
                            {"mesh", idList(mesh)},
                            {"txmt", idList(txmt)}});
        else
            std::cout << code << '\t' << name << '\t' << gflngGetNPCage(code) << '\t' << gflngGetNPCgender(code)
                      << '\t' << idText(mesh) << '\t' << idText(txmt) << '\n';
    }
    // The JSON array is printed once after the loop, whereas text rows are printed as they are
    // made.
    if (json)
        printJson(std::cout, list);
    return kExitOk;
}

RegisterCommand reg("npcs", "npcs [--json]", &runNpcs);

} // namespace
} // namespace cli
