// gladewick-cli details PACKAGE: what the details window shows, the
// replacement package's creation date and original skin package.
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/diagnostics/viewer_logic.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "json_output.hpp"
#include "package_arguments.hpp"

namespace cli {
namespace {

int runDetails(const Arguments& args)
{
    // The package must come first. An argument starting with "-" there is refused rather than
    // being taken as a file name.
    if (args.empty() || args.front().rfind("-", 0) == 0)
        throw UsageError{"a replacement package is needed"};
    const std::string package = args.front();
    // After the package, only --json is accepted.
    const ParsedOptions options = parseOptions(Arguments(args.begin() + 1, args.end()), {}, {"--json"});
    if (refuseNonPackage(package))
        return kExitProblem;
    const auto details = app::diagnostics::replacementPackageDetails(package);
    // A corrupt package ends the command with kExitProblem and nothing printed here.
    if (details.corrupt)
        return kExitProblem;
    if (options.has("--json"))
        printJson(std::cout, nlohmann::json{{"Created", details.created}, {"Skin Package", details.skinPackage}});
    else
        std::cout << "Created: " << details.created << "\nSkin Package: " << details.skinPackage << '\n';
    return kExitOk;
}

const RegisterCommand reg("details", "details PACKAGE [--json]", &runDetails);

} // namespace
} // namespace cli
