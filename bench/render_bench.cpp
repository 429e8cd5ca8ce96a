// The mesh preview's frame: one 512 x 512 picture of a 5,000-triangle
// textured mesh (a closed capsule of 50 x 50 quads standing along +Z, much
// like a body), at a new yaw each time as while the player turns it; and
// hostile mesh data read and drawn once at 512 x 512, each of which must
// stay far below 2 s.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/package/decompress_file.hpp"
#include "core/render/mesh_renderer.hpp"
#include "core/resources/geometry_data.hpp"
#include "demo/hostile_meshes.hpp"

namespace {
using namespace core::render;

DrawMesh capsule(int rings, int segments)
{
    const auto point = [&](int ring, int segment) {
        const double a = 2 * 3.14159265358979 * segment / segments;
        const double t = 3.14159265358979 * ring / rings;
        const double r = 0.3 * std::sin(t) + 0.05;
        return Vec3{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)),
                    static_cast<float>(0.85 - 0.85 * std::cos(t))};
    };
    DrawMesh mesh;
    for (int ring = 0; ring < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment) {
            const Vec3 quad[4] = {point(ring, segment), point(ring, segment + 1), point(ring + 1, segment + 1),
                                  point(ring + 1, segment)};
            const Vec2 uv[4] = {{static_cast<float>(segment) / segments, static_cast<float>(ring) / rings},
                                {static_cast<float>(segment + 1) / segments, static_cast<float>(ring) / rings},
                                {static_cast<float>(segment + 1) / segments, static_cast<float>(ring + 1) / rings},
                                {static_cast<float>(segment) / segments, static_cast<float>(ring + 1) / rings}};
            for (const int corner : {0, 1, 2, 0, 2, 3}) {
                mesh.positions.push_back(quad[corner]);
                mesh.normals.push_back({quad[corner].x, quad[corner].y, 0});
                mesh.uvs.push_back(uv[corner]);
            }
        }
    return mesh;
}

core::resources::RgbaImage checkerTexture(int size)
{
    core::resources::RgbaImage image{size, size, {}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool light = ((x / 16) + (y / 16)) % 2 == 0;
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(light ? 230 : 40), 90,
                                                 static_cast<std::uint8_t>(light ? 40 : 200), 255});
        }
    return image;
}

void TexturedFrame512(benchmark::State& state)
{
    const DrawMesh mesh = capsule(50, 50);
    const core::resources::RgbaImage texture = checkerTexture(512);
    MeshRenderer renderer;
    double yaw = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.render(mesh, &texture, 512, 512, {yaw, 1, true}).rgba.data());
        yaw += 7;
    }
    state.counters["triangles"] = static_cast<double>(mesh.triangleCount());
}
BENCHMARK(TexturedFrame512)->Unit(benchmark::kMillisecond);

/// Reads the stored body (expanding it when compressed) and draws it once.
void readAndDraw(benchmark::State& state, const std::string& stored)
{
    MeshRenderer renderer;
    for (auto _ : state) {
        const DrawMesh mesh = readDrawableMesh(gfstrDecompressFile(stored));
        benchmark::DoNotOptimize(renderer.render(mesh, nullptr, 512, 512, {30, 1, false}).rgba.data());
    }
}

void Hostile_CoveringTriangles21845(benchmark::State& state)
{
    readAndDraw(state, core::resources::writeGeometryDataResource(demo::coveringTriangles(21845)));
}
void Hostile_CoveringTriangles16MBCompressed(benchmark::State& state)
{
    readAndDraw(state, demo::compressedSixteenMegabytes(false));
}
void Hostile_Groups16MBCompressed(benchmark::State& state) { readAndDraw(state, demo::compressedSixteenMegabytes(true)); }
void Hostile_FlatGroups(benchmark::State& state)
{
    readAndDraw(state, core::resources::writeGeometryDataResource(demo::flatGroups(static_cast<std::size_t>(state.range(0)))));
}
// Making N one-triangle groups drawable, past the reader's group cap: the
// time per group stays flat as N doubles.
void DrawableGroups(benchmark::State& state)
{
    core::resources::GeometryData data = demo::coveringTriangles(1);
    data.groups.assign(static_cast<std::size_t>(state.range(0)), data.groups.front());
    for (auto _ : state)
        benchmark::DoNotOptimize(drawableMesh(data).positions.data());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DrawableGroups)->Arg(25000)->Arg(50000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

void Hostile_FlatFaces16MB(benchmark::State& state) { readAndDraw(state, demo::flatFaceBomb()); }
BENCHMARK(Hostile_CoveringTriangles21845)->Unit(benchmark::kMillisecond);
BENCHMARK(Hostile_CoveringTriangles16MBCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(Hostile_Groups16MBCompressed)->Unit(benchmark::kMillisecond);
// Linear in the group count: each step doubles the groups.
BENCHMARK(Hostile_FlatGroups)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Hostile_FlatFaces16MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
