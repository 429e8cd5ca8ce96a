// gladewick --help and --version are answered before Qt (or a display) starts.
#include <gtest/gtest.h>

#include <sstream>

#include "app/shell/command_line.hpp"

namespace {

using app::shell::answerInfoOptions;

TEST(GuiCommandLine, HelpAndVersionAnswerAndEverythingElseStartsTheProgram)
{
    std::ostringstream version;
    EXPECT_EQ(answerInfoOptions({"-platform", "offscreen", "--version"}, version), 0);
    EXPECT_EQ(version.str(), "Gladewick " GLADEWICK_PROJECT_VERSION "\n");

    std::ostringstream help;
    EXPECT_EQ(answerInfoOptions({"--help"}, help), 0);
    EXPECT_EQ(help.str(), app::shell::guiHelpText());
    EXPECT_NE(help.str().find("\n  --version "), std::string::npos);
    EXPECT_NE(help.str().find("\n  WINEPREFIX "), std::string::npos);

    std::ostringstream nothing;
    EXPECT_FALSE(answerInfoOptions({}, nothing).has_value());
    EXPECT_FALSE(answerInfoOptions({"-platform", "offscreen"}, nothing).has_value());
    EXPECT_TRUE(nothing.str().empty());
}

} // namespace
