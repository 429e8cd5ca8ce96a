// gladewick-cli scan: the unknown replacement search. Findings the window
// lists as "NAME: PATH"; damaged packages after them as "Damaged: PATH:
// ERROR". The JSON form adds every NPC each package overrides and the
// material-only overrides the window does not list.
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/diagnostics/unknown_search.hpp"
#include "builder_cli.hpp"
#include "cli_messages.hpp"
#include "command_registry.hpp"
#include "json_output.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/game_folders.hpp"

namespace cli {
namespace {

// Each override carries the NPC's name looked up from its code; any kind other than Mesh is
// written as "material".
nlohmann::json findingJson(const app::diagnostics::UnknownFinding& finding)
{
    nlohmann::json overrides = nlohmann::json::array();
    for (const auto& item : finding.judgement.overrides)
        overrides.push_back({{"npc", core::catalogue::npcName(item.npcCode)},
                             {"npc_code", item.npcCode},
                             {"kind", item.kind == app::diagnostics::OverrideKind::Mesh ? "mesh" : "material"}});
    // "listed_by_window" is the same test that decides whether the text form prints this finding.
    return {{"npc", finding.npcName},
            {"npc_code", finding.npcCode},
            {"path", finding.path},
            {"listed_by_window", finding.judgement.listed()},
            {"overrides", overrides}};
}

int runScan(const Arguments& args)
{
    const ParsedOptions options = parseOptions(args, {}, {"--json"});
    // startBuilder must succeed first, since the search below is rooted at gstrDataPath.
    if (!startBuilder())
        return kExitProblem;
    const auto result = app::diagnostics::searchUnknownReplacements(gstrDataPath);
    if (options.has("--json")) {
        nlohmann::json findings = nlohmann::json::array();
        for (const auto& finding : result.findings)
            findings.push_back(findingJson(finding));
        nlohmann::json damaged = nlohmann::json::array();
        for (const auto& item : result.damaged)
            damaged.push_back({{"path", item.path}, {"error", item.error}});
        // The count of searched packages appears only in the JSON form.
        printJson(std::cout, nlohmann::json{{"findings", findings}, {"damaged", damaged}, {"searched", result.searched}});
        // Damaged packages and findings alike leave the exit code at kExitOk; only a failed start
        // gives kExitProblem.
        return kExitOk;
    }
    // Unlisted findings, such as material-only overrides, are left out here to match the window.
    for (const auto& finding : result.findings)
        if (finding.judgement.listed())
            std::cout << finding.npcName << ": " << finding.path << '\n';
    for (const auto& item : result.damaged)
        std::cout << damagedLine(item) << '\n';
    return kExitOk;
}

const RegisterCommand reg("scan", "scan [--json]", &runScan);

} // namespace
} // namespace cli
