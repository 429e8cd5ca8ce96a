/*
 * Helpers for the manage commands. runStoredPackageAction takes the NPC and the stored file name,
 * installs a message service that answers every question by the --yes choice, and starts the
 * builder. It then checks that the NPC lists the package and runs the action through
 * platform::guarded. "DONE_TITLE: PATH" is printed only when the outcome is Done.
 */
#include "manage_cli.hpp"

#include <iostream>

#include "app/manage/manage_logic.hpp"
#include "builder_cli.hpp"
#include "platform/error_trap.hpp"
#include "app/manage/npc_set.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"

namespace cli {

ConsoleMessages answering(bool yes)
{
    // Both texts are ignored; only yes decides the answer.
    return ConsoleMessages([yes](const std::string&, const std::string&) {
        return yes ? platform::Answer::Yes : platform::Answer::No;
    });
}

PositionalArguments positionalArguments(const Arguments& args, std::size_t count, const std::set<std::string>& flags)
{
    PositionalArguments parsed;
    for (const std::string& arg : args) {
        // Allowed flags are tested before the "--" check, so --yes is accepted in any position.
        // Any other "--" argument is a usage error, while a single-dash argument counts as a
        // value. Example: "Alice a.package --yes" gives two values and one flag.
        if (flags.count(arg))
            parsed.flags.insert(arg);
        else if (arg.rfind("--", 0) == 0)
            throw UsageError{"unknown option: " + arg};
        else
            parsed.values.push_back(arg);
    }
    // Checked after all arguments are read, so a missing or extra value fails even when the flags
    // are correct.
    if (parsed.values.size() != count)
        throw UsageError{"expected " + std::to_string(count) + " argument(s)"};
    return parsed;
}

const std::string& plainStoredName(const std::string& name)
{
    if (!app::manage::isPlainFileName(name))
        throw UsageError{"a stored package is named by its file name alone: " + name};
    return name;
}

bool storedPackageListed(std::int32_t npcCode, const std::string& fileName)
{
    // The comparison ignores case, so A.PACKAGE matches a stored a.package.
    for (const std::string& stored : app::manage::storedPackages(npcCode))
        if (platform::equalsIgnoreCase(stored, fileName))
            return true;
    platform::messages().message("Not Found",
                                 "No stored package " + fileName + " for " + core::catalogue::npcName(npcCode) + ".",
                                 platform::MessageIcon::Exclamation);
    return false;
}

int runStoredPackageAction(const Arguments& args, const StoredPackageAction& action)
{
    const PositionalArguments parsed = positionalArguments(args, 2, {"--yes"});
    const std::string& fileName = plainStoredName(parsed.values[1]);
    ConsoleMessages console = answering(parsed.has("--yes"));
    // Installed before startBuilder, so questions asked during start-up get the same answer.
    platform::setMessageService(&console);
    if (!startBuilder())
        return kExitProblem;
    const std::int32_t npcCode = findNpc(parsed.values[0]);
    if (!storedPackageListed(npcCode, fileName))
        return kExitProblem;
    const auto outcome = platform::guarded("frmManage", action.procedure, app::manage::Outcome::Declined,
                                           [&] { return action.act(npcCode, fileName, console); });
    // Any outcome other than Done, including the Declined value given to guarded, ends with
    // kExitProblem and prints nothing.
    if (outcome != app::manage::Outcome::Done)
        return kExitProblem;
    std::cout << action.doneTitle << ": " << action.donePath(npcCode, fileName) << '\n';
    return kExitOk;
}

} // namespace cli
