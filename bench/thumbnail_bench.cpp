// The skin picker's pictures on the demo game: the thumbnails of 200 skins
// (the demo skins copied into 25 folders: game meshes, a custom mesh below
// Downloads and a skin without mesh) made after the index exists; the 3D
// view of a row's skin (skin read, mesh resolved, first frame drawn) with
// nothing found before; and, with the window, how long typing in "Find:",
// scrolling the grid and each arriving thumbnail hold the window's thread
// while the thumbnails are made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/builder/dressed_figure.hpp"
#include "app/builder/thumbnail_figures.hpp"
#include "app/shell/startup.hpp"
#include "app/skin_index/skin_thumbnails.hpp"
#include "bench_main.hpp"
#include "core/render/mesh_renderer.hpp"
#include "demo/demo_environment.hpp"
#include "download_files.hpp"
#include "generated_root.hpp"

#ifdef GLADEWICK_BENCH_GUI
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QCheckBox>

#include "app/builder/skin_finder.hpp"
#endif

namespace {

constexpr int kSkinFolders = 25;
constexpr int kViewWidth = 320, kViewHeight = 512;  // the picker's 3D view

struct Fixture {
    std::string root = bench::makeBenchRoot();
    demo::DemoEnvironment game = demo::writeDemoEnvironment(root + "/game");
    std::string indexFile = root + "/cache/gladewick/skins.sqlite";
    std::vector<std::string> skins;  // relative to the data folder

    Fixture()
    {
        demo::useDemoGameFolders(game);
        app::shell::loadGamePackages([](int) {});
        app::skin_index::setIndexFile(indexFile);
        // 8 demo skins (the upper-body one is no skin for the grid) x 25 folders.
        for (int folder = 0; folder < kSkinFolders; ++folder) {
            const std::string relative = "Downloads/Copies" + std::to_string(folder);
            std::filesystem::create_directories(game.dataPath + "/" + relative);
            for (const demo::DemoSkin& skin : game.skins) {
                const std::string name = relative + "/" + std::filesystem::path(skin.path).filename().string();
                std::filesystem::copy_file(skin.path, game.dataPath + "/" + name);
                skins.push_back(name);
            }
        }
        skins.resize(std::min<std::size_t>(skins.size(), 200));
    }
    ~Fixture() { bench::removeGeneratedRoot(root); }
    void freshIndex() const
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(indexFile + suffix);
        app::skin_index::SkinIndex(indexFile).refresh(game.dataPath);
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

/// 200 thumbnails made (none kept yet) on one thread, as the grid's worker
/// makes them; the index exists.
void BM_Thumbnails200(benchmark::State& state)
{
    const Fixture& f = fixture();
    std::size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.freshIndex();
        state.ResumeTiming();
        app::skin_index::SkinIndex index(f.indexFile);
        app::skin_index::ThumbnailMaker maker(
            index, f.game.dataPath,
            app::builder::thumbnailFigures(std::make_shared<app::builder::SkinMeshResolver>(f.game.downloadsPath)));
        maker.beginBatch();
        for (const std::string& skin : f.skins)
            benchmark::DoNotOptimize(maker.thumbnail(skin));
        made = maker.made();
    }
    state.counters["thumbnails"] = static_cast<double>(made);
}
BENCHMARK(BM_Thumbnails200)->Unit(benchmark::kMillisecond)->Iterations(5);

/// 200 thumbnails kept in the index, read back (a later opening).
void BM_Thumbnails200Kept(benchmark::State& state)
{
    const Fixture& f = fixture();
    f.freshIndex();
    app::skin_index::SkinIndex index(f.indexFile);
    auto meshes = app::builder::thumbnailFigures(std::make_shared<app::builder::SkinMeshResolver>(f.game.downloadsPath));
    app::skin_index::ThumbnailMaker(index, f.game.dataPath, meshes).beginBatch();
    for (const std::string& skin : f.skins)
        app::skin_index::ThumbnailMaker(index, f.game.dataPath, meshes).thumbnail(skin);
    for (auto _ : state) {
        app::skin_index::ThumbnailMaker maker(index, f.game.dataPath, meshes);
        maker.beginBatch();
        for (const std::string& skin : f.skins)
            benchmark::DoNotOptimize(maker.thumbnail(skin));
    }
}
BENCHMARK(BM_Thumbnails200Kept)->Unit(benchmark::kMillisecond);

/// A row becomes current: its skin read, its built-in mesh resolved with
/// no mesh known before, and the view's first frame drawn.
void BM_PickerViewReady(benchmark::State& state)
{
    const Fixture& f = fixture();
    const std::string skin = f.game.skin(state.range(0) == 0 ? "female-maid" : "cheerleader")->path;
    core::render::MeshRenderer renderer;
    for (auto _ : state) {
        app::builder::SkinMeshResolver meshes(f.game.downloadsPath);
        const app::builder::SkinOnBody body = app::builder::readSkinOnBody(skin, meshes);
        core::render::View view;
        view.steadyFit = true;
        benchmark::DoNotOptimize(renderer.render(*body.mesh.mesh, &body.texture, kViewWidth, kViewHeight, view));
    }
}
BENCHMARK(BM_PickerViewReady)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

#ifdef GLADEWICK_BENCH_GUI
/// While the grid's worker draws the 200 thumbnails, the window's event
/// loop runs as in the program: every 10 ms a keystroke in "Find:" (the
/// grid filled again and drawn) or a step of the grid's scroll bar (drawn),
/// each timed; a probe timer measures the longest the loop was held by any
/// one event (keystroke, scroll or a thumbnail's arrival).
void BM_GridEventsWhileThumbnailsAreMade(benchmark::State& state)
{
    const Fixture& f = fixture();
    double slowestKey = 0, slowestScroll = 0, longestHeld = 0;
    for (auto _ : state) {
        f.freshIndex();
        app::builder::SkinFinder finder(nullptr);
        finder.foundList()->resize(600, 500);
        finder.start(f.game.dataPath);
        finder.findChild<QCheckBox*>(QStringLiteral("chkThumbnails"))->setChecked(true);
        auto* find = finder.findChild<QLineEdit*>(QStringLiteral("txtFind"));
        finder.foundList()->show();
        const QString texts[] = {QStringLiteral("c"), QStringLiteral("co"), QStringLiteral("cop"),
                                 QStringLiteral("co"), QStringLiteral("c"), QStringLiteral(".")};
        QEventLoop loop;
        QElapsedTimer sinceProbe;
        sinceProbe.start();
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longestHeld = std::max(longestHeld, sinceProbe.nsecsElapsed() / 1e6);
            sinceProbe.start();
        });
        probe.start(0);
        int step = 0;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QElapsedTimer clock;
            clock.start();
            if (step % 6 == 0) {
                find->setText(texts[(step / 6) % std::size(texts)]);
                finder.foundList()->viewport()->repaint();
                slowestKey = std::max(slowestKey, clock.nsecsElapsed() / 1e6);
            } else {
                QScrollBar* bar = finder.foundList()->verticalScrollBar();
                bar->setValue(bar->value() + bar->singleStep() * 3);
                finder.foundList()->viewport()->repaint();
                slowestScroll = std::max(slowestScroll, clock.nsecsElapsed() / 1e6);
            }
            if (++step == 6 * 24)
                loop.quit();
        });
        driver.start(10);
        sinceProbe.start();
        loop.exec();
    }
    state.counters["slowest_keystroke_ms"] = slowestKey;
    state.counters["slowest_scroll_ms"] = slowestScroll;
    state.counters["longest_held_ms"] = longestHeld;
}
BENCHMARK(BM_GridEventsWhileThumbnailsAreMade)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
