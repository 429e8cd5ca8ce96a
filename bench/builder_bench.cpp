// The skin picker's folder listing and the custom mesh search against the
// floor they cannot beat: opening each file and reading its header and index
// with plain POSIX calls, in the same run and on the same files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/builder/custom_mesh_search.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "core/package/identifiers.hpp"
#include "download_files.hpp"

namespace {

constexpr int kPickerFiles = 2000;

struct Fixture {
    std::string root = bench::makeBenchRoot();
    std::string pickerFolder = root + "/picker";
    std::string downloads = root + "/Downloads";
    Fixture()
    {
        std::filesystem::create_directories(pickerFolder);
        for (int i = 0; i < kPickerFiles; ++i)
            bench::writeDownloadPackage(pickerFolder + "/skin" + std::to_string(i) + ".package", i);
        bench::writeDownloadsTree(downloads, "mesh", 1);
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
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
        benchmark::DoNotOptimize(bench::posixScan(f.pickerFolder, false));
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
        benchmark::DoNotOptimize(bench::posixScan(f.downloads, true));
}

BENCHMARK(BM_PosixHeaderIndex2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinPickerListing2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosixHeaderIndex10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomMeshSearch10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
