// The unknown replacement search and the integrity report against their
// floors, in the same run and on the same files: a plain POSIX walk that
// opens each package and reads its header and index, and one recursive
// listing of Downloads plus a whole read of the installed packages.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/diagnostics/integrity_report.hpp"
#include "app/diagnostics/unknown_search.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/resources/replacement_record.hpp"
#include "download_files.hpp"

namespace {

// One replacement is installed per count, and the integrity report is expected to return exactly
// this many lines.
constexpr int kInstalled = 49;

PackageResource resource(const char* type, const std::string& instance, const std::string& body)
{
    // Every resource shares group 1C0532FA and the zero high instance, and its size field is taken
    // from the body's length.
    return {gfstr4HexToSimsID(type), gfstr4HexToSimsID("1C0532FA"), gfstr4HexToSimsID(instance),
            gfstr4HexToSimsID("00000000"), body, static_cast<std::int32_t>(body.size())};
}

/// An installed replacement whose record names an existing download.
void writeReplacement(const std::string& path, const std::string& skinName)
{
    // Each property value is stored as its length in four bytes followed by the text, e.g.
    // "12/13/2026" becomes the length 10 then the ten characters.
    ReplacementRecord record;
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"Created", "12/13/2026"},
                                      {"Skin Package", skinName}})
        record.Entries.push_back({gfstr4HexToSimsID("0B8BEA18"), name,
                                  gfstrLongToBytes(static_cast<std::int32_t>(value.size())) + value});
    // Must match the two entries pushed above.
    record.PropertyCount = 2;
    std::string recordBytes;
    gsWriteVERS(record, recordBytes);
    PackageFile package;
    // The default header has to be in place before the package is saved.
    gsCreateDefaultPackageHeader(package.Header);
    package.Resources = {resource("AC4F8687", "00000001", std::string(40000, 'g')),
                         resource("49596978", "00000002", std::string(3000, 't')),
                         resource("EBFEE342", "00000003", recordBytes)};
    // Written without compression, so the installed file holds the 40,000- and 3,000-byte bodies
    // as they are.
    gsSavePackageFileNoCompB(path, package);
}

struct Fixture {
    std::string root;
    std::string dataPath;
    std::vector<std::string> installed;
    Fixture()
    {
        root = bench::makeBenchRoot();
        // Loaded once here, so the timed loops do not pay for it.
        core::catalogue::loadCatalogue();
        dataPath = root + "/The Sims 2";
        // Numbering starts at 0, so each of the 20 folders holds file0 to file499.
        bench::writeDownloadsTree(dataPath + "/Downloads", "file", 0);
        std::filesystem::create_directories(dataPath + "/SavedSims");
        for (int i = 0; i < kInstalled; ++i) {
            installed.push_back(dataPath + "/SavedSims/Gladewick_NPC_" + std::to_string(i) + ".package");
            // Install i names file(i*7): the last, i = 48, names file336.package, and that file
            // exists in every folder.
            writeReplacement(installed.back(), "file" + std::to_string(i * 7) + ".package");
        }
    }
    // Everything below the scratch root is removed when the static fixture is destroyed at exit.
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& fixture()
{
    // A function-local static, so the tree is written once and shared by every benchmark in the
    // run.
    static Fixture instance;
    return instance;
}

/// A whole file read with open/fstat/read.
std::size_t posixReadWhole(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    // An unreadable file adds nothing to the total.
    if (fd < 0)
        return 0;
    struct stat info {};
    ::fstat(fd, &info);
    // The buffer is sized from fstat and filled by one read call.
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    // A failed read counts as zero bytes.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

/// One recursive listing of Downloads with opendir/readdir.
std::size_t listDownloads(const Fixture& f)
{
    // Each file counts 1, so the result is the number of files below Downloads.
    return bench::posixWalk(f.dataPath + "/Downloads", true, [](const std::string&, const std::string&) { return 1; });
}

void BM_PosixHeaderIndex10000(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::posixScan(f.dataPath + "/Downloads", true));
}

void BM_UnknownSearch10000(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(app::diagnostics::searchUnknownReplacements(f.dataPath));
}

void BM_PosixListingAnd49Packages(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        // The listing's file count and the bytes read are added together only to give
        // DoNotOptimize one value.
        std::size_t total = listDownloads(f);
        for (const std::string& path : f.installed)
            total += posixReadWhole(path);
        benchmark::DoNotOptimize(total);
    }
}

/// The same listing with the 49 packages read by the program's package
/// reader, as the report must read them.
void BM_PosixListingAnd49PackageReads(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        std::size_t total = listDownloads(f);
        for (const std::string& path : f.installed) {
            PackageFile package;
            gsOpenPackageFile(path, package);
            // The resource count is summed so that each read has a result that is used.
            total += package.Resources.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_IntegrityReport49(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        const auto lines = app::diagnostics::runIntegrityReport(f.dataPath);
        // Checked on each iteration, so a report that does not confirm all 49 packages is flagged
        // as an error.
        if (lines.size() != kInstalled || lines.back().verdict != app::diagnostics::Verdict::Confirmed)
            state.SkipWithError("the report did not confirm every package");
        benchmark::DoNotOptimize(lines);
    }
}

// Each floor is registered just before the measurement it bounds, so they print side by side.
BENCHMARK(BM_PosixHeaderIndex10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnknownSearch10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosixListingAnd49Packages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosixListingAnd49PackageReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrityReport49)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main(), which parses the benchmark flags and runs the registered benchmarks.
BENCHMARK_MAIN();
