// Package container speed: whole reads against a plain read() of the same
// files, the index-only read against resource size, and RefPack expansion
// against memcpy. GLADEWICK_BENCH_MB sets the package data size (default
// 1024) so a quick run can use less.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/package/refpack_compressor.hpp"
#include "platform/support_library.hpp"
#include "package_writer.hpp"

namespace {
// One generator for the whole file, so the fixture's bytes depend on the order of the writePackage
// calls below; for the same GLADEWICK_BENCH_MB each run writes the same files.
bench::Random g_random{88172645463325252ull};

/// Writes a package of resources meshes, instances 0 up, of minSize to
/// maxSize random bytes each, resource by resource, so generating the
/// fixture holds no package in memory (the peak-memory figure is the
/// reader's alone).
void writePackage(const std::string& path, std::size_t resources, std::size_t minSize, std::size_t maxSize)
{
    // Every resource shares this type and group, so only the instance tells entries apart.
    const std::string type = gfstr4HexToSimsID("AC4F8687"), group = gfstr4HexToSimsID("1C0532FA");
    std::size_t k = 0;
    bench::writePackage(path, [&](bench::Body& body) {
        if (k == resources)
            return false;
        // The size falls in [minSize, maxSize): for 4096 and 61440 it is 4096 to 61439. When both
        // are equal the size is fixed, and the check avoids a modulo by zero.
        const std::size_t size = minSize + (maxSize > minSize ? g_random.next() % (maxSize - minSize) : 0);
        // The instance is k, counting from 0, and the resource identifier is 0.
        body = {type, group, gfstrLongToBytes(static_cast<std::int32_t>(k++)), gfstrLongToBytes(0),
                g_random.body(size)};
        return true;
    });
}

/// The generated files; removed when the run ends.
struct Fixture {
    std::string folder;
    std::vector<std::string> packages;
    std::uint64_t totalBytes = 0;
    // Both hold 2000 entries and differ only in body size, 1 KB against 64 KB, so the index read
    // costs the same.
    std::string smallResources, largeResources;  // same index, different data size

    Fixture()
    {
        char pattern[] = "/tmp/gladewick-bench-XXXXXX";
        folder = mkdtemp(pattern);
        const char* mb = std::getenv("GLADEWICK_BENCH_MB");
        // The value is in megabytes, shifted by 20 to bytes: 1024 gives 1 GiB. An unparsable value
        // reads as 0, so no packages are written.
        const std::uint64_t wanted = (mb ? std::strtoull(mb, nullptr, 10) : 1024) << 20;
        // Whole packages are added until the total reaches the target, so the total can overshoot
        // by up to one package.
        for (std::size_t i = 0; totalBytes < wanted; ++i) {
            const std::string path = folder + "/pack" + std::to_string(i) + ".package";
            writePackage(path, 1000, 4096, 61440);  // about 32 MB, resources of 4-60 KB
            packages.push_back(path);
            totalBytes += std::filesystem::file_size(path);
        }
        smallResources = folder + "/small.package";
        largeResources = folder + "/large.package";
        writePackage(smallResources, 2000, 1024, 1024);
        writePackage(largeResources, 2000, 65536, 65536);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// On Linux ru_maxrss is in kilobytes. The peak covers the whole process so far, including fixture
// generation and earlier benchmarks, not only this one.
double peakRssBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void BM_CatFiles(benchmark::State& state)
{
    const Fixture& f = fixture();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        for (const std::string& path : f.packages) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            // Reads until end of file or an error and discards the data, so only the cost of
            // reading is timed.
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.totalBytes));
}
BENCHMARK(BM_CatFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeRead(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        // All packages stay in memory together, as the game's packages do.
        std::vector<PackageFile> loaded(f.packages.size());
        for (std::size_t i = 0; i < f.packages.size(); ++i)
            gsOpenPackageFile(f.packages[i], loaded[i]);
        benchmark::DoNotOptimize(loaded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.totalBytes));
    state.counters["peak_rss_per_data_byte"] = peakRssBytes() / static_cast<double>(f.totalBytes);
    // This assumes 1000 resources per package, matching the writePackage call in the constructor.
    state.counters["resources"] = static_cast<double>(f.packages.size() * 1000);
}
BENCHMARK(BM_WholeRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IndexOnly(benchmark::State& state)
{
    const Fixture& f = fixture();
    const std::string& path = state.range(0) == 0 ? f.smallResources : f.largeResources;
    std::vector<IndexEntry> index;
    for (auto _ : state) {
        // The index is reused across iterations; the entries counter reports the last load.
        gsLoadPackageIndexOnly(path, index);
        benchmark::DoNotOptimize(index.data());
    }
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    state.counters["entries"] = static_cast<double>(index.size());
}
BENCHMARK(BM_IndexOnly)->Arg(0)->Arg(1)->ArgNames({"large_data"})->Unit(benchmark::kMicrosecond);

/// 4 MB of float32 vertex arrays: positions, normals and uvs of a sphere.
std::string vertexArrays()
{
    std::string raw;
    raw.reserve(4u << 20);
    auto put = [&raw](float value) { raw.append(reinterpret_cast<const char*>(&value), 4); };
    // Each vertex is 32 bytes (eight floats), so 4 MiB holds exactly 131072 vertices. The 256 x
    // 256 grid of u and v repeats every 65536 vertices, so the data appears twice.
    for (std::size_t i = 0; raw.size() + 32 <= (4u << 20); ++i) {
        const float u = static_cast<float>(i % 256) / 256.0f, v = static_cast<float>(i / 256 % 256) / 256.0f;
        const float x = std::cos(u * 6.2832f) * std::sin(v * 3.1416f), y = std::cos(v * 3.1416f),
                    z = std::sin(u * 6.2832f) * std::sin(v * 3.1416f);
        // The point lies on the unit sphere, so its normal equals its position.
        put(x), put(y), put(z), put(x), put(y), put(z), put(u), put(v);
    }
    // This fixes the size at exactly 4 MiB, padding any tail with zeros.
    raw.resize(4u << 20, '\0');
    return raw;
}

void BM_Decompress(benchmark::State& state)
{
    // Both strings are static, so generation and compression happen once, outside the timed loop.
    static const std::string raw = vertexArrays();
    static const std::string stored = core::package::compressResource(raw);
    for (auto _ : state) {
        std::string out = Decompress(stored, static_cast<std::int32_t>(stored.size()));
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput is counted in expanded bytes, so it compares directly with BM_Memcpy4MB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw.size()));
    // A ratio below 1 means the stored form is smaller than the raw arrays.
    state.counters["ratio"] = static_cast<double>(stored.size()) / static_cast<double>(raw.size());
}
BENCHMARK(BM_Decompress)->Unit(benchmark::kMicrosecond);

void BM_Memcpy4MB(benchmark::State& state)
{
    // The same 4 MiB as the expanded vertex arrays.
    const std::string source(4u << 20, 'x');
    std::string target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        // Forces the copy's writes to count as observed, so the loop is not optimised away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_Memcpy4MB)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
