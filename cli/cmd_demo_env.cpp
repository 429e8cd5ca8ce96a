// gladewick-cli demo-env: writes the demo game (a Wine prefix with small game
// packages and demo skins) so the program can run without The Sims 2.
#include <filesystem>
#include <iostream>

#include "command_registry.hpp"
#include "demo/demo_environment.hpp"
#include "platform/error_trap.hpp"

namespace cli {
namespace {

// Joins the skin keys with ", ", so keys a and b give "a, b". It gives an empty string when there
// are no skins.
std::string knownKeys(const demo::DemoEnvironment& environment)
{
    std::string keys;
    for (const demo::DemoSkin& skin : environment.skins)
        keys += (keys.empty() ? "" : ", ") + skin.key;
    return keys;
}

void printSummary(const demo::DemoEnvironment& environment)
{
    std::cout << "Demo game written to " << environment.prefix << '\n'
              << "  The Sims 2:    " << environment.sims2Path << '\n'
              << "  University:    " << environment.universityPath << '\n'
              << "  Nightlife:     " << environment.nightlifePath << '\n'
              << "  Sims 2 folder: " << environment.dataPath << '\n'
              << "Demo skins:\n";
    // Skins the picker refuses are still listed, only marked.
    for (const demo::DemoSkin& skin : environment.skins)
        std::cout << "  " << skin.key << (skin.pickable ? "" : " (refused by the skin picker)") << ": " << skin.path
                  << '\n';
    std::cout << "Another tool's replacement: " << environment.overridePackage << '\n'
              << "Run the program on it with WINEPREFIX=" << environment.prefix << '\n';
}

int runDemoEnv(const Arguments& args)
{
    std::string dir, printKey;
    bool printSkin = false;
    // --print-skin takes the next argument as its key. Any other "--" argument or a second folder
    // is refused, so "out --print-skin x" gives dir "out" and key "x".
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--print-skin") {
            if (i + 1 >= args.size())
                throw UsageError{"--print-skin needs a skin key"};
            printSkin = true;
            printKey = args[++i];
        } else if (args[i].rfind("--", 0) == 0 || !dir.empty()) {
            throw UsageError{"unexpected argument: " + args[i]};
        } else {
            dir = args[i];
        }
    }
    if (dir.empty())
        throw UsageError{"the folder for the demo game is missing"};
    // A problem with the folder is printed to standard error and nothing is written.
    if (const auto problem = demo::demoFolderProblem(dir)) {
        std::cerr << *problem << '\n';
        return kExitProblem;
    }
    // Asking for a skin's path of a demo game already written leaves it as it
    // is: what the program installed into it since stays.
    demo::DemoEnvironment environment = demo::describeDemoEnvironment(dir);
    const demo::DemoSkin* skin = printSkin ? environment.skin(printKey) : nullptr;
    if (printSkin && !skin)
        throw UsageError{"no demo skin " + printKey + "; the keys are: " + knownKeys(environment)};
    // The existing demo is kept only when a skin path is asked for, the folder already holds a
    // demo environment and that skin's file exists. Otherwise the demo is written afresh.
    const bool keep = skin && demo::isDemoEnvironment(dir) && std::filesystem::is_regular_file(skin->path);
    if (!keep) {
        // Should writing throw, guarded yields its false default and the command exits
        // kExitFailure.
        const bool written = platform::guarded("cmdDemoEnv", "runDemoEnv", false, [&] {
            environment = demo::writeDemoEnvironment(dir);
            return true;
        });
        if (!written)
            return kExitFailure;
    }
    if (printSkin)
        std::cout << environment.skin(printKey)->path << '\n';
    else
        printSummary(environment);
    return kExitOk;
}

const RegisterCommand reg("demo-env", "demo-env DIR [--print-skin KEY]", &runDemoEnv);

} // namespace
} // namespace cli
