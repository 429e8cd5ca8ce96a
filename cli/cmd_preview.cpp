// preview PACKAGE -o OUT.bmp: the package's first previewable texture as a
// 24-bit bitmap.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/builder/builder_files.hpp"
#include "command_registry.hpp"
#include "core/package/package.hpp"
#include "core/resources/texture.hpp"
#include "package_arguments.hpp"
#include "platform/error_trap.hpp"
#include "platform/pending_file.hpp"
#include "platform/winfs.hpp"

namespace {
/// A file of our own in the system's temporary folder, removed when done.
struct TemporaryFile {
    explicit TemporaryFile(const char* extension)
    {
        std::error_code error;
        std::string name = (std::filesystem::temp_directory_path(error) / "gladewick-preview-XXXXXX").string() + extension;
        const int fd = ::mkstemps(name.data(), static_cast<int>(std::strlen(extension)));
        if (fd >= 0) {
            ::close(fd);
            path = name;
        }
    }
    ~TemporaryFile()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    std::string path;
};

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
    cli::outputPath(outPath);

    // A FIFO or a device is no package; reading one would wait or run on forever.
    if (!cli::isPlainFile(packagePath)) {
        std::cout << "not a package file: " << packagePath << '\n';
        return cli::kExitProblem;
    }
    PackageFile package;
    gsOpenPackageFile(packagePath, package);

    // The intermediate files are our own temporary files, never names beside
    // OUT that may belong to the user. OUT itself is replaced only by a whole
    // bitmap, written once as our temporary beside it (or, for a FIFO or a
    // device, at bmp and then copied in), so a preview that fails leaves it
    // as it was.
    TemporaryFile dds(".dds");
    TemporaryFile bmp(".bmp");
    if (dds.path.empty() || bmp.path.empty()) {
        std::cerr << "cannot create a temporary file for the preview\n";
        return cli::kExitProblem;
    }
    std::string damage;
    if (!platform::replaceFileByWriter(outPath, bmp.path, [&](const std::string& path) {
            return app::builder::exportPackagePreview(package, dds.path, path, &damage);
        })) {
        if (!damage.empty())
            std::cout << core::resources::kDamagedTextureTitle << ": " << damage << '\n';
        else
            std::cout << "no previewable texture in " << packagePath << '\n';
        return cli::kExitProblem;
    }
    std::cout << outPath << '\n';
    return cli::kExitOk;
}

cli::RegisterCommand reg("preview", "preview PACKAGE -o OUT.bmp", &runPreview);
} // namespace
