// gladewick-cli pack: builds a package with the default header from files,
// one resource per TYPE:GROUP:INSTANCE:RESOURCE=FILE, stored as they are.
#include <charconv>
#include <iostream>
#include <limits>
#include <sstream>

#include "command_registry.hpp"
#include "core/package/package.hpp"
#include "package_arguments.hpp"
#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"
#include "platform/winfs.hpp"

namespace cli {
namespace {
struct ResourceSpec {
    std::string type, group, instance, resource, file;
};

ResourceSpec parseSpec(const std::string& text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals + 1 == text.size())
        throw UsageError{"expected TYPE:GROUP:INSTANCE:RESOURCE=FILE, got: " + text};
    std::vector<std::string> ids;
    std::istringstream keys(text.substr(0, equals));
    for (std::string id; std::getline(keys, id, ':');)
        ids.push_back(parseIdentifier(id));
    if (ids.size() != 4)
        throw UsageError{"expected four identifiers in: " + text};
    return {ids[0], ids[1], ids[2], ids[3], text.substr(equals + 1)};
}

std::int32_t parseIndexMinor(const std::string& text)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw UsageError{"--index-minor needs a number, got: " + text};
    return value;
}

int runPack(const Arguments& args)
{
    std::string out;
    PackageFile package;
    gsCreateDefaultPackageHeader(package.Header);
    std::vector<ResourceSpec> specs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--index-minor") {
            if (++i == args.size())
                throw UsageError{"--index-minor needs a number"};
            package.Header.IndexMinorVersion = parseIndexMinor(args[i]);
        } else if (!args[i].empty() && args[i][0] == '-') {
            throw UsageError{"unknown option: " + args[i]};
        } else if (out.empty()) {
            out = args[i];
        } else {
            specs.push_back(parseSpec(args[i]));
        }
    }
    if (out.empty())
        throw UsageError{"no output package given"};

    for (const ResourceSpec& item : specs) {
        // Plain files only (no folder, FIFO or device), and no more than a
        // resource's size field can say.
        const std::optional<std::string> body =
            platform::readFileBytes(item.file, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
        if (!body) {
            std::cerr << "Cannot read " << item.file << '\n';
            return kExitProblem;
        }
        package.Resources.push_back({item.type, item.group, item.instance, item.resource, *body, 0});
    }
    // Written beside OUT and renamed over it when whole: a failed write
    // leaves an existing OUT as it was. Failures go to the error trap.
    platform::PendingFile pending(out);
    gsSavePackageFileNoCompB(pending.path(), package);
    if (!gstrErrData.empty())
        return kExitFailure;  // the writer failed and its report was made; it still names the file
    pending.commit();
    std::cout << "Wrote " << out << ": " << package.Resources.size() << " resources\n";
    return kExitOk;
}

RegisterCommand reg("pack", "pack OUT [--index-minor N] TYPE:GROUP:INSTANCE:RESOURCE=FILE ...", &runPack);
} // namespace
} // namespace cli
