// gladewick-cli check: the integrity report of every installed replacement
// package, one line each and the closing line.
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/diagnostics/integrity_report.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "json_output.hpp"
#include "platform/game_folders.hpp"

namespace cli {
namespace {

int runCheck(const Arguments& args)
{
    const ParsedOptions options = parseOptions(args, {}, {"--json"});
    const bool json = options.has("--json");
    if (!startBuilder())
        return kExitProblem;
    using namespace app::diagnostics;
    // In text mode each line is printed as soon as the report yields it. The callback always
    // returns true, and all lines also come back in lines for the summary below.
    const auto lines = runIntegrityReport(gstrDataPath, [json](const IntegrityLine& line) {
        if (!json)
            std::cout << reportLineText(line) << std::endl;
        return true;
    });
    // Any verdict other than Confirmed makes the exit kExitProblem. An empty report stays
    // confirmed and exits kExitOk.
    bool allConfirmed = true;
    for (const IntegrityLine& line : lines)
        allConfirmed = allConfirmed && line.verdict == Verdict::Confirmed;
    if (json) {
        nlohmann::json packages = nlohmann::json::array();
        for (const IntegrityLine& line : lines)
            packages.push_back({{"file", line.file},
                                {"path", line.path},
                                {"verdict", verdictKey(line.verdict)},
                                {"skin", line.skin}});
        // The JSON is printed once, after the report finishes, with the package count under
        // "tested".
        printJson(std::cout, nlohmann::json{{"packages", packages}, {"tested", lines.size()}});
    } else {
        // With no packages the fixed message is shown, otherwise closingLine with the count.
        std::cout << (lines.empty() ? std::string(kNoReplacementPackages) : closingLine(lines.size())) << '\n';
    }
    return allConfirmed ? kExitOk : kExitProblem;
}

const RegisterCommand reg("check", "check [--json]", &runCheck);

} // namespace
} // namespace cli
