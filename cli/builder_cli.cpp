/*
 * Holds the helpers that the build and resolve commands share. startBuilder runs the start-up
 * without windows; on a fatal result it shows that result through the installed message service
 * and then prints the start-up detail to standard output. findNpc, parseOptions and requiredOption
 * turn argument text into values and throw UsageError on anything they cannot read, which the
 * command layer reports as wrong usage.
 */
#include "builder_cli.hpp"

#include <iostream>

#include "app/shell/startup.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"
#include "app/shell/startup_help.hpp"
#include "platform/program_folder.hpp"

namespace cli {

bool startBuilder(bool withGamePackages)
{
    if (const auto fatal = app::shell::startWithoutWindows(withGamePackages)) {
        platform::messages().message(app::shell::kFatalTitle, *fatal, platform::MessageIcon::Critical);
        // What was tried and what to do, right after the message.
        if (const std::string details = app::shell::startupFatalDetail(*fatal, platform::programFolder());
            !details.empty())
            std::cout << details << std::endl;
        return false;
    }
    return true;
}

std::int32_t findNpc(const std::string& text)
{
    // Walks the NPC codes in catalogue order and returns the first one whose decimal text equals
    // the argument, or whose name equals it ignoring case. Codes are compared as text, so "07"
    // never matches code 7 as a code.
    for (const std::int32_t code : core::catalogue::allNpcCodes())
        if (text == std::to_string(code) || platform::equalsIgnoreCase(text, core::catalogue::npcName(code)))
            return code;
    throw UsageError{"no such NPC: " + text};
}

ParsedOptions parseOptions(const Arguments& args, const std::set<std::string>& valueOptions,
                           const std::set<std::string>& flagOptions)
{
    ParsedOptions options;
    // Reads the arguments from left to right. A value option takes the next argument whatever it
    // is, so "--npc --json" sets --npc to "--json". A repeated value option keeps its last value,
    // and a repeated flag is stored once.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (flagOptions.count(arg)) {
            options.flags.insert(arg);
        } else if (valueOptions.count(arg)) {
            if (i + 1 >= args.size())
                throw UsageError{arg + " needs a value"};
            options.values[arg] = args[++i];
        } else {
            throw UsageError{"unknown argument: " + arg};
        }
    }
    return options;
}

const std::string& requiredOption(const ParsedOptions& options, const std::string& name)
{
    const auto found = options.values.find(name);
    // An empty value counts as missing, so --npc "" throws just as an absent --npc does.
    if (found == options.values.end() || found->second.empty())
        throw UsageError{name + " is required"};
    return found->second;
}

} // namespace cli
