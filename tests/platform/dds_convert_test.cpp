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

    std::string convert(const std::string& data, int compression, int height, int width)
    {
        gsWriteDDSFile(dds, data, compression, height, width);
        gsConvertDDStoBMP(nullptr, dds, bmp);
        return readFile(bmp);
    }
};

TEST_F(DdsConvert, EachDxtKindDecodesUpright)
{
    const struct {
        const char* fourCC;
        int compression;
    } kinds[] = {{"DXT1", 1}, {"DXT3", 3}, {"DXT5", 5}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.fourCC);
        const std::string out = convert(dxtImage(kind.fourCC, 2, 2, kRed565, kBlue565), kind.compression, 8, 8);
        ASSERT_EQ(out.size(), 54u + 8 * 8 * 3);
        EXPECT_EQ(fileLong(out, 28) & 0xFFFF, 24u);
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
    EXPECT_EQ(fileLong(out, 34), 100u);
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
        test_support::writeFile(bmp, "stale bitmap");
        EXPECT_TRUE(convert(c.data, c.compression, c.height, c.width).empty());
    }
    test_support::writeFile(dds, "DDX " + std::string(200, '\0'));
    gsConvertDDStoBMP(nullptr, dds, bmp);
    EXPECT_TRUE(readFile(bmp).empty());
    gsConvertDDStoBMP(nullptr, dir.file("missing.dds"), bmp);
    EXPECT_TRUE(readFile(bmp).empty());
}
} // namespace
