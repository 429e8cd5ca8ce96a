// gladewick-cli add: brings the packages in downloaded files (loose
// packages, .sims2pack files, .zip/.rar/.7z/.tar archives) into the game's
// Downloads folder. Lists what would be added, skipped or refused and asks;
// only --yes copies. Exit 0 when every package found is in Downloads
// afterwards and nothing was refused, else 1.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/intake/intake_plan.hpp"
#include "builder_cli.hpp"
#include "cli_messages.hpp"
#include "command_registry.hpp"
#include "json_output.hpp"
#include "manage_cli.hpp"
#include "platform/game_folders.hpp"
#include "platform/winfs.hpp"

namespace cli {
namespace {

using app::intake::IntakeItem;
using app::intake::IntakeState;

constexpr const char* kConfirmTitle = "Confirm Action";
constexpr const char* kNothingTitle = "Nothing Added";

// Holds the parsed command line: the files in the order they were given, the optional folder below
// Downloads, and the two flags.
struct AddArguments {
    std::vector<std::string> files;
    std::string folder;
    bool yes = false;
    bool json = false;
};

// parseOptions would reject the bare file arguments, so this loop reads them itself. Any other
// argument that starts with "--" is a usage error, and each file must exist when it is parsed. The
// folder's form is checked here, and a PlacementRefused becomes a usage error prefixed "--folder:
// ".
AddArguments parseAddArguments(const Arguments& args)
{
    AddArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--yes") {
            parsed.yes = true;
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--folder") {
            if (i + 1 >= args.size())
                throw UsageError{"--folder needs a value"};
            parsed.folder = args[++i];
        } else if (arg.rfind("--", 0) == 0) {
            throw UsageError{"unknown option: " + arg};
        } else {
            if (!platform::fileExists(arg))
                throw UsageError{"file not found: " + arg};
            parsed.files.push_back(arg);
        }
    }
    if (parsed.files.empty())
        throw UsageError{"give at least one file"};
    try {
        if (!parsed.folder.empty())
            app::intake::checkedRelativeFolder(parsed.folder);
    } catch (const app::intake::PlacementRefused& refused) {
        throw UsageError{std::string("--folder: ") + refused.what()};
    }
    return parsed;
}

/// "bundle.zip: skins/cop.package", or the file's name alone.
std::string itemName(const IntakeItem& item)
{
    const std::string file = std::filesystem::path(item.source).filename().string();
    return item.member.empty() ? file : file + ": " + item.member;
}

void printItem(const IntakeItem& item)
{
    // Each state shows a different path. A planned item shows its destination below
    // Downloads/FOLDER, an added item the path it was written to, an item already present where it
    // lies, and a skipped or refused item its reason.
    std::cout << app::intake::stateText(item.state) << ": ";
    switch (item.state) {
    case IntakeState::ToAdd:
        std::cout << itemName(item) << " -> Downloads/" << item.folder << '/' << item.relativeName;
        break;
    case IntakeState::Added:
        std::cout << item.path;
        break;
    case IntakeState::AlreadyInDownloads:
        std::cout << itemName(item) << " -> " << item.path;
        break;
    case IntakeState::Skipped:
    case IntakeState::Refused:
        std::cout << itemName(item) << ": " << item.reason;
        break;
    }
    std::cout << '\n';
}

nlohmann::json itemJson(const IntakeItem& item)
{
    // reason and path are added only when they are set, and folder only for planned or added
    // items, so readers of the JSON must treat those keys as optional.
    nlohmann::json out{{"source", item.source}, {"member", item.member}, {"state", app::intake::stateText(item.state)}};
    if (!item.reason.empty())
        out["reason"] = item.reason;
    if (!item.path.empty())
        out["path"] = item.path;
    if (item.state == IntakeState::ToAdd || item.state == IntakeState::Added)
        out["folder"] = item.folder;
    return out;
}

std::size_t countOf(const std::vector<IntakeItem>& items, IntakeState state)
{
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [&](const IntakeItem& item) { return item.state == state; }));
}

std::string question(std::size_t count)
{
    return "Add " + std::to_string(count) + (count == 1 ? " package" : " packages") +
           " to the game's Downloads folder?";
}

int runAdd(const Arguments& args)
{
    // Usage errors are thrown before any start-up work. The console is installed before
    // startBuilder so that start-up messages print through it, and the start-up skips the game's
    // packages.
    const AddArguments parsed = parseAddArguments(args);
    ConsoleMessages console = answering(parsed.yes);
    platform::setMessageService(&console);
    if (!startBuilder(false))
        return kExitProblem;

    app::intake::IntakePlan plan;
    app::intake::IntakeResult added;  // with --yes: copied as the plan is made, each download read once
    // With --yes the plan is made and copied in one pass, and without it the plan is only made. A
    // PlacementRefused from either path ends the command with status 1 after printing the refusal
    // alone.
    try {
        const std::string downloads = app::intake::downloadsFolderOf(gstrDataPath);
        if (parsed.yes)
            added = app::intake::planAndExecuteIntake(parsed.files, parsed.folder, downloads, plan);
        else
            plan = app::intake::planIntake(parsed.files, parsed.folder, downloads);
    } catch (const app::intake::PlacementRefused& refused) {
        console.message(kNothingTitle, refused.what(), platform::MessageIcon::Exclamation);
        return kExitProblem;
    }
    // items starts out as the plan. It is replaced by the copied results only when something was
    // to be added and the question was not declined.
    std::vector<IntakeItem> items = plan.items;
    const std::size_t toAdd = countOf(items, IntakeState::ToAdd);
    if (!parsed.json)
        for (const IntakeItem& item : items)
            printItem(item);

    bool declined = false;
    if (toAdd > 0) {
        // With --json the question goes to standard error, so standard output holds only the JSON.
        if (parsed.json)  // standard output holds the JSON alone
            std::cerr << kConfirmTitle << ": " << question(toAdd) << (parsed.yes ? " [Yes]" : " [No]") << std::endl;
        else
            console.askYesNo(kConfirmTitle, question(toAdd));
        // Without --yes, any package to add counts as declined: the question shows [No], and the
        // command ends with status 1 after any JSON is printed.
        declined = !parsed.yes;
    }
    if (!declined && toAdd > 0) {
        items = added.items;
        if (!parsed.json)
            for (std::size_t i = 0; i < items.size(); ++i)
                if (plan.items[i].state == IntakeState::ToAdd)
                    printItem(items[i]);
    }
    if (parsed.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const IntakeItem& item : items)
            list.push_back(itemJson(item));
        printJson(std::cout, list);
    }
    if (declined)
        return kExitProblem;
    // The nothing-added message is left out with --json to keep standard output pure JSON.
    if (countOf(items, IntakeState::Added) + countOf(items, IntakeState::AlreadyInDownloads) == 0 && !parsed.json)
        console.message(kNothingTitle, "No package was found that could be added.", platform::MessageIcon::Exclamation);
    // The exit status comes from the final items: status 0 only when everyPackageInDownloads
    // accepts them, otherwise status 1.
    return app::intake::everyPackageInDownloads(items) ? kExitOk : kExitProblem;
}

// Registers the command during static initialisation. The usage string's leading "add" is the part
// printHelp strips to form the arguments column.
const RegisterCommand reg("add", "add FILE... [--folder NAME] [--yes] [--json]", &runAdd);

} // namespace
} // namespace cli
