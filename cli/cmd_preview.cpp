// preview PACKAGE -o OUT.bmp: the package's first previewable texture as a
// 24-bit bitmap.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/builder/builder_files.hpp"
#include "command_registry.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/resources/texture.hpp"

namespace {
int runPreview(const cli::Arguments& args)
{
    std::string packagePath, outPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            outPath = args[++i];
        else if (packagePath.empty() && args[i] != "-o")
            packagePath = args[i];
        else
            throw cli::UsageError{"unexpected argument: " + args[i]};
    }
    if (packagePath.empty() || outPath.empty())
        throw cli::UsageError{"a package and -o OUT.bmp are needed"};

    PackageFile package;
    gsOpenPackageFile(packagePath, package);
    std::vector<PackageResource> textures;
    gflngGetPackageFilesOfType(package, textures, {gfstr4HexToSimsID("1C4A276C")});

    // The intermediate DDS file is our own temporary file, never a name
    // beside OUT that may belong to the user.
    std::error_code error;
    std::string ddsPath = (std::filesystem::temp_directory_path(error) / "gladewick-preview-XXXXXX").string();
    const int ddsFile = ::mkstemp(ddsPath.data());
    if (ddsFile < 0) {
        std::cerr << "cannot create a temporary file for the preview\n";
        return cli::kExitProblem;
    }
    ::close(ddsFile);
    // Only the texture whose turn it is is expanded: the first previewable
    // one ends the search.
    const bool written = core::resources::exportTexturePreview(
        textures.size(), [&textures](std::size_t k) { return app::builder::expandedBody(textures[k]); }, ddsPath,
        outPath);
    std::remove(ddsPath.c_str());
    if (!written) {
        std::cout << "no previewable texture in " << packagePath << '\n';
        return cli::kExitProblem;
    }
    std::cout << outPath << '\n';
    return cli::kExitOk;
}

cli::RegisterCommand reg("preview", "preview PACKAGE -o OUT.bmp", &runPreview);
} // namespace
