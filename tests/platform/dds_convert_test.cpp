/*
 * Tests DXT-to-bitmap conversion by writing a DDS file with gsWriteDDSFile, converting it with
 * gsConvertDDStoBMP and reading the 24-bit bottom-up bitmap back through the image fixtures.
 * Outputs are checked against known red-over-blue pictures and against the row padding for partial
 * blocks. Bad inputs must leave an empty output file. Very wide pictures and the sampled decoder
 * are compared pixel for pixel with decodeDxtImage's whole-picture decoding.
 */
#include <gtest/gtest.h>

#include "core/package/binary_support.hpp"
#include "core/resources/texture.hpp"
#include "platform/dds_convert.hpp"
#include "tests/platform/image_fixtures.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using namespace image_test;
using test_support::readFile;

class DdsConvert : public ::testing::Test {
protected:
    test_support::TempDir dir;
    std::string dds = dir.file("in.dds");
    std::string bmp = dir.file("out.bmp");

    // Takes height before width, as gsWriteDDSFile does, and returns the whole bitmap file so
    // tests can check its header bytes and pixels.
    std::string convert(const std::string& data, int compression, int height, int width)
    {
        gsWriteDDSFile(dds, data, compression, height, width);
        gsConvertDDStoBMP(nullptr, dds, bmp);
        return readFile(bmp);
    }
};

// Two by two blocks cover 8 x 8 pixels, and the top block row is red, so pixel rows 0 to 3 are red
// and rows 4 to 7 blue.
TEST_F(DdsConvert, EachDxtKindDecodesUpright)
{
    const struct {
        const char* fourCC;
        int compression;
    } kinds[] = {{"DXT1", 1}, {"DXT3", 3}, {"DXT5", 5}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.fourCC);
        const std::string out = convert(dxtImage(kind.fourCC, 2, 2, kRed565, kBlue565), kind.compression, 8, 8);
        // 54 header bytes plus 8 rows of 24 bytes; 24 is already a multiple of 4, so the rows
        // carry no padding.
        ASSERT_EQ(out.size(), 54u + 8 * 8 * 3);
        // The low 16 bits of the long at offset 28 are the bits per pixel.
        EXPECT_EQ(fileLong(out, 28) & 0xFFFF, 24u);
        // (7,3) is the last red row and (0,4) the first blue row, so these corners show the
        // picture is not stored upside down.
        EXPECT_EQ(bitmapPixel(out, 0, 0), kRed);
        EXPECT_EQ(bitmapPixel(out, 7, 3), kRed);
        EXPECT_EQ(bitmapPixel(out, 0, 4), kBlue);
        EXPECT_EQ(bitmapPixel(out, 7, 7), kBlue);
    }
}

TEST_F(DdsConvert, SizesThatAreNotWholeBlocksArePaddedPerRow)
{
    // 6 x 5 pixels need 2 x 2 blocks; rows of 18 bytes are padded to 20.
    const std::string out = convert(dxtImage("DXT1", 2, 2, kRed565, kBlue565), 1, 5, 6);
    ASSERT_EQ(out.size(), 54u + 5 * 20);
    EXPECT_EQ(fileLong(out, 18), 6u);
    EXPECT_EQ(fileLong(out, 22), 5u);
    // Offset 34 holds the image data size: 5 rows of 20 bytes.
    EXPECT_EQ(fileLong(out, 34), 100u);
    // Only pixel row 4 falls in the second block row, so column 5 turns from red to blue between
    // rows 3 and 4.
    EXPECT_EQ(bitmapPixel(out, 5, 3), kRed);
    EXPECT_EQ(bitmapPixel(out, 5, 4), kBlue);
}

TEST_F(DdsConvert, UndecodableFilesLeaveNoBitmap)
{
    const std::string good = dxtImage("DXT1", 2, 2, kRed565, kBlue565);
    const struct {
        const char* what;
        std::string data;
        int compression, height, width;
    } cases[] = {
        {"data shorter than the blocks", good.substr(0, 24), 1, 8, 8},
        {"absurd size for the data", good, 1, 0x7FFFFFFF, 0x7FFFFFFF},
        {"zero width", good, 1, 8, 0},
        {"not a DXT kind", good, 0, 8, 8},
        {"premultiplied kind we do not decode", good + good, 2, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A stale bitmap is planted first, so a pass means the converter emptied the output rather
        // than leaving old bytes behind.
        test_support::writeFile(bmp, "stale bitmap");
        EXPECT_TRUE(convert(c.data, c.compression, c.height, c.width).empty());
    }
    // A header the converter does not accept, and then an input file that does not exist, must
    // both leave an empty bitmap.
    test_support::writeFile(dds, "DDX " + std::string(200, '\0'));
    gsConvertDDStoBMP(nullptr, dds, bmp);
    EXPECT_TRUE(readFile(bmp).empty());
    gsConvertDDStoBMP(nullptr, dir.file("missing.dds"), bmp);
    EXPECT_TRUE(readFile(bmp).empty());
}
} // namespace

namespace {
/// DXT1 blocks of random colours and indices.
std::string randomDxt1(std::size_t blocks, unsigned seed)
{
    // Eight bytes a block, filled from a linear congruential generator; only the top byte of each
    // state is kept, and a fixed seed makes the data the same on every run.
    std::string out(blocks * 8, '\0');
    std::uint32_t state = seed;
    for (char& c : out) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return out;
}

/// The pixel (x, y) of a decoded red-green-blue-alpha picture of width w.
Rgb rgbaPixel(const std::vector<std::uint8_t>& rgba, std::size_t w, std::size_t x, std::size_t y)
{
    // Four bytes a pixel, rows of w pixels with the top row first; the alpha byte is ignored.
    const std::uint8_t* p = rgba.data() + (y * w + x) * 4;
    return {p[0], p[1], p[2]};
}
} // namespace

TEST_F(DdsConvert, APictureWiderThanOneDecodedPieceIsTheWholeDecodingRowForRow)
{
    // 16,386 blocks a row (pieces of 16,384 and of 2, the last one cut), and
    // a second block row cut to three pixel rows.
    const int width = 16385 * 4 + 3, height = 7;
    const std::string blocks = randomDxt1(16386 * 2, 11);
    std::vector<std::uint8_t> whole;
    // The whole-picture decoding is the reference that the converter's output must equal.
    ASSERT_TRUE(platform::decodeDxtImage(1, width, height, blocks, whole));
    const std::string out = convert(blocks, 1, height, width);
    // Bitmap rows are padded to four bytes: 65,543 pixels give 196,629 bytes, padded to 196,632.
    ASSERT_EQ(out.size(), 54u + static_cast<std::size_t>(height) * ((width * 3 + 3) / 4 * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(bitmapPixel(out, x, y), rgbaPixel(whole, width, x, y)) << x << ", " << y;
}

TEST(DxtSampling, KeepsEveryStepthPixelOfTheWholeDecoding)
{
    const int width = 37, height = 23;  // 10 x 6 blocks, the last ones cut
    // 60 blocks are exactly 10 wide by 6 high, the count that 37 x 23 pixels need.
    const std::string blocks = randomDxt1(60, 5);
    std::vector<std::uint8_t> whole;
    ASSERT_TRUE(platform::decodeDxtImage(1, width, height, blocks, whole));
    for (const auto& [stepX, stepY] : {std::pair{1, 1}, {3, 2}, {5, 7}, {40, 1}, {1, 30}}) {
        SCOPED_TRACE(std::to_string(stepX) + " x " + std::to_string(stepY));
        std::vector<std::uint8_t> sampled;
        ASSERT_TRUE(platform::decodeDxtImageSampled(1, width, height, blocks, stepX, stepY, sampled));
        // Output sizes round up: a step of 40 on width 37 keeps one column, and a step of 30 on
        // height 23 keeps one row.
        const std::size_t w = (width + stepX - 1) / stepX, h = (height + stepY - 1) / stepY;
        ASSERT_EQ(sampled.size(), w * h * 4);
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x)
                ASSERT_EQ(rgbaPixel(sampled, w, x, y), rgbaPixel(whole, width, x * stepX, y * stepY)) << x << ", " << y;
    }
    std::vector<std::uint8_t> none;
    // Data one block short, or a zero step, makes the sampler return false.
    EXPECT_FALSE(platform::decodeDxtImageSampled(1, width, height, blocks.substr(8), 2, 2, none));
    EXPECT_FALSE(platform::decodeDxtImageSampled(1, width, height, blocks, 0, 2, none));
}
