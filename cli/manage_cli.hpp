#pragma once
// What the manage and set commands share: the console's
// answers to the questions, and the checks of a stored package's name.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/manage/manage_logic.hpp"
#include "cli_messages.hpp"
#include "command_registry.hpp"

namespace cli {

/// Questions answered Yes when yes is set, else No (each is printed).
ConsoleMessages answering(bool yes);

/// Parses "NPC [NAME] [flags...]": positional arguments in order, flags from
/// the allowed ones. Throws UsageError for a wrong count or unknown flag.
struct PositionalArguments {
    std::vector<std::string> values;
    std::set<std::string> flags;
    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
};
PositionalArguments positionalArguments(const Arguments& args, std::size_t count, const std::set<std::string>& flags);

/// A stored package's name as given; UsageError unless it is a plain file
/// name.
const std::string& plainStoredName(const std::string& name);

/// Whether the NPC's storage lists the package; prints "Not Found: ..." when not.
bool storedPackageListed(std::int32_t npcCode, const std::string& fileName);

/// One manage-window button on a stored package ("NPC STORED_NAME [--yes]"):
/// checks the name, starts the builder's environment, runs the action under
/// the button's handler name and prints "DONE_TITLE: PATH" when it was done.
struct StoredPackageAction {
    const char* procedure;   // the manage window's handler, for the error report
    const char* doneTitle;   // "Installed", "Deleted"
    std::function<app::manage::Outcome(std::int32_t npcCode, const std::string& fileName, ConsoleMessages& console)> act;
    std::function<std::string(std::int32_t npcCode, const std::string& fileName)> donePath;
};
int runStoredPackageAction(const Arguments& args, const StoredPackageAction& action);

} // namespace cli
