// gladewick-cli inspect: the header and index of a package, optionally with
// every compressed resource checked and known resources decoded.
#include <iomanip>
#include <iostream>

#include <nlohmann/json.hpp>

#include "command_registry.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "resource_decoding.hpp"
#include "package_arguments.hpp"
#include "platform/error_trap.hpp"
#include "platform/support_library.hpp"

namespace cli {
namespace {
using Json = nlohmann::ordered_json;

struct InspectOptions {
    std::string path;
    bool json = false;
    bool verify = false;
    bool decode = false;
};

InspectOptions parse(const Arguments& args)
{
    InspectOptions options;
    for (const std::string& arg : args) {
        if (arg == "--json")
            options.json = true;
        else if (arg == "--verify")
            options.verify = true;
        else if (arg == "--decode")
            options.decode = true;
        else if (!arg.empty() && arg[0] == '-')
            throw UsageError{"unknown option: " + arg};
        else if (options.path.empty())
            options.path = arg;
        else
            throw UsageError{"more than one package given"};
    }
    if (options.path.empty())
        throw UsageError{"no package given"};
    return options;
}

/// Whether a compressed resource expands cleanly to the size it declares.
bool expandsCleanly(const std::string& data)
{
    try {
        Decompress(data, static_cast<std::int32_t>(data.size()));
        return true;
    } catch (const platform::RunError&) {
        return false;
    }
}

Json headerJson(const PackageHeader& h)
{
    return Json{{"major", h.MajorVersion},         {"minor", h.MinorVersion},   {"index_major", h.IndexMajorVersion},
                {"index_minor", h.IndexMinorVersion}, {"index_count", h.IndexCount}, {"index_offset", h.IndexOffset},
                {"index_size", h.IndexSize},        {"hole_count", h.HoleCount}};
}

void printText(const InspectOptions& options, const Json& report)
{
    const Json& h = report["header"];
    std::cout << "Package: " << options.path << '\n'
              << "Version " << h["major"] << '.' << h["minor"] << ", index version " << h["index_major"] << '.'
              << h["index_minor"] << '\n'
              << "Index: " << h["index_count"] << " entries at " << h["index_offset"] << ", " << h["index_size"]
              << " bytes; " << h["hole_count"] << " holes\n"
              << "TYPE     GROUP    INSTANCE RESOURCE     OFFSET       SIZE  STORED" << (options.verify ? "       CHECK" : "")
              << '\n';
    for (const Json& r : report["resources"]) {
        std::cout << r["type"].get<std::string>() << ' ' << r["group"].get<std::string>() << ' '
                  << r["instance"].get<std::string>() << ' ' << r["resource"].get<std::string>() << ' '
                  << std::setw(10) << r["offset"].get<std::int64_t>() << ' ' << std::setw(10)
                  << r["size"].get<std::int64_t>() << "  "
                  << (r["compressed"].get<bool>() ? "compressed, " + r["uncompressed_size"].dump() + " expanded"
                                                   : std::string("raw"));
        if (r.contains("ok"))
            std::cout << "  " << (r["ok"].get<bool>() ? "ok" : "DAMAGED");
        if (r.contains("decoded"))
            std::cout << "\n    " << r["decoded"].dump();
        std::cout << '\n';
    }
}

int runInspect(const Arguments& args)
{
    const InspectOptions options = parse(args);
    if (!isPlainFile(options.path)) {
        std::cerr << "No such package file: " << options.path << '\n';
        return kExitProblem;
    }
    PackageFile package;
    gsOpenPackageFile(options.path, package);  // a damaged file goes to the error trap

    Json resources = Json::array();
    int damaged = 0;
    const std::size_t count = package.Header.IndexCount > 0 ? static_cast<std::size_t>(package.Header.IndexCount) : 0;
    for (std::size_t k = 0; k < count && k < package.Resources.size(); ++k) {
        const IndexEntry& entry = package.Index[k];
        const std::string& data = package.Resources[k].Data;
        const bool compressed = isCompressedResource(data);
        Json r{{"type", core::package::idToText(entry.TypeID)},
               {"group", core::package::idToText(entry.GroupID)},
               {"instance", core::package::idToText(entry.InstanceID)},
               {"resource", core::package::idToText(entry.ResourceID)},
               {"offset", entry.Offset},
               {"size", entry.Size},
               {"compressed", compressed},
               {"uncompressed_size", compressed ? std::int64_t{declaredSize(data)} : std::int64_t{entry.Size}}};
        bool ok = true;
        if (options.verify) {
            ok = !compressed || expandsCleanly(data);
            r["ok"] = ok;
            damaged += ok ? 0 : 1;
        }
        if (options.decode && ok) {
            if (auto decoded = decodeResource(entry.TypeID, gfstrDecompressFile(data)))
                r["decoded"] = *decoded;
        }
        resources.push_back(std::move(r));
    }
    Json report{{"header", headerJson(package.Header)}, {"resources", std::move(resources)}};

    if (options.json)
        std::cout << report.dump(2) << '\n';
    else
        printText(options, report);
    if (damaged > 0) {
        std::cerr << damaged << " of " << count << " resources are damaged\n";
        return kExitProblem;
    }
    return kExitOk;
}

RegisterCommand reg("inspect", "inspect PACKAGE [--json] [--verify] [--decode]", &runInspect);
} // namespace
} // namespace cli
