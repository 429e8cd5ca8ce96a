// Adding a downloaded archive of 500 packages (200 MB unpacked) to the demo
// game's Downloads with "gladewick-cli add --yes", paired run by run with
// "bsdtar -x" of the same archive into the same folder: the ratio counter is
// the console's time over bsdtar's, summed over the pairs. Each run starts
// with the folder gone. GLADEWICK_BENCH_KEEP keeps the generated files.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.hpp"
#include "demo/demo_environment.hpp"
#include "generated_root.hpp"
#include "package_writer.hpp"
#include "tests/support/archive_writer.hpp"

namespace {

constexpr int kPackages = 500;
constexpr std::size_t kPackageBytes = 400 * 1024;  // 500 x 400 KB = 200 MB

struct Fixture {
    std::string root;
    demo::DemoEnvironment game;

    Fixture()
    {
        root = bench::makeGeneratedRoot("/tmp/gladewick-intakebench-XXXXXX");
        game = demo::writeDemoEnvironment(root + "/game");
        // The archives are written by a child process: a command started
        // later by posix_spawn counts this process's peak memory into its
        // own, and the 200 MB of packages must not be part of it.
        const pid_t child = ::fork();
        if (child == 0) {
            writeArchives();
            ::_exit(0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::abort();
    }
    void writeArchives() const
    {
        // Half random, half repeated, so that it packs about as well as skins do.
        bench::Random random{0x1A7A4E};
        std::vector<test_support::ArchiveEntry> entries;
        for (int i = 0; i < kPackages; ++i) {
            std::string bytes = "DBPF";
            while (bytes.size() < kPackageBytes) {
                const std::string noise = random.body(256);
                bytes += noise + noise;
            }
            bytes.resize(kPackageBytes);
            entries.push_back(test_support::fileEntry("Skins/Set" + std::to_string(i / 50) + "/skin" +
                                                          std::to_string(i) + ".package",
                                                      bytes));
        }
        for (const auto& [format, name] : {std::pair{test_support::ArchiveFormat::Zip, "Skins.zip"},
                                           std::pair{test_support::ArchiveFormat::TarGz, "Skins.tar.gz"}})
            test_support::writeArchive(root + "/" + name, format, entries);
    }
    ~Fixture() { bench::removeGeneratedRoot(root); }

    std::vector<std::string> environment() const
    {
        return {"WINEPREFIX=" + game.prefix, "XDG_DATA_HOME=" + root + "/program", "XDG_CACHE_HOME=" + root + "/cache",
                "HOME=" + root, "PATH=/usr/bin:/bin"};
    }
    /// Where both put the archive's files: Downloads/Skins.
    std::string target() const { return game.downloadsPath + "/Skins"; }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

/// Runs program with the target folder gone (made empty when makeTarget);
/// returns its wall time.
double timed(const char* program, const std::vector<std::string>& args, double& peak, bool makeTarget)
{
    std::filesystem::remove_all(fixture().target());
    if (makeTarget)
        std::filesystem::create_directories(fixture().target());
    const auto start = std::chrono::steady_clock::now();
    const bench::ChildCost cost = bench::runProcess(program, args, fixture().environment());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, cost.peakBytes);
    return seconds;
}

/// state.range(0): 0 the .zip, 1 the .tar.gz.
void BM_AddArchiveVsBsdtar(benchmark::State& state)
{
    const std::string archive = fixture().root + (state.range(0) == 0 ? "/Skins.zip" : "/Skins.tar.gz");
    double ours = 0, theirs = 0, peak = 0, theirPeak = 0;
    for (auto _ : state) {
        const double add = timed(GLADEWICK_CLI_PATH, {"add", archive, "--yes"}, peak, false);
        const double tar = timed("/usr/bin/bsdtar", {"-xf", archive, "-C", fixture().target()}, theirPeak, true);
        state.SetIterationTime(add);
        ours += add;
        theirs += tar;
    }
    state.counters["ratio_to_bsdtar"] = ours / theirs;
    state.counters["bsdtar_ms"] = theirs * 1000 / static_cast<double>(state.iterations());
    state.counters["peak_rss_mb"] = peak / (1 << 20);
    state.counters["archive_mb"] = static_cast<double>(std::filesystem::file_size(archive)) / (1 << 20);
}
BENCHMARK(BM_AddArchiveVsBsdtar)->Arg(0)->Arg(1)->ArgNames({"tar_gz"})->Iterations(5)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
