// The skin picker's folder listing and the custom mesh search against the
// floor they cannot beat: opening each file and reading its header and index
// with plain POSIX calls, in the same run and on the same files.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/builder/custom_mesh_search.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "platform/error_trap.hpp"
#include "platform/program_folder.hpp"

namespace {

constexpr int kPickerFiles = 2000;
constexpr int kSearchFolders = 20;
constexpr int kSearchFilesPerFolder = 500;  // 10,000 below Downloads

/// A package like the ones in a player's Downloads: a few kilobytes of
/// resources, a skin every fourth file, meshes and objects otherwise.
void writePackage(const std::string& path, int n)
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
        const std::string body(512 + 97 * k, static_cast<char>('a' + k));
        package.Resources.push_back({gfstr4HexToSimsID(type), gfstr4HexToSimsID("1C0532FA"),
                                     gfstr4HexToSimsID(instance), gfstr4HexToSimsID("00000000"), body,
                                     static_cast<std::int32_t>(body.size())});
    }
    gsSavePackageFileNoCompB(path, package);
}

struct Fixture {
    std::string root;
    std::string pickerFolder;
    std::string downloads;
    Fixture()
    {
        char pattern[] = "/tmp/gladewick_bench_XXXXXX";
        root = ::mkdtemp(pattern);
        platform::setProgramFolder(root + "/program");
        platform::setErrorTrapHandler([] {
            std::fprintf(stderr, "unexpected failure: %s\n", gstrErrDescription.c_str());
            std::abort();
        });
        gsLoadTypeIDs();
        pickerFolder = root + "/picker";
        std::filesystem::create_directories(pickerFolder);
        for (int i = 0; i < kPickerFiles; ++i)
            writePackage(pickerFolder + "/skin" + std::to_string(i) + ".package", i);
        downloads = root + "/Downloads";
        for (int f = 0; f < kSearchFolders; ++f) {
            const std::string folder = downloads + "/Folder" + std::to_string(f);
            std::filesystem::create_directories(folder);
            for (int i = 0; i < kSearchFilesPerFolder; ++i)
                writePackage(folder + "/mesh" + std::to_string(i) + ".package", f * kSearchFilesPerFolder + i + 1);
        }
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

/// Header and index of one file with open/pread/close; returns index bytes.
std::size_t readHeaderAndIndex(const std::string& path)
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

/// Every *.package below folder (with subfolders when recurse), read plainly.
std::size_t posixScan(const std::string& folder, bool recurse)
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
                total += posixScan(path, true);
        } else if (name.size() > 8 && name.compare(name.size() - 8, 8, ".package") == 0) {
            total += readHeaderAndIndex(path);
        }
    }
    ::closedir(dir);
    return total;
}

void BM_SkinPickerListing2000(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(app::builder::msGetPackageFiles(f.pickerFolder));
}

void BM_PosixHeaderIndex2000(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(posixScan(f.pickerFolder, false));
}

void BM_CustomMeshSearch10000(benchmark::State& state)
{
    const Fixture& f = fixture();
    // A shape that no package holds: the whole of Downloads is scanned.
    const app::builder::MeshSearchRequest request{f.downloads, gfstr4HexToSimsID("1C0532FA"),
                                                  gfstr4HexToSimsID("0BADF00D"), gfstr4HexToSimsID("00000000")};
    int calls = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(app::builder::findCustomMesh(request, [&](int, int) { ++calls; }));
}

void BM_PosixHeaderIndex10000(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(posixScan(f.downloads, true));
}

BENCHMARK(BM_PosixHeaderIndex2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinPickerListing2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosixHeaderIndex10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomMeshSearch10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
