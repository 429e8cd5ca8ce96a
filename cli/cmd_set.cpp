// gladewick-cli set: NPC set files — list the set folder, show a set as the
// set list view does, write one for scripts, install one with its report.
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/manage/manage_logic.hpp"
#include "app/manage/npc_set.hpp"
#include "app/manage/set_install.hpp"
#include "app/manage/set_list_rows.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "json_output.hpp"
#include "manage_cli.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace cli {
namespace {

using app::manage::NpcSetTable;

/// FILE as a path, else a name in the set folder (with or without ".npcset").
std::string setFilePath(const std::string& given)
{
    // Tries the argument as given, then inside the set folder, then inside the set folder with the
    // set extension; the first that exists wins. For "mine" the order is "mine", "FOLDER/mine",
    // then withSetExtension("FOLDER/mine"). An empty result means none exists.
    const std::string inFolder = app::manage::setFolder() + "/" + given;
    for (const std::string& candidate : {given, inFolder, app::manage::withSetExtension(inFolder)})
        if (platform::fileExists(candidate))
            return candidate;
    return {};
}

int runList(const Arguments& args)
{
    const PositionalArguments parsed = positionalArguments(args, 0, {"--json"});
    const auto names = app::manage::listSetFiles();
    if (parsed.has("--json")) {
        // The JSON form also names the folder that was listed, so an empty "sets" array can be
        // traced to its folder.
        printJson(std::cout, nlohmann::json{{"folder", app::manage::setFolder()}, {"sets", names}});
        return kExitOk;
    }
    for (const std::string& name : names)
        std::cout << name << '\n';
    return kExitOk;
}

int runShow(const Arguments& args)
{
    const PositionalArguments parsed = positionalArguments(args, 1, {"--assigned", "--json"});
    const std::string path = setFilePath(parsed.values[0]);
    if (path.empty()) {
        // runShow installs no service of its own, so this goes to whichever service is current.
        platform::messages().message("Not Found", "No set file " + parsed.values[0] + ".",
                                     platform::MessageIcon::Exclamation);
        return kExitProblem;
    }
    NpcSetTable set;
    // A trapped error makes the result false, which exits kExitProblem. The error location is set
    // inside the guarded call, before the read, so it is in effect if readSetFile fails.
    const bool read = platform::guarded("frmLoadNPCset", "cmdView_Click", false, [&] {
        glngErrLocation = 1000;
        return app::manage::readSetFile(path, set);
    });
    if (!read)
        return kExitProblem;
    // The --assigned flag is passed through to setListRows; nothing here filters the rows itself.
    const auto rows = app::manage::setListRows(set, parsed.has("--assigned"));
    if (parsed.has("--json")) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& row : rows)
            list.push_back({{"code", row.npcCode}, {"npc", row.npcName}, {"package", row.fileName}});
        printJson(std::cout, list);
        return kExitOk;
    }
    // Tab-separated, with a header naming the columns the set list view shows.
    std::cout << "code\tNPC Name\tReplacement Package Filename\n";
    for (const auto& row : rows)
        std::cout << row.npcCode << '\t' << row.npcName << '\t' << row.fileName << '\n';
    return kExitOk;
}

int runWrite(const Arguments& args)
{
    // args[0] is the file and every later argument is CODE=NAME; runWrite calls no startBuilder.
    if (args.empty())
        throw UsageError{"FILE is required"};
    NpcSetTable set;
    for (std::size_t i = 1; i < args.size(); ++i) {
        try {
            const app::manage::SetLine line = app::manage::parseSetLine(args[i]);
            // An empty name skips the stored-name check and is written as-is for that code.
            if (!line.fileName.empty())
                plainStoredName(line.fileName);
            // A later argument with the same code replaces the earlier one.
            set.at(line.npcCode) = line.fileName;
        } catch (const platform::RunError&) {
            // A RunError from any of these steps becomes a usage error that quotes the offending
            // argument.
            throw UsageError{"not CODE=NAME with a code of the set table: " + args[i]};
        }
    }
    // The set extension is applied to the path as given, which is not moved into the set folder.
    const std::string path = app::manage::withSetExtension(args[0]);
    platform::guardedVoid("frmCreateSet", "cmdSave_Click", [&] { app::manage::writeSetFile(path, set); });
    platform::messages().message("Operation Successful", "NPC Set Saved.", platform::MessageIcon::Information);
    std::cout << "Written: " << path << '\n';
    return kExitOk;
}

int runInstall(const Arguments& args)
{
    const PositionalArguments parsed = positionalArguments(args, 1, {"--yes"});
    ConsoleMessages console = answering(parsed.has("--yes"));
    platform::setMessageService(&console);
    if (!startBuilder())
        return kExitProblem;
    const std::string path = setFilePath(parsed.values[0]);
    if (path.empty()) {
        console.message("Not Found", "No set file " + parsed.values[0] + ".", platform::MessageIcon::Exclamation);
        return kExitProblem;
    }
    // Anything but Yes stops here, before any package is installed.
    if (console.askYesNo(app::manage::kConfirmTitle, app::manage::kInstallSetQuestion) != platform::Answer::Yes)
        return kExitProblem;
    const auto summary = platform::guarded("frmReplace", "Form_Activate", app::manage::SetInstallSummary{}, [&] {
        // Each report line is printed and flushed as soon as it is produced, so progress shows
        // during a long install.
        return app::manage::installSetFile(path, console, [](const app::manage::SetInstallLine& line) {
            std::cout << line.reportLine << std::endl;
        });
    });
    // Even one missing package, or a refusal, gives kExitProblem.
    return summary.missing > 0 || summary.refused ? kExitProblem : kExitOk;
}

int runSet(const Arguments& args)
{
    if (args.empty())
        throw UsageError{"a subcommand is required"};
    const Arguments rest(args.begin() + 1, args.end());
    const std::string& sub = args[0];
    // list, show and write load the catalogue directly, since only install goes through
    // startBuilder.
    if (sub == "list" || sub == "show" || sub == "write")
        core::catalogue::loadCatalogue();
    if (sub == "list")
        return runList(rest);
    if (sub == "show")
        return runShow(rest);
    if (sub == "write")
        return runWrite(rest);
    if (sub == "install")
        return runInstall(rest);
    // Reached only for a subcommand other than list, show, write and install.
    throw UsageError{"unknown subcommand: " + sub};
}

const RegisterCommand reg("set", "set list [--json] | show FILE [--assigned] [--json] | write FILE CODE=NAME ... | "
                                 "install FILE [--yes]",
                          &runSet);

} // namespace
} // namespace cli
