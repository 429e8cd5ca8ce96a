// Textures of extreme shapes: a preview writes the bitmap as it is decoded,
// so its cost follows the texture's data, never the bitmap's size or a row's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/package/package.hpp"
#include "core/resources/resource_writers.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/platform/image_fixtures.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using test_support::quoted;

/// count bytes of the file at path from offset.
std::string filePart(const std::string& path, std::uint64_t offset, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::string out(count, '\0');
    in.read(out.data(), static_cast<std::streamsize>(count));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

TEST(TextureShapesCli, APictureSixteenMillionPixelsWideIsPreviewedWithinAQuarterGigabyte)
{
    test_support::TempDir dir;
    // 16,777,216 x 4 DXT1, all red: 32 MB of blocks, a bitmap of 201 MB
    // (50 MB a row).
    const int width = 16777216;
    const std::string blocks = image_test::dxtImage("DXT1", width / 4, 1, image_test::kRed565, image_test::kRed565);
    test_support::PackageBuilder()
        .add("1C4A276C", "1C0532FA", "FD0FA97A",
             core::resources::writeTextureResource("wide", width, 4, core::resources::kTextureDxt1, 1,
                                                   {{{0, blocks, ""}}}))
        .writeTo(dir.file("wide.package"));

#ifdef GLADEWICK_MEMORY_LIMITS_WORK
    const std::string limit = "ulimit -v 256000;";
#else
    const std::string limit;
#endif
    const auto run = test_support::runCliIn(dir.path(), "preview wide.package -o wide.bmp", dir.file("xdg"), limit);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string bmp = dir.file("wide.bmp");
    const std::uint64_t row = std::uint64_t{width} * 3;
    ASSERT_EQ(std::filesystem::file_size(bmp), 54 + 4 * row);
    const std::string header = filePart(bmp, 0, 54);
    EXPECT_EQ(image_test::fileLong(header, 18), static_cast<std::uint32_t>(width));
    EXPECT_EQ(image_test::fileLong(header, 22), 4u);
    // The first and the last pixel of the bottom row and of the top row.
    for (const std::uint64_t at : {std::uint64_t{54}, 54 + row - 3, 54 + 3 * row, 54 + 4 * row - 3})
        EXPECT_EQ(filePart(bmp, at, 3), std::string("\0\0\xFF", 3)) << at;
}

} // namespace
