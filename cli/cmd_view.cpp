// gladewick-cli view PACKAGE -o OUT.bmp: what the preview window shows for a
// replacement package, the texture of the skin it was made from, as a
// bitmap (the no-preview picture is not written: the command says so).
#include <iostream>

#include "app/diagnostics/viewer_logic.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "package_arguments.hpp"
#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"
#include "platform/winfs.hpp"

namespace cli {
namespace {

int runView(const Arguments& args)
{
    if (args.empty() || args.front().rfind("-", 0) == 0)
        throw UsageError{"a replacement package is needed"};
    const std::string package = args.front();
    const ParsedOptions options = parseOptions(Arguments(args.begin() + 1, args.end()), {"-o"}, {});
    const std::string& out = outputPath(requiredOption(options, "-o"));
    if (!platform::fileExists(package))
        throw UsageError{"package not found: " + package};
    if (!startBuilder())
        return kExitProblem;
    const auto outcome = app::diagnostics::viewReplacementPackage(package);
    if (!outcome.drawn || outcome.textureDamaged)  // the message said why
        return kExitProblem;
    if (!outcome.bitmapPath) {
        std::cout << "No Preview: the skin package " << outcome.skinPackagePath << " holds no texture to preview\n";
        return kExitProblem;
    }
    platform::replaceFileWithCopyOf(out, *outcome.bitmapPath);
    std::cout << out << '\n';
    return kExitOk;
}

const RegisterCommand reg("view", "view PACKAGE -o OUT.bmp", &runView);

} // namespace
} // namespace cli
