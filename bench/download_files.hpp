#pragma once
// What the package-scanning benchmarks share: a scratch root for the
// program's folders, the Downloads packages they scan, and the floor a scan
// cannot beat, opening each file and reading its header and index with plain
// POSIX calls, walking folders with opendir/readdir.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/resources/resource_writers.hpp"
#include "generated_root.hpp"
#include "platform/program_folder.hpp"

namespace bench {

/// Header and index of one file with open/pread/close; returns index bytes.
inline std::size_t readHeaderAndIndex(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    unsigned char header[96];
    std::size_t got = 0;
    if (::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)) {
        auto at = [&](int offset) {
            return static_cast<std::uint32_t>(header[offset] | header[offset + 1] << 8 | header[offset + 2] << 16 |
                                              header[offset + 3] << 24);
        };
        std::vector<char> index(at(44));
        got = static_cast<std::size_t>(std::max<ssize_t>(0, ::pread(fd, index.data(), index.size(), at(40))));
    }
    ::close(fd);
    return got;
}

/// Walks folder (and its subfolders when recurse) with opendir/readdir;
/// returns the sum of onFile(path, name) over its files.
template <class OnFile>
std::size_t posixWalk(const std::string& folder, bool recurse, OnFile onFile)
{
    std::size_t total = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        if (entry->d_type == DT_DIR) {
            if (recurse)
                total += posixWalk(path, true, onFile);
        } else {
            total += onFile(path, name);
        }
    }
    ::closedir(dir);
    return total;
}

/// Every *.package below folder (with subfolders when recurse), read plainly.
inline std::size_t posixScan(const std::string& folder, bool recurse)
{
    return posixWalk(folder, recurse, [](const std::string& path, const std::string& name) -> std::size_t {
        const bool package = name.size() > 8 && name.compare(name.size() - 8, 8, ".package") == 0;
        return package ? readHeaderAndIndex(path) : 0;
    });
}

/// The property set of download n: a full-body skin for adults, women and
/// men by turns, with a "name".
inline std::string downloadPropertySet(int n)
{
    using core::resources::PropertySpec;
    return core::resources::writeBinaryPropertySet(
        {{PropertySpec::Kind::String, "name", "Downloaded skin " + std::to_string(n), 0},
         {PropertySpec::Kind::Uint32, "outfit", "", 8},
         {PropertySpec::Kind::Uint32, "age", "", 8},
         {PropertySpec::Kind::Uint32, "gender", "", static_cast<std::uint32_t>(1 + n / 4 % 2)}});
}

/// A package like the ones in a player's Downloads: a few kilobytes of
/// resources, a skin every fourth file, meshes and objects otherwise.
inline void writeDownloadPackage(const std::string& path, int n)
{
    PackageFile package;
    gsCreateDefaultPackageHeader(package.Header);
    const bool skin = n % 4 == 0;
    const char* types[] = {skin ? "AC506764" : "FC6EB1F7", "1C4A276C", skin ? "EBCF3E27" : "AC4F8687",
                           "49596978", "1C4A276C", "7BA3838C"};
    int k = 0;
    for (const char* type : types) {
        char instance[9];
        std::snprintf(instance, sizeof instance, "%08X", static_cast<unsigned>(n * 16 + k++));
        const std::string body =
            skin && k == 3 ? downloadPropertySet(n) : std::string(512 + 97 * k, static_cast<char>('a' + k));
        package.Resources.push_back({gfstr4HexToSimsID(type), gfstr4HexToSimsID("1C0532FA"),
                                     gfstr4HexToSimsID(instance), gfstr4HexToSimsID("00000000"), body,
                                     static_cast<std::int32_t>(body.size())});
    }
    gsSavePackageFileNoCompB(path, package);
}

constexpr int kDownloadFolders = 20;
constexpr int kFilesPerDownloadFolder = 500;  // 10,000 below Downloads

/// A new folder under /tmp holding the program folder, with the type
/// constants loaded; any failure the error trap sees ends the run, since the
/// figures would mean nothing.
inline std::string makeBenchRoot()
{
    const std::string root = makeGeneratedRoot("/tmp/gladewick_bench_XXXXXX");
    platform::setProgramFolder(root + "/program");
    gsLoadTypeIDs();
    return root;
}

/// downloads/Folder0 up, each with filesPerFolder packages named
/// stem0.package up, numbered for writeDownloadPackage from firstNumber on.
inline void writeDownloadsTree(const std::string& downloads, const std::string& stem, int firstNumber,
                               int folders = kDownloadFolders, int filesPerFolder = kFilesPerDownloadFolder)
{
    for (int f = 0; f < folders; ++f) {
        const std::string folder = downloads + "/Folder" + std::to_string(f);
        std::filesystem::create_directories(folder);
        for (int i = 0; i < filesPerFolder; ++i)
            writeDownloadPackage(folder + "/" + stem + std::to_string(i) + ".package",
                                 firstNumber + f * filesPerFolder + i);
    }
}

} // namespace bench
