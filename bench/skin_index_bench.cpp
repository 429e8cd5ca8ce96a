// The skin index on a Downloads of 20,000 packages (5,000 skins) in 500
// folders, against the floor of reading every package's header and index
// with plain POSIX calls in the same run: the first refresh of an empty
// index, a refresh with nothing changed, the whole `skins` command as a
// process, and the query behind one keystroke in the picker's search box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/skin_index/skin_index.hpp"
#include "demo/demo_environment.hpp"
#include "bench_main.hpp"
#include "cli_process.hpp"
#include "download_files.hpp"
#include "generated_root.hpp"

#ifdef GLADEWICK_BENCH_GUI
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include "app/builder/skin_finder.hpp"
#endif

namespace {

constexpr int kFolders = 500;
constexpr int kFilesPerFolder = 40;  // 20,000 packages, every fourth a skin

struct Fixture {
    std::string root = bench::makeBenchRoot();
    demo::DemoEnvironment game = demo::writeDemoEnvironment(root + "/game");
    std::string downloads = game.downloadsPath + "/Big";
    std::string cache = root + "/cache";
    std::string indexFile = cache + "/gladewick/skins.sqlite";
    Fixture()
    {
        bench::writeDownloadsTree(downloads, "download", 0, kFolders, kFilesPerFolder);
        app::skin_index::setIndexFile(indexFile);
    }
    ~Fixture() { bench::removeGeneratedRoot(root); }
    /// The environment the console command finds this game and index in.
    std::vector<std::string> commandEnvironment() const
    {
        return {"HOME=" + root, "XDG_DATA_HOME=" + root + "/program", "XDG_CACHE_HOME=" + cache,
                "WINEPREFIX=" + game.prefix};
    }
    void dropIndex() const
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(indexFile + suffix);
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_PosixHeaderIndex20000(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::posixScan(f.game.dataPath, true));
}

void BM_SkinIndexFirstRun20000(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.dropIndex();
        state.ResumeTiming();
        app::skin_index::SkinIndex index;
        benchmark::DoNotOptimize(index.refresh(f.game.dataPath));
    }
}

void BM_SkinIndexUnchanged20000(benchmark::State& state)
{
    const Fixture& f = fixture();
    app::skin_index::SkinIndex(f.indexFile).refresh(f.game.dataPath);
    for (auto _ : state) {
        app::skin_index::SkinIndex index;  // opened and checked as each use does
        const auto result = index.refresh(f.game.dataPath);
        if (result.read != 0)
            state.SkipWithError("the unchanged refresh read packages");
    }
}

void BM_SkinsCommand20000(benchmark::State& state)
{
    const Fixture& f = fixture();
    app::skin_index::SkinIndex(f.indexFile).refresh(f.game.dataPath);
    // Started straight, as a launcher or a shell's exec would: the time is
    // the command's own, start-up and output (to /dev/null) included.
    bench::timeProcess(state, GLADEWICK_CLI_PATH, {"skins"}, f.commandEnvironment());
}

/// The targets on an unchanged index as ratios to the floor, with a run of
/// the floor, a refresh and the whole command (text, and the JSON of every
/// skin with its fit) taken in turn: the machine's speed drifts during a
/// run, and pairing keeps the ratios meaningful.
void BM_UnchangedRatiosToPosix(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const Fixture& f = fixture();
    app::skin_index::SkinIndex(f.indexFile).refresh(f.game.dataPath);
    std::vector<double> refreshRatios, commandRatios, jsonRatios;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(bench::posixScan(f.game.dataPath, true));
        const auto scanned = Clock::now();
        benchmark::DoNotOptimize(app::skin_index::SkinIndex().refresh(f.game.dataPath));
        const auto refreshed = Clock::now();
        bench::runProcess(GLADEWICK_CLI_PATH, {"skins"}, f.commandEnvironment());
        const auto listed = Clock::now();
        bench::runProcess(GLADEWICK_CLI_PATH, {"skins", "--npc", "Female Maid", "--all", "--json"},
                          f.commandEnvironment());
        const auto ended = Clock::now();
        const double posix = ms(scanned - start);
        refreshRatios.push_back(ms(refreshed - scanned) / posix);
        commandRatios.push_back(ms(listed - refreshed) / posix);
        jsonRatios.push_back(ms(ended - listed) / posix);
        state.SetIterationTime(std::chrono::duration<double>(ended - start).count());
    }
    // The median of the pair ratios: one slow spell moves one pair only.
    state.counters["refresh_x"] = median(refreshRatios);
    state.counters["command_x"] = median(commandRatios);
    state.counters["json_x"] = median(jsonRatios);
}

/// The first run on an empty index as a ratio to the floor, paired alike.
void BM_FirstRunRatioToPosix(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const Fixture& f = fixture();
    std::vector<double> ratios;
    for (auto _ : state) {
        f.dropIndex();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(bench::posixScan(f.game.dataPath, true));
        const auto scanned = Clock::now();
        bench::runProcess(GLADEWICK_CLI_PATH, {"skins"}, f.commandEnvironment());
        const auto ended = Clock::now();
        ratios.push_back(std::chrono::duration<double>(ended - scanned) / std::chrono::duration<double>(scanned - start));
        state.SetIterationTime(std::chrono::duration<double>(ended - start).count());
    }
    state.counters["first_x"] = median(ratios);
}

void BM_SearchKeystroke(benchmark::State& state)
{
    const Fixture& f = fixture();
    app::skin_index::SkinIndex index;
    index.refresh(f.game.dataPath);
    // "skin 1" matches about a tenth of the skins by name; "d" nearly all.
    const char* texts[] = {"skin 1", "d", "no such skin"};
    const std::string find = texts[state.range(0)];
    std::size_t found = 0;
    for (auto _ : state)
        found = index.skins(f.game.dataPath, find).size();
    state.counters["found"] = static_cast<double>(found);
}

#ifdef GLADEWICK_BENCH_GUI
/// One keystroke in the picker's "Find:" box: the query and the found list
/// filled, as the window does before it draws again.
void BM_SearchKeystrokeInPicker(benchmark::State& state)
{
    const Fixture& f = fixture();
    app::builder::SkinFinder finder(nullptr);
    finder.setNpc(0);
    finder.start(f.game.dataPath);
    auto* find = finder.findChild<QLineEdit*>(QStringLiteral("txtFind"));
    const QString texts[] = {QStringLiteral("skin 1"), QStringLiteral("d"), QStringLiteral("no such skin")};
    int rows = 0;
    for (auto _ : state) {
        find->setText(texts[state.range(0)]);
        state.PauseTiming();
        rows = finder.foundList()->count();
        find->clear();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SearchKeystrokeInPicker)->Unit(benchmark::kMillisecond)->DenseRange(0, 2);
#endif

BENCHMARK(BM_PosixHeaderIndex20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinIndexFirstRun20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SkinIndexUnchanged20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinsCommand20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->DenseRange(0, 2);
BENCHMARK(BM_UnchangedRatiosToPosix)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);
BENCHMARK(BM_FirstRunRatioToPosix)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
