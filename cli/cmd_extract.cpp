// gladewick-cli extract: writes the body of the first resource that matches
// the given identifiers, expanded unless --raw.
#include <iostream>

#include "command_registry.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/package.hpp"
#include "package_arguments.hpp"
#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"

namespace cli {
namespace {
int runExtract(const Arguments& args)
{
    std::string path, out;
    std::vector<std::string> ids;
    bool raw = false;
    // -o takes the following argument, --raw is a flag, and other dash arguments are refused. The
    // first plain argument is the package and the rest are identifiers, so "p T G -o out" gives
    // package p and identifiers T, G.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o") {
            if (++i == args.size())
                throw UsageError{"-o needs a file name"};
            out = args[i];
        } else if (arg == "--raw") {
            raw = true;
        } else if (!arg.empty() && arg[0] == '-') {
            throw UsageError{"unknown option: " + arg};
        } else if (path.empty()) {
            path = arg;
        } else {
            ids.push_back(arg);
        }
    }
    // From one to four identifiers are allowed, and an output file is required.
    if (path.empty() || ids.empty() || ids.size() > 4 || out.empty())
        throw UsageError{"need a package, one to four identifiers and -o OUT"};
    Filter filter;
    // The filter keeps the order the identifiers were given: type, then group, instance and
    // resource.
    for (const std::string& id : ids)
        filter.push_back(parseIdentifier(id));

    // The path is checked as a plain file before the package is opened.
    if (!isPlainFile(path)) {
        std::cerr << "No such package file: " << path << '\n';
        return kExitProblem;
    }
    PackageFile package;
    gsOpenPackageFile(path, package);
    std::vector<PackageResource> matches;
    // When several resources match, only the first is written.
    if (gflngGetPackageFilesOfType(package, matches, filter) == 0) {
        std::cerr << "No resource in " << path << " matches the identifiers given\n";
        return kExitProblem;
    }
    // --raw writes the body as stored. Without it, the body goes through gfstrDecompressFile.
    const std::string body = raw ? matches.front().Data.bytes() : gfstrDecompressFile(matches.front().Data);
    // OUT is replaced only by the whole body; a failed write leaves it as it was.
    try {
        platform::replaceFileWith(out, body);
    } catch (const platform::RunError&) {
        std::cerr << "Cannot write " << out << '\n';
        return kExitProblem;
    }
    return kExitOk;
}

RegisterCommand reg("extract", "extract PACKAGE TYPE [GROUP [INSTANCE [RESOURCE]]] -o OUT [--raw]", &runExtract);
} // namespace
} // namespace cli
