// What a full game costs the console: start-up's nine loads plus the demo
// maid's resolution on the demo game against the same on a large game (the
// demo packages with filler resources), `inspect` of a 512 MB package
// against reading its header and index with plain POSIX calls, and
// `inspect --verify` of a package of compressed resources. inspect is also
// set beside the POSIX read run as a process of its own and beside inspect
// of the same index over 1-byte bodies, which is what the index alone costs. Each command runs
// as its own process, so its peak memory (ru_maxrss of the child) is its own.
// GLADEWICK_BENCH_GAME_MB sets the large game's size (default 800);
// GLADEWICK_BENCH_KEEP keeps the generated files for runs by hand.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/package/package_walk.hpp"
#include "core/package/refpack_compressor.hpp"
#include "demo/demo_environment.hpp"
#include "cli_process.hpp"
#include "generated_root.hpp"
#include "package_writer.hpp"

namespace {
bench::Random g_random{0x9E3779B97F4A7C15ull};
using bench::Body;

/// Text-like bytes that compress about four to one.
std::string compressibleBody(std::size_t size)
{
    static const char* words[] = {"vertex ", "normal ", "bone ", "weight ", "0.125 ", "-1.5 ", "group ", "tex "};
    std::string body;
    body.reserve(size + 8);
    while (body.size() < size)
        body += words[g_random.next() % 8];
    body.resize(size);
    return body;
}

std::vector<std::string> ninePackages(const demo::DemoEnvironment& game)
{
    std::vector<std::string> paths;
    for (const char* name : {"Sims05", "Sims04", "Sims03"}) {
        paths.push_back(game.sims2Path + "TSData/Res/Sims3D/" + name + ".package");
        paths.push_back(game.universityPath + "TSData/Res/3D/" + name + ".package");
        paths.push_back(game.nightlifePath + "TSData/Res/3D/" + name + ".package");
    }
    return paths;
}

/// Rewrites each of the nine packages with filler resources of 30 to 40 KB
/// after the demo's own, to gameBytes in all.
void enlargeGame(const demo::DemoEnvironment& game, std::uint64_t gameBytes)
{
    const std::vector<std::string> paths = ninePackages(game);
    const std::uint64_t perPackage = gameBytes / paths.size();
    std::uint32_t instance = 0;
    for (const std::string& path : paths) {
        PackageFile demoPackage;
        gsOpenPackageFile(path, demoPackage);
        const std::string moved = path + ".demo";
        std::filesystem::rename(path, moved);
        std::size_t k = 0;
        std::uint64_t written = 0;
        bench::writePackage(path, [&](Body& body) {
            if (k < demoPackage.Resources.size()) {
                const PackageResource& r = demoPackage.Resources[k++];
                const std::string& data = r.Data;
                body = {r.TypeID, r.GroupID, r.InstanceID, r.ResourceID, data};
            } else {
                if (written >= perPackage)
                    return false;
                char text[9];
                std::snprintf(text, sizeof text, "%08X", ++instance);
                body = {gfstr4HexToSimsID("AC4F8687"), gfstr4HexToSimsID("7FFFFFFF"), gfstr4HexToSimsID(text),
                        gfstr4HexToSimsID("00000000"), g_random.body(30720 + g_random.next() % 10240)};
            }
            written += body.data.size();
            return true;
        });
        std::filesystem::remove(moved);
    }
}

/// A package of count mesh resources, instances 0 up, bodies from makeBody.
template <class MakeBody>
void writeNumberedPackage(const std::string& path, std::uint32_t count, MakeBody&& makeBody)
{
    std::uint32_t k = 0;
    bench::writePackage(path, [&](Body& body) {
        if (k == count)
            return false;
        char text[9];
        std::snprintf(text, sizeof text, "%08X", k++);
        body = {gfstr4HexToSimsID("AC4F8687"), gfstr4HexToSimsID("1C0532FA"), gfstr4HexToSimsID(text),
                gfstr4HexToSimsID("00000000"), makeBody()};
        return true;
    });
}

struct Fixture {
    std::string root;
    demo::DemoEnvironment demoGame;
    demo::DemoEnvironment largeGame;
    std::string largePackage;       // 512 MB in 10,000 entries
    std::string slimPackage;        // the same index over 1-byte bodies
    std::string compressedPackage;  // compressed resources only
    std::size_t largestCompressed = 0;

    Fixture()
    {
        root = bench::makeGeneratedRoot("/tmp/gladewick-gamebench-XXXXXX");
        demoGame = demo::writeDemoEnvironment(root + "/demo");
        largeGame = demo::writeDemoEnvironment(root + "/large");
        const char* mb = std::getenv("GLADEWICK_BENCH_GAME_MB");
        enlargeGame(largeGame, (mb ? std::strtoull(mb, nullptr, 10) : 800) << 20);

        largePackage = root + "/large.package";
        writeNumberedPackage(largePackage, 10000, [] { return g_random.body(53687); });
        slimPackage = root + "/slim.package";
        writeNumberedPackage(slimPackage, 10000, [] { return std::string(1, 'x'); });
        compressedPackage = root + "/compressed.package";
        writeNumberedPackage(compressedPackage, 300, [this] {
            const std::size_t raw = 131072 + g_random.next() % 262144;
            largestCompressed = std::max(largestCompressed, raw);
            return core::package::compressResource(compressibleBody(raw));
        });
    }
    ~Fixture() { bench::removeGeneratedRoot(root); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

std::string g_selfPath;  // this program, for the POSIX baseline as a process of its own

/// Times runs of program (gladewick-cli unless given) with args against the
/// game of winePrefix.
void timeCli(benchmark::State& state, const std::vector<std::string>& args, const std::string& winePrefix,
             const char* program = GLADEWICK_CLI_PATH)
{
    bench::timeProcess(state, program, args,
                       {"WINEPREFIX=" + winePrefix, "XDG_DATA_HOME=" + fixture().root + "/program",
                        "HOME=" + fixture().root, "PATH=/usr/bin:/bin"});
}

void BM_StartupAndResolveMaid(benchmark::State& state)
{
    const Fixture& f = fixture();
    const demo::DemoEnvironment& game = state.range(0) == 0 ? f.demoGame : f.largeGame;
    timeCli(state, {"resolve", "--skin", game.skin("female-maid")->path}, game.prefix);
    std::uint64_t bytes = 0;
    for (const std::string& path : ninePackages(game))
        bytes += std::filesystem::file_size(path);
    state.counters["game_mb"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_StartupAndResolveMaid)->Arg(0)->Arg(1)->ArgNames({"large_game"})->Iterations(5)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InspectLargePackage(benchmark::State& state)
{
    timeCli(state, {"inspect", fixture().largePackage}, fixture().demoGame.prefix);
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(fixture().largePackage)) / (1 << 20);
}
BENCHMARK(BM_InspectLargePackage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// What a listing of the 512 MB package is measured against: cat of it.
void BM_CatLargePackage(benchmark::State& state)
{
    timeCli(state, {fixture().largePackage}, fixture().demoGame.prefix, "/bin/cat");
}
BENCHMARK(BM_CatLargePackage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The checked listing as JSON: 10,000 entries written as one document.
void BM_InspectVerifyJsonLargePackage(benchmark::State& state)
{
    timeCli(state, {"inspect", fixture().largePackage, "--verify", "--json"}, fixture().demoGame.prefix);
}
BENCHMARK(BM_InspectVerifyJsonLargePackage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The floor for inspect: the header and the index with plain POSIX calls.
void readHeaderAndIndex(const std::string& path, std::string& index)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char header[96];
    if (::pread(fd, header, sizeof header, 0) != 96)
        std::abort();
    std::uint32_t count = 0, offset = 0;
    std::memcpy(&count, header + 36, 4);
    std::memcpy(&offset, header + 40, 4);
    index.resize(std::size_t{count} * 24);
    if (::pread(fd, index.data(), index.size(), offset) != static_cast<ssize_t>(index.size()))
        std::abort();
    ::close(fd);
}

void BM_PosixHeaderAndIndex(benchmark::State& state)
{
    std::string index;
    for (auto _ : state) {
        readHeaderAndIndex(fixture().largePackage, index);
        benchmark::DoNotOptimize(index.data());
    }
}
BENCHMARK(BM_PosixHeaderAndIndex)->Unit(benchmark::kMillisecond);

/// The same floor as a process of its own, as inspect runs: this program
/// started again with --read-header-and-index.
void BM_PosixHeaderAndIndexProcess(benchmark::State& state)
{
    timeCli(state, {"--read-header-and-index", fixture().largePackage}, fixture().demoGame.prefix,
            g_selfPath.c_str());
}
BENCHMARK(BM_PosixHeaderAndIndexProcess)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// What the index alone costs inspect: the 512 MB package's index over
/// 1-byte bodies.
void BM_InspectSlimPackage(benchmark::State& state)
{
    timeCli(state, {"inspect", fixture().slimPackage}, fixture().demoGame.prefix);
}
BENCHMARK(BM_InspectSlimPackage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// What inspect reads without --verify, in process: the index entry by
/// entry and the first bytes of each body (its stored form).
void BM_WalkLargePackage(benchmark::State& state)
{
    const std::string& path = fixture().largePackage;
    for (auto _ : state) {
        core::package::PackageWalk walk(path);
        IndexEntry entry;
        PackageResource resource;
        std::size_t compressed = 0;
        while (walk.next(entry, resource))
            compressed += state.range(0) != 0 && resource.Data.head(9).size() == 9 ? 1 : 0;
        benchmark::DoNotOptimize(compressed);
    }
}
BENCHMARK(BM_WalkLargePackage)->Arg(0)->Arg(1)->ArgNames({"stored_form"})->Unit(benchmark::kMillisecond);

/// Start-up's nine loads alone, in process.
void BM_NineLoads(benchmark::State& state)
{
    const demo::DemoEnvironment& game = state.range(0) == 0 ? fixture().demoGame : fixture().largeGame;
    const std::vector<std::string> paths = ninePackages(game);
    for (auto _ : state) {
        std::vector<PackageFile> loaded(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i)
            gsLoadPackage(paths[i], loaded[i]);
        benchmark::DoNotOptimize(loaded.data());
    }
}
BENCHMARK(BM_NineLoads)->Arg(0)->Arg(1)->ArgNames({"large_game"})->Unit(benchmark::kMillisecond);

void BM_InspectVerifyCompressed(benchmark::State& state)
{
    const Fixture& f = fixture();
    timeCli(state, {"inspect", f.compressedPackage, "--verify"}, f.demoGame.prefix);
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(f.compressedPackage)) / (1 << 20);
    state.counters["largest_resource_mb"] = static_cast<double>(f.largestCompressed) / (1 << 20);
}
BENCHMARK(BM_InspectVerifyCompressed)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--read-header-and-index") == 0) {
        std::string index;
        readHeaderAndIndex(argv[2], index);
        return 0;
    }
    g_selfPath = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
