#pragma once
// What the build and resolve commands share: the start-up with its fatal
// message, and reading "--option VALUE" arguments.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "command_registry.hpp"

namespace cli {

/// Runs the program's start-up; on a fatal problem prints "Fatal Error: TEXT"
/// through the installed message service and returns false. Commands that
/// never read the game's meshes start without loading them.
bool startBuilder(bool withGamePackages = true);

/// An NPC by code ("0", "101") or by display name in any letter case;
/// throws UsageError for anything else.
std::int32_t findNpc(const std::string& text);

/// Options of a command: flags without value and options taking one.
struct ParsedOptions {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
};
/// Throws UsageError on an unknown option or a missing value.
ParsedOptions parseOptions(const Arguments& args, const std::set<std::string>& valueOptions,
                           const std::set<std::string>& flagOptions);
/// The value of a required option; throws UsageError when it is missing.
const std::string& requiredOption(const ParsedOptions& options, const std::string& name);

} // namespace cli
