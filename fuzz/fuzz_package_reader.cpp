// Feeds arbitrary bytes to the package reader (whole and index-only) through
// a file, the way the program meets packages. Failures must end in the trap.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/package/package.hpp"

namespace {
std::string scratchPath()
{
    static const std::string path = "/tmp/gladewick-fuzz-package-" + std::to_string(::getpid());
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = scratchPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    PackageFile package;
    gsOpenPackageFile(path, package);
    std::vector<PackageResource> results;
    gflngGetPackageFilesOfType(package, results, Filter{std::string("\x27\x3E\xCF\xEB", 4)});
    std::vector<IndexEntry> index;
    gsLoadPackageIndexOnly(path, index);
    return 0;
}
