/*
 * Answers the GUI's informational options before any window exists, and picks out the package
 * files and the X display named on the command line. answerInfoOptions scans the arguments in
 * order and stops at the first --help, -h or --version, writing guiHelpText or the version line to
 * the given stream. packageArguments keeps the arguments that are not options. displayOption reads
 * the raw argv, because the toolkit later removes -display from it. The functions keep no shared
 * state and can be called in any order.
 */
#include "app/shell/command_line.hpp"

#include <string_view>

#include "platform/program_help.hpp"
#include "platform/version.hpp"

namespace app::shell {

std::string guiHelpText()
{
    // The adjacent literals join into one string at compile time, so the final + appends
    // environmentHelp() to it as a std::string.
    return "Usage: gladewick [OPTION]... [FILE.package]...\n"
           "Gives the non-player characters of The Sims 2 the look of a custom skin:\n"
           "builds a replacement package keyed to the NPC's own mesh and material,\n"
           "stores it, installs it into the game's SavedSims folder, and manages and\n"
           "diagnoses replacements. gladewick-cli does the same from a terminal.\n"
           "\n"
           "With FILE.package, once the main window shows: a skin package opens the\n"
           "builder with that skin chosen, a replacement package made by Gladewick\n"
           "opens its preview, and any other package is described; several files\n"
           "open one after the other. While Gladewick runs on the same display, a\n"
           "new start hands its files to the running one and ends.\n"
           "\n"
           "Options:\n"
           "  --help               show this help and exit\n"
           "  --version            print the version and exit\n"
           "  -platform NAME       the Qt platform plugin to use (xcb, wayland,\n"
           "                       offscreen, ...)\n"
           "  -display DISPLAY     the X display to open\n"
           "\n" +
           platform::environmentHelp();
}

std::optional<int> answerInfoOptions(const std::vector<std::string>& args, std::ostream& out)
{
    // The first matching argument decides: "--version --help" prints only the version. "-h" is
    // also accepted, though the help text does not list it.
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << guiHelpText();
            return 0;
        }
        if (arg == "--version") {
            out << platform::versionLine() << '\n';
            return 0;
        }
    }
    // No informational option was found, so the caller goes on to start the GUI.
    return std::nullopt;
}

std::vector<std::string> packageArguments(const std::vector<std::string>& args)
{
    std::vector<std::string> packages;
    // Empty arguments and anything starting with '-' are dropped, so {"a.package", "--x", "",
    // "b.package"} gives {"a.package", "b.package"}; a file whose name begins with '-' is not
    // kept.
    for (const auto& arg : args)
        if (!arg.empty() && arg[0] != '-')
            packages.push_back(arg);
    return packages;
}

std::string displayOption(int argc, char** argv)
{
    // Starts after the program name and needs a following argument, so a trailing "-display" with
    // no value is ignored; the first match wins and "--display" counts too.
    for (int k = 1; k + 1 < argc; ++k)
        if (std::string_view(argv[k]) == "-display" || std::string_view(argv[k]) == "--display")
            return argv[k + 1];
    return {};
}

} // namespace app::shell
