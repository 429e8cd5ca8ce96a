// Feeds arbitrary bytes to the package reader (whole and index-only) through
// a file, the way the program meets packages. Failures must end in the trap.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    // The lists built from the stored index, and every body read.
    std::size_t bytes = package.Index.size();
    for (const PackageResource& resource : package.Resources)
        bytes += resource.Data.bytes().size();
    if (bytes == SIZE_MAX)
        std::abort();  // keeps the reads
    std::vector<IndexEntry> index;
    gsLoadPackageIndexOnly(path, index);
    return 0;
}
