/*
 * Tests the texture readers and the image writers: gsReadRCOLTXTR on blocks from
 * writeTextureBlock, the DDS and BMP file writers, choosing the preview level with previewImage,
 * and turning a list of texture resources into a bitmap file or an RGBA picture. Fixtures from
 * image_test supply a red-over-blue picture in each previewable format, so a red top and blue
 * bottom prove rows come out upright. Damaged blocks are only checked for staying within the data.
 */
#include <gtest/gtest.h>

#include "core/package/binary_support.hpp"
#include "core/resources/resource_writers.hpp"
#include "core/resources/texture.hpp"
#include "tests/core/resources/recording_messages.hpp"
#include "tests/platform/image_fixtures.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using namespace core::resources;
using namespace image_test;
using test_support::readFile;
using resources_test::RecordingMessages;

TextureBlock readTexture(const std::string& block)
{
    // A fresh TextureBlock per read, so each case starts from default fields.
    TextureBlock texture;
    gsReadRCOLTXTR(block, texture);
    return texture;
}

TEST(TextureBlock, ReadsTheImagesOfTheLastGroup)
{
    const std::vector<std::vector<TextureImageSpec>> groups{
        {{0, "first group", ""}},
        {{0, "a", ""}, {1, "", "lifo_reference"}, {0, "ccc", ""}},
        {},  // an empty group leaves the images as they were
    };
    // The third group is empty, so the images are the second group's three.
    const TextureBlock t = readTexture(writeTextureBlock("skin_txtr", 64, 32, kTextureDxt3, 3, groups, 9, "file"));
    EXPECT_EQ(t.Version, 9);
    EXPECT_EQ(t.ResourceName, "skin_txtr");
    EXPECT_EQ(t.Width, 64);
    EXPECT_EQ(t.Height, 32);
    // kTextureDxt3 is read back as format 5.
    EXPECT_EQ(t.Format, 5);
    EXPECT_EQ(t.MipmapCount, 3);
    EXPECT_EQ(t.TextureCount, 3);
    ASSERT_EQ(t.Images.size(), 3u);
    EXPECT_EQ(t.Images[0].Data, "a");
    EXPECT_EQ(t.Images[0].Size, 1);
    EXPECT_EQ(t.Images[1].Kind, 1);
    EXPECT_EQ(t.Images[1].Name, "lifo_reference");
    EXPECT_TRUE(t.Images[1].Data.empty());
    EXPECT_EQ(t.Images[2].Data, "ccc");
}

TEST(TextureBlock, LongNamesUseTwoLengthBytes)
{
    const std::string name(130, 'n');
    const std::string block = writeTextureBlock(name, 16, 8, 1, 1, {{{0, "data", ""}}});
    // 130 in 7-bit groups with a continuation bit: low bits 2 plus 128 give 0x82, then 0x01 for
    // the one remaining 128.
    ASSERT_EQ(block.substr(39, 2), "\x82\x01");
    const TextureBlock t = readTexture(block);
    EXPECT_EQ(t.ResourceName, name);
    EXPECT_EQ(t.Width, 16);
    EXPECT_EQ(t.Height, 8);
    ASSERT_EQ(t.Images.size(), 1u);
    EXPECT_EQ(t.Images[0].Data, "data");
}

TEST(TextureBlock, OtherVersionsShowTheMessageAndHaveNoImages)
{
    RecordingMessages messages;
    // Version 8: header fields are still read, but no image.
    const TextureBlock t = readTexture(writeTextureBlock("t", 16, 8, 5, 1, {{{0, "data", ""}}}, 8));
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Gladewick: TXTR version not 9!"}));
    EXPECT_EQ(t.Width, 16);
    EXPECT_EQ(t.TextureCount, 1);
    EXPECT_TRUE(t.Images.empty());
}

TEST(TextureBlock, TruncatedOrHostileBlocksStayInBounds)
{
    const std::string block = writeTextureBlock("t", 16, 8, 5, 1, {{{0, std::string(64, 'x'), ""}}});
    // Cuts at every seventh byte; no image may hold more data than the bytes that exist.
    for (std::size_t cut = 0; cut < block.size(); cut += 7) {
        const TextureBlock t = readTexture(block.substr(0, cut));
        for (const TextureImage& image : t.Images)
            EXPECT_LE(image.Data.size(), cut);
    }
    std::string huge = block;
    // The image count sits 8 bytes before the image data.
    huge.replace(huge.find(std::string(64, 'x')) - 8, 4, gfstrLongToBytes(0x7FFFFFFF));  // image count
    EXPECT_LE(readTexture(huge).Images.size(), 70u);
}

TEST(ImageFiles, DdsHeaderFields)
{
    test_support::TempDir dir;
    const std::string path = dir.file("t.dds");
    test_support::writeFile(path, std::string(40000, 'z'));  // a longer older file is replaced whole
    gsWriteDDSFile(path, std::string(16384, '\x11'), 3, 256, 128);
    std::string dds = readFile(path);
    // 16512 is a 128-byte header plus the 16384 data bytes, so the older 40000-byte file was cut
    // down.
    ASSERT_EQ(dds.size(), 16512u);
    EXPECT_EQ(dds.substr(0, 4), "DDS ");
    // Offsets follow the DDS header: size 124, flags, the two dimensions, linear size equal to the
    // data length, pixel-format size 32 and flags 4, then the four-character code for format 3.
    EXPECT_EQ(fileLong(dds, 4), 124u);
    EXPECT_EQ(fileLong(dds, 8), 528391u);
    EXPECT_EQ(fileLong(dds, 12), 256u);
    EXPECT_EQ(fileLong(dds, 16), 128u);
    EXPECT_EQ(fileLong(dds, 20), 16384u);
    EXPECT_EQ(fileLong(dds, 76), 32u);
    EXPECT_EQ(fileLong(dds, 80), 4u);
    EXPECT_EQ(dds.substr(84, 4), "DXT3");
    EXPECT_EQ(fileLong(dds, 108), 4096u);

    // Format 0 with no data writes only the 128-byte header and a zero code.
    gsWriteDDSFile(path, "", 0, 4, 4);
    dds = readFile(path);
    EXPECT_EQ(dds.size(), 128u);
    EXPECT_EQ(dds.substr(84, 4), std::string(4, '\0'));
}

TEST(ImageFiles, RawBitmapIsUprightWithItsSizes)
{
    test_support::TempDir dir;
    const std::string path = dir.file("t.bmp");
    // 64 x 32, top half red, bottom half blue; pixels are B, G, R, A.
    std::string raw;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            raw += y < 16 ? std::string("\x00\x00\xFF\xFF", 4) : std::string("\xFF\x00\x00\xFF", 4);
    test_support::writeFile(path, std::string(10000, 'z'));
    // Height is passed before width.
    gsWriteBMPfile(raw, 32, 64, path);
    const std::string bmp = readFile(path);
    // 6198 is a 54-byte header plus 64 × 32 pixels at 3 bytes, 6144, so alpha is dropped; a red
    // top-left pixel shows the picture is upright.
    ASSERT_EQ(bmp.size(), 6198u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(fileLong(bmp, 2), 6198u);
    EXPECT_EQ(fileLong(bmp, 10), 54u);
    EXPECT_EQ(fileLong(bmp, 22), 32u);
    EXPECT_EQ(fileLong(bmp, 34), 6144u);
    EXPECT_EQ(bitmapPixel(bmp, 0, 0), kRed);
    EXPECT_EQ(bitmapPixel(bmp, 63, 31), kBlue);
}

TEST(PreviewImage, LargestInlineImageWithItsLevelSize)
{
    const auto texture = [](std::int32_t format, std::vector<TextureImageSpec> images) {
        // Each texture is 8 × 4 with four levels in one group.
        return readTexture(writeTextureBlock("t", 8, 4, format, 4, {images}));
    };
    const std::string block8(8, 'b');
    const struct {
        const char* what;
        TextureBlock t;
        std::size_t index;
        std::int32_t width, height;
    } cases[] = {
        {"smallest first", texture(kTextureDxt1, {{0, block8, ""}, {0, block8, ""}, {0, block8, ""}, {0, std::string(16, 'B'), ""}}), 3, 8, 4},
        {"top levels elsewhere", texture(kTextureDxt1, {{0, block8, ""}, {0, block8, ""}, {0, block8, ""}, {1, "", "top"}}), 2, 4, 2},
        {"largest first", texture(kTextureRaw32, {{0, std::string(128, 'r'), ""}, {0, std::string(32, 'r'), ""}, {0, std::string(8, 'r'), ""}}), 0, 8, 4},
        {"raw smallest first", texture(kTextureRaw32, {{0, std::string(4, 'r'), ""}, {0, std::string(8, 'r'), ""}, {0, std::string(32, 'r'), ""}}), 2, 4, 2},
    };
    // The chosen image is the largest inline one, sized by its level: with the top level a
    // reference, image 2 is one level down, 4 × 2; 32 raw bytes at four per pixel are 8 pixels,
    // again 4 × 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PreviewImage p = previewImage(c.t);
        ASSERT_EQ(p.image, &c.t.Images[c.index]);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
    // A texture whose only image is a reference gives no preview.
    EXPECT_EQ(previewImage(texture(kTextureDxt1, {{1, "", "elsewhere"}})).image, nullptr);
}

TEST(TexturePreview, EveryPreviewableFormatGivesAnUprightBitmap)
{
    test_support::TempDir dir;
    const std::string dds = dir.file("p.dds"), bmp = dir.file("p.bmp");
    for (const auto& c : redOverBlueInEveryFormat()) {
        SCOPED_TRACE(c.what);
        // Stored smallest first: a 4 x 4 level of the wrong colour, then the full 8 x 8 one.
        const std::string small =
            c.format == kTextureRaw32 ? std::string(64, '\0') : std::string(c.image.size() / 4, '\0');
        // The smaller level is zeros: for raw 64 bytes, 4 × 4 × 4, else a quarter of the full
        // image's bytes; width 8 and correct colours show the full level was used.
        const std::string body = writeTextureResource("t", 8, 8, c.format, 2, {{{0, small, ""}, {0, c.image, ""}}});
        ASSERT_TRUE(exportTexturePreview({body}, dds, bmp));
        const std::string out = readFile(bmp);
        EXPECT_EQ(fileLong(out, 18), 8u);
        EXPECT_EQ(bitmapPixel(out, 0, 0), kRed);
        EXPECT_EQ(bitmapPixel(out, 7, 7), kBlue);
    }
}

TEST(TexturePreview, SkipsTexturesWithoutAPreview)
{
    test_support::TempDir dir;
    const std::string dds = dir.file("p.dds"), bmp = dir.file("p.bmp");
    // Format 2 is passed over, as are a DXT1 level of only 5 bytes and a body that is no texture.
    const std::string raw24 = writeTextureResource("t", 8, 8, 2, 1, {{{0, std::string(192, 'x'), ""}}});
    const std::string shortData = writeTextureResource("t", 8, 8, kTextureDxt1, 1, {{{0, std::string(5, 'x'), ""}}});
    const std::string dxt1 = writeTextureResource("t", 8, 8, kTextureDxt1, 1, {{{0, dxtImage("DXT1", 2, 2, kRed565, kBlue565), ""}}});

    test_support::writeFile(bmp, "stale");
    // When nothing can be previewed it returns false and empties the stale bitmap file.
    EXPECT_FALSE(exportTexturePreview({raw24, shortData, "garbage"}, dds, bmp));
    EXPECT_TRUE(readFile(bmp).empty());
    // The first usable texture supplies the preview, even after a skipped one.
    EXPECT_TRUE(exportTexturePreview({raw24, dxt1}, dds, bmp));
    EXPECT_EQ(bitmapPixel(readFile(bmp), 0, 7), kBlue);
}
} // namespace

namespace {
TEST(TexturePreview, DecodedPictureIsUprightWithItsColoursInEveryFormat)
{
    for (const auto& c : image_test::redOverBlueInEveryFormat()) {
        SCOPED_TRACE(c.what);
        // A texture of another format first: it is passed over, as the bitmap preview does.
        const std::vector<std::string> bodies = {
            writeTextureResource("bump", 8, 8, 6, 1, {{{0, std::string(64, '\x11'), ""}}}),
            writeTextureResource("skin", 8, 8, c.format, 1, {{{0, c.image, ""}}})};
        RgbaImage image;
        // Bodies are fetched by index through the callback; the format-6 texture first is passed
        // over.
        ASSERT_TRUE(decodeTexturePreview(bodies.size(), [&](std::size_t k) { return bodies[k]; }, image));
        ASSERT_EQ(image.width, 8);
        ASSERT_EQ(image.height, 8);
        const std::uint8_t* top = image.pixel(3, 1);
        const std::uint8_t* bottom = image.pixel(3, 6);
        // Pixels are RGBA: byte 0 red, byte 2 blue; loose bounds leave room for block-compressed
        // colours.
        EXPECT_GT(top[0], 200);
        EXPECT_LT(top[2], 50);
        EXPECT_GT(bottom[2], 200);
        EXPECT_LT(bottom[0], 50);
    }
    RgbaImage untouched;
    // On failure the image is left empty.
    EXPECT_FALSE(decodeTexturePreview(1, [](std::size_t) { return std::string("no texture"); }, untouched));
    EXPECT_TRUE(untouched.empty());
}
} // namespace

namespace {
TEST(TexturePreview, APictureTooLargeForAMeshIsSampledDownAsItIsDecoded)
{
    // Raw pixels numbered by their place, and DXT1 blocks of one colour a
    // column of blocks: every third pixel (and every block) must be kept.
    const int width = 8200, height = 2;
    std::string raw;
    for (int i = 0; i < width * height; ++i)
        raw += gfstrLongToBytes(i);
    std::string dxt;
    for (int bx = 0; bx < width / 4; ++bx)
        dxt += image_test::dxtImage("DXT1", 1, 1, static_cast<std::uint16_t>(bx), 0);
    for (const auto& [format, data] : {std::pair{kTextureRaw32, raw}, {kTextureDxt1, dxt}}) {
        SCOPED_TRACE(format);
        const std::string body = writeTextureResource("wide", width, height, format, 1, {{{0, data, ""}}});
        RgbaImage image;
        ASSERT_TRUE(decodeTexturePreview(1, [&](std::size_t) { return body; }, image));
        ASSERT_EQ(image.width, 2734);  // 8200 / 3, rounded up
        ASSERT_EQ(image.height, 2);
        // Output x comes from source column 3x: x = 2733 reads column 8199; x = 1365 reads column
        // 4095, in block 1023, whose low five bits are 31.
        for (const int x : {0, 1, 1365, 2733}) {
            const std::uint8_t* p = image.pixel(x, 1);
            if (format == kTextureRaw32) {
                // Pixel 8200 + 3x stored b, g, r, a: red is its third byte.
                const std::string stored = gfstrLongToBytes(width + 3 * x);
                EXPECT_EQ(p[0], static_cast<std::uint8_t>(stored[2]));
                EXPECT_EQ(p[2], static_cast<std::uint8_t>(stored[0]));
            } else {
                // Block 3x / 4 has the 5:6:5 colour 3x / 4: its blue bits.
                EXPECT_EQ(p[2] >> 3, (3 * x / 4) & 0x1F) << x;
            }
        }
    }
}
} // namespace
