// gladewick --help and --version are answered before Qt (or a display) starts;
// a package named on the command line is opened once the main window shows.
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

TEST(GuiCommandLine, PackagesToOpenAreEveryArgumentThatIsNoOptionByteForByte)
{
    using app::shell::packageArguments;
    using Files = std::vector<std::string>;
    EXPECT_EQ(packageArguments({}), Files{});
    EXPECT_EQ(packageArguments({"--reverse"}), Files{});
    // A Windows-1252 name is no valid UTF-8: it must come through unchanged.
    EXPECT_EQ(packageArguments({"--reverse", "/home/p/My Skins/maid.package", "caf\xE9.package"}),
              (Files{"/home/p/My Skins/maid.package", "caf\xE9.package"}));

    char program[] = "gladewick", option[] = "-display", value[] = ":95", file[] = "a.package";
    char* argv[] = {program, option, value, file};
    EXPECT_EQ(app::shell::displayOption(4, argv), ":95");
    EXPECT_EQ(app::shell::displayOption(2, argv), "");
}

} // namespace
