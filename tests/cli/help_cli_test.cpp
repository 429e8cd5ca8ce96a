// gladewick-cli --help and --version, which the manual page and the bash
// completion are made from.
#include <gtest/gtest.h>

#include "tests/cli/cli_runner.hpp"

namespace {

TEST(HelpCommand, VersionIsTheProjectsAndHelpListsEveryCommandAndTheEnvironment)
{
    const test_support::CliRun version = test_support::runCli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Gladewick " GLADEWICK_PROJECT_VERSION "\n");

    const test_support::CliRun help = test_support::runCli("--help");
    EXPECT_EQ(help.status, 0);
    // The command column is as wide as the longest command name: compare
    // with runs of spaces folded to one.
    std::string folded;
    for (const char c : help.out)
        if (c != ' ' || folded.empty() || folded.back() != ' ')
            folded += c;
    for (const char* line : {"\n build --npc CODE|NAME --skin PATH ", "\n resolve --skin PATH", "\n npcs [--json]\n",
                             "\n demo-env DIR", "\n --version ", "\nExit status:\n", "\n 3 an unexpected failure",
                             "\n WINEPREFIX ", "\n XDG_DATA_HOME "})
        EXPECT_NE(folded.find(line), std::string::npos) << line;
    EXPECT_EQ(help.out.rfind("Usage: gladewick-cli COMMAND", 0), 0u);
}

} // namespace
