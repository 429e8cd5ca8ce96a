// What packages that expand far beyond their size cost the console: a skin
// with 100 or 200 textures of nearly 16 MB each that no preview can use
// (about 65 KB each on disk), before the skin's own texture, through
// preview, resolution, build and view. Each command runs as a process of its
// own, so its peak memory is its own. Also the preview of a texture 65,536
// pixels wide (32 MB stored, a 192 MB bitmap), and inspect --decode of a
// reference list of a million references, and check of twenty installed
// replacements whose records claim 1.4 million entries. Also the preview of
// a texture 16,777,216 pixels wide and 4 high (32 MB stored, a 201 MB
// bitmap), and ten skins whose property sets claim 1.4 million properties
// (16 MB expanded from about 65 KB each): the first skins listing, and
// inspect --decode of eight such sets in one package. GLADEWICK_BENCH_KEEP
// keeps the generated files for runs by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/resources/resource_writers.hpp"
#include "demo/demo_environment.hpp"
#include "demo/expansion_bombs.hpp"
#include "generated_root.hpp"
#include "package_writer.hpp"

namespace {

struct Fixture {
    std::string root;
    demo::DemoEnvironment game;

    Fixture()
    {
        root = bench::makeGeneratedRoot("/tmp/gladewick-bombbench-XXXXXX");
        game = demo::writeDemoEnvironment(root + "/game");
        // A replacement's view shows its skin's texture, so the replacements
        // viewed are built from the skins with large textures.
        for (int count : {100, 200}) {
            demo::writeWithLargeTextures(game.skin("female-maid")->path, skinWith(count), count);
            const std::string name = "View" + std::to_string(count);
            bench::runProcess(GLADEWICK_CLI_PATH, {"build", "--npc", "0", "--skin", skinWith(count), "--name", name},
                              environment());
        }
        writeWideTexture();
        writeExtremeTexture();
        writeLongReferenceList();
        installRecordBombs();
        writePropertySetBombs();
    }
    ~Fixture() { bench::removeGeneratedRoot(root); }
    /// A package of one uncompressed DXT1 texture 65,536 pixels wide and
    /// 1,024 high: 32 MB stored, a 192 MB bitmap previewed.
    std::string wideTexture() const { return root + "/wide.package"; }
    void writeWideTexture() const { writeDxt1Texture(wideTexture(), 65536, 1024, 0x5EED); }
    /// A package of one uncompressed DXT1 texture 16,777,216 pixels wide and
    /// 4 high: 32 MB stored, a 201 MB bitmap of 50 MB rows previewed.
    std::string extremeTexture() const { return root + "/extreme.package"; }
    void writeExtremeTexture() const { writeDxt1Texture(extremeTexture(), 16777216, 4, 0xE87); }
    /// A package of one uncompressed DXT1 texture of random blocks.
    static void writeDxt1Texture(const std::string& path, std::int32_t width, std::int32_t height, unsigned seed)
    {
        bench::Random random{seed};
        const std::size_t blocks = static_cast<std::size_t>(width) / 4 * (static_cast<std::size_t>(height) / 4);
        const std::string image = random.body(blocks * 8);
        PackageFile package;
        gsCreateDefaultPackageHeader(package.Header);
        PackageResource texture{gfstr4HexToSimsID("1C4A276C"), gfstr4HexToSimsID("1C0532FA"),
                                gfstr4HexToSimsID("00000001"), gfstr4HexToSimsID("00000000"),
                                core::resources::writeTextureResource(
                                    "wide", width, height, core::resources::kTextureDxt1, 1, {{{0, image, {}}}}),
                                0};
        texture.Size = static_cast<std::int32_t>(texture.Data.size());
        package.Resources.push_back(std::move(texture));
        gsSavePackageFileNoCompB(path, package);
    }
    /// Ten skins below Downloads whose property sets claim 1.4 million
    /// properties, and a package of eight such sets.
    std::string propertySets() const { return root + "/property-sets.package"; }
    void writePropertySetBombs() const
    {
        for (int k = 0; k < 10; ++k)
            demo::writeWithPropertySetBomb(game.skin("female-maid")->path,
                                           game.downloadsPath + "/PropertyBomb" + std::to_string(k) + ".package",
                                           "Bomb " + std::to_string(k));
        PackageFile bomb, eight;
        gsLoadPackage(game.downloadsPath + "/PropertyBomb0.package", bomb);
        gsCreateDefaultPackageHeader(eight.Header);
        for (const PackageResource& resource : bomb.Resources)
            if (resource.TypeID == gfstr4HexToSimsID("EBCF3E27"))
                for (int k = 0; k < 8; ++k) {
                    PackageResource copy = resource;
                    copy.InstanceID = gfstrLongToBytes(k);
                    eight.Resources.push_back(std::move(copy));
                }
        gsSavePackageFileNoCompB(propertySets(), eight);
    }
    std::vector<std::string> environment() const
    {
        return {"WINEPREFIX=" + game.prefix, "XDG_DATA_HOME=" + root + "/program", "XDG_CACHE_HOME=" + root + "/cache",
                "HOME=" + root, "PATH=/usr/bin:/bin"};
    }
    std::string replacementWith(int count) const
    {
        return root + "/program/gladewick/storage/female_maid/View" + std::to_string(count) + ".package";
    }
    /// A package of one reference list (type AC506764) of 1,048,575 empty
    /// references: 16 MB expanded from about 65 KB.
    std::string referenceList() const { return root + "/references.package"; }
    void writeLongReferenceList() const
    {
        constexpr std::int32_t kReferences = 0xFFFFFF / 16 - 1;
        std::string head = core::resources::writeReferenceList({}, 2);
        head.replace(8, 4, gfstrLongToBytes(kReferences));
        head += '\0';
        PackageResource list{gfstr4HexToSimsID("AC506764"), gfstr4HexToSimsID("1C0532FA"),
                             gfstr4HexToSimsID("00000001"), gfstr4HexToSimsID("00000000"),
                             demo::expansionBomb(head, 12 + std::size_t{kReferences} * 16), 0};
        list.Size = static_cast<std::int32_t>(list.Data.size());
        PackageFile package;
        gsCreateDefaultPackageHeader(package.Header);
        package.Resources.push_back(std::move(list));
        gsSavePackageFileNoCompB(referenceList(), package);
    }
    /// Twenty NPCs with an installed replacement whose record claims 1.4
    /// million entries in 16 MB of zeros (about 65 KB stored).
    void installRecordBombs() const
    {
        bench::runProcess(GLADEWICK_CLI_PATH,
                          {"build", "--npc", "0", "--skin", game.skin("female-maid")->path, "--name", "Record"},
                          environment());
        PackageFile package;
        gsLoadPackage(root + "/program/gladewick/storage/female_maid/Record.package", package);
        demo::claimRecordEntries(package, 1400000);
        core::catalogue::loadCatalogue();
        const std::string savedSims = game.dataPath + "/SavedSims/";
        std::filesystem::create_directories(savedSims);
        for (std::size_t k = 0; k < 20; ++k)
            gsSavePackageFileNoCompB(savedSims + gfstrGetFilename(core::catalogue::allNpcCodes()[k]), package);
    }
    std::string skinWith(int count) const
    {
        return game.downloadsPath + "/LargeTextures" + std::to_string(count) + ".package";
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void timeCli(benchmark::State& state, const std::vector<std::string>& args, const std::string& package,
             int expectedStatus = 0)
{
    bench::timeProcess(state, GLADEWICK_CLI_PATH, args, fixture().environment(), expectedStatus);
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(package)) / (1 << 20);
}

/// A command on the skin (SKIN) or the replacement (REPLACEMENT) with
/// state.range(0) large textures.
void timeOnLargeTextures(benchmark::State& state, std::vector<std::string> args)
{
    const int count = static_cast<int>(state.range(0));
    std::string package;
    for (std::string& arg : args) {
        if (arg == "SKIN")
            package = arg = fixture().skinWith(count);
        else if (arg == "REPLACEMENT")
            package = arg = fixture().replacementWith(count);
    }
    timeCli(state, args, package);
}

void BM_PreviewSkinWithLargeTextures(benchmark::State& state)
{
    timeOnLargeTextures(state, {"preview", "SKIN", "-o", fixture().root + "/p.bmp"});
}
BENCHMARK(BM_PreviewSkinWithLargeTextures)->Arg(100)->Arg(200)->ArgNames({"textures"})->Iterations(3)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ViewSkinWithLargeTextures(benchmark::State& state)
{
    timeOnLargeTextures(state, {"view", "REPLACEMENT", "-o", fixture().root + "/v.bmp"});
}
BENCHMARK(BM_ViewSkinWithLargeTextures)->Arg(100)->Arg(200)->ArgNames({"textures"})->Iterations(3)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ResolveSkinWithLargeTextures(benchmark::State& state)
{
    timeOnLargeTextures(state, {"resolve", "--skin", "SKIN"});
}
BENCHMARK(BM_ResolveSkinWithLargeTextures)->Arg(100)->Arg(200)->ArgNames({"textures"})->Iterations(3)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BuildSkinWithLargeTextures(benchmark::State& state)
{
    timeOnLargeTextures(state, {"build", "--npc", "Female Maid", "--skin", "SKIN", "--name", "Large"});
}
BENCHMARK(BM_BuildSkinWithLargeTextures)->Arg(100)->Arg(200)->ArgNames({"textures"})->Iterations(3)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PreviewWideTexture(benchmark::State& state)
{
    timeCli(state, {"preview", fixture().wideTexture(), "-o", fixture().root + "/wide.bmp"}, fixture().wideTexture());
}
BENCHMARK(BM_PreviewWideTexture)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PreviewTextureSixteenMillionPixelsWide(benchmark::State& state)
{
    timeCli(state, {"preview", fixture().extremeTexture(), "-o", fixture().root + "/extreme.bmp"},
            fixture().extremeTexture());
}
BENCHMARK(BM_PreviewTextureSixteenMillionPixelsWide)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstSkinsListingWithTenPropertySetBombs(benchmark::State& state)
{
    // Each run starts without an index, so each reads every skin.
    double peak = 0;
    int run = 0;
    for (auto _ : state) {
        std::vector<std::string> env = fixture().environment();
        std::erase_if(env, [](const std::string& e) { return e.rfind("XDG_CACHE_HOME=", 0) == 0; });
        env.push_back("XDG_CACHE_HOME=" + fixture().root + "/skins-cache-" + std::to_string(++run));
        const auto start = std::chrono::steady_clock::now();
        peak = std::max(peak, bench::runProcess(GLADEWICK_CLI_PATH, {"skins"}, env).peakBytes);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["peak_rss_mb"] = peak / (1 << 20);
}
BENCHMARK(BM_FirstSkinsListingWithTenPropertySetBombs)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InspectEightPropertySetBombs(benchmark::State& state)
{
    timeCli(state, {"inspect", fixture().propertySets(), "--verify", "--decode", "--json"}, fixture().propertySets());
}
BENCHMARK(BM_InspectEightPropertySetBombs)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InspectLongReferenceList(benchmark::State& state)
{
    timeCli(state, {"inspect", fixture().referenceList(), "--verify", "--decode", "--json"}, fixture().referenceList());
}
BENCHMARK(BM_InspectLongReferenceList)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CheckTwentyRecordBombs(benchmark::State& state)
{
    // Each damaged record is reported, so check ends with status 1.
    timeCli(state, {"check"},
            fixture().game.dataPath + "/SavedSims/" + gfstrGetFilename(core::catalogue::allNpcCodes()[0]), 1);
}
BENCHMARK(BM_CheckTwentyRecordBombs)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
